// The record-file reader over any file contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "corvel/casino/wire/RecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process number in the name keeps fuzzers running side by side from overwriting each
    // other's file.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("corvel-record-fuzz-" + std::to_string(::getpid())))
            .string();
    // Opening with "wb" empties the file, so changes made by the previous input do not carry over.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    corvel::CRecordFile r(path);
    // The key comes from the contents under test, so the calls below can hit a record instead of
    // just missing.
    std::string key = r.KeyAt(0);
    r.FindId(key);
    for (int i = 1; i <= 3; ++i)
        r.ReadField(key, i);
    r.KeyAt(r.LastIndex());
    corvel::CFileAccount a(path, key);
    a.Deposit(1);
    a.Withdraw(1);
    r.UpdateField(key, "x", 2);
    r.RenameKey(key, "renamed");
    return 0;
}
