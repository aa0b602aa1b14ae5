#pragma once
// The bytes of an age file as the format sees them, whether the file is binary or ASCII armor: an
// input that reads the header's lines and then the payload, and an output that writes either form.
// The armor is read as strictly as PEM's strict form asks: whitespace only around the block, lines
// of 64 columns but the last, canonical Base64, nothing after the END line.
#include "agefile/AgeHeader.h"
#include "common/FileDescriptors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Age {

class TAgeInput final : public TLineSource
{
public:
    // Reads the first bytes to tell armor from binary.
    TAgeInput(TInputStream Input, const std::string& Name);

    TLineEnd ReadLine(std::string& Line, std::size_t MaxLength) override;
    // Reads until Count bytes are in Data or the file ends; the number read.
    std::size_t Read(std::uint8_t* Data, std::size_t Count);

private:
    // The file's own bytes, through a buffer.
    bool FillRaw(); // false at the end of the file
    bool NextRawByte(std::uint8_t& Byte);
    TLineEnd ReadRawLine(std::string& Line, std::size_t MaxLength); // a CR before the LF dropped
    std::size_t ReadRaw(std::uint8_t* Data, std::size_t Count);
    // The armor's decoded bytes, a line at a time.
    void BeginArmor();
    bool DecodeArmorLine(); // false after the END line
    bool NextByte(std::uint8_t& Byte);

    TInputStream m_input;
    const std::string& m_name;
    std::vector<std::uint8_t> m_raw;
    std::size_t m_rawAt = 0, m_rawEnd = 0;
    bool m_rawEnded = false;
    bool m_armored = false;
    std::vector<std::uint8_t> m_decoded;
    std::size_t m_decodedAt = 0;
    bool m_lastArmorLine = false; // a short or padded line came: only the END line may follow
    bool m_armorEnded = false;
};

class TAgeOutput
{
public:
    TAgeOutput(int Fd, const std::string& Name, bool Armor);
    void Write(const std::uint8_t* Data, std::size_t Count);
    // Writes what the armor still holds and its END line.
    void Finish();

private:
    void WriteText(const std::string& Text);

    int m_fd;
    const std::string& m_name;
    bool m_armor;
    bool m_begun = false;
    std::vector<std::uint8_t> m_carry; // fewer than one armor line's bytes
    std::string m_text;                // the armor of one write, reused
};

} // namespace Age
