// The player's hold for this pay table: the first rule of an ordered list that the five
// dealt cards match. The list (also printed by --help):
//   1  royal flush, straight flush, four of a kind: hold all
//   2  four to a royal flush
//   3  full house, flush, straight: hold all
//   4  three of a kind: the three
//   5  four to a straight flush
//   6  two pair: the four
//   7  a pair of jacks or better
//   8  three to a royal flush
//   9  four to a flush
//  10  a low pair (twos to tens)
//  11  four to an outside straight (2-5 up to 10-K)
//  12  two suited high cards (jack, queen, king, ace), the lowest pair of them
//  13  three to a straight flush
//  14  two unsuited high cards, the lowest two
//  15  a suited ten with a jack, queen or king
//  16  one high card, the lowest
//  17  draw five
// Rows 2 to 8 follow the pays: a royal returns 250 to 1000 per coin, so four to it beats
// every made hand below a straight flush, and three to it beats everything below a high
// pair.
#pragma once

#include "lumbra/VP/server/EvaluatePokerHand.h"

namespace vp_return {

inline constexpr const char* kStrategyText =
    "  1  royal flush, straight flush, four of a kind: hold all\n"
    "  2  four to a royal flush\n"
    "  3  full house, flush, straight: hold all\n"
    "  4  three of a kind: the three\n"
    "  5  four to a straight flush\n"
    "  6  two pair: the four\n"
    "  7  a pair of jacks or better\n"
    "  8  three to a royal flush\n"
    "  9  four to a flush\n"
    " 10  a low pair (twos to tens)\n"
    " 11  four to an outside straight (2-5 up to 10-K)\n"
    " 12  two suited high cards (jack, queen, king, ace), the lowest pair of them\n"
    " 13  three to a straight flush\n"
    " 14  two unsuited high cards, the lowest two\n"
    " 15  a suited ten with a jack, queen or king\n"
    " 16  one high card, the lowest\n"
    " 17  draw five\n";

// The cards to keep as a bit mask: bit i for card i.
unsigned ChooseHold(const vp::VpHand& hand);

} // namespace vp_return
