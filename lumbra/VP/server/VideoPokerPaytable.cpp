#include "lumbra/VP/server/VideoPokerPaytable.h"

namespace vp {

// clang-format off
const std::array<std::array<double, kRankCount>, kMaxCoins> VideoPokerPaytable = {{
    //  0  JoB  2P  3K  St  Fl  FH    4K   SF    RF
    {{0, 1,  2,  3,  4,  5,  7,  20,  50,  250}},
    {{0, 2,  4,  6,  8, 10, 14,  40, 100,  500}},
    {{0, 3,  6,  9, 12, 15, 21,  60, 150,  750}},
    {{0, 4,  8, 12, 16, 20, 28,  80, 200, 1000}},
    {{0, 5, 10, 15, 20, 25, 35, 100, 250, 5000}},
}};
// clang-format on

double PaytableCoins(int coins, int rank)
{
    if (coins < kMinCoins || coins > kMaxCoins || rank < 0 || rank >= kRankCount)
        return 0;
    return VideoPokerPaytable[coins - kMinCoins][rank];
}

} // namespace vp
