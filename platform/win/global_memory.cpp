/*
 * Keeps the live memory blocks in one table, indexed twice: by handle for the calls that take one,
 * and by first address so that a raw pointer can be traced to its block. GlobalAlloc enters a
 * block in both maps and GlobalFree takes it out of both, under the table's mutex. The lock count
 * only feeds GlobalUnlock's result; freeing a block ends the pointers into it, locked or not.
 */
#include "platform/win/global_memory.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace win {
namespace {

// Larger than any file a program of the layer reads whole.
constexpr size_t kMaxBlock = size_t{256} << 20;

struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    int locks = 0;
};

struct Table {
    std::mutex m;
    uint32_t nextSerial = 1;
    std::unordered_map<HGLOBAL, Block> blocks;
    std::map<uintptr_t, HGLOBAL> byAddress; // first byte -> handle
};

Table& T()
{
    static Table t;
    return t;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    if (bytes == 0 || bytes > kMaxBlock)
        return nullptr;
    Block b;
    b.bytes.reset(new (std::nothrow) uint8_t[bytes]);
    if (!b.bytes)
        return nullptr;
    b.size = bytes;
    if (flags & GMEM_ZEROINIT)
        std::fill_n(b.bytes.get(), bytes, uint8_t{0});
    Table& t = T();
    std::lock_guard g(t.m);
    auto h = MakeHandle<HGLOBAL>(0, t.nextSerial++);
    // The address is read before the move below empties b. Moving the owner leaves the bytes in
    // place, so the key stays right.
    t.byAddress[reinterpret_cast<uintptr_t>(b.bytes.get())] = h;
    t.blocks.emplace(h, std::move(b));
    return h;
}

LPVOID GlobalLock(HGLOBAL block)
{
    Table& t = T();
    std::lock_guard g(t.m);
    auto it = t.blocks.find(block);
    if (it == t.blocks.end())
        return nullptr;
    ++it->second.locks;
    return it->second.bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    Table& t = T();
    std::lock_guard g(t.m);
    auto it = t.blocks.find(block);
    if (it == t.blocks.end() || it->second.locks == 0)
        return FALSE;
    // After two GlobalLock calls the first unlock gives TRUE and the second FALSE.
    return --it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    Table& t = T();
    std::lock_guard g(t.m);
    auto it = t.blocks.find(block);
    if (it == t.blocks.end())
        return block;
    // This entry goes first, since its key is read from the block that the next line destroys.
    t.byAddress.erase(reinterpret_cast<uintptr_t>(it->second.bytes.get()));
    t.blocks.erase(it);
    return nullptr;
}

size_t GlobalSize(HGLOBAL block)
{
    Table& t = T();
    std::lock_guard g(t.m);
    auto it = t.blocks.find(block);
    return it == t.blocks.end() ? 0 : it->second.size;
}

namespace detail {

std::optional<size_t> GlobalBytesFrom(const void* p)
{
    auto at = reinterpret_cast<uintptr_t>(p);
    Table& t = T();
    std::lock_guard g(t.m);
    // This finds the first block that starts after p, so the one before it is the only candidate.
    // With 100 bytes at address 1000, p = 1040 leaves 60, while 1100, one past the end, gives
    // nothing.
    auto it = t.byAddress.upper_bound(at);
    if (it == t.byAddress.begin())
        return std::nullopt;
    --it;
    const Block& b = t.blocks.at(it->second);
    if (at - it->first >= b.size)
        return std::nullopt;
    return b.size - (at - it->first);
}

} // namespace detail
} // namespace win
