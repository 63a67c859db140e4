#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/indexed_row.h"

namespace {

using win::gdi::ColorTable;
using win::gdi::IndexedToPixels;

// Every length around the 8-, 16- and 64-pixel steps, at odd offsets, with every index value,
// against the plain lookup; the pixels past the row stay untouched.
TEST(IndexedRow, MatchesThePlainLookupAtEveryLengthAndOffset)
{
    ColorTable table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = 0x010203u * static_cast<uint32_t>(i) ^ 0x00a5c3e1u;
    std::mt19937 rng(11);
    std::vector<uint8_t> in(300);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint8_t>(i < 256 ? i : rng());
    for (int offset : {0, 1, 3, 7}) {
        for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 127, 128, 129, 191, 255, 256, 280}) {
            std::vector<uint32_t> out(static_cast<size_t>(n) + 1, 0xdeadbeefu);
            IndexedToPixels(in.data() + offset, n, table, out.data());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[static_cast<size_t>(i)], table[in[static_cast<size_t>(offset + i)]])
                    << "offset " << offset << " length " << n << " pixel " << i;
            EXPECT_EQ(out[static_cast<size_t>(n)], 0xdeadbeefu) << "offset " << offset << " length " << n;
        }
    }
}

} // namespace
