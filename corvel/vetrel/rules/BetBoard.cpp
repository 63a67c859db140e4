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

// The edge point at row a on the parabola through the anchor values at rows 0, 6, 12.
int EdgeValue(int p0, int p6, int p12, double a)
{
    double A = (p0 + p12 - 2.0 * p6) / 72;
    return p0 + static_cast<int>(a * (A * (a - 1) + (p12 - p0 - 132 * A) / 12));
}

} // namespace

BetBoard::BetBoard()
{
    screen[0] = {0, 0, layout::kNoSpotKey};
    for (int s = 1; s <= 153; ++s) {
        layout::TablePoint t = layout::SpotTablePoint(s);
        screen[s] = TableToScreen(t.a, t.b);
    }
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
    const auto& c0 = layout::kColumn0Anchors;
    const auto& c3 = layout::kColumn3Anchors;
    ScreenSpot out;
    out.key = static_cast<int>(1000 * a - 450 * b);
    int x0 = EdgeValue(c0[0].x, c0[1].x, c0[2].x, a);
    int y0 = EdgeValue(c0[0].y, c0[1].y, c0[2].y, a);
    int x3 = EdgeValue(c3[0].x, c3[1].x, c3[2].x, a);
    int y3 = EdgeValue(c3[0].y, c3[1].y, c3[2].y, a);
    double w = static_cast<double>(x3 - x0) / (y3 - y0);
    // The column line of b through its points on the row-0 and row-12 edges.
    int q0x = c0[0].x + static_cast<int>(b * (c3[0].x - c0[0].x) / 3);
    int q0y = c0[0].y + static_cast<int>(b * (c3[0].y - c0[0].y) / 3);
    int q12x = c0[2].x + static_cast<int>(b * (c3[2].x - c0[2].x) / 3);
    int q12y = c0[2].y + static_cast<int>(b * (c3[2].y - c0[2].y) / 3);
    double v = static_cast<double>(q12x - q0x) / (q12y - q0y);
    out.y = static_cast<int>(static_cast<int>(q0x - x0 - v * q0y + w * y0) / (w - v));
    out.x = static_cast<int>(x0 + w * (out.y - y0));
    return out;
}

int BetBoard::SpotAt(int x, int y) const
{
    for (int s = 1; s <= kSpots; ++s) {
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
