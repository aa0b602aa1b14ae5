// The Ukrainian explanations under the components' messages: every message an engine raises has
// one, they carry the numbers of the case, and the windows and the real message box show them.
#include "gui/Dialogs.h"
#include "gui/ErrorExplanations.h"
#include "gui/TBlowFishForm.h"
#include "gui/TRSAForm.h"
#include "hash/CryptoAPI.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QDirIterator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <set>

namespace {

// The engines whose exceptions a window can show.
const QStringList kEngineFolders = {"common", "ciphers", "rsa", "passwords", "hash", "agefile"};

// A source file with its string and character literals taken out: the code holds "@N@" where
// literal N stood, and no comments.
struct TScannedSource
{
    QString Path; // relative to the source root
    QString Code;
    QStringList Literals;
};

// The text of the literal that starts at Code[i] (a quote), unescaped; i moves past it.
QString ReadLiteral(const QString& Code, qsizetype& i)
{
    const QChar quote = Code[i++];
    QString text;
    for (; i < Code.size() && Code[i] != quote; ++i) {
        if (Code[i] == '\\' && i + 1 < Code.size()) {
            const QChar escaped = Code[++i];
            text += escaped == 'n' ? QChar('\n') : escaped == 't' ? QChar('\t') : escaped;
        } else {
            text += Code[i];
        }
    }
    ++i;
    return text;
}

TScannedSource Scan(const QString& Root, const QString& Path)
{
    QFile file(Root + '/' + Path);
    if (!file.open(QIODevice::ReadOnly))
        return {Path, {}, {}};
    const QString code = QString::fromUtf8(file.readAll());
    TScannedSource scanned{Path, {}, {}};
    for (qsizetype i = 0; i < code.size();) {
        if (code.mid(i, 2) == "//") {
            i = code.indexOf('\n', i);
            if (i < 0)
                break;
        } else if (code.mid(i, 2) == "/*") {
            const qsizetype end = code.indexOf("*/", i + 2);
            i = end < 0 ? code.size() : end + 2;
        } else if (code[i] == '"' || (code[i] == '\'' && (i == 0 || !code[i - 1].isLetterOrNumber()))) {
            // A quote after a digit is a digit separator (1'000), not a character literal.
            scanned.Code += QStringLiteral("@%1@").arg(scanned.Literals.size());
            scanned.Literals << ReadLiteral(code, i);
        } else {
            scanned.Code += code[i++];
        }
    }
    return scanned;
}

std::vector<TScannedSource> EngineSources()
{
    std::vector<TScannedSource> sources;
    const QString root = QStringLiteral(VX_SOURCE_DIR);
    for (const QString& folder : kEngineFolders) {
        QDirIterator files(root + '/' + folder, {"*.h", "*.cpp"}, QDir::Files);
        while (files.hasNext())
            sources.push_back(Scan(root, folder + '/' + QFileInfo(files.next()).fileName()));
    }
    return sources;
}

// The arguments of the call whose opening bracket is at Code[Open], split at top-level commas.
QStringList Arguments(const QString& Code, qsizetype Open)
{
    QStringList arguments{QString()};
    int depth = 0;
    for (qsizetype i = Open; i < Code.size(); ++i) {
        const QChar c = Code[i];
        if (c == '(' || c == '{' || c == '[')
            if (depth++ == 0)
                continue;
        if (c == ')' || c == '}' || c == ']')
            if (--depth == 0)
                break;
        if (c == ',' && depth == 1)
            arguments << QString();
        else
            arguments.last() += c;
    }
    for (QString& argument : arguments)
        argument = argument.simplified();
    if (arguments == QStringList{QString()})
        return {};
    return arguments;
}

// Splits Expression at the top-level occurrences of Separator.
QStringList SplitTopLevel(const QString& Expression, const QString& Separator)
{
    QStringList parts{QString()};
    int depth = 0;
    for (qsizetype i = 0; i < Expression.size(); ++i) {
        const QChar c = Expression[i];
        depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
        if (depth == 0 && Expression.mid(i, Separator.size()) == Separator) {
            parts << QString();
            i += Separator.size() - 1;
        } else {
            parts.last() += c;
        }
    }
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// The messages an expression of the engines' code can make. What is not a literal or a message
// constant stands as "1", which every pattern's name or number accepts.
class TMessageReader
{
public:
    explicit TMessageReader(const std::vector<TScannedSource>& Sources) : m_sources(Sources) {}

    [[nodiscard]] QStringList Messages(const TScannedSource& Source, const QString& Expression) const
    {
        if (const QStringList ternary = SplitTopLevel(Expression, " ? "); ternary.size() == 2) {
            const QStringList branches = SplitTopLevel(ternary[1], " : ");
            QStringList messages;
            for (const QString& branch : branches)
                messages << Messages(Source, branch);
            return messages;
        }
        QStringList messages{QString()};
        for (const QString& operand : SplitTopLevel(Expression, " + ")) {
            const QStringList values = Values(Source, operand);
            QStringList joined;
            for (const QString& message : messages)
                for (const QString& value : values)
                    joined << message + value;
            messages = joined;
        }
        return messages;
    }

    // The values of a message constant named Name (kName = "..." or .Name = "..."), from every
    // engine that defines one.
    [[nodiscard]] QStringList Constant(const QString& Name) const
    {
        QStringList values;
        const QRegularExpression definition(
            QStringLiteral(R"((?:\b|\.)%1\s*=(?!=)\s*([^;,{}]+?)\s*[;,}])").arg(QRegularExpression::escape(Name)));
        for (const TScannedSource& source : m_sources)
            for (auto it = definition.globalMatch(source.Code); it.hasNext();)
                values << Messages(source, it.next().captured(1));
        return values;
    }

private:
    [[nodiscard]] QStringList Values(const TScannedSource& Source, const QString& Operand) const
    {
        static const QRegularExpression literal(QStringLiteral(R"(^(?:std::string\()?@(\d+)@\)?$)"));
        static const QRegularExpression constant(QStringLiteral(R"(^(?:std::string\()?[\w:]*?\b(k[A-Z]\w*)\)?$)"));
        static const QRegularExpression field(QStringLiteral(R"(^[\w:.]*\.([A-Z]\w*)$)"));
        if (const auto m = literal.match(Operand); m.hasMatch())
            return {Source.Literals.value(m.captured(1).toInt())};
        for (const QRegularExpression* named : {&constant, &field})
            if (const auto m = named->match(Operand); m.hasMatch())
                if (const QStringList values = Constant(m.captured(1)); !values.isEmpty())
                    return values;
        return {QStringLiteral("1")};
    }

    const std::vector<TScannedSource>& m_sources;
};

// A call that raises the message in one of its arguments, and how the message is made of it.
struct TRaisingCall
{
    const char* Name;  // a pattern for the called name
    int Argument;      // which argument holds the message
    const char* After; // what the callee adds after it
    const char* File;  // the one file where the name means this callee; null for all
};

const TRaisingCall kRaisingCalls[] = {
    {.Name = R"(Fail<\w+>)", .Argument = 0, .After = "", .File = "rsa/RSA.cpp"},
    {.Name = "DecodeOrFail", .Argument = 1, .After = "", .File = "rsa/RSA.cpp"},
    {.Name = "Raise", .Argument = 1, .After = "", .File = "ciphers/BlockFileJob.cpp"},
    // Its namesakes in the other age files raise header failures, which the age window words itself.
    {.Name = "Malformed", .Argument = 0, .After = "", .File = "agefile/AgeKeys.cpp"},
    // `What "Name": Reason`; the reason is the third argument of ThrowFileError.
    {.Name = "ThrowFileError", .Argument = 0, .After = R"( "1": )", .File = nullptr},
    {.Name = "ThrowSystemFileError", .Argument = 0, .After = R"( "1": 1)", .File = nullptr},
};

// The places that pass on a message made elsewhere, and where that message comes from: the test
// checks those messages instead. A new place of this kind must be added here.
struct TForwarder
{
    const char* File;
    const char* Identifier; // the argument that holds the message
    const char* Sources;    // a pattern whose matches in File name message constants; null when the
                            // messages are the callers' own and are read at the callers
};

const TForwarder kForwarders[] = {
    {.File = "rsa/RSA.cpp", .Identifier = "Message", .Sources = nullptr},
    {.File = "rsa/RSA.cpp", .Identifier = "unsafe", .Sources = R"(\breturn\b[^;]*?\b(k[A-Z]\w*))"},
    {.File = "ciphers/BlockFileCipher.h", .Identifier = "Message", .Sources = nullptr},
    {.File = "common/FileErrorText.cpp", .Identifier = "What", .Sources = nullptr},
    {.File = "agefile/AgeKeys.cpp", .Identifier = "What", .Sources = nullptr},
    // The hash library's texts, which everyHashLibraryTextIsExplained checks.
    {.File = "passwords/LeakedList.cpp", .Identifier = "text", .Sources = nullptr},
};

// Whether the name matched at Start is called there, not declared or defined.
bool IsCall(const QString& Code, qsizetype Start)
{
    static const QRegularExpression lastWord(QStringLiteral(R"(([\w:&*>]+)\s*$)"));
    const auto before = lastWord.match(Code.left(Start).right(80));
    return !before.hasMatch() || QStringList{"return", "else", "do"}.contains(before.captured(1));
}

struct TRaisedMessages
{
    QStringList Messages;   // "file: message"
    QStringList Unreadable; // "file: argument" of places whose message the test cannot read
};

TRaisedMessages RaisedMessages()
{
    const std::vector<TScannedSource> sources = EngineSources();
    const TMessageReader reader(sources);
    TRaisedMessages raised;
    // A message is read when words of it were found: a place that only passes a message on gives
    // the stand-ins and punctuation alone.
    const auto add = [&](const TScannedSource& Source, const QStringList& Messages, const QString& After,
                         const QString& Reason) {
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
        bool read = false;
        for (const QString& message : Messages)
            if (message.contains(word)) {
                raised.Messages << Source.Path + QStringLiteral(": ") + message + After + Reason;
                read = true;
            }
        return read;
    };
    const auto take = [&](const TScannedSource& Source, const QString& Argument, const QString& After,
                          const QString& Reason) {
        if (add(Source, reader.Messages(Source, Argument), After, Reason))
            return;
        for (const TForwarder& forwarder : kForwarders)
            if (Source.Path == QLatin1String(forwarder.File) &&
                Argument.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(forwarder.Identifier)))) {
                if (forwarder.Sources)
                    for (auto it = QRegularExpression(QString::fromLatin1(forwarder.Sources)).globalMatch(Source.Code);
                         it.hasNext();)
                        add(Source, reader.Constant(it.next().captured(1)), {}, {});
                return;
            }
        raised.Unreadable << Source.Path + QStringLiteral(": ") + Argument;
    };
    static const QRegularExpression throwSite(QStringLiteral(R"(\bthrow\s+([\w:]+)\s*[({])"));
    for (const TScannedSource& source : sources) {
        for (auto it = throwSite.globalMatch(source.Code); it.hasNext();) {
            const auto site = it.next();
            const QStringList arguments = Arguments(source.Code, site.capturedEnd() - 1);
            if (site.captured(1) == QLatin1String("std::bad_alloc")) {
                raised.Messages << source.Path + QStringLiteral(": std::bad_alloc");
            } else if (!arguments.isEmpty() && arguments[0].startsWith(QLatin1String("TAgeFailure::"))) {
                // The age window shows its own Ukrainian words for every failure but a malformed key,
                // whose English message it shows under them.
                if (arguments[0] == QLatin1String("TAgeFailure::MalformedKey"))
                    take(source, arguments.value(1), {}, {});
            } else {
                take(source, arguments.value(0), {}, {});
            }
        }
        for (const TRaisingCall& call : kRaisingCalls) {
            if (call.File && source.Path != QLatin1String(call.File))
                continue;
            const QRegularExpression site(QStringLiteral(R"(\b%1\s*\()").arg(call.Name));
            for (auto it = site.globalMatch(source.Code); it.hasNext();) {
                const auto match = it.next();
                if (!IsCall(source.Code, match.capturedStart()))
                    continue;
                const QStringList arguments = Arguments(source.Code, match.capturedEnd() - 1);
                const bool withReason = QLatin1String(call.Name) == QLatin1String("ThrowFileError");
                for (const QString& reason :
                     withReason ? reader.Messages(source, arguments.value(2)) : QStringList{QString()})
                    take(source, arguments.value(call.Argument), QString::fromLatin1(call.After), reason);
            }
        }
    }
    return raised;
}

QString WithoutPlace(const QString& Raised)
{
    return Raised.section(QStringLiteral(": "), 1);
}

} // namespace

Q_DECLARE_METATYPE(TErrorFacts)

class tst_ErrorExplanations : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    // Read from the sources, so that a message added to an engine without its explanation fails here.
    void everyRaisedMessageIsExplained()
    {
        const TRaisedMessages raised = RaisedMessages();
        QVERIFY2(raised.Unreadable.isEmpty(),
                 qPrintable("places whose message the test cannot read (add them to kForwarders):\n" +
                            raised.Unreadable.join('\n')));
        // A reading that found almost nothing would pass vacuously.
        for (const char* known : {"Blowfish: Key must be between 1 and 56 bytes",
                                  "Rijndael: Wrong key or damaged input", "Public key has incorrect length",
                                  "Private key not valid", "Public key not safe: the modulus must not be a prime",
                                  R"(Cannot use leaked-password list "1": line 1 is not HASH:COUNT)", "std::bad_alloc",
                                  "not an age identity (AGE-SECRET-KEY-1...)", "'1' is not a valid integer value"}) {
            const bool found = std::any_of(raised.Messages.begin(), raised.Messages.end(), [&](const QString& m) {
                return WithoutPlace(m).startsWith(QLatin1String(known));
            });
            QVERIFY2(found, known);
        }
        QStringList unexplained;
        for (const QString& message : raised.Messages)
            if (ExplainError(WithoutPlace(message)).isEmpty())
                unexplained << message;
        QVERIFY2(unexplained.isEmpty(), qPrintable("messages with no explanation:\n" + unexplained.join('\n')));
    }

    void everyHashLibraryTextIsExplained()
    {
        // 0 is "No error", never shown; past the last code comes the library's "Unknown error".
        for (int code = 1; code <= 7; ++code) {
            std::string text;
            HashErrorToStr(code, text);
            QVERIFY2(!ExplainError(QString::fromStdString(text)).isEmpty(), text.c_str());
        }
    }

    void explanationsCarryTheCase_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<TErrorFacts>("facts");
        QTest::addColumn<QString>("explanation");
        const TErrorFacts none{};
        QTest::newRow("key too long") << "Blowfish: Key must be between 1 and 56 bytes"
                                      << TErrorFacts{.KeyLength = 57,
                                                     .ChosenKeyBits = {},
                                                     .PublicKeyBits = {},
                                                     .PrivateKeyBits = {}}
                                      << "Ключ Blowfish має бути від 1 до 56 символів; зараз 57. Скоротіть ключ.";
        QTest::newRow("key empty") << "Rijndael: Key must be between 1 and 255 bytes"
                                   << TErrorFacts{.KeyLength = 0,
                                                  .ChosenKeyBits = {},
                                                  .PublicKeyBits = {},
                                                  .PrivateKeyBits = {}}
                                   << "Ключ Rijndael має бути від 1 до 255 символів; зараз поле ключа порожнє. "
                                      "Введіть ключ.";
        QTest::newRow("key length unknown")
            << "Blowfish: Key must be between 1 and 56 bytes" << none
            << "Ключ Blowfish має бути від 1 до 56 символів. Введіть ключ такої довжини.";
        QTest::newRow("RSA key of another size")
            << "Public key has incorrect length"
            << TErrorFacts{.KeyLength = {}, .ChosenKeyBits = 1024, .PublicKeyBits = 512, .PrivateKeyBits = 2048}
            << "Відкритий ключ (Public key) має розмір «512 біт», а в меню «Розмір ключа» вибрано «1024 біт». "
               "Виберіть у меню «512 біт» або візьміть ключ розміру «1024 біт».";
        QTest::newRow("RSA key of no size")
            << "Private key has incorrect length"
            << TErrorFacts{.KeyLength = {}, .ChosenKeyBits = 2048, .PublicKeyBits = 512, .PrivateKeyBits = {}}
            << "Довжина закритого ключа (Private key) не відповідає розміру «2048 біт», вибраному в меню «Розмір "
               "ключа». Виберіть розмір, з яким ключ згенеровано, або згенеруйте нову пару ключів.";
        QTest::newRow("blocks")
            << "Rijndael: Input is not a whole number of 16-byte blocks" << none
            << "Файл, зашифрований шифром Rijndael, складається з цілих блоків по 16 байтів, а "
               "цей — порожній або обрізаний. Перевірте, що розшифровуєте повний файл, зашифрований "
               "шифром Rijndael.";
        QTest::newRow("file name") << R"(Cannot open file "/tmp/а б.txt": Permission denied)" << none
                                   << "Файл «/tmp/а б.txt» не вдалося відкрити. Перевірте, що він існує, що це файл, а "
                                      "не тека, і що ви маєте право його читати.";
        QTest::newRow("leaked list line")
            << R"(Cannot use leaked-password list "pwned.txt": line 17 is out of order)" << none
            << "Файл «pwned.txt» не підходить як список витеклих паролів: рядок 17 не має "
               "вигляду «хеш SHA-1:кількість» (40 шістнадцяткових цифр, двокрапка, число) "
               "або стоїть не в порядку хешів. Виберіть такий список або звичайний "
               "словник.";
        QTest::newRow("character") << "The character '€' (U+20AC) has no Windows-1251 code" << none
                                   << "Символу «€» (U+20AC) немає в кодуванні Windows-1251, у якому програма працює з "
                                      "текстами. Вилучіть його або замініть схожим символом.";
        QTest::newRow("integer") << "'12z' is not a valid integer value" << none
                                 << "«12z» — не ціле число. Введіть ціле число десятковими цифрами (наприклад, 1234) "
                                    "або шістнадцятковими з префіксом $, x чи 0x (наприклад, $4D2).";
        QTest::newRow("age key line") << "line 3: not an age identity (AGE-SECRET-KEY-1...)" << none
                                      << "Помилка в рядку 3. Це не закритий ключ age. Виберіть файл, у якому є рядок "
                                         "AGE-SECRET-KEY-1…";
        QTest::newRow("not a component's") << "Готово!" << none << QString();
        QTest::newRow("a message only begins alike") << "Blowfish: Key not set, really" << none << QString();
    }

    void explanationsCarryTheCase()
    {
        QFETCH(QString, message);
        QFETCH(TErrorFacts, facts);
        QFETCH(QString, explanation);
        QCOMPARE(ExplainError(message, facts), explanation);
    }

    // Through the window's default handler, with the length of the key the window holds.
    void blowfishKeyTooLongIsExplainedUnderItsMessage()
    {
        ScriptedDialogs dialogs;
        TBlowFishForm form;
        const QString source = m_dir.filePath("plain");
        WriteFile(source, "some text");
        Edit(form, "from1")->setText(source);
        Edit(form, "to1")->setText(m_dir.filePath("plain.bf"));
        Edit(form, "keyword")->setText(QString(57, 'k'));
        Press(form, "Button1");
        QCOMPARE(dialogs.LastMessage(), QString("Blowfish: Key must be between 1 and 56 bytes"));
        QCOMPARE(dialogs.MessageKinds().value(dialogs.MessageKinds().size() - 1), TMessageKind::Error);
        QCOMPARE(dialogs.LastExplanation(),
                 QString("Ключ Blowfish має бути від 1 до 56 символів; зараз 57. Скоротіть ключ."));
    }

    // A key file of 512 bits loaded while 1024 bits are chosen: both sizes are named.
    void rsaKeyFileOfAnotherSizeNamesBothSizes()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        Press(form, "Button1"); // a 512-bit pair, the window's first size
        const QString keyFile = m_dir.filePath("public.txt");
        WriteFile(keyFile, Control<QPlainTextEdit>(form, "PublicK")->toPlainText().toLatin1());
        Press(form, "N12");
        Press(form, "N10241");
        dialogs.SetConfirmAnswer(false);
        dialogs.SetNextFileName(keyFile);
        Press(form, "PublicKey2");
        QCOMPARE(dialogs.LastMessage(), QString("Public key has incorrect length"));
        QCOMPARE(
            dialogs.LastExplanation(),
            QString("Відкритий ключ (Public key) має розмір «512 біт», а в меню «Розмір ключа» вибрано «1024 біт». "
                    "Виберіть у меню «512 біт» або візьміть ключ розміру «1024 біт»."));
        // The same key used for encryption reaches RSA1, whose message the default handler explains alike.
        Control<QPlainTextEdit>(form, "From1")->setPlainText("plain");
        Press(form, "N10");
        QCOMPARE(dialogs.Messages().count("Public key has incorrect length"), 2);
        QCOMPARE(dialogs.LastExplanation(), dialogs.Explanations().value(dialogs.Explanations().size() - 2));
    }

    // The real box puts the explanation under the message, as its informative text.
    void realMessageBoxShowsTheExplanation()
    {
        QString shownText, shownExplanation;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY2(box, "no message box is open");
            shownText = box->text();
            shownExplanation = box->informativeText();
            box->accept();
        });
        Dialogs::ShowMessage(nullptr, "Blowfish: Key not set", TMessageKind::Error, "Введіть ключ.");
        QCOMPARE(shownText, QString("Blowfish: Key not set"));
        QCOMPARE(shownExplanation, QString("Введіть ключ."));
    }
};

VX_GUI_TEST(tst_ErrorExplanations);
#include "tst_ErrorExplanations.moc"
