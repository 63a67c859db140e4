/*
 * Feeds ReadBetList text lists of spot and stake pairs closed by 0,0 and checks which ones it
 * takes. For an accepted list the stakes in its slots and the total are compared with the case; a
 * refused one must give back no list at all.
 */
#include "lumbra/ro/server/BetList.h"

#include <gtest/gtest.h>

#include <map>

namespace lumbra::ro {
namespace {

// Walks every slot, so a stake on a spot the case does not name also breaks the comparison.
std::map<int, int32_t> Stakes(const BetList& list)
{
    std::map<int, int32_t> m;
    for (int id = 0; id < kSpotCount; ++id)
        if (list.bets[id] != 0)
            m[id] = list.bets[id];
    return m;
}

TEST(BetList, AcceptedLists)
{
    struct Case {
        const char* text;
        std::map<int, int32_t> stakes;
    };
    const Case cases[] = {
        {"0,0", {}},
        {"32,5,176,10,0,0", {{32, 5}, {176, 10}}},
        {" 32, +5,185,100,0,0", {{32, 5}, {185, 100}}}, // strtol's blanks and sign
        {"32,5,0,0,garbage", {{32, 5}}},                // nothing is read past the end marker
        {"185,2147483647,0,0", {{185, 2147483647}}},
    };
    for (const Case& c : cases) {
        auto list = ReadBetList(c.text);
        ASSERT_TRUE(list) << c.text;
        EXPECT_EQ(Stakes(*list), c.stakes) << c.text;
        int64_t sum = 0;
        for (auto [id, a] : c.stakes)
            sum += a;
        EXPECT_EQ(list->total, sum) << c.text;
    }
}

TEST(BetList, RefusedLists)
{
    // 4294967301 is 2^32 + 5 and 4294967328 is 2^32 + 32: cut to 32 bits they would read as stake
    // 5 and spot 32, so both must fail on their full value.
    const char* cases[] = {
        "31,5,0,0",
        "186,5,0,0",
        "32,5",
        "32,5,",
        "32,5,176",
        "32,5,176,10",
        "",
        "abc",
        "32;5,0,0",
        "32,,0,0",
        "32,-95,32,100,176,5,0,0", // a negative stake and a repeat
        "32,5,32,5,0,0",
        "32,0,0,0",
        "0,5,0,0",
        "32,4294967301,0,0",
        "4294967328,5,0,0",
        "32,2147483648,0,0",
        "32,99999999999999999999999,0,0",
        "-32,5,0,0",
        "32,5,176,10,0",
        "32,5,176,10,0,",
    };
    for (const char* text : cases)
        EXPECT_FALSE(ReadBetList(text)) << text;
    EXPECT_FALSE(ReadBetList(nullptr));
}

} // namespace
} // namespace lumbra::ro
