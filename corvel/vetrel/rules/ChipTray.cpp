/*
 * Splits the player's money between the hand, the bets and the tray, and shows the tray's part as
 * six stacks. The amount in chips is the real money; counts is only its picture, rebuilt by
 * Distribute and evened out by Normalize. Operations therefore adjust the amounts first, then the
 * stacks, and call Redraw last.
 */
#include "corvel/vetrel/rules/ChipTray.h"

#include <algorithm>

#include "corvel/casino/wire/Random.h"

namespace vetrel {
namespace {
constexpr const std::array<int, 6>& kDenom = layout::kDenominations;
}

ChipTray::ChipTray()
{
    for (auto& stack : stackOffsets)
        for (int& o : stack)
            o = corvel::rand() % 4;
    for (int& o : placedOffsets)
        o = corvel::rand() % 3;
}

void ChipTray::SetBalance(int32_t b)
{
    if (b < minChip) {
        current = b;
        chips = 0;
        Redraw();
        return;
    }
    balance = b;
    if (current <= 0)
        current = minChip;
    chips = b - total - current;
    Distribute();
    Normalize();
    Redraw();
}

void ChipTray::Take(int32_t amount)
{
    chips -= amount;
    Distribute();
    Normalize();
    Redraw();
}

void ChipTray::Give(int32_t amount)
{
    chips += amount;
    if (current < minChip) {
        chips -= minChip - current;
        current = minChip;
    }
    Distribute();
    Normalize();
    Redraw();
}

void ChipTray::PickFromStack(int k)
{
    if (k < 0 || k >= kStacks || current == maxBet)
        return;
    // The step is cut to the room under the maximum and to the chips left: with 90 in hand and a
    // maximum of 100, the 25 stack gives 10.
    int32_t b = std::min({kDenom[k], maxBet - current, chips});
    current += b;
    chips -= b;
    // The shown stack may be cut (the 1000s) or empty; then the stacks are laid out anew.
    if (b == kDenom[k] && counts[k] > 0)
        counts[k] -= 1;
    else
        Distribute();
    Normalize();
    Redraw();
}

void ChipTray::ReturnToStack(int k)
{
    if (k < 0 || k >= kStacks || current <= minChip)
        return;
    // The hand never drops below the minimum chip here: 20 in hand with a minimum of 5 returns 15
    // to the 25 stack.
    int32_t d = std::min(current - minChip, kDenom[k]);
    current -= d;
    chips += d;
    if (d == kDenom[k])
        counts[k] += 1;
    else
        Distribute();
    Normalize();
    Redraw();
}

void ChipTray::Distribute()
{
    // A shortfall is taken from the hand, which keeps the sum of both unchanged.
    if (chips < 0) {
        current += chips;
        chips = 0;
    }
    int32_t rest = chips;
    for (int k = kStacks - 1; k >= 0; --k) {
        counts[k] = rest / kDenom[k];
        rest %= kDenom[k];
    }
}

// Fills an empty stack by changing one chip of the next larger one, which is first filled the same
// way. A lone 100 becomes three 25s, four 5s and five 1s, so small chips can be picked.
void ChipTray::Break(int k)
{
    if (counts[k] > 0 || k == kStacks - 1)
        return;
    Break(k + 1);
    if (counts[k + 1] > 0) {
        counts[k + 1] -= 1;
        counts[k] += kDenom[k + 1] / kDenom[k];
    }
}

void ChipTray::Normalize()
{
    for (int k = 0; k < kStacks - 1; ++k)
        Break(k);
    // Going upwards lets a carry be checked in the next stack: 21 ones become 16 ones and another
    // 5. The largest stack has nowhere to carry to and is merely cut, so the counts can show less
    // than chips holds.
    for (int k = 0; k < kStacks - 1; ++k) {
        int ratio = kDenom[k + 1] / kDenom[k];
        while (counts[k] > layout::kTrayStackShown) {
            counts[k] -= ratio;
            counts[k + 1] += 1;
        }
    }
    counts[kStacks - 1] = std::min(counts[kStacks - 1], layout::kTrayStackShown);
}

int ChipTray::StackAt(int x, int y) const
{
    for (int k = 0; k < kStacks; ++k) {
        const layout::Point p = layout::kStackPositions[k];
        int left = layout::kChipTray.left + p.x;
        // The area grows with the stack, and an empty stack still has one chip's height to click
        // on.
        int top = layout::kChipTray.top + p.y - layout::kTrayChipRise * counts[k];
        int right = left + layout::kTrayChip.width;
        int bottom = layout::kChipTray.top + p.y + layout::kTrayChip.height;
        if (x >= left && x < right && y >= top && y < bottom)
            return k;
    }
    return -1;
}

std::vector<int> StackChips(int32_t amount)
{
    std::vector<int> out;
    int32_t rest = amount;
    // Largest chips first: 137 gives 100, 25, 5, 5, 1, 1. Once the limit is reached, the smaller
    // remainder is not shown.
    for (int k = ChipTray::kStacks - 1; k >= 0; --k) {
        for (int32_t n = rest / kDenom[k]; n > 0 && static_cast<int>(out.size()) < layout::kMaxPlacedChips;
             --n)
            out.push_back(kDenom[k]);
        rest %= kDenom[k];
    }
    return out;
}

} // namespace vetrel
