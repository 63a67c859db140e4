// A folder of a test's own under the temp directory, named after `prefix` and the running
// test and removed with everything in it when it goes; `file` is the saved-game file
// (db_savef) there. Header only, for the tests of the saved-game store and the servers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <system_error>

#include "lumbra/framework/SavedGameStore.h"

namespace lumbra::testing {

class SaveFolder {
public:
    explicit SaveFolder(const std::string& prefix)
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(rd()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        file = (dir / kDbSaveFile).string();
    }
    ~SaveFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // `bytes` as the whole file.
    void Write(std::span<const uint8_t> bytes) const
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir;
    std::string file;
};

} // namespace lumbra::testing
