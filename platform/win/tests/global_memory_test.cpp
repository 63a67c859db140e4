// Global memory blocks and the reported system version.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win/user.h"

using namespace win;

namespace {

TEST(GlobalMemory, BlocksKeepTheirSizeUntilFreed)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 99186);
    ASSERT_NE(h, nullptr);
    // The size is exactly the one asked for, not rounded up.
    EXPECT_EQ(GlobalSize(h), 99186u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // The last byte, at index 99185, shows that zeroing reaches the end of the block.
    EXPECT_EQ(p[99185], 0);
    EXPECT_EQ(GlobalLock(h), p) << "blocks never move";
    // Two locks: the first unlock leaves it locked.
    EXPECT_TRUE(GlobalUnlock(h));
    // The unlock that brings the lock count to zero already returns FALSE.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "not locked any more";

    // The bytes from a pointer to the end of its block; none outside every block.
    EXPECT_EQ(detail::GlobalBytesFrom(p), 99186u);
    EXPECT_EQ(detail::GlobalBytesFrom(p + 99185), 1u);
    // One past the end counts as outside and gives nullopt, not 0 bytes.
    EXPECT_EQ(detail::GlobalBytesFrom(p + 99186), std::nullopt);
    int local = 0;
    EXPECT_EQ(detail::GlobalBytesFrom(&local), std::nullopt);

    // Success is a null result; failure hands the handle back, as the second free below does.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h) << "a second free fails";
    EXPECT_EQ(detail::GlobalBytesFrom(p), std::nullopt);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), nullptr);
}

TEST(Version, FourUnlessTheSettingSaysOtherwise)
{
    unsetenv("WIN_VERSION");
    EXPECT_EQ(GetVersion(), 4u);
    struct Case {
        const char* setting;
        DWORD want;
    };
    // The major number sits in the low byte and the minor in the next: "3.95" gives 3 + 95 * 256 =
    // 24323. Text that is not wholly numeric, or a minor of 256 that would not fit its byte, falls
    // back to 4.
    for (Case c :
         {Case{"3.94", 3u | (94u << 8)}, Case{"3.95", 3u | (95u << 8)}, Case{"4.10", 4u | (10u << 8)},
          Case{"4", 4u}, Case{"x.1", 4u}, Case{"3.256", 4u}, Case{"3.9x", 4u}}) {
        setenv("WIN_VERSION", c.setting, 1);
        EXPECT_EQ(GetVersion(), c.want) << c.setting;
    }
    unsetenv("WIN_VERSION");
}

} // namespace
