// Ranking the player's hand against the dealer's the way the server settles a game.
#pragma once

#include "lumbra/cs/server/CaribbeanServerRecord.h"

namespace cs {

// Both hands' HandRecords from the rank and suit arrays of the record (ranks in dealt
// order; left sorted ascending). The dealer alone gets the ace-king flag.
void FillHandRecords(CaribbeanServerRecord& r);

// Compares two ascending rank arrays from the highest element down: 1 when the player's
// is higher at the first difference, 2 when the dealer's is, 3 when all five are equal.
int CompareKickers(const Five& player, const Five& dealer);

// From the ten card slots: fills the rank and suit arrays, both HandRecords, the
// no-qualifier and decided flags, the result code and the last kicker comparison.
// Returns +11..+3 (player wins with that category), 2 (dealer does not qualify), 1
// (player wins on the cards), 0 (tie), -1 and -3..-11 (dealer wins).
int EvaluateCaribbean(CaribbeanServerRecord& r);

} // namespace cs
