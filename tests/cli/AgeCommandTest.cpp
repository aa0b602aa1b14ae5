// `vexilock-cli age`: files for recipients and passphrases that `age` decrypts, `age`'s files decrypted
// here, identities exchanged both ways; passphrases typed on a terminal (a pseudo-terminal here, the
// only place `age` reads them from) or read from a file; failures that write nothing, and a damaged
// chunk on standard output that ends the run after the verified part.
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/TerminalProcess.h"
#include "tests/unit/TempDirTest.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 64 * 1024; // the payload's chunk of plain text

// Plain text over several chunks, the last one partial, no two chunks alike.
std::string SeveralChunks()
{
    std::string text;
    for (int line = 0; text.size() < 3 * kChunk + 1000; ++line)
        text += "line " + std::to_string(line) + " of a file in several chunks\n";
    return text.substr(0, 3 * kChunk + 1000);
}

bool ExitedWith(int WaitStatus, int Code)
{
    return WIFEXITED(WaitStatus) && WEXITSTATUS(WaitStatus) == Code;
}

class AgeCommandTest : public TempDirTest
{
protected:
    // "@name" is the scratch file name; other words stay as they are.
    std::vector<std::string> Resolved(std::vector<std::string> Args) const
    {
        for (std::string& word : Args)
            if (word.starts_with("@"))
                word = Path(word.substr(1));
        return Args;
    }
    TCliResult Cli(const std::vector<std::string>& Args, const std::string& Input = "") const
    {
        return RunCliWith(Resolved(Args), Input);
    }
    // A new identity in the scratch file Name, made here; its recipient.
    std::string Keygen(const std::string& Name) const
    {
        const TCliResult made = Cli({"age", "keygen", "-o", "@" + Name});
        EXPECT_EQ(made.Status, 0) << made.Err;
        EXPECT_TRUE(made.Err.starts_with("Public key: age1")) << made.Err;
        return made.Err.substr(12, made.Err.size() - 13);
    }
    // What a run that failed must leave: Output as it was (absent, or OldContent) and no scratch file.
    void ExpectNothingWritten(const std::string& Output, const char* OldContent) const
    {
        if (OldContent)
            EXPECT_EQ(Read(Output), OldContent);
        else
            EXPECT_FALSE(fs::exists(Output));
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
    }
};

TEST_F(AgeCommandTest, KeygenWritesAnOwnerOnlyIdentityAndNeverReplacesOne)
{
    const TCliResult made = Cli({"age", "keygen", "-o", "@id"});
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_TRUE(made.Out.empty());
    struct stat st = {};
    ASSERT_EQ(::stat(Path("id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::vector<std::string> lines = LinesOf(Read(Path("id")));
    ASSERT_EQ(lines.size(), 3u) << Read(Path("id"));
    EXPECT_TRUE(lines[0].starts_with("# created: "));
    EXPECT_EQ("# public key: " + lines[1].substr(14), lines[1]);
    EXPECT_EQ(made.Err, "Public key: " + lines[1].substr(14) + "\n");
    EXPECT_TRUE(lines[2].starts_with("AGE-SECRET-KEY-1")) << lines[2];

    // Replacing it would lose every file encrypted to it.
    const std::string before = Read(Path("id"));
    const TCliResult again = Cli({"age", "keygen", "-o", "@id"});
    EXPECT_EQ(again.Status, 1);
    EXPECT_NE(again.Err.find("File exists"), std::string::npos) << again.Err;
    EXPECT_EQ(Read(Path("id")), before);

    // Without -o the identity file's text is printed, and nothing else.
    const TCliResult printed = Cli({"age", "keygen"});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    EXPECT_TRUE(printed.Err.empty());
    ASSERT_EQ(LinesOf(printed.Out).size(), 3u);
    EXPECT_NE(printed.Out, before);
}

TEST_F(AgeCommandTest, StandardStreamsAndKeysFromStandardInput)
{
    const std::string recipient = Keygen("id");
    const std::string plain = SeveralChunks();
    for (const bool armor : {false, true}) {
        std::vector<std::string> args = {"age", "encrypt", "-r", recipient, "-", "-"};
        if (armor)
            args.insert(args.begin() + 2, "-a");
        const TCliResult encrypted = Cli(args, plain);
        ASSERT_EQ(encrypted.Status, 0) << encrypted.Err;
        EXPECT_EQ(encrypted.Out.starts_with("-----BEGIN AGE ENCRYPTED FILE-----"), armor);
        const TCliResult decrypted = Cli({"age", "decrypt", "-i", "@id", "-", "-"}, encrypted.Out);
        ASSERT_EQ(decrypted.Status, 0) << decrypted.Err;
        EXPECT_EQ(decrypted.Out, plain) << (armor ? "armored" : "binary");
    }
    // The keys through standard input instead: a recipients file and an identity file as "-".
    Write("plain", plain);
    const TCliResult encrypted = Cli({"age", "encrypt", "-R", "-", "@plain", "@cipher"}, recipient + "\n");
    ASSERT_EQ(encrypted.Status, 0) << encrypted.Err;
    const TCliResult decrypted = Cli({"age", "decrypt", "-i", "-", "@cipher", "-"}, Read(Path("id")));
    ASSERT_EQ(decrypted.Status, 0) << decrypted.Err;
    EXPECT_TRUE(decrypted.Out == plain);
}

// The first line of the file is the passphrase, whatever ends it and whatever follows it.
TEST_F(AgeCommandTest, PassphraseFileGivesItsFirstLine)
{
    Write("plain", "a secret note");
    Write("long", "correct horse battery staple\nsomething else\n");
    ASSERT_EQ(Cli({"age", "encrypt", "-p", "--passphrase-file", "@long", "@plain", "@cipher"}).Status, 0);
    const TCliResult back =
        Cli({"age", "decrypt", "--passphrase-file", "-", "@cipher", "@back"}, "correct horse battery staple\r\n");
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(Read(Path("back")), "a secret note");
}

struct TWrongKeyCase
{
    const char* Name;
    std::vector<std::string> Encrypt, Decrypt; // "@x" a scratch file, "=r" the recipient of the identity "id"
    const char* Err;
};

// A wrong passphrase or identity writes nothing: the old target stays, standard output gets nothing.
TEST_F(AgeCommandTest, WrongPassphraseOrIdentityWritesNothing)
{
    const std::string recipient = Keygen("id");
    Keygen("other");
    Write("plain", "a secret note");
    Write("right", "right passphrase\n");
    Write("wrong", "wrong passphrase\n");
    const TWrongKeyCase cases[] = {
        {"WrongPassphrase",
         {"-p", "--passphrase-file", "@right"},
         {"--passphrase-file", "@wrong"},
         "vexilock-cli: wrong passphrase\n"},
        {"WrongIdentity", {"-r", "=r"}, {"-i", "@other"}, "vexilock-cli: no identity matched\n"},
    };
    for (const TWrongKeyCase& c : cases) {
        std::vector<std::string> encrypt = {"age", "encrypt"};
        for (const std::string& word : c.Encrypt)
            encrypt.push_back(word == "=r" ? recipient : word);
        encrypt.insert(encrypt.end(), {"@plain", "@cipher"});
        ASSERT_EQ(Cli(encrypt).Status, 0) << c.Name;
        for (const char* output : {"@target", "-"}) {
            Write("target", "old content");
            std::vector<std::string> decrypt = {"age", "decrypt"};
            decrypt.insert(decrypt.end(), c.Decrypt.begin(), c.Decrypt.end());
            decrypt.insert(decrypt.end(), {"@cipher", output});
            const TCliResult r = Cli(decrypt);
            EXPECT_EQ(r.Status, 1) << c.Name << " to " << output;
            EXPECT_EQ(r.Err, c.Err) << c.Name << " to " << output;
            EXPECT_TRUE(r.Out.empty()) << c.Name;
            ExpectNothingWritten(Path("target"), "old content");
        }
    }
}

// An empty passphrase protects nothing; a file of an empty first line is refused before OUTPUT is made.
TEST_F(AgeCommandTest, EmptyPassphraseIsRefused)
{
    Write("plain", "a secret note");
    for (const char* line : {"", "\n", "\r\n", "\nsecond line\n"}) {
        Write("empty", line);
        const TCliResult r = Cli({"age", "encrypt", "-p", "--passphrase-file", "@empty", "@plain", "@cipher"});
        EXPECT_EQ(r.Status, 1) << '"' << line << '"';
        EXPECT_EQ(r.Err, "vexilock-cli: an empty passphrase protects nothing\n");
        ExpectNothingWritten(Path("cipher"), nullptr);
    }
}

// What is written to standard output cannot be taken back: a damaged last chunk ends the run with 1
// after the chunks before it, each verified; to a file, nothing is written.
TEST_F(AgeCommandTest, DamagedLastChunkEndsTheRunAfterTheVerifiedPart)
{
    const std::string recipient = Keygen("id");
    const std::string plain = SeveralChunks();
    Write("plain", plain);
    ASSERT_EQ(Cli({"age", "encrypt", "-r", recipient, "@plain", "@cipher"}).Status, 0);
    std::string cipher = Read(Path("cipher"));
    cipher.back() ^= 0x01; // the last chunk's tag
    Write("damaged", cipher);

    const TCliResult streamed = Cli({"age", "decrypt", "-i", "@id", "@damaged", "-"});
    EXPECT_EQ(streamed.Status, 1);
    EXPECT_FALSE(streamed.Err.empty());
    EXPECT_EQ(streamed.Out.size(), 3 * kChunk);
    EXPECT_TRUE(plain.starts_with(streamed.Out));

    Write("target", "old content");
    const TCliResult named = Cli({"age", "decrypt", "-i", "@id", "@damaged", "@target"});
    EXPECT_EQ(named.Status, 1);
    EXPECT_EQ(named.Err, streamed.Err);
    ExpectNothingWritten(Path("target"), "old content");
}

struct TMistakeCase
{
    const char* Name;
    std::vector<std::string> Args; // "@x" a scratch file, "=r" a recipient
    int Status;
    const char* ErrHas;
};

TEST_F(AgeCommandTest, MistakesAndTheirStatuses)
{
    const std::string recipient = Keygen("id");
    Write("plain", "a secret note");
    Write("pw", "passphrase\n");
    ASSERT_EQ(Cli({"age", "encrypt", "-r", recipient, "@plain", "@cipher"}).Status, 0);
    const TMistakeCase cases[] = {
        {"PassphraseAndRecipient", {"age", "encrypt", "-p", "-r", "=r", "@plain", "@out"}, 2, "excludes"},
        {"NoPassphraseNorRecipient", {"age", "encrypt", "@plain", "@out"}, 2, "give either -p or recipients"},
        {"PassphraseFileWithoutP",
         {"age", "encrypt", "-r", "=r", "--passphrase-file", "@pw", "@plain", "@out"},
         2,
         "requires"},
        {"StandardInputTwice",
         {"age", "encrypt", "-p", "--passphrase-file", "-", "-", "@out"},
         2,
         "standard input cannot hold both INPUT and the passphrase file"},
        {"OutputIsTheIdentityFile",
         {"age", "decrypt", "-i", "@id", "@cipher", "@id"},
         2,
         "OUTPUT is the same file as the identity file \""},
        {"OutputIsTheRecipientsFile",
         {"age", "encrypt", "-R", "@pw", "@plain", "@pw"},
         2,
         "OUTPUT is the same file as the recipients file \""},
        {"MalformedRecipient", {"age", "encrypt", "-r", "age1notarecipient", "@plain", "@out"}, 1, "age1notarecipient"},
        {"NotAnIdentityFile", {"age", "decrypt", "-i", "@plain", "@cipher", "@out"}, 1, "identity file \""},
        {"NotAnAgeFile", {"age", "decrypt", "-i", "@id", "@plain", "@out"}, 1, ""},
    };
    for (const TMistakeCase& c : cases) {
        std::vector<std::string> args = c.Args;
        for (std::string& word : args)
            word = word == "=r" ? recipient : word;
        const TCliResult r = Cli(args);
        EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << c.Name << ": " << r.Err;
        EXPECT_FALSE(fs::exists(Path("out"))) << c.Name;
    }
    EXPECT_EQ(Read(Path("pw")), "passphrase\n");
}

// Typed on the terminal: not shown, asked twice when encrypting and refused when the two differ or
// the first is empty, asked once when decrypting a passphrase file.
TEST_F(AgeCommandTest, PassphraseTypedOnTheTerminal)
{
    const std::string secret = "пароль, typed";
    Write("plain", "a secret note");
    {
        TTerminalProcess encrypt(VX_CLI_BINARY, Resolved({"age", "encrypt", "-p", "@plain", "@cipher"}));
        ASSERT_TRUE(encrypt.Answer("Passphrase: ", secret)) << encrypt.Shown();
        ASSERT_TRUE(encrypt.Answer("Confirm passphrase: ", secret)) << encrypt.Shown();
        EXPECT_TRUE(ExitedWith(encrypt.Finish(), 0)) << encrypt.Shown();
        EXPECT_EQ(encrypt.Shown().find("typed"), std::string::npos) << "echoed: " << encrypt.Shown();
    }
    {
        TTerminalProcess decrypt(VX_CLI_BINARY, Resolved({"age", "decrypt", "@cipher", "@back"}));
        ASSERT_TRUE(decrypt.Answer("Passphrase: ", secret)) << decrypt.Shown();
        EXPECT_TRUE(ExitedWith(decrypt.Finish(), 0)) << decrypt.Shown();
        EXPECT_EQ(Read(Path("back")), "a secret note");
    }
    const std::vector<std::string> refused[] = {{secret, "another"}, {""}};
    for (const std::vector<std::string>& typed : refused) {
        TTerminalProcess encrypt(VX_CLI_BINARY, Resolved({"age", "encrypt", "-p", "@plain", "@refused"}));
        ASSERT_TRUE(encrypt.Answer("Passphrase: ", typed[0])) << encrypt.Shown();
        if (typed.size() > 1) {
            ASSERT_TRUE(encrypt.Answer("Confirm passphrase: ", typed[1])) << encrypt.Shown();
        }
        EXPECT_TRUE(ExitedWith(encrypt.Finish(), 1)) << encrypt.Shown();
        EXPECT_NE(encrypt.Shown().find(typed.size() > 1 ? "differ" : "empty passphrase"), std::string::npos)
            << encrypt.Shown();
        ExpectNothingWritten(Path("refused"), nullptr);
    }
}

// Ctrl-C at the prompt ends the run as the signal does, with the terminal's echo back on: a shell left
// without it would hide every command typed after.
TEST_F(AgeCommandTest, InterruptAtThePromptGivesTheEchoBack)
{
    Write("plain", "a secret note");
    TTerminalProcess encrypt(VX_CLI_BINARY, Resolved({"age", "encrypt", "-p", "@plain", "@cipher"}));
    ASSERT_TRUE(encrypt.Answer("Passphrase: ", "first")) << encrypt.Shown();
    ASSERT_TRUE(encrypt.WaitFor("Confirm passphrase: ")) << encrypt.Shown();
    EXPECT_FALSE(encrypt.Echoes());
    ASSERT_TRUE(encrypt.Type("\x03"));
    const int status = encrypt.Finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << encrypt.Shown();
    EXPECT_TRUE(encrypt.Echoes());
    ExpectNothingWritten(Path("cipher"), nullptr);
}

// With no terminal to type on and no --passphrase-file, a passphrase is a usage error, asked where
// it is needed.
TEST_F(AgeCommandTest, NoTerminalAndNoPassphraseFile)
{
    Write("plain", "a secret note");
    Write("pw", "passphrase\n");
    ASSERT_EQ(Cli({"age", "encrypt", "-p", "--passphrase-file", "@pw", "@plain", "@cipher"}).Status, 0);
    const std::vector<std::string> commands[] = {{"encrypt", "-p", "@plain", "@out"}, {"decrypt", "@cipher", "@out"}};
    for (const std::vector<std::string>& command : commands) {
        std::string line = std::string("setsid -w ") + VX_CLI_BINARY + " age";
        for (const std::string& word : Resolved(command))
            line += ' ' + ShellQuoted(word);
        const TCliResult r = RunShell(line + " </dev/null");
        EXPECT_EQ(r.Status, 2) << command[0] << ": " << r.Err;
        EXPECT_NE(r.Err.find("--passphrase-file"), std::string::npos) << r.Err;
        ExpectNothingWritten(Path("out"), nullptr);
    }
}

class AgeInteropTest : public AgeCommandTest
{
protected:
    void SetUp() override
    {
        AgeCommandTest::SetUp();
        if (!HaveTool("age") || !HaveTool("age-keygen"))
            GTEST_SKIP() << "age and age-keygen are not installed (./build.sh test installs them)";
    }
    // A shell command line of age or age-keygen with Args, "@x" a scratch file.
    std::string AgeLine(const std::string& Tool, const std::vector<std::string>& Args) const
    {
        std::string line = Tool;
        for (const std::string& word : Resolved(Args))
            line += ' ' + ShellQuoted(word);
        return line;
    }
};

// age-keygen's identity read here, and ours by age: the recipient each prints is the other's.
TEST_F(AgeInteropTest, IdentitiesAreExchangedBothWays)
{
    const std::string ours = Keygen("ours");
    const TCliResult derived = RunShell(AgeLine("age-keygen", {"-y", "@ours"}));
    ASSERT_EQ(derived.Status, 0) << derived.Err;
    EXPECT_EQ(derived.Out, ours + "\n");

    ASSERT_EQ(RunShell(AgeLine("age-keygen", {"-o", "@theirs"})).Status, 0);
    const std::string theirs = LinesOf(Read(Path("theirs")))[1].substr(14);
    Write("plain", "for their identity");
    ASSERT_EQ(Cli({"age", "encrypt", "-r", theirs, "@plain", "@cipher"}).Status, 0);
    const TCliResult back = Cli({"age", "decrypt", "-i", "@theirs", "@cipher", "-"});
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(back.Out, "for their identity");
}

struct TInteropCase
{
    const char* Name;
    std::vector<std::string> Flags;      // the same for both programs; "=1", "=2" the recipients
    std::vector<std::string> Identities; // each of which alone decrypts
};

// The same recipients, given the same way, to either program: each decrypts what the other wrote,
// with every identity named. Identity 1 is age-keygen's, identity 2 ours.
TEST_F(AgeInteropTest, RecipientFilesBothWays)
{
    ASSERT_EQ(RunShell(AgeLine("age-keygen", {"-o", "@id1"})).Status, 0);
    const std::string recipient1 = LinesOf(Read(Path("id1")))[1].substr(14);
    const std::string recipient2 = Keygen("id2");
    Write("recipients", "# two of them\n" + recipient1 + "\n\n" + recipient2 + "\n");
    const std::string plain = SeveralChunks();
    Write("plain", plain);
    const TInteropCase cases[] = {
        {"OneRecipient", {"-r", "=2"}, {"@id2"}},
        {"TwoRecipients", {"-r", "=1", "-r", "=2"}, {"@id1", "@id2"}},
        {"RecipientsFile", {"-R", "@recipients"}, {"@id1", "@id2"}},
        {"Armor", {"-a", "-r", "=1"}, {"@id1"}},
    };
    for (const TInteropCase& c : cases) {
        std::vector<std::string> flags = c.Flags;
        for (std::string& word : flags)
            word = word == "=1" ? recipient1 : word == "=2" ? recipient2 : word;

        std::vector<std::string> ours = {"age", "encrypt"};
        ours.insert(ours.end(), flags.begin(), flags.end());
        ours.insert(ours.end(), {"@plain", "@ours"});
        const TCliResult encrypted = Cli(ours);
        ASSERT_EQ(encrypted.Status, 0) << c.Name << ": " << encrypted.Err;
        std::vector<std::string> theirs = flags;
        theirs.insert(theirs.end(), {"-o", "@theirs", "@plain"});
        const TCliResult theyEncrypted = RunShell(AgeLine("age", theirs));
        ASSERT_EQ(theyEncrypted.Status, 0) << c.Name << ": " << theyEncrypted.Err;

        for (const std::string& identity : c.Identities) {
            const TCliResult theyDecrypted = RunShell(AgeLine("age", {"-d", "-i", identity, "@ours"}));
            EXPECT_EQ(theyDecrypted.Status, 0) << c.Name << ", " << identity << ": " << theyDecrypted.Err;
            EXPECT_TRUE(theyDecrypted.Out == plain) << c.Name << ", age -d -i " << identity;
            const TCliResult decrypted = Cli({"age", "decrypt", "-i", identity, "@theirs", "-"});
            EXPECT_EQ(decrypted.Status, 0) << c.Name << ", " << identity << ": " << decrypted.Err;
            EXPECT_TRUE(decrypted.Out == plain) << c.Name << ", ours -i " << identity;
        }
    }
}

// age reads a passphrase only from its terminal: it is typed there, and the same UTF-8 bytes come
// from the passphrase file here.
TEST_F(AgeInteropTest, PassphraseFilesBothWays)
{
    const std::string secret = "пароль з пробілами";
    Write("pw", secret + "\n");
    const std::string plain = SeveralChunks();
    Write("plain", plain);

    ASSERT_EQ(Cli({"age", "encrypt", "-p", "-a", "--passphrase-file", "@pw", "@plain", "@ours"}).Status, 0);
    TTerminalProcess theyDecrypt("age", Resolved({"-d", "-o", "@fromours", "@ours"}));
    ASSERT_TRUE(theyDecrypt.Answer("Enter passphrase", secret)) << theyDecrypt.Shown();
    EXPECT_TRUE(ExitedWith(theyDecrypt.Finish(), 0)) << theyDecrypt.Shown();
    EXPECT_TRUE(Read(Path("fromours")) == plain);

    TTerminalProcess theyEncrypt("age", Resolved({"-p", "-o", "@theirs", "@plain"}));
    ASSERT_TRUE(theyEncrypt.Answer("Enter passphrase", secret)) << theyEncrypt.Shown();
    ASSERT_TRUE(theyEncrypt.Answer("Confirm passphrase", secret)) << theyEncrypt.Shown();
    ASSERT_TRUE(ExitedWith(theyEncrypt.Finish(), 0)) << theyEncrypt.Shown();
    const TCliResult decrypted = Cli({"age", "decrypt", "--passphrase-file", "@pw", "@theirs", "-"});
    ASSERT_EQ(decrypted.Status, 0) << decrypted.Err;
    EXPECT_TRUE(decrypted.Out == plain);
}

} // namespace
