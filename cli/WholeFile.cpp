// WholeFile.cpp: POSIX reads and writes, so a failure can say why (no space, no such file, ...).
#include "WholeFile.h"

#include "Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void FailOn(const char* Action, const std::string& Name)
{
    throw Exception("Cannot " + std::string(Action) + " " + Name + ": " + std::strerror(errno));
}

// Closes the descriptor on every path; Close() reports what a plain close would lose.
class TDescriptor
{
public:
    explicit TDescriptor(int Fd) : m_fd(Fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

} // namespace

std::string ReadWholeFile(const std::string& Name, std::istream& In)
{
    if (Name == "-") {
        std::string text(std::istreambuf_iterator<char>(In), {});
        if (In.bad())
            throw Exception("Cannot read standard input");
        return text;
    }
    TDescriptor file(::open(Name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailOn("read", Name);
    struct stat st{};
    std::string text;
    if (::fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode))
        text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0)
            return text;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            FailOn("read", Name);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteWholeFile(const std::string& Name, std::string_view Bytes, std::ostream& Out, unsigned Mode)
{
    if (Name == "-") {
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        Out.flush();
        if (!Out)
            throw Exception("Cannot write standard output");
        return;
    }
    TDescriptor file(::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(Mode)));
    if (file.Get() < 0)
        FailOn("write", Name);
    while (!Bytes.empty()) {
        const ssize_t put = ::write(file.Get(), Bytes.data(), Bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            FailOn("write", Name);
        }
        Bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if (!file.Close())
        FailOn("write", Name);
}

std::string DropTrailingLineBreak(std::string Text)
{
    if (!Text.empty() && Text.back() == '\n') {
        Text.pop_back();
        if (!Text.empty() && Text.back() == '\r')
            Text.pop_back();
    }
    return Text;
}
