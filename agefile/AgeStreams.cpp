// AgeStreams.cpp: the armor is 48 bytes to a 64-column line, so each line decodes on its own.
#include "agefile/AgeStreams.h"

#include "agefile/AgeBase64.h"
#include "agefile/AgeError.h"
#include "agefile/AgeFile.h"
#include "common/FileErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Age {

namespace {

constexpr std::string_view kBeginLine = "-----BEGIN AGE ENCRYPTED FILE-----";
constexpr std::string_view kEndLine = "-----END AGE ENCRYPTED FILE-----";
// 48 bytes encode to exactly 64 Base64 characters (48 / 3 * 4) with no padding, so every full line
// decodes on its own.
constexpr std::size_t kArmorColumns = 64;
constexpr std::size_t kArmorLineBytes = 48;
// The first fill of this buffer is also what AgeKindOf inspects to tell binary from armor.
constexpr std::size_t kRawBuffer = 64 * 1024;

// The whitespace allowed before the BEGIN line and after the END line.
bool IsSpace(std::uint8_t Byte)
{
    return Byte == ' ' || Byte == '\t' || Byte == '\r' || Byte == '\n';
}

[[noreturn]] void MalformedArmor(const std::string& What)
{
    throw EAgeError(TAgeFailure::MalformedArmor, "malformed armor: " + What);
}

// A line from the bytes Next gives, without its LF; Next returns false at the end of the input.
template <class TNext>
TLineEnd ReadLineOf(std::string& Line, std::size_t MaxLength, TNext Next)
{
    // The length check comes before a byte is appended, so with MaxLength 3 the input "abc\n" is
    // Whole, while "abcd" returns TooLong with the 'd' consumed but not stored. At the end of
    // input, Line keeps whatever partial line was read.
    Line.clear();
    for (std::uint8_t byte = 0;;) {
        if (!Next(byte))
            return TLineEnd::InputEnded;
        if (byte == '\n')
            return TLineEnd::Whole;
        if (Line.size() == MaxLength)
            return TLineEnd::TooLong;
        Line += static_cast<char>(byte);
    }
}

} // namespace

TAgeKind AgeKindOf(std::string_view FirstBytes)
{
    // Armor may be preceded by whitespace, so that is skipped before the BEGIN line is looked for;
    // binary must start at the very first byte.
    if (FirstBytes.starts_with("age-encryption.org/"))
        return TAgeKind::Binary;
    const auto text = std::find_if_not(FirstBytes.begin(), FirstBytes.end(),
                                       [](char c) { return IsSpace(static_cast<std::uint8_t>(c)); });
    return std::string_view(text, FirstBytes.end()).starts_with(kBeginLine) ? TAgeKind::Armored : TAgeKind::NotAge;
}

// m_name keeps a reference to Name, so the caller's string must outlive this object.
TAgeInput::TAgeInput(TInputStream Input, const std::string& Name) : m_input(Input), m_name(Name), m_raw(kRawBuffer)
{
    FillRaw();
    const std::string_view first(reinterpret_cast<const char*>(m_raw.data()), m_rawEnd);
    m_armored = AgeKindOf(first) == TAgeKind::Armored;
    if (m_armored)
        BeginArmor();
}

// Reads only once the buffer is drained. A read shorter than the buffer is taken as the end of the
// file, so no later read is attempted.
bool TAgeInput::FillRaw()
{
    if (m_rawAt < m_rawEnd)
        return true;
    if (m_rawEnded)
        return false;
    const std::optional<std::size_t> n = ReadChunk(m_input.Fd, m_raw.data(), m_raw.size());
    if (!n)
        ThrowReadError(m_name, errno);
    m_rawAt = 0;
    m_rawEnd = *n;
    m_rawEnded = *n < m_raw.size();
    return *n > 0;
}

bool TAgeInput::NextRawByte(std::uint8_t& Byte)
{
    if (!FillRaw())
        return false;
    Byte = m_raw[m_rawAt++];
    return true;
}

TLineEnd TAgeInput::ReadRawLine(std::string& Line, std::size_t MaxLength)
{
    // Room for a CR before the LF, dropped here: the armor may end its lines either way.
    const TLineEnd end = ReadLineOf(Line, MaxLength + 1, [this](std::uint8_t& Byte) { return NextRawByte(Byte); });
    if (end == TLineEnd::Whole && !Line.empty() && Line.back() == '\r')
        Line.pop_back();
    // With MaxLength 64, ReadLineOf allows 65 bytes. A 65th byte that was a CR is dropped, leaving
    // 64; any other 65th byte makes the line TooLong.
    return end == TLineEnd::Whole && Line.size() > MaxLength ? TLineEnd::TooLong : end;
}

std::size_t TAgeInput::ReadRaw(std::uint8_t* Data, std::size_t Count)
{
    // Bytes already buffered come first, then the rest is read straight into Data without passing
    // through m_raw; a short read there marks the end of the file.
    const std::size_t buffered = std::min(Count, m_rawEnd - m_rawAt);
    std::memcpy(Data, m_raw.data() + m_rawAt, buffered);
    m_rawAt += buffered;
    if (buffered == Count || m_rawEnded)
        return buffered;
    const std::optional<std::size_t> n = ReadChunk(m_input.Fd, Data + buffered, Count - buffered);
    if (!n)
        ThrowReadError(m_name, errno);
    m_rawEnded = buffered + *n < Count;
    return buffered + *n;
}

void TAgeInput::BeginArmor()
{
    std::uint8_t byte = 0;
    // Skips the leading whitespace that AgeKindOf allowed, so the BEGIN line must then stand
    // exactly as written.
    while (FillRaw() && IsSpace(m_raw[m_rawAt]))
        NextRawByte(byte);
    std::string line;
    if (ReadRawLine(line, kBeginLine.size()) != TLineEnd::Whole || line != kBeginLine)
        MalformedArmor("the BEGIN line is not alone on its line");
}

bool TAgeInput::DecodeArmorLine()
{
    if (m_armorEnded)
        return false;
    std::string line;
    const TLineEnd end = ReadRawLine(line, kArmorColumns);
    // Checked before the end-of-input case because an END line without a final LF comes back as
    // InputEnded. After it, only whitespace may remain.
    if (line == kEndLine) { // the last line break may be left out
        m_armorEnded = true;
        for (std::uint8_t byte = 0; NextRawByte(byte);)
            if (!IsSpace(byte))
                MalformedArmor("data after the END line");
        return false;
    }
    if (end == TLineEnd::InputEnded)
        MalformedArmor("the file ends before the END line");
    if (end == TLineEnd::TooLong)
        MalformedArmor("a line longer than 64 columns");
    if (m_lastArmorLine)
        MalformedArmor("a line after the short last line");
    // A line under 64 columns or ending in '=' must be the last data line. For example, a 100-byte
    // payload gives two 64-column lines and then 4 bytes as an 8-column padded line.
    m_lastArmorLine = line.size() < kArmorColumns || line.back() == '=';
    m_decoded.clear();
    m_decodedAt = 0;
    if (line.empty() || !Base64DecodeTo(line, TBase64Padding::Padded, m_decoded))
        MalformedArmor("a line that is not canonical Base64");
    return true;
}

bool TAgeInput::NextByte(std::uint8_t& Byte)
{
    if (!m_armored)
        return NextRawByte(Byte);
    // Decodes lines until there is a byte to give out or the END line is reached.
    while (m_decodedAt == m_decoded.size())
        if (!DecodeArmorLine())
            return false;
    Byte = m_decoded[m_decodedAt++];
    return true;
}

TLineEnd TAgeInput::ReadLine(std::string& Line, std::size_t MaxLength)
{
    return ReadLineOf(Line, MaxLength, [this](std::uint8_t& Byte) { return NextByte(Byte); });
}

std::size_t TAgeInput::Read(std::uint8_t* Data, std::size_t Count)
{
    if (!m_armored)
        return ReadRaw(Data, Count);
    std::size_t done = 0;
    // Reads across as many armor lines as Count needs, stopping early only at the END line.
    while (done < Count) {
        if (m_decodedAt == m_decoded.size() && !DecodeArmorLine())
            break;
        const std::size_t n = std::min(Count - done, m_decoded.size() - m_decodedAt);
        std::memcpy(Data + done, m_decoded.data() + m_decodedAt, n);
        m_decodedAt += n;
        done += n;
    }
    return done;
}

TAgeOutput::TAgeOutput(int Fd, const std::string& Name, bool Armor) : m_fd(Fd), m_name(Name), m_armor(Armor) {}

void TAgeOutput::WriteText(const std::string& Text)
{
    if (!WriteChunk(m_fd, reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()))
        ThrowWriteError(m_name, errno);
}

void TAgeOutput::Write(const std::uint8_t* Data, std::size_t Count)
{
    if (!m_armor) {
        if (!WriteChunk(m_fd, Data, Count))
            ThrowWriteError(m_name, errno);
        return;
    }
    m_text.clear();
    // The BEGIN line goes out with the first Write, whatever Count is.
    if (!m_begun) {
        m_text.append(kBeginLine).append(1, '\n');
        m_begun = true;
    }
    // A line's worth from what the last write left, then whole lines straight from Data.
    const std::size_t topUp = std::min(Count, kArmorLineBytes - m_carry.size());
    m_carry.insert(m_carry.end(), Data, Data + topUp);
    Data += topUp;
    Count -= topUp;
    // Not enough for a line yet; m_text holds only the BEGIN line on the first call and is empty
    // otherwise.
    if (m_carry.size() < kArmorLineBytes) {
        WriteText(m_text);
        return;
    }
    Base64Append(m_carry, TBase64Padding::Padded, m_text);
    m_text += '\n';
    m_carry.clear();
    for (; Count >= kArmorLineBytes; Data += kArmorLineBytes, Count -= kArmorLineBytes) {
        Base64Append({Data, kArmorLineBytes}, TBase64Padding::Padded, m_text);
        m_text += '\n';
    }
    m_carry.assign(Data, Data + Count);
    WriteText(m_text);
}

void TAgeOutput::Finish()
{
    if (!m_armor)
        return;
    // Nothing was ever written, so this emits the BEGIN line; an empty payload then gives just
    // BEGIN and END.
    if (!m_begun)
        Write(nullptr, 0);
    m_text.clear();
    if (!m_carry.empty()) {
        Base64Append(m_carry, TBase64Padding::Padded, m_text);
        m_text += '\n';
    }
    m_text.append(kEndLine).append(1, '\n');
    WriteText(m_text);
}

} // namespace Age
