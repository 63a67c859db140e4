// The client's display order of the two hands: it decides nothing about money, it only
// puts each hand's cards in a readable order on the table.
#pragma once

#include "lumbra/cs/server/HandRecord.h"

namespace cs {

// Cards of rank 14 first, then 13, and so on down to 2; cards of one rank keep their
// dealt order.
void SortCardsByRank(const Five& cards, Five& out);

// The working values the client keeps of the display evaluation.
struct DisplayHands {
    HandRecord player;
    HandRecord dealer;
    int32_t dealerQualifies = 0;
    int32_t playerCategory = 0; // kRoyalFlush..kPair, 0 none
    int32_t dealerCategory = 0;
};

// Reorders the two display hands (each already in SortCardsByRank order) by the category
// each holds: the cards that make it first, then the rest in display order; the ace of a
// five-high straight moves last. A dealer who does not qualify keeps his order.
void OrderHandsForDisplay(Five& player, Five& dealer, DisplayHands& work);

} // namespace cs
