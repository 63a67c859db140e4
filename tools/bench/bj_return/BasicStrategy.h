// The player's decisions for bj_return, written for the built-in server's rules: one deck
// shuffled for every hand, no hole card (the dealer draws after the player and a dealer's
// natural takes doubled and split stakes too), the dealer stands on every 17 (soft 17
// included), double on any two cards and after a split, one split of equal counts (ten,
// jack, queen and king alike), one card on each split ace, insurance only at the end.
//
// Basic strategy (up card 2 to 10, A):
//   hard 17+ stand; 13-16 stand against 2-6; 12 stand against 4-6; 11 and 10 double against
//   2-9 (never against a ten or an ace: a dealer's natural would take the double); 9 double
//   against 2-6; 8 double against 5-6; otherwise hit.
//   soft 19+ stand; soft 18 double against 3-6, stand against 2, 7, 8, hit against 9, 10,
//   A; soft 17 double against 2-6; soft 15-16 and 13-14 double against 4-6; otherwise hit.
//   pairs: aces split against 2-10; tens never; nines against 2-6, 8, 9; eights against
//   2-9; sevens against 2-7; sixes against 2-6; fives never (a hard 10); fours against
//   5-6; threes and twos against 2-7. A double not allowed becomes a hit (soft 18: stand).
//   Insurance is never taken.
//
// The mimic: hit below 17, stand on 17 or more counting the best total (soft 17 stands, as
// the dealer does); never double, split or insure.
#pragma once

#include <cstdint>

#include "lumbra/framework/CardDeck.h"

namespace bjreturn {

enum class Decision { Hit, Stand, Double, Split };

// `up` is the dealer's up card value (1 ace to 13 king).
Decision BasicStrategy(const lumbra::CardDeck& hand, int32_t up, bool mayDouble, bool maySplit);
Decision Mimic(const lumbra::CardDeck& hand);

} // namespace bjreturn
