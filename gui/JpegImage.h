#pragma once
// JPEG pictures decoded with libjpeg, the program's one JPEG decoder.
#include "common/Exception.h"

#include <QByteArrayView>
#include <QImage>

// A picture libjpeg cannot decode; the message is libjpeg's own.
class EJpegError : public Exception
{
public:
    using Exception::Exception;
};

// Decodes a whole JPEG picture, grey or colour, into an RGB image of its own size. Damaged,
// truncated and empty input raise EJpegError: libjpeg's warnings about corrupt data count as errors.
[[nodiscard]] QImage DecodeJpeg(QByteArrayView Bytes);
