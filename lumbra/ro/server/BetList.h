// The BETLIST of a SPIN request: "id,amount," for every spot with a stake, ended by
// "0,0". It comes from outside (the client, or the network through the casino server),
// so it is read here once and refused whole when anything about it is wrong.
#pragma once

#include <cstdint>
#include <optional>

#include "lumbra/ro/server/RouletteLimits.h"

namespace lumbra::ro {

struct BetList {
    SpotBets bets{};   // whole dollars by id; 0 to 31 stay 0
    int64_t total = 0; // the sum of the bets
};

// Numbers are decimal as strtol reads them (leading blanks and a sign allowed). An id is
// followed by a comma, its amount by one separator that is skipped unread; "0,0" ends the
// list and whatever follows it is ignored.
//
// Refused (nullopt): a number without digits or outside 32 bits, an id outside 32 to 185,
// an amount below 1 other than in the end marker, a repeated id, a pair cut short, or no
// end marker. A later pair never replaces an earlier one: a list that changed a bet after
// counting it would charge for a stake that no longer stands.
std::optional<BetList> ReadBetList(const char* text);

} // namespace lumbra::ro
