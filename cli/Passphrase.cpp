// Passphrase.cpp: passphrases from a file's first line, or typed on the terminal with its echo off.
#include "cli/Passphrase.h"

#include "cli/CommandLineFiles.h"
#include "common/Exception.h"
#include "common/FileDescriptors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals that end the process while a passphrase is typed: each must give the echo back first.
constexpr int kEchoSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal whose echo is off, its settings before, and the handlers in place before, for the
// handler that puts them back.
int g_quietTerminal = -1;
termios g_terminalBefore{};
struct sigaction g_echoHandlersBefore[std::size(kEchoSignals)];

// Puts the terminal back, then hands the signal to the handler it replaced (which removes scratch
// files and ends the process by it). The signal is blocked while this runs, so the one raised here
// arrives there on return.
void GiveEchoBackOnSignal(int Signal)
{
    ::tcsetattr(g_quietTerminal, TCSANOW, &g_terminalBefore);
    for (std::size_t i = 0; i < std::size(kEchoSignals); ++i)
        if (kEchoSignals[i] == Signal)
            ::sigaction(Signal, &g_echoHandlersBefore[i], nullptr);
    ::raise(Signal);
}

// The terminal's echo off while this lives, and back on however the process ends meanwhile: a shell
// left without echo would hide every later command typed in it.
class TEchoOff
{
public:
    explicit TEchoOff(int Terminal)
    {
        if (::tcgetattr(Terminal, &g_terminalBefore) != 0)
            throw Exception("Cannot turn the terminal's echo off", SystemReason(errno));
        g_quietTerminal = Terminal;
        struct sigaction handler = {};
        handler.sa_handler = GiveEchoBackOnSignal;
        sigfillset(&handler.sa_mask);
        for (std::size_t i = 0; i < std::size(kEchoSignals); ++i) {
            ::sigaction(kEchoSignals[i], nullptr, &g_echoHandlersBefore[i]);
            if (g_echoHandlersBefore[i].sa_handler != SIG_IGN) // nohup's ignored signals stay ignored
                ::sigaction(kEchoSignals[i], &handler, nullptr);
        }
        termios quiet = g_terminalBefore;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        // Characters typed before the prompt showed are dropped, as they would have been echoed.
        ::tcsetattr(Terminal, TCSAFLUSH, &quiet);
    }
    ~TEchoOff()
    {
        ::tcsetattr(g_quietTerminal, TCSANOW, &g_terminalBefore);
        for (std::size_t i = 0; i < std::size(kEchoSignals); ++i)
            ::sigaction(kEchoSignals[i], &g_echoHandlersBefore[i], nullptr);
        g_quietTerminal = -1;
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;
};

TFileHandle OpenTerminal()
{
    TFileHandle terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal.IsOpen())
        throw TUsageError("no terminal to type the passphrase on: give it with --passphrase-file FILE "
                          "(- for standard input)");
    return terminal;
}

// One line typed on Terminal, without its line break.
TSecretBytes ReadTerminalLine(int Terminal)
{
    TSecretBytes line;
    line.reserve(kMaxPassphraseLength);
    char typed = 0;
    for (;;) {
        const ssize_t got = ::read(Terminal, &typed, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Exception("Cannot read the passphrase from the terminal", SystemReason(errno));
        if (got == 0 || typed == '\n')
            break;
        if (line.size() == kMaxPassphraseLength)
            throw Exception("the passphrase is longer than " + std::to_string(kMaxPassphraseLength) + " bytes");
        line.push_back(typed);
    }
    typed = 0;
    return line;
}

// The prompt goes to the terminal itself, as the typing does: standard error may be a log file.
void ShowOnTerminal(int Terminal, std::string_view Text)
{
    if (!WriteChunk(Terminal, reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()))
        throw Exception("Cannot write to the terminal", SystemReason(errno));
}

TSecretBytes Prompted(int Terminal, std::string_view Prompt)
{
    ShowOnTerminal(Terminal, Prompt);
    TSecretBytes line = ReadTerminalLine(Terminal);
    ShowOnTerminal(Terminal, "\n"); // the line break typed was not echoed either
    return line;
}

TSecretBytes TypedPassphrase(TPassphraseUse Use)
{
    const TFileHandle terminal = OpenTerminal();
    const TEchoOff echoOff(terminal.Fd());
    TSecretBytes passphrase = Prompted(terminal.Fd(), "Passphrase: ");
    // An empty one is not confirmed: the engine refuses it.
    if (Use == TPassphraseUse::Decrypt || passphrase.empty())
        return passphrase;
    if (Prompted(terminal.Fd(), "Confirm passphrase: ") != passphrase)
        throw Exception("the two passphrases typed differ");
    return passphrase;
}

TSecretBytes PassphraseFromFile(const std::string& File, const TCliContext& Io)
{
    // Room for the longest first line and its CR LF.
    TSecretBytes passphrase = ReadKeyFile(File, Io, kMaxPassphraseLength + 2);
    if (const std::size_t lineBreak = passphrase.find('\n'); lineBreak != TSecretBytes::npos)
        passphrase.resize(lineBreak > 0 && passphrase[lineBreak - 1] == '\r' ? lineBreak - 1 : lineBreak);
    else if (passphrase.size() > kMaxPassphraseLength)
        throw Exception("passphrase file " + (File == "-" ? std::string(kStandardInput) : '"' + File + '"') +
                        ": its first line is longer than " + std::to_string(kMaxPassphraseLength) + " bytes");
    return passphrase;
}

} // namespace

TSecretBytes ReadPassphrase(const std::optional<std::string>& File, TPassphraseUse Use, const TCliContext& Io)
{
    return File ? PassphraseFromFile(*File, Io) : TypedPassphrase(Use);
}
