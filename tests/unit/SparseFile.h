#pragma once
// Files past 4 GiB that cost no disk: the size set by ftruncate, so the file reads as zeros, with a
// few bytes written where a test wants them.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

constexpr std::uint64_t kFiveGiB = 5ull << 30; // the low 32 bits of the size alone would say 1 GiB

struct TPlacedByte
{
    std::uint64_t Offset;
    std::uint8_t Value;
};

// "" once Name holds Size bytes, zeros but for Bytes; otherwise the system's reason (a file system
// without sparse files, or without room for the size).
inline std::string MakeSparseFile(const std::string& Name, std::uint64_t Size,
                                  const std::vector<TPlacedByte>& Bytes = {})
{
    const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::strerror(errno);
    bool done = ::ftruncate(fd, static_cast<off_t>(Size)) == 0;
    for (std::size_t i = 0; done && i < Bytes.size(); ++i)
        done = ::pwrite(fd, &Bytes[i].Value, 1, static_cast<off_t>(Bytes[i].Offset)) == 1;
    const int error = errno;
    ::close(fd);
    return done ? "" : std::strerror(error);
}

// "" when the file system of Dir has Bytes free; otherwise why a test that writes them must skip.
// Tests that write gigabytes ask first, so that they never fill a disk.
inline std::string LackOfRoom(const std::filesystem::path& Dir, std::uint64_t Bytes)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(Dir, error);
    if (error)
        return "cannot tell the free space under " + Dir.string() + ": " + error.message();
    if (space.available >= Bytes)
        return "";
    constexpr double kGiB = 1 << 30;
    return "needs " + std::to_string(static_cast<int>(Bytes / kGiB + 0.5)) + " GiB free under " + Dir.string() +
           ", has " + std::to_string(static_cast<int>(space.available / kGiB)) + " GiB";
}
