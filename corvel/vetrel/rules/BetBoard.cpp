/*
 * Keeps the money on each betting spot and turns it into what a bet reports: a total return per
 * number, with the five-number stake apart. The Try methods and RemoveStake change board and tray
 * together, so the tray's total follows the stakes; PlaceChip, ClearSpot and RepeatLast change the
 * board alone. EndSpin must run before the stakes are cleared, because it copies them for the next
 * repeat.
 */
#include "corvel/vetrel/rules/BetBoard.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace vetrel {
namespace {

bool ValidSpot(int spot)
{
    return spot >= 1 && spot <= kSpots;
}

} // namespace

BetBoard::BetBoard()
{
    screen[0] = {0, 0, layout::kNoSpotKey};
    for (int s = 1; s <= 153; ++s) {
        layout::TablePoint t = layout::SpotTablePoint(s);
        screen[s] = TableToScreen(t.a, t.b);
    }
    // The midpoint of 0 and 00, so both must already be computed.
    screen[154] = {(screen[152].x + screen[153].x) / 2, (screen[152].y + screen[153].y) / 2,
                   (screen[152].key + screen[153].key) / 2};
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [&](int l, int r) { return screen[l].key < screen[r].key; });
}

void BetBoard::ComputeReturns()
{
    returns.fill(0);
    const auto& table = SpotTable();
    for (int s = 1; s <= kSpots; ++s) {
        // A stake of 5 adds 180 to one number on a straight spot, or 45 to each of four on a
        // corner. Both sum to 36 times the stake, which lets the server divide by 36 to recover
        // it. Five numbers cannot share 36 evenly, so that spot is left out.
        if (s == kFiveNumberSpot || stakes[s] == 0)
            continue;
        for (int n = 0; n < kNumbers; ++n)
            if (table[s].Covers(n))
                returns[n] += table[s].multiplier * stakes[s];
    }
    fiveBet = stakes[kFiveNumberSpot];
}

void BetBoard::PlaceChip(int spot, int32_t amount)
{
    if (ValidSpot(spot))
        stakes[spot] += amount;
}

int32_t BetBoard::ClearSpot(int spot)
{
    if (!ValidSpot(spot))
        return 0;
    int32_t amount = stakes[spot];
    stakes[spot] = 0;
    return amount;
}

void BetBoard::RepeatLast()
{
    for (int s = 0; s <= kSpots; ++s)
        stakes[s] += lastStakes[s];
}

int32_t BetBoard::Total() const
{
    return std::accumulate(stakes.begin(), stakes.begin() + kSpots + 1, int32_t{0});
}

void BetBoard::EndSpin(bool clearNow)
{
    int32_t total = Total();
    // A spin without stakes keeps the older bet available for repeating.
    if (total != 0) {
        lastTotal = total;
        std::copy(stakes.begin(), stakes.begin() + kSpots + 1, lastStakes.begin());
    }
    if (clearNow)
        stakes.fill(0);
}

void BetBoard::ClearReturns()
{
    returns.fill(0);
    fiveBet = 0;
}

BetOutcome BetBoard::TryPlaceChip(ChipTray& tray, int spot)
{
    if (!ValidSpot(spot))
        return BetOutcome::Refused;
    int64_t c = int64_t{tray.current} + tray.total;
    if (c > tray.maxBet || c > tray.balance)
        return BetOutcome::Refused;
    int32_t amount = tray.current;
    stakes[spot] += amount;
    tray.total += amount;
    // Take ends in the redraw callback, so the stake and total must already be updated.
    tray.Take(amount);
    return BetOutcome::Placed;
}

BetOutcome BetBoard::TryRepeatLast(ChipTray& tray)
{
    int64_t a = int64_t{tray.total} + lastTotal;
    if (a > tray.maxBet || a > tray.balance)
        return BetOutcome::Refused;
    RepeatLast();
    tray.total += lastTotal;
    // The chip value in hand may have to pay: with balance 100, 10 in hand and a last bet of 95,
    // chips become 90 - 95 = -5 and Take cuts the hand to 5.
    tray.Take(lastTotal);
    return BetOutcome::Placed;
}

void BetBoard::RemoveStake(ChipTray& tray, int spot)
{
    if (!ValidSpot(spot))
        return;
    int32_t amount = stakes[spot];
    tray.total -= amount;
    stakes[spot] = 0;
    tray.Give(amount);
}

ScreenSpot BetBoard::TableToScreen(double a, double b)
{
    const layout::ScreenPoint p = layout::TableToScreen(a, b);
    return {p.x, p.y, p.key};
}

int BetBoard::SpotAt(int x, int y) const
{
    for (int s = 1; s <= kSpots; ++s) {
        // Distance is |dx| + |dy|, a diamond around the point; where diamonds overlap, the lowest
        // spot number wins.
        int d = std::abs(x - screen[s].x) + std::abs(y - screen[s].y);
        if (d < layout::HitRadius(s))
            return s;
    }
    return 0;
}

layout::Point BetBoard::MarkerPoint(int number) const
{
    int spot = number == 0 ? 152 : number == kDoubleZero ? 153 : number;
    if (!ValidSpot(spot))
        spot = 152;
    return {screen[spot].x, screen[spot].y - layout::kMarkerRise};
}

} // namespace vetrel
