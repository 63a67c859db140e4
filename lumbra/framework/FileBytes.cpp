#include "lumbra/framework/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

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
    File f(win::fopen(path, "wb"));
    if (!f)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    return std::fflush(f.get()) == 0;
}

} // namespace lumbra
