#include "lumbra/sl/server/SlotPayTable.h"

namespace lumbra::sl {

int SlotPayLine(const SlotStops& stops)
{
    for (int32_t s : stops)
        if (s < 0 || s >= kSlotStops)
            return 0;
    int a = SlotReelStrip[stops[0]];
    int b = SlotReelStrip[stops[1]];
    int c = SlotReelStrip[stops[2]];
    // Three of a kind: symbol 6 is line 1 down to symbol 1 on line 6. Three blanks pay 0.
    if (a == b && b == c)
        return a == 0 ? 0 : 7 - a;
    auto middle = [](int s) { return s >= 2 && s <= 4; };
    if (middle(a) && middle(b) && middle(c))
        return 7;
    int ones = (a == 1) + (b == 1) + (c == 1);
    if (ones == 2)
        return 8;
    if (ones == 1)
        return 9;
    return 0;
}

int32_t SlotWinCoins(const SlotStops& stops, int coins)
{
    if (coins < 1 || coins > 3)
        return 0;
    int line = SlotPayLine(stops);
    return line == 0 ? 0 : SlotPayTable[line - 1][coins - 1];
}

} // namespace lumbra::sl
