// SystemRandom.cpp: getrandom(2), retried across signals and short reads.
#include "common/SystemRandom.h"

#include "common/Exception.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

void SystemRandomBytes(void* Buffer, std::size_t Length)
{
    auto* out = static_cast<unsigned char*>(Buffer);
    while (Length > 0) {
        const ssize_t got = getrandom(out, Length, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(std::string("System random source failed: ") + std::strerror(errno));
        }
        out += got;
        Length -= static_cast<std::size_t>(got);
    }
}

std::uint32_t SystemRandomBelow(std::uint32_t n)
{
    // Reject the top partial range of 2^32 so that every result is equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-n) % n; // 2^32 mod n
    for (;;) {
        std::uint32_t word;
        SystemRandomBytes(&word, sizeof word);
        if (word >= limit)
            return word % n;
    }
}
