// CLocalEcashServer::Answer over any command, booking on a real record file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "corvel/casino/wire/LocalServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("corvel-ecash-fuzz-" + std::to_string(::getpid())))
            .string();
    std::remove(path.c_str());
    corvel::CRecordFile(path).Create("bob", "1", "100000", "", "");
    corvel::CFileAccount account(path, "bob");
    corvel::CLocalEcashServer server(&account);
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // Commands separated by newlines, each answered; balances never go below zero.
    while (!in.empty()) {
        size_t nl = in.find('\n');
        server.Answer(in.substr(0, nl));
        in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
        if (account.GetBalance() < 0)
            __builtin_trap();
    }
    server.Answer("HOW");
    return 0;
}
