// A fresh folder per test, made the current folder for the test's length.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace lumbra::mainclient::testing {

// Makes a folder named by a random number and the test's name, makes it current, and deletes it
// afterwards; a fixture that overrides SetUp or TearDown calls these, SetUp first and TearDown
// last.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        home = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("mainclient-" + std::to_string(rd()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // Left before it is deleted, because some systems refuse to remove a current folder.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    void WriteFile(const std::filesystem::path& rel, const std::string& bytes)
    {
        std::filesystem::create_directories((dir / rel).parent_path());
        // Binary mode keeps CR LF byte for byte.
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::filesystem::path& rel)
    {
        std::ifstream f(dir / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::filesystem::path home;
    std::filesystem::path dir;
};

} // namespace lumbra::mainclient::testing
