#include "lumbra/framework/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/kernel/path.h"

namespace lumbra {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const char* path, std::size_t limit)
{
    if (!path)
        return std::nullopt;
    File f(win::fopen(path, "rb"));
    if (!f)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        const std::size_t got = std::fread(chunk, 1, want, f.get());
        out.insert(out.end(), chunk, chunk + got);
        if (got < want)
            return out;
    }
    // Exactly `limit` bytes so far: more behind them means the file is too large for a
    // caller that asked for everything.
    if (limit == kMaxFileBytes && std::fgetc(f.get()) != EOF)
        return std::nullopt;
    return out;
}

bool WriteFileBytes(const char* path, std::span<const uint8_t> bytes)
{
    if (!path)
        return false;
    // Another program may read the file at any moment (the main client rereads
    // Rududa.cfg once a module has said goodbye): it sees the old bytes or the new ones,
    // never a half-written file.
    const std::string temp = std::string(path) + ".tmp";
    std::FILE* raw = win::fopen(temp.c_str(), "wb");
    if (!raw)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    const bool closed = std::fclose(raw) == 0;
    if (!written || !closed || win::rename(temp.c_str(), path) != 0) {
        win::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace lumbra
