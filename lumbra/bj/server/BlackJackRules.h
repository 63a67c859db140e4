// The hand arithmetic of the game, shared by the server and by whatever plays against it.
#pragma once

#include <cstdint>

#include "lumbra/bj/server/BlackJackServerRecord.h"
#include "lumbra/framework/CardDeck.h"

namespace bj {

// A card's count: jack, queen and king 10, an ace 1.
int32_t CountValue(int32_t value);

// The soft sum counts the first ace 11 and every other ace 1; the hard sum every ace 1.
// Soft over 21: low = hard, high = 0. Soft or hard 21: low = 21, high = 0. Hard below
// soft: low = hard, high = soft. Otherwise (no ace): low = hard, high = 0.
// 0 for an empty hand (low and high 0), 1 otherwise.
int HandTotal(const lumbra::CardDeck& hand, int32_t& low, int32_t& high);
// high when it is not 0, else low.
int32_t BestTotal(const lumbra::CardDeck& hand);
// The low total alone.
int32_t LowTotal(const lumbra::CardDeck& hand);
// Two cards making 21: an ace and a ten, jack, queen or king.
bool IsNatural(const lumbra::CardDeck& hand);

// What a finished hand returns per unit staked against the dealer's hand: 0 lost, 1 push,
// 2 won, 2.5 won with a natural (only a hand that was not split has one). A busted hand
// loses even when the dealer busts; a dealer's natural beats a player's three-card 21.
double PayoutFactor(const BlackJackServerRecord& r, const lumbra::CardDeck& finished);

// The hand in play is finished: filed into hand1Done (or hand2Done when hand1Done holds
// cards). A waiting split hand then comes into play (splitState 2, doubleState 0) and the
// result is 27; otherwise 26. The caller stores the result as its next state.
int32_t NextHand(BlackJackServerRecord& r);

} // namespace bj
