// The one shuffle of a game.
#include "games/Twinfold/TwinfoldRules.h"

#include <array>

namespace twinfold {

void TwinfoldRules::Shuffle()
{
    if (busy_ || !GameRunning() || !state_.shuffleVisible)
        return;
    Running r(busy_);
    state_.addCardsColour = kWhite;
    state_.shuffleVisible = false;
    form_.dwee();
    mescola();
}

void TwinfoldRules::mescola()
{
    auto holdsCard = [this](int k) { return state_.Image1[static_cast<size_t>(k)].tag <= kHighestRank; };
    if (CardsOnBoard() == 4 && static_cast<int>(2 * random_.Next()) + 1 == 1) {
        // The second and third cards in slot order: slots 1 and 2 on a compacted board,
        // and never an empty slot when pairs have left gaps.
        int seen = 0, second = -1, third = -1;
        for (int k = 0; k < kSlots; ++k) {
            if (!holdsCard(k))
                continue;
            ++seen;
            if (seen == 2)
                second = k;
            if (seen == 3)
                third = k;
        }
        SwapSlots(second, third);
        return;
    }
    std::array<bool, kSlots> marked{};
    for (int i = 0; i < kSlots; ++i) {
        if (!holdsCard(i) || marked[static_cast<size_t>(i)])
            continue;
        auto eligible = [&](int j) { return j != i && holdsCard(j) && !marked[static_cast<size_t>(j)]; };
        int j = -1;
        for (int n = 0; n < kMaxShuffleDraws && j < 0; ++n) {
            int c = static_cast<int>(kSlots * random_.Next());
            if (eligible(c))
                j = c;
        }
        for (int c = 0; c < kSlots && j < 0; ++c) {
            if (eligible(c))
                j = c;
        }
        if (j < 0)
            return; // an odd card out; the board always holds an even number
        marked[static_cast<size_t>(i)] = true;
        marked[static_cast<size_t>(j)] = true;
        SwapSlots(i, j);
    }
}

// Picture and tag through imgJolly; visibility stays.
void TwinfoldRules::SwapSlots(int a, int b)
{
    if (a < 0 || b < 0)
        return;
    auto& x = state_.Image1[static_cast<size_t>(a)];
    auto& y = state_.Image1[static_cast<size_t>(b)];
    state_.imgJolly.face = x.face;
    state_.imgJolly.tag = x.tag;
    x.face = y.face;
    x.tag = y.tag;
    y.face = state_.imgJolly.face;
    y.tag = state_.imgJolly.tag;
}

} // namespace twinfold
