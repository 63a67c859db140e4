// "Add cards": closing the gaps, then dealing from the deck into the free slots.
#include "games/Twinfold/TwinfoldRules.h"

namespace twinfold {

void TwinfoldRules::AddCards()
{
    if (busy_ || !GameRunning())
        return;
    // Set before any state changes, so a call that finds busy_ set leaves the board alone.
    Running r(busy_);
    state_.cardsAdded = true;
    state_.addCardsColour = kWhite;
    Riavvicina();
    // With the gaps closed, the card count is also the index of the first free slot.
    int n = CardsOnBoard();
    if (n == kSlots || state_.deckCounter == 0)
        return;
    for (int k = n; k < kSlots; ++k) {
        // The counter runs one ahead of the cards left: from 3, two cards are dealt (showing 1,
        // then 0), and the next pass takes it from 1 to 0 and deals nothing.
        bool wasEmpty = state_.deckCounter == 1;
        state_.deckCounter = static_cast<int16_t>(state_.deckCounter - 1);
        if (wasEmpty)
            break;
        DealInto(k);
        state_.cardsLeftShown = state_.deckCounter - 1;
        if (state_.deckCounter == 1) {
            state_.deckVisible = false;
            state_.cardsLeftVisible = false;
        }
    }
}

void TwinfoldRules::DealInto(int k)
{
    sceglicarta();
    auto& slot = state_.Image1[static_cast<size_t>(k)];
    // The slot takes its card while hidden; imgJolly shows it in flight until the slot is
    // revealed.
    slot.face = state_.imgJolly.face;
    slot.tag = state_.imgJolly.tag;
    slot.visible = false;
    state_.imgJolly.left = layout::kDeck.x;
    state_.imgJolly.top = layout::kDeck.y;
    state_.imgJolly.visible = true;
    for (win::POINT p : layout::FlightPath(layout::kDeck, layout::Coordinate(k))) {
        state_.imgJolly.left = p.x;
        state_.imgJolly.top = p.y;
        form_.Refresh();
    }
    form_.smazza();
    slot.visible = true;
    state_.imgJolly.visible = false;
}

// Moves cards down in order: visible slots 0, 2, 5 become 0, 1, 2.
void TwinfoldRules::Riavvicina()
{
    auto& board = state_.Image1;
    for (int i = 0; i < kSlots; ++i) {
        if (board[static_cast<size_t>(i)].visible)
            continue;
        int j = i + 1;
        while (j < kSlots && !board[static_cast<size_t>(j)].visible)
            ++j;
        // No card lies beyond i, so the remaining slots are already free.
        if (j == kSlots)
            return;
        auto& to = board[static_cast<size_t>(i)];
        auto& from = board[static_cast<size_t>(j)];
        to.face = from.face;
        to.tag = from.tag;
        to.visible = true;
        from.visible = false;
        // The vacated slot gets a fresh tag, so it no longer shares the moved card's.
        from.tag = ++state_.removedTag;
    }
}

} // namespace twinfold
