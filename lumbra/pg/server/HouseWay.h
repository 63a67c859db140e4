// The house way: the fixed rule by which the dealer splits his seven cards. It looks at
// the rank pattern, then at the straight and flush the cards hold, and picks the two
// cards of the low hand. Works on any seven cards in evaluation form, in deal order.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg {

// Pattern classes 0-12 (the joker counted as an ace).
struct PatternFacts {
    int32_t patternClass = 0;
    int32_t mainRank = 0;
    int32_t secondRank = 0;
};

// The straight and flush the seven cards hold, the joker counted as any card.
struct StraightFlushFacts {
    int32_t sfClass = 0; // 0 neither, 1 straight only, 2 flush only, 3 both
    int32_t suit = -1;   // S, the flush suit
    int32_t count = 0;   // C, its cards with the joker
    int32_t length = 0;  // L, the run's cards with the joker
    int32_t top = 0;     // T, the run's highest rank (the joker's when it stands above)
    bool jokerInRun = false;
    bool jokerInGap = false; // the joker fills a missing rank inside the run
    int32_t high = 0;        // H, the highest card outside the run
    int32_t next = 0;        // E, the next one (0 when none)
    int highPosition = -1;
    int nextPosition = -1;
    bool straightFlush = false;
    std::array<bool, kHandSize> inRun{};
};

PatternFacts ClassifySevenCards(const Seven& ranks);
StraightFlushFacts FindSevenCardStraightFlush(const Seven& ranks, const Seven& suits);
// 1 when the lower pair goes to the low hand, 0 when both pairs stay high. `a` and `b`
// are the two highest singles (a joker single counts as an ace).
int TwoPairSplitRule(int32_t higherPair, int32_t lowerPair, int32_t a, int32_t b);

// first + 10 * second: the low hand's cards, X at `second` and Y at `first`. The work
// fields, when given, keep the facts it found.
int HouseWay(const Seven& ranks, const Seven& suits, std::array<int32_t, kHouseWorkFields>* work = nullptr);
// On the dealer's cards of the record, filling its work fields.
int HouseWay(PaiGowServerRecord& r);

// The rule's own pick before the safety net below HouseWay: -1 when the rule named a
// card the hand does not hold. For the property tests; the server uses HouseWay.
int HouseWayRule(const Seven& ranks, const Seven& suits);

} // namespace pg
