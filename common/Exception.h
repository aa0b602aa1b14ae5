#pragma once
// The exception family every component raises: the message is the English text the user sees.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    // A file failure: the component's message, and apart from it the system's words for the cause
    // ("Permission denied"), which the command line prints after the message and the windows do not.
    Exception(const std::string& Message, std::string SystemReason)
        : std::runtime_error(Message)
        , m_systemReason(std::move(SystemReason))
    {
    }

    // Empty when the failure has no system cause.
    [[nodiscard]] const std::string& SystemReason() const { return m_systemReason; }

private:
    std::string m_systemReason;
};

// General conversion error (integer text, Windows-1251 text, the RSA text forms).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};
