#pragma once
// What every fuzz target shares: a failed check that libFuzzer records as a crash, the input as
// bytes, and a scratch directory of this process for the targets that work on files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

// Aborts with What, so that libFuzzer saves the input as a crash.
inline void Check(bool Condition, const char* What)
{
    if (!Condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", What);
        std::abort();
    }
}

inline std::string_view AsText(const std::uint8_t* Data, std::size_t Size)
{
    return {reinterpret_cast<const char*>(Data), Size};
}

// Takes bytes off the front of the input: the settings a target draws before its payload.
class TInputReader
{
public:
    explicit TInputReader(std::string_view Input) : m_rest(Input) {}
    // 0 once the input is used up.
    std::uint8_t Byte()
    {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }
    // Up to Count bytes, fewer when the input ends first.
    std::string_view Bytes(std::size_t Count)
    {
        const std::string_view taken = m_rest.substr(0, Count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// A directory of this process under the system's temporary directory, removed when it ends.
class TScratchDir
{
public:
    TScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexilock-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr, "cannot create the scratch directory");
        m_dir = pattern;
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    ~TScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string Path(const char* Name) const { return (m_dir / Name).string(); }

    std::string Write(const char* Name, std::string_view Bytes) const
    {
        const std::string path = Path(Name);
        // A new file rather than the old one cut to nothing: ext4 flushes a truncated and rewritten file
        // to disk when it is closed, which costs more than most inputs' work.
        std::filesystem::remove(path);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        out.close();
        Check(out.good(), "cannot write a scratch file");
        return path;
    }

    static std::string Read(const std::string& Path)
    {
        std::ifstream in(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path m_dir;
};
