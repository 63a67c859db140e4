// The built-in server's whole state. It is also the saved-game record "VPDATA", so its
// stored form is a file format: 552 bytes, little-endian int32 and IEEE doubles.
//
//   offset size  field
//   0      16    game name, NUL-terminated, at most 15 characters ("VP")
//   16     60    five cards of 12 bytes: suit, value (ace 1), hold (1 kept, 0 replaced)
//   76     20    evaluation scratch: written as zeros, ignored when loaded
//   96     420   the CardDeck (the framework's deck record)
//   516    4     padding
//   520    8     stake: coins x coin value of the open hand (0 when none is open)
//   528    8     money: the balance as last read
//   536    8     coin value: 0.25, 1 or 5
//   544    4     state (0-7, 15-26)
//   548    4     padding
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lumbra/VP/server/EvaluatePokerHand.h"
#include "lumbra/framework/CardDeck.h"

namespace vp {

inline constexpr std::size_t kRecordSize = 552;
inline constexpr std::size_t kGameNameSize = 16;

struct VideoPokerServerRecord {
    // Kept as stored: a loaded name need not be terminated, so read it with GameName.
    std::array<char, kGameNameSize> gameName{};
    VpHand cards{};
    lumbra::CardDeck deck;
    double stake = 0;
    double money = 0;
    double coinValue = 0;
    int32_t state = 0;
};

// The name's text, at most 16 characters.
std::string_view GameName(const VideoPokerServerRecord& r);

std::array<uint8_t, kRecordSize> SerializeRecord(const VideoPokerServerRecord& r);
// Refuses any size but 552 and a deck count outside 0-52 (the deck reader's rule); the
// other fields are taken as they stand for IsValidRecord to judge.
std::optional<VideoPokerServerRecord> ParseRecord(std::span<const uint8_t> bytes);
// What a loaded record must hold before the server may step it: a state of the table
// (0-7, 15-26), a deck count 0-52 with valid cards below it, valid cards in the hand
// while one is dealt (6, 7, 15, 16, 25, 26), hold flags 0 or 1, a finite non-negative
// stake and money, and a coin value of 0.25, 1 or 5 while a hand is open (6, 7, 25).
bool IsValidRecord(const VideoPokerServerRecord& r);

// The three coin values the machine offers; compared exactly.
bool IsCoinValue(double value);

} // namespace vp
