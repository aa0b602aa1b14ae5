// Runs every vector of tests/data/hash.vec through the library's interface (HashInit, HashUpdate,
// HashFinal) with its section's type: whole, one byte per call, and split at every position for
// messages under 200 bytes. A failure names the file line.
#include "tests/unit/HashPieces.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

struct TVector
{
    std::string Section;
    std::string Message;
    std::string Out;
    int Line = 0;
    std::optional<std::int32_t> Passes; // absent: HashInit's 3; 0 is a value of its own
};

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Format: "[SECTION]" lines; then per vector "Msg = text" (the rest of the line, may be empty) or
// "In = hex", an optional "Repeat = N" (the message N times), an optional "Passes = N" (HAVAL, Tiger),
// and "Out = digest". '#' starts a comment line.
std::vector<TVector> LoadVectors(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::vector<TVector> vectors;
    std::string line, section, message;
    long repeat = 1;
    std::optional<std::int32_t> passes;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find(" =");
        const std::string key = line.substr(0, eq);
        const std::string value = line.size() > eq + 3 ? line.substr(eq + 3) : "";
        if (key == "Msg")
            message = value;
        else if (key == "In")
            message = FromHex(value);
        else if (key == "Repeat")
            repeat = std::stol(value);
        else if (key == "Passes")
            passes = std::stoi(value);
        else if (key == "Out") {
            std::string whole;
            for (long i = 0; i < repeat; ++i)
                whole += message;
            vectors.push_back({section, whole, value, number, passes});
            repeat = 1;
            passes.reset();
        } else
            ADD_FAILURE() << path << ":" << number << ": unknown key " << key;
    }
    return vectors;
}

TEST(HashVectors, EveryVectorWholeByteWiseAndSplit)
{
    const auto vectors = LoadVectors(VX_HASH_VECTORS);
    ASSERT_FALSE(vectors.empty());
    THashContext reused; // one context through every vector: HashFinal leaves it ready for HashInit
    for (const auto& v : vectors) {
        const std::string where = std::string("hash.vec:") + std::to_string(v.Line);
        const std::uint32_t type = HashTypeNamed(v.Section);
        ASSERT_NE(type, 0u) << where << ": no hash type " << v.Section;
        const THashTypeInfo& info = *FindHashTypeInfo(type);
        ASSERT_TRUE(!v.Passes || info.TakesPasses()) << where << ": " << v.Section << " takes no passes";
        const auto digest = [&](const TPieces& pieces) { return DigestOf(type, pieces, v.Passes); };
        const std::string_view message = v.Message;
        EXPECT_EQ(digest({message}), v.Out) << where;
        EXPECT_EQ(v.Out.size(), info.DigestChars) << where;
        std::string again;
        ASSERT_EQ(HashInit(&reused, type), HASH_NOERROR) << where;
        reused.Passes = v.Passes.value_or(reused.Passes);
        ASSERT_EQ(HashUpdate(&reused, message.data(), static_cast<std::uint32_t>(message.size())), HASH_NOERROR);
        ASSERT_EQ(HashFinal(&reused, again), HASH_NOERROR);
        EXPECT_EQ(again, v.Out) << where << " (reused context)";
        if (message.size() <= 4096) {
            TPieces bytes;
            for (std::size_t i = 0; i < message.size(); ++i)
                bytes.push_back(message.substr(i, 1));
            EXPECT_EQ(digest(bytes), v.Out) << where << " (byte by byte)";
        }
        if (message.size() < 200) {
            for (std::size_t cut = 0; cut <= message.size(); ++cut) {
                EXPECT_EQ(digest({message.substr(0, cut), message.substr(cut)}), v.Out)
                    << where << " (split at " << cut << ")";
            }
        }
    }
}

} // namespace
