#pragma once
// A shipped binary running as a process, reading standard input from a pipe the test holds open.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct TProcessSettings
{
    std::vector<int> Closed{}; // standard descriptors it starts with closed, as `<&-` or `>&-` leave them
    std::string Binary = VX_CLI_BINARY;
    std::optional<rlim_t> AddressSpace{};   // limits its memory
    std::optional<uid_t> User{};            // runs it as this user and group; the test must be root
    std::vector<std::string> Environment{}; // NAME=VALUE, in place of the test's own value of NAME
    std::optional<rlim_t> FileSize{};       // limits the files it writes, with SIGXFSZ as a shell leaves it
    std::vector<int> IgnoredSignals{};      // started with these ignored, as nohup or `trap ''` starts it
};

class TRunningProcess
{
public:
    // Starts Settings.Binary on Args with standard output and error to Log.
    TRunningProcess(const std::vector<std::string>& Args, const std::string& Log, const TProcessSettings& Settings = {})
    {
        std::vector<char*> argv{const_cast<char*>(Settings.Binary.c_str())};
        for (const std::string& a : Args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : Settings.Environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view name(*variable, std::strcspn(*variable, "="));
            if (std::ranges::none_of(Settings.Environment, [name](const std::string& Given) {
                    return Given.starts_with(name) && Given.size() > name.size() && Given[name.size()] == '=';
                }))
                envp.push_back(*variable);
        }
        envp.push_back(nullptr);
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int log = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(pipe[0], 0);
            ::dup2(log, 1);
            ::dup2(log, 2);
            for (const int fd : Settings.Closed)
                ::close(fd);
            if (Settings.AddressSpace) {
                const rlimit limit{*Settings.AddressSpace, *Settings.AddressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (Settings.FileSize) {
                std::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{*Settings.FileSize, *Settings.FileSize};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            for (const int signal : Settings.IgnoredSignals)
                std::signal(signal, SIG_IGN);
            if (Settings.User &&
                (::setgroups(0, nullptr) != 0 || ::setgid(*Settings.User) != 0 || ::setuid(*Settings.User) != 0))
                ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipe[0]);
        m_input = pipe[1];
    }
    ~TRunningProcess()
    {
        if (m_input >= 0)
            ::close(m_input);
        if (m_pid > 0 && !m_status)
            Wait();
    }
    TRunningProcess(const TRunningProcess&) = delete;
    TRunningProcess& operator=(const TRunningProcess&) = delete;

    [[nodiscard]] pid_t Pid() const { return m_pid; }

    // False once the process has ended: the write then fails (EPIPE) instead of ending the test by SIGPIPE.
    bool Feed(const std::string& Bytes) const
    {
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        const bool fed = ::write(m_input, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size());
        std::signal(SIGPIPE, previous);
        return fed;
    }
    // Bytes fed and not yet read by the process.
    [[nodiscard]] int Unread() const
    {
        int bytes = -1;
        return ::ioctl(m_input, FIONREAD, &bytes) == 0 ? bytes : -1;
    }
    void EndInput()
    {
        ::close(m_input);
        m_input = -1;
    }
    void Signal(int Number) const { ::kill(m_pid, Number); }
    // Whether the process has ended; it is then reaped.
    bool HasEnded()
    {
        int status = 0;
        if (m_status || ::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = m_status.value_or(status);
        return m_status.has_value();
    }
    // The wait status, once the process has ended.
    int Wait()
    {
        if (!m_status) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_status = status;
        }
        return *m_status;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::optional<int> m_status;
};
