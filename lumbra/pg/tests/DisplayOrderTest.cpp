// The display order of the settled hands against hands written by hand.
#include <gtest/gtest.h>

#include <string>

#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg::test {
namespace {

struct OrderCase {
    const char* high; // the five high cards as dealt
    const char* low;  // the two low cards as dealt
    const char* shownHigh;
    const char* shownLow;
};
const OrderCase kOrders[] = {
    // The joker fills the 7 inside the run, or stands above it as the ten.
    {"9c 8d Jo 6h 5s", "2c 3d", "9c 8d Jo 6h 5s", "3d 2c"},
    {"6s 8d 9c 7h Jo", "2c 3d", "Jo 9c 8d 7h 6s", "3d 2c"},
    // The wheel: the 5 first, the ace (or the joker for it) last.
    {"Ac 2d 3h 4s 5c", "Kc Qd", "5c 4s 3h 2d Ac", "Kc Qd"},
    {"Jo 2d 3h 4s 5c", "Kc Qd", "5c 4s 3h 2d Jo", "Kc Qd"},
    // Groups first, the leftover joker after them, then the rest.
    {"9h Kc Jo 9s Kd", "2c 3d", "Kc Kd 9h 9s Jo", "3d 2c"},
    {"7d Ac 2s Jo 4h", "2c 3d", "Ac Jo 7d 4h 2s", "3d 2c"},
    {"3c Kh 3d Ks 3h", "2c 5d", "3c 3d 3h Kh Ks", "5d 2c"},
    {"4c Jo 9d Qh 6s", "2c 5d", "Jo Qh 9d 6s 4c", "5d 2c"},
    // The low hand: the joker first, else the higher rank.
    {"9c 8d 7h 5s 2h", "Kc Jo", "9c 8d 7h 5s 2h", "Jo Kc"},
    {"9c 8d 7h 5s 2h", "3c 9d", "9c 8d 7h 5s 2h", "9d 3c"},
};

std::string Text(const std::array<int32_t, 5>& high, const std::array<int32_t, 2>& low)
{
    std::string s;
    for (int32_t c : high)
        s += std::to_string(c) + " ";
    s += "|";
    for (int32_t c : low)
        s += " " + std::to_string(c);
    return s;
}

TEST(DisplayOrder, HandsWrittenByHand)
{
    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(std::string(c.high) + " / " + c.low);
        const auto high = Cards(c.high), low = Cards(c.low);
        // The low cards dealt second and sixth.
        const Seven seven{high[0], low[0], high[1], high[2], high[3], low[1], high[4]};
        const DisplayHand d = OrderForDisplay(seven, 1, 5);
        const auto h = Cards(c.shownHigh), l = Cards(c.shownLow);
        EXPECT_EQ(Text(d.high, d.low), Text({h[0], h[1], h[2], h[3], h[4]}, {l[0], l[1]}));
    }
}

} // namespace
} // namespace pg::test
