// ErrorExplanations.cpp: one row per component message, matched as a whole; a message with names or
// numbers in it is a pattern, and its explanation takes them from the match.
#include "gui/ErrorExplanations.h"

#include <QRegularExpression>
#include <vector>

namespace {

using TMatch = QRegularExpressionMatch;

struct TExplanationRow
{
    const char* Pattern; // the whole message
    QString (*Explain)(const TMatch& Match, const TErrorFacts& Facts);
};

const QString kSameFile = QStringLiteral("Початковий файл і файл результату — це той самий файл (можливо, під іншою "
                                         "назвою або через посилання). Виберіть для результату іншу назву.");
const QString kInternal = QStringLiteral("Це внутрішня помилка програми. Повторіть дію; якщо помилка повториться, "
                                         "повідомте розробникам, що саме ви робили.");

// "Public" or "Private" of the RSA messages, in the case the sentence needs.
QString KeyNominative(const QString& Which)
{
    return Which == QLatin1String("Public") ? QStringLiteral("Відкритий ключ (Public key)")
                                            : QStringLiteral("Закритий ключ (Private key)");
}

QString KeyGenitive(const QString& Which)
{
    return Which == QLatin1String("Public") ? QStringLiteral("відкритого ключа (Public key)")
                                            : QStringLiteral("закритого ключа (Private key)");
}

QString SizeItem(int Bits)
{
    return QStringLiteral("«%1 біт»").arg(Bits);
}

QString CipherKeyLength(const TMatch& Match, const TErrorFacts& Facts)
{
    const QString rule =
        QStringLiteral("Ключ %1 має бути від 1 до %2 символів").arg(Match.captured(1), Match.captured(2));
    const qsizetype most = Match.captured(2).toLongLong();
    if (Facts.KeyLength == 0)
        return rule + QStringLiteral("; зараз поле ключа порожнє. Введіть ключ.");
    if (Facts.KeyLength > most)
        return rule + QStringLiteral("; зараз %1. Скоротіть ключ.").arg(*Facts.KeyLength);
    return rule + QStringLiteral(". Введіть ключ такої довжини.");
}

QString RsaKeyLength(const TMatch& Match, const TErrorFacts& Facts)
{
    const bool isPublic = Match.captured(1) == QLatin1String("Public");
    const std::optional<int> own = isPublic ? Facts.PublicKeyBits : Facts.PrivateKeyBits;
    if (own && Facts.ChosenKeyBits)
        return QStringLiteral("%1 має розмір %2, а в меню «Розмір ключа» вибрано %3. Виберіть у меню %2 або "
                              "візьміть ключ розміру %3.")
            .arg(KeyNominative(Match.captured(1)), SizeItem(*own), SizeItem(*Facts.ChosenKeyBits));
    const QString chosen = Facts.ChosenKeyBits ? QStringLiteral(" %1").arg(SizeItem(*Facts.ChosenKeyBits)) : QString();
    return QStringLiteral("Довжина %1 не відповідає розміру%2, вибраному в меню «Розмір ключа». Виберіть розмір, "
                          "з яким ключ згенеровано, або згенеруйте нову пару ключів.")
        .arg(KeyGenitive(Match.captured(1)), chosen);
}

QString NotInteger(const TMatch& Match, const TErrorFacts&)
{
    const QString forms = QStringLiteral("ціле число десятковими цифрами (наприклад, 1234) або шістнадцятковими з "
                                         "префіксом $, x чи 0x (наприклад, $4D2).");
    if (Match.captured(1).isEmpty())
        return QStringLiteral("Потрібне ціле число, а поле порожнє. Введіть ") + forms;
    return QStringLiteral("«%1» — не ціле число. Введіть ").arg(Match.captured(1)) + forms;
}

// A line of a list of age keys, and what is wrong with it, explained in turn.
QString KeyLine(const TMatch& Match, const TErrorFacts& Facts)
{
    const QString what = ExplainError(Match.captured(2), Facts);
    if (what.isEmpty())
        return QStringLiteral("Рядок %1 не є ключем age. Виправте або вилучіть його.").arg(Match.captured(1));
    return QStringLiteral("Помилка в рядку %1. %2").arg(Match.captured(1), what);
}

// clang-format off
const TExplanationRow kRows[] = {
    // The block ciphers.
    {R"re((Blowfish|Rijndael): Key must be between 1 and (\d+) bytes)re", CipherKeyLength},
    {R"re((Blowfish|Rijndael): Key not set)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Шифр %1 ще не отримав ключа. Введіть ключ і повторіть дію.").arg(m.captured(1)); }},
    {R"re((Blowfish|Rijndael): IV not set)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Шифр %1 налаштовано на режим зчеплення, якому потрібен вектор ініціалізації, а програма "
                              "його не задає. Файли шифруються лише в режимі ECB: поверніть його в налаштуваннях вікна.")
            .arg(m.captured(1)); }},
    {R"re((Blowfish|Rijndael): Input file not found)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Початкового файлу з такою назвою немає. Перевірте назву або виберіть файл ще раз."); }},
    {R"re((Blowfish|Rijndael): Could not open input file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Початковий файл не вдалося відкрити для читання: це тека чи особливий файл, або вам "
                              "бракує прав на читання. Виберіть звичайний файл, який ви можете читати."); }},
    {R"re((Blowfish|Rijndael): Could not open output file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Файл результату не вдалося створити. Перевірте, що його тека існує, у неї можна "
                              "записувати і на диску є місце."); }},
    {R"re((Blowfish|Rijndael): Error writing output file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Файл результату не вдалося дописати, найчастіше через брак місця на диску. Звільніть "
                              "місце або виберіть інший диск і повторіть дію."); }},
    {R"re((Blowfish|Rijndael): Error reading input file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Початковий файл не вдалося дочитати: його змінили чи обрізали під час роботи, або носій "
                              "дав збій. Повторіть дію, коли файл ніхто не змінює."); }},
    {R"re((Blowfish|Rijndael): Input and output are the same file)re", [](const TMatch&, const TErrorFacts&) {
        return kSameFile; }},
    {R"re((Blowfish|Rijndael): Input is not a whole number of (\d+)-byte blocks)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл, зашифрований шифром %1, складається з цілих блоків по %2 байтів, а цей — порожній "
                              "або обрізаний. Перевірте, що розшифровуєте повний файл, зашифрований шифром %1.")
            .arg(m.captured(1), m.captured(2)); }},
    {R"re((Blowfish|Rijndael): Wrong key or damaged input)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Розшифрувати не вдалося: ключ не той, яким файл зашифровано, або файл пошкоджено. "
                              "Перевірте ключ (регістр літер і розкладку клавіатури) і спробуйте ще раз."); }},
    {R"re(Blowfish: openssl enc takes only 16-byte keys, and this key acts as none of them \(keys of 1, 2, 4, 8 or 16 bytes do\))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("OpenSSL приймає ключ Blowfish лише з 16 байтів, а цей ключ не рівносильний жодному з "
                              "них. Файли з ключем з 1, 2, 4, 8 або 16 символів OpenSSL відкриває: щоб відкрити файл "
                              "іншими програмами, зашифруйте його наново з таким ключем."); }},
    {R"re((Blowfish|Rijndael): Byte count is not whole blocks within the data buffer)re",
     [](const TMatch&, const TErrorFacts&) { return kInternal; }},

    // The XOR copy and the age files.
    {R"re(Source and destination are the same file: "(.*)" and "(.*)")re", [](const TMatch&, const TErrorFacts&) {
        return kSameFile; }},
    {R"re(Source file not found: "(.*)")re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файлу «%1» немає. Перевірте назву або виберіть файл ще раз.").arg(m.captured(1)); }},

    // Files, in the one form every engine reports them.
    {R"re(Cannot open file "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не вдалося відкрити. Перевірте, що він існує, що це файл, а не тека, і що ви "
                              "маєте право його читати.").arg(m.captured(1)); }},
    {R"re(Cannot create file "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не вдалося створити. Перевірте, що його тека існує, у неї можна записувати і "
                              "на диску є місце.").arg(m.captured(1)); }},
    {R"re(Cannot read file "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не вдалося дочитати: його змінили під час читання або носій дав збій. "
                              "Повторіть дію, коли файл ніхто не змінює.").arg(m.captured(1)); }},
    {R"re(Cannot write file "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не вдалося записати, найчастіше через брак місця на диску. Звільніть місце "
                              "або виберіть інший диск і повторіть дію.").arg(m.captured(1)); }},
    {R"re(Cannot close file "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не вдалося закрити після запису, тож він міг не зберегтися. Перевірте, чи є "
                              "місце на диску, і повторіть дію.").arg(m.captured(1)); }},
    {R"re(Cannot read folder "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Вміст теки «%1» не вдалося прочитати. Перевірте, що ви маєте право її переглядати.")
            .arg(m.captured(1)); }},
    {R"re(No regular files to list)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Серед вибраного немає жодного звичайного файлу (сам список не рахується). Додайте "
                              "файли або іншу теку."); }},
    {R"re(Cannot load word list "(.*)": (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Словник «%1» завеликий: його не вмістити в пам’ять. Виберіть менший словник або "
                              "закрийте інші програми.").arg(m.captured(1)); }},
    {R"re(Cannot use leaked-password list "(.*)": line (\d+) (.*))re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Файл «%1» не підходить як список витеклих паролів: рядок %2 не має вигляду «хеш "
                              "SHA-1:кількість» (40 шістнадцяткових цифр, двокрапка, число) або стоїть не в порядку "
                              "хешів. Виберіть такий список або звичайний словник.").arg(m.captured(1), m.captured(2)); }},
    {R"re(Cannot read standard input: (.*))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Стандартний ввід не вдалося прочитати. Укажіть замість «-» назву файлу."); }},
    {R"re(write error: standard output: (.*))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Стандартний вивід не вдалося записати. Укажіть замість «-» назву файлу."); }},

    // Texts and numbers.
    {R"re('(.*)' is not a valid integer value)re", NotInteger},
    {R"re(The text is not valid UTF-8)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Текст містить байти, що не складаються в символи UTF-8. Введіть або вставте текст "
                              "ще раз."); }},
    {R"re(The character '(.*)' \((.*)\) has no Windows-1251 code)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Символу «%1» (%2) немає в кодуванні Windows-1251, у якому програма працює з текстами. "
                              "Вилучіть його або замініть схожим символом.").arg(m.captured(1), m.captured(2)); }},
    {R"re(Error converting from Base64 - invalid character)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Текст містить символ, якого немає в абетці Base64 цієї програми. Вставте текст без "
                              "змін, як його видала програма."); }},
    {R"re(System random source failed: (.*))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Система не видала випадкових байтів, а без них ключ чи пароль не буде таємним. "
                              "Повторіть дію; якщо не допоможе, перезапустіть програму."); }},
    {R"re(std::bad_alloc)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Програмі забракло пам’яті. Закрийте інші програми або візьміть менший файл і "
                              "повторіть дію."); }},

    // Passphrase word lists of the user's own.
    {R"re(Word list "(.*)", line (\d+): not UTF-8 text)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Рядок %1 списку слів «%2» не в кодуванні UTF-8. Збережіть список у UTF-8 і "
                              "візьміть його знову.").arg(m.captured(2), m.captured(1)); }},
    {R"re(Word list "(.*)" has (\d+) distinct words; a passphrase list needs at least (\d+))re",
     [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("У списку «%1» лише %2 різних слів, а для парольної фрази їх потрібно щонайменше %3: "
                              "з коротшого списку фразу легко вгадати. Візьміть довший список або вбудований.")
            .arg(m.captured(1), m.captured(2), m.captured(3)); }},

    // RSA.
    {R"re(Key size not set)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Розмір ключа не вибрано. Виберіть його в меню «Розмір ключа»."); }},
    {R"re((Public|Private) key not loaded)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("%1 ще не завантажено. Згенеруйте ключі або завантажте ключ із файлу.")
            .arg(KeyNominative(m.captured(1))); }},
    {R"re((Public|Private) key not valid)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Текст %1 пошкоджено: це мають бути два числа в Base64, розділені двокрапкою. "
                              "Завантажте ключ із файлу заново або згенеруйте нову пару ключів.")
            .arg(KeyGenitive(m.captured(1))); }},
    {R"re((Public|Private) key has incorrect length)re", RsaKeyLength},
    {R"re(Public key not safe: the exponent must be odd and at least 3)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Цей відкритий ключ небезпечний: його показник має бути непарним і не меншим за 3. "
                              "Згенеруйте нову пару ключів."); }},
    {R"re((Public|Private) key not safe: the modulus must be odd and as long as the key size)re",
     [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("%1 непридатний: його модуль має бути непарним і мати повну довжину вибраного розміру "
                              "ключа. Виберіть розмір, з яким ключ згенеровано, або згенеруйте нову пару ключів.")
            .arg(KeyNominative(m.captured(1))); }},
    {R"re(Public key not safe: the modulus must not be a prime)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Цей відкритий ключ небезпечний: його модуль — просте число, і з нього будь-хто обчислить "
                              "закритий ключ. Згенеруйте нову пару ключів."); }},
    {R"re(Private key not safe: the exponent must be above 0 and below the modulus)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Цей закритий ключ непридатний: його показник має бути більшим за 0 і меншим за модуль. "
                              "Згенеруйте нову пару ключів."); }},
    {R"re(String not valid)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Зашифрований текст пошкоджено: він має бути в Base64 цієї програми, без сторонніх "
                              "символів. Вставте його повністю, як його видала програма."); }},
    {R"re(String has incorrect length)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Зашифрований текст неповний: він не ділиться на цілі блоки вибраного розміру ключа. "
                              "Вставте текст повністю або виберіть розмір ключа, яким його зашифровано."); }},
    {R"re(Decryption failed: wrong key or damaged text)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Розшифрувати не вдалося: закритий ключ не з тієї пари, відкритим ключем якої текст "
                              "зашифровано, або текст пошкоджено. Перевірте ключ і текст."); }},
    {R"re(Signature not valid)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Текст підпису пошкоджено: він має бути в Base64 цієї програми. Вставте підпис без "
                              "змін."); }},
    {R"re(Signature has incorrect length)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Довжина підпису не відповідає вибраному розміру ключа. Виберіть розмір ключа, яким "
                              "підпис зроблено."); }},

    // The PEM files of other tools, read and written beside the key texts.
    {R"re(The file holds no PEM block \(no "-----BEGIN \.\.\.-----" line\))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("У файлі немає ключа PEM: бракує рядка «-----BEGIN …-----». Виберіть файл ключа, "
                              "який записав OpenSSL або інша програма."); }},
    {R"re(The PEM block is damaged: its Base64 text or its END line is wrong)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Файл PEM пошкоджено або обрізано: текст між рядками BEGIN і END має бути цілим. "
                              "Візьміть файл ключа ще раз."); }},
    {R"re(The PEM key is protected by a password; save it without one first \(openssl pkey -in KEY -out PLAIN_KEY\))re",
     [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Ключ у файлі PEM захищено паролем, а ця програма таких не читає. Збережіть його без "
                              "пароля (openssl pkey -in KEY -out PLAIN_KEY) і імпортуйте той файл."); }},
    {R"re(The PEM file's key is damaged or of an unknown structure)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Вміст файлу PEM не є ключем RSA відомої будови або пошкоджений. Візьміть файл ключа "
                              "ще раз."); }},
    {R"re(The PEM file holds no RSA key)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("У файлі PEM ключ іншого алгоритму, не RSA. Ця програма працює лише з ключами RSA."); }},
    {R"re(The PEM file's key is longer than 2048 bits: the program's key texts hold 512, 1024 or 2048-bit keys|The PEM key's modulus is not 512, 1024 or 2048 bits long: the program's key texts hold no other size)re",
     [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Ключ у файлі PEM іншого розміру: ця програма має ключі лише на 512, 1024 і 2048 біт. "
                              "Створіть ключ одного з цих розмірів."); }},
    {R"re(The PEM key's exponent is longer than its modulus: the program's key texts cannot hold it)re",
     [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Показник ключа у файлі PEM довший за його модуль, а текст ключа цієї програми такого "
                              "не вміщує. Такий ключ сюди не перенести."); }},
    {R"re(The PEM key is made of more than two primes: the program's keys have two)re",
     [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Ключ у файлі PEM складено з більш ніж двох простих чисел, а ключі цієї програми мають "
                              "два. Створіть звичайний ключ із двох простих чисел."); }},
    {R"re(The PEM key's numbers do not form a key pair)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Числа ключа у файлі PEM не складають пари ключів: файл пошкоджено. Візьміть файл "
                              "ключа ще раз."); }},
    {R"re(The PEM file holds a public key only: there is no private key to write)re",
     [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("У файлі PEM лише відкритий ключ, тож закритого ключа з нього не взяти."); }},
    {R"re(The public and private keys are not of one pair)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Відкритий і закритий ключі — з різних пар. Завантажте обидва ключі однієї пари."); }},

    // The hash library's texts.
    {R"re(Unknown hash type)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Програма не знає такого типу хешу. Виберіть тип зі списку."); }},
    {R"re(Hash context is null|Invalid hash context|Unknown error)re", [](const TMatch&, const TErrorFacts&) {
        return kInternal; }},
    {R"re(Could not read file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Файл не вдалося дочитати: його змінили під час читання або носій дав збій. Повторіть "
                              "спробу, коли файл ніхто не змінює."); }},
    {R"re(Could not open file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Файл не вдалося відкрити: його немає, це тека, вам бракує прав або його тримає інша "
                              "програма. Перевірте файл і повторіть спробу."); }},
    {R"re(Hash test failed)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Бібліотека хешування не пройшла самоперевірки, тож її хешам не можна довіряти. "
                              "Перевстановіть програму."); }},

    // The age format's keys and library.
    {R"re(The cryptographic library could not be initialised)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Не вдалося запустити криптографічну бібліотеку libsodium. Перезапустіть програму; якщо "
                              "не допоможе, перевстановіть її."); }},
    {R"re(line (\d+): (.*))re", KeyLine},
    {R"re(not an age identity \(AGE-SECRET-KEY-1\.\.\.\))re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Це не закритий ключ age. Виберіть файл, у якому є рядок AGE-SECRET-KEY-1…"); }},
    {R"re(not an age recipient \(age1\.\.\.\): "(.*)")re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("«%1» — не ключ отримувача age. Такий ключ починається з age1…; перевірте, чи його "
                              "скопійовано повністю.").arg(m.captured(1)); }},
    {R"re(no identity in the file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("У файлі ключа немає жодного закритого ключа age. Виберіть файл, у якому є рядок "
                              "AGE-SECRET-KEY-1…"); }},
    {R"re(no recipient in the file)re", [](const TMatch&, const TErrorFacts&) {
        return QStringLiteral("Серед ключів немає жодного ключа отримувача. Додайте хоча б один рядок age1…"); }},
    {R"re(the recipient (.*) is not a usable key)re", [](const TMatch& m, const TErrorFacts&) {
        return QStringLiteral("Ключ отримувача %1 непридатний для шифрування. Попросіть отримувача надіслати ключ ще "
                              "раз.").arg(m.captured(1)); }},
};
// clang-format on

const std::vector<QRegularExpression>& Patterns()
{
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const TExplanationRow& row : kRows)
            compiled.emplace_back(QRegularExpression::anchoredPattern(QString::fromUtf8(row.Pattern)));
        return compiled;
    }();
    return patterns;
}

} // namespace

QString ExplainError(const QString& Message, const TErrorFacts& Facts)
{
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (const TMatch match = Patterns()[i].match(Message); match.hasMatch())
            return kRows[i].Explain(match, Facts);
    return {};
}
