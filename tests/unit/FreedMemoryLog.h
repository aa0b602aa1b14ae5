#pragma once
// A copy of every heap block the program frees while a log records, so a test can ask afterwards
// whether a secret was let go of without being wiped. The program linking this gets its own global
// operator new and delete; nothing else changes for it.
#include <string_view>

class TFreedMemoryLog
{
public:
    TFreedMemoryLog();  // starts recording; one log at a time
    ~TFreedMemoryLog(); // stops, if Stop has not
    TFreedMemoryLog(const TFreedMemoryLog&) = delete;
    TFreedMemoryLog& operator=(const TFreedMemoryLog&) = delete;

    void Stop();
    // Whether a block freed while recording held Bytes. False positives need Bytes of 16 or more.
    [[nodiscard]] bool Holds(std::string_view Bytes) const;
    // Blocks beyond the log's room are not kept; a test must not pass on a partial log.
    [[nodiscard]] bool Overflowed() const;
};
