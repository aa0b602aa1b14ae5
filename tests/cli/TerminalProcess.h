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
#include <termios.h>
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

    // Waits until the terminal shows Prompt after what earlier waits found. False when the program
    // closed its terminal first, or showed nothing new for a minute.
    bool WaitFor(std::string_view Prompt)
    {
        for (;;) {
            if (const std::size_t at = m_shown.find(Prompt, m_waited); at != std::string::npos) {
                m_waited = at + Prompt.size();
                return true;
            }
            if (!ReadShown())
                return false;
        }
    }
    // Waits for Prompt, then types Line and Enter.
    bool Answer(std::string_view Prompt, const std::string& Line) { return WaitFor(Prompt) && Type(Line + "\n"); }
    // Types Bytes as they are: a control character (Ctrl-C is "\x03") sends its signal.
    bool Type(const std::string& Bytes) const
    {
        return ::write(m_terminal, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size());
    }
    // Whether the terminal shows what is typed, as a shell needs it to.
    [[nodiscard]] bool Echoes() const
    {
        termios settings = {};
        return ::tcgetattr(m_terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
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
    std::size_t m_waited = 0;
};
