// Comparing the player's split with the dealer's, the round's result and the check of
// the player's split. Positions are 0 to 6 into the seven-card arrays of the record; a
// hand's five-card part is the five cards not at its two low positions.
#pragma once

#include <cstdint>

#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg {

enum RoundResult : int32_t {
    kPlayerWins = 0,
    kDealerWins = 1,
    kPush = 2,
};

// The five cards of `ranks`/`suits` outside the two low positions.
void HighHandOf(const Seven& ranks, const Seven& suits, int low1, int low2, Five& highRanks, Five& highSuits);

// 1 when the player's five-card hand beats the dealer's; every tie is the dealer's.
// The record's HandValue keeps the last evaluation.
int CompareHighHands(PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1, int playerLow2);
// 1 when the player's two-card hand beats the dealer's (the joker an ace).
int CompareLowHands(const PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1,
                    int playerLow2);
// 0 both hands won, 2 one of them, 1 none.
int SettlePaiGow(PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1, int playerLow2);

// 1 when the player's low hand at these 0-based positions does not beat his high hand.
// Positions outside 0-6 or equal are no split at all: 0.
int CheckPlayerSplit(int first, int second, PaiGowServerRecord& r);
// The same test on any seven cards (the house way's own check).
int IsValidSplit(const Seven& ranks, const Seven& suits, int first, int second, HandValue* value = nullptr);

} // namespace pg
