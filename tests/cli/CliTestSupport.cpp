/*
 * Runs vexilock-cli in-process with anonymous memory files standing in for the standard streams,
 * then reads back what it wrote, and offers small shell helpers. RunCliWith creates the streams it
 * needs, passes them to RunCli, and collects them through Contents, which closes each one.
 * RunShell runs a command through popen and captures its standard error in a temporary file.
 */
#include "tests/cli/CliTestSupport.h"

#include "cli/Cli.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An anonymous file in memory: a real descriptor, as standard input and output are, with no name.
int MemoryFile(const char* Name, const std::string& Bytes = "")
{
    const int fd = ::memfd_create(Name, MFD_CLOEXEC);
    if (fd >= 0 && !Bytes.empty() && ::write(fd, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
        return -1;
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Reads from offset zero to the end, then closes Fd, so the caller gives up the descriptor.
std::string Contents(int Fd)
{
    std::string bytes;
    char buffer[65536];
    ::lseek(Fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(Fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(Fd);
    return bytes;
}

} // namespace

TCliResult RunCliWith(const std::vector<std::string>& Args, const std::string& Input, TCliStreams Streams)
{
    // When Streams supplies a descriptor, -1 marks that no memory file was made, so that stream is
    // neither closed nor read here. Standard error is always captured.
    const int in = Streams.In ? -1 : MemoryFile("stdin", Input);
    const int out = Streams.Out ? -1 : MemoryFile("stdout"), err = MemoryFile("stderr");
    const int status = RunCli(Args, Streams.In.value_or(in), Streams.Out.value_or(out), err);
    if (in >= 0)
        ::close(in);
    return {status, out >= 0 ? Contents(out) : "", Contents(err)};
}

std::vector<std::string> LinesOf(const std::string& Text)
{
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ShellQuoted(const std::string& Word)
{
    std::string quoted = "'";
    for (const char c : Word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool HaveTool(const std::string& Tool)
{
    return std::system(("command -v " + ShellQuoted(Tool) + " >/dev/null 2>&1").c_str()) == 0;
}

TCliResult RunShell(const std::string& Command)
{
    std::string errors = (std::filesystem::temp_directory_path() / "vexilock-shell-XXXXXX").string();
    // mkstemp fills in the XXXXXX in place, which is why the string's own buffer is passed.
    const int errorsFd = ::mkstemp(errors.data());
    FILE* pipe = ::popen((Command + " 2>" + ShellQuoted(errors)).c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    const std::string err = Contents(errorsFd);
    ::unlink(errors.c_str());
    // A command killed by a signal, or a popen that failed, reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}
