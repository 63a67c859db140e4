// The built-in server's whole state. It is also the saved-game record "BJDATA", so its
// stored form is a file format: 2624 bytes, little-endian int32 and IEEE doubles.
//
//   offset size  field
//   0      16    game name, NUL-terminated ("BJ")
//   16     420   hand: the player's hand in play (CardDeck record)
//   436    420   dealerHand: slot 0 is the up card
//   856    420   deck: the shoe of this hand
//   1276   420   hand1Done: the first (or only) hand once finished
//   1696   420   hand2Done: the second hand of a split once finished
//   2116   420   splitHand: the second hand of a split while it waits its turn
//   2536   8     bet of this hand's FIRSTDEAL
//   2544   4     reserved, zero
//   2548   4     doubleState: 0 none, 1 doubled with the hit owed, 2 doubled and hit
//   2552   4     splitState: 0 none, 1 playing the first hand, 2 playing the second
//   2556   4     splitAces: 1 after two aces were split
//   2560   4     state of ServerStep
//   2564   4     insurance1
//   2568   4     insurance2
//   2572   4     reserved, zero
//   2576   8     stake1         the pending stakes: never taken from the balance when
//   2584   8     stake2         placed, only checked against it; money moves at
//   2592   8     insuranceStake1   settlement
//   2600   8     insuranceStake2
//   2608   8     minBet, from CLIENTINIT
//   2616   8     maxBet
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/ServerGameName.h"

namespace bj {

inline constexpr std::size_t kRecordSize = 2624;

struct BlackJackServerRecord {
    // Kept as stored: a loaded name need not be terminated.
    lumbra::ServerGameName gameName{};
    lumbra::CardDeck hand;
    lumbra::CardDeck dealerHand;
    lumbra::CardDeck deck;
    lumbra::CardDeck hand1Done;
    lumbra::CardDeck hand2Done;
    lumbra::CardDeck splitHand;
    double bet = 0;
    int32_t doubleState = 0;
    int32_t splitState = 0;
    int32_t splitAces = 0;
    int32_t state = 0;
    int32_t insurance1 = 0;
    int32_t insurance2 = 0;
    double stake1 = 0;
    double stake2 = 0;
    double insuranceStake1 = 0;
    double insuranceStake2 = 0;
    double minBet = 0;
    double maxBet = 0;
};

std::array<uint8_t, kRecordSize> SerializeRecord(const BlackJackServerRecord& r);
// Refuses any size but 2624 and a hand or deck count outside 0 to 52 (the deck reader's
// rule); the other fields are taken as they stand for IsPlayableRecord to judge.
std::optional<BlackJackServerRecord> ParseRecord(std::span<const uint8_t> bytes);

// What a loaded record must hold before the server may step it: a state of the table
// (0 to 33 without 10, 11 and 13), valid cards (suit 0 to 3, value 1 to 13) in every
// slot below each count, doubleState and splitState 0 to 2, splitAces and the insurance
// flags 0 or 1, and finite amounts, the stakes and the bet not negative.
bool IsPlayableRecord(const BlackJackServerRecord& r);

} // namespace bj
