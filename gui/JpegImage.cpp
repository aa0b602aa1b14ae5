// JpegImage.cpp: libjpeg's decompressor behind an error manager that returns instead of exiting.
#include "gui/JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

// libjpeg's default error handler ends the process; this one jumps back to Decompress instead.
struct TErrorManager
{
    jpeg_error_mgr Public; // first, so the pointer libjpeg holds is also a pointer to the whole
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
};

// The decompressor lives outside the function that calls setjmp, so nothing that libjpeg changed
// before a jump is held in that function's registers.
struct TDecoder
{
    jpeg_decompress_struct Info;
    TErrorManager Errors;
};

[[noreturn]] void LeaveOnError(j_common_ptr Info)
{
    auto* errors = reinterpret_cast<TErrorManager*>(Info->err);
    (*Info->err->format_message)(Info, errors->Message);
    std::longjmp(errors->Escape, 1);
}

// Level -1 is a warning, which libjpeg gives for corrupt or missing data and then carries on with
// grey rows; a picture with made-up rows is not the picture, so it is an error here. Trace
// messages (levels 0 and up) are dropped.
void LeaveOnWarning(j_common_ptr Info, int Level)
{
    if (Level < 0)
        LeaveOnError(Info);
}

// Fills Image and returns true, or returns false with the reason in Decoder.Errors.Message.
// No object with a destructor lives in this function: a jump back to setjmp would skip it.
bool Decompress(TDecoder& Decoder, QByteArrayView Bytes, QImage& Image)
{
    jpeg_decompress_struct& info = Decoder.Info;
    info.err = jpeg_std_error(&Decoder.Errors.Public);
    Decoder.Errors.Public.error_exit = LeaveOnError;
    Decoder.Errors.Public.emit_message = LeaveOnWarning;
    if (setjmp(Decoder.Errors.Escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(Bytes.data()), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB; // grey pictures too, so every picture comes out in one format
    jpeg_calc_output_dimensions(&info);
    Image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (Image.isNull()) {
        std::snprintf(Decoder.Errors.Message, sizeof Decoder.Errors.Message, "No memory for a %ux%u picture",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = Image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(QByteArrayView Bytes)
{
    TDecoder decoder{}; // a null memory manager tells jpeg_destroy_decompress there is nothing to free
    QImage image;
    if (!Decompress(decoder, Bytes, image))
        throw EJpegError(std::string("Cannot decode the JPEG picture: ") + decoder.Errors.Message);
    return image;
}
