#pragma once
// A program run on a pseudo-terminal of its own, as at a user's terminal: `age` reads passphrases only
// from its terminal, and vexilock-cli asks for them there. The test reads what the terminal shows and
// types answers after the prompts.
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TTerminalProcess
{
public:
    // Starts Program (looked up on PATH) on Args, with the terminal as its controlling terminal and
    // as its standard input, output and error.
    TTerminalProcess(const std::string& Program, const std::vector<std::string>& Args)
    {
        std::vector<char*> argv{const_cast<char*>(Program.c_str())};
        for (const std::string& a : Args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~TTerminalProcess()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_terminal >= 0)
            ::close(m_terminal);
    }
    TTerminalProcess(const TTerminalProcess&) = delete;
    TTerminalProcess& operator=(const TTerminalProcess&) = delete;

    // Waits until the terminal shows Prompt after what earlier answers waited for, then types Line and
    // Enter. False when the program closed its terminal first, or showed nothing new for a minute.
    bool Answer(std::string_view Prompt, const std::string& Line)
    {
        for (;;) {
            if (const std::size_t at = m_shown.find(Prompt, m_answered); at != std::string::npos) {
                m_answered = at + Prompt.size();
                const std::string typed = Line + "\n";
                return ::write(m_terminal, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
            }
            if (!ReadShown())
                return false;
        }
    }
    // Reads what is left to show and waits for the program to end; its wait status.
    int Finish()
    {
        while (ReadShown()) {
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_ended = true;
        return status;
    }
    // Everything the terminal showed so far.
    [[nodiscard]] const std::string& Shown() const { return m_shown; }

private:
    bool ReadShown()
    {
        pollfd ready{m_terminal, POLLIN, 0};
        if (m_terminal < 0 || ::poll(&ready, 1, 60'000) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(m_terminal, buffer, sizeof buffer);
        if (got <= 0) // EIO once the program has closed its side
            return false;
        m_shown.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_terminal = -1;
    bool m_ended = false;
    std::string m_shown;
    std::size_t m_answered = 0;
};
