// A private folder per test, removed afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace corveltest {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        // The process id keeps parallel test programs apart, and the counter keeps apart the
        // folders within one.
        static std::atomic<int> n{0};
        path = std::filesystem::temp_directory_path() /
               ("corvel-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

} // namespace corveltest
