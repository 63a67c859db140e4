// A private folder per test that stands in as drive C:, with the current folder and the
// environment put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder as drive C:, and undoes its changes to the process
// afterwards. SetUp must run before a test uses root, Put or the drive variables. Variables
// changed through SetEnv or UnsetEnv are put back by TearDown; a direct setenv would escape that.
class TempDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = fs::current_path();
        // mkdtemp writes the final name over the six X's, so it needs the string's own buffer.
        std::string tmpl = (fs::temp_directory_path() / "winsys-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // Links are resolved so that root compares equal to canonical paths.
        root = fs::canonical(tmpl);
        SetEnv("WIN_DRIVE_C", root.string());
        SetEnv("WIN_WINDIR", (root / "windows").string());
        SetEnv("XDG_RUNTIME_DIR", root.string());
    }
    void TearDown() override
    {
        // Leaves the folder before it is deleted.
        fs::current_path(oldCwd_);
        for (auto& [name, value] : savedEnv_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void SetEnv(const std::string& name, const std::string& value)
    {
        // Only the first change saves the old value; later ones would save a test's own.
        if (!savedEnv_.count(name)) {
            const char* old = std::getenv(name.c_str());
            savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void UnsetEnv(const std::string& name)
    {
        // Going through SetEnv records the original value first.
        SetEnv(name, "");
        ::unsetenv(name.c_str());
    }

    // Writes a file below the root, making its folders.
    fs::path Put(const std::string& rel, const std::string& content = "x")
    {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string Slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;

private:
    fs::path oldCwd_;
    // An empty optional means the variable was not set.
    std::map<std::string, std::optional<std::string>> savedEnv_;
};
