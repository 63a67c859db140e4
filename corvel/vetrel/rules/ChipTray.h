// The player's chips beside the layout: the stacks shown, the chip value in hand, the
// total bet and the balance. Invariant: chips = balance - total - current.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "corvel/vetrel/vetrel_layout.h"

namespace vetrel {

class ChipTray {
public:
    static constexpr int kStacks = 6;

    ChipTray(); // draws the display offsets from the Corvel generator

    void SetBalance(int32_t b);
    void Take(int32_t amount);
    void Give(int32_t amount);
    void PickFromStack(int stack);
    void ReturnToStack(int stack);

    // The stack under a screen point (0..5, by denomination), or -1.
    int StackAt(int x, int y) const;

    std::array<int32_t, kStacks> counts{}; // 1, 5, 25, 100, 500, 1000
    int32_t chips = 0;
    int32_t current = 0;
    int32_t total = 0;
    int32_t balance = 0;
    int32_t minChip = 5;
    int32_t maxBet = 100;

    // Display data: per stack twenty offsets of 0..3 px, and twenty of 0..2 px for placed chips.
    std::array<std::array<int, layout::kTrayStackShown>, kStacks> stackOffsets{};
    std::array<int, layout::kTrayStackShown> placedOffsets{};

    // Called at the end of every operation; the view installs its tray redraw.
    std::function<void()> redraw;

private:
    void Distribute();
    void Normalize();
    void Break(int k);
    void Redraw() const
    {
        if (redraw)
            redraw();
    }
};

// The chip values a placed stack of `amount` shows, largest first, at most nine.
std::vector<int> StackChips(int32_t amount);

} // namespace vetrel
