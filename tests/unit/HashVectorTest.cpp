// Runs every vector of tests/data/hash.vec through its algorithm: whole, one byte per call, and
// split at every position for messages under 200 bytes. A failure names the file line.
#include "HashAlgorithms.h"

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
    std::optional<int> Passes; // absent: the algorithm's own default; 0 is a value of its own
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
    std::optional<int> passes;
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
    for (const auto& v : vectors) {
        const std::string where = std::string("hash.vec:") + std::to_string(v.Line);
        const THashAlgorithm* algorithm = FindHashAlgorithm(v.Section);
        ASSERT_NE(algorithm, nullptr) << where << ": no algorithm " << v.Section;
        ASSERT_TRUE(!v.Passes || algorithm->DigestWithPasses) << where << ": " << v.Section << " takes no passes";
        const auto digest = [&](const TPieces& pieces) {
            return v.Passes ? algorithm->DigestWithPasses(pieces, *v.Passes) : algorithm->Digest(pieces);
        };
        const std::string_view message = v.Message;
        EXPECT_EQ(digest({message}), v.Out) << where;
        EXPECT_EQ(v.Out.size(), algorithm->DigestChars) << where;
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
