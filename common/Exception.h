#pragma once
// The exception family every component raises: the message is the English text the user sees.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// General conversion error (integer text, Windows-1251 text, the RSA text forms).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
