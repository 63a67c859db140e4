// The stakes on the 154 spots, the returns sent to the server, the last bet, and the
// screen geometry of the spots (points, depth keys, draw order, hit test).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "corvel/vetrel/rules/ChipTray.h"
#include "corvel/vetrel/rules/TableSpot.h"
#include "corvel/vetrel/vetrel_layout.h"

namespace vetrel {

inline constexpr std::string_view kExceedsMaximumBet = "Exceeds maximum bet";

enum class BetOutcome { Placed, Refused };

struct ScreenSpot {
    int x = 0;
    int y = 0;
    int key = 0; // depth key: far spots have small keys
};

class BetBoard {
public:
    static constexpr int kStakeSlots = 201;

    BetBoard(); // computes the spot points, keys and the draw order

    void ComputeReturns();
    void PlaceChip(int spot, int32_t amount);
    int32_t ClearSpot(int spot);
    void RepeatLast(); // adds the last bet to what lies on the layout
    // Keeps a bet with a non-zero total as the last bet; clears the stakes at once when
    // asked (with animation on the view's sweep clears them spot by spot).
    void EndSpin(bool clearNow);
    void ClearReturns();
    int32_t Total() const; // the sum of the stakes on spots 1..154

    // The betting steps with the tray's limits.
    BetOutcome TryPlaceChip(ChipTray& tray, int spot);
    BetOutcome TryRepeatLast(ChipTray& tray);
    void RemoveStake(ChipTray& tray, int spot);

    // Geometry.
    static ScreenSpot TableToScreen(double a, double b);
    const ScreenSpot& Spot(int spot) const { return screen[spot]; }
    // Spots 0..154 by ascending depth key, spot 0 first.
    const std::array<int, kSpots + 1>& DrawOrder() const { return drawOrder; }
    int SpotAt(int x, int y) const; // 0: no spot
    // The centre of the winning-number marker for 0..37 (0 and 00 on spots 152, 153).
    layout::Point MarkerPoint(int number) const;

    std::array<int32_t, kStakeSlots> stakes{};
    std::array<int32_t, kStakeSlots> lastStakes{};
    int32_t lastTotal = 0;
    std::array<int32_t, kNumbers> returns{};
    int32_t fiveBet = 0;

private:
    std::array<ScreenSpot, kSpots + 1> screen{};
    std::array<int, kSpots + 1> drawOrder{};
};

} // namespace vetrel
