#pragma once
// A fresh scratch directory per test, removed afterwards, and whole files as byte strings.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() / ("vexilock-" + std::string(test->test_suite_name()) + "-" +
                                                          test->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& Name) const { return (m_dir / Name).string(); }

    std::string Write(const std::string& Name, const std::string& Bytes) const
    {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
        return Path(Name);
    }

    static std::string Read(const std::string& PathName)
    {
        std::ifstream in(PathName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path m_dir;
};

// The scratch files an unfinished output leaves in Dir (hidden, named after their target); a job
// that has ended, however, leaves none.
inline std::size_t ScratchFilesIn(const std::filesystem::path& Dir)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
        count += entry.path().filename().string().find(".vexilock-") != std::string::npos;
    return count;
}
