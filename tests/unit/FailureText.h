#pragma once
// A job's failure as the command line shows it, for tests that compare it with the expected text.
#include "common/Exception.h"

#include <functional>
#include <string>

// The message of the Exception Action raised, then ": " and the system's reason if it has one; ""
// when Action raised nothing.
inline std::string FailureOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& e) {
        return e.what() + (e.SystemReason().empty() ? "" : ": " + e.SystemReason());
    }
    return "";
}
