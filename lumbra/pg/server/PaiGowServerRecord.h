// The built-in server's whole state. It is also the saved-game record "PGDATA", so its
// stored form is a file format: 304 bytes, little-endian int32 and IEEE doubles.
//
//   offset size  field
//   0      16    game name, NUL-terminated ("PG")
//   16     4     state (0 to 22, no 15)
//   20     4     padding, kept as loaded
//   24/32  8+8   minimum and maximum bet
//   40     8     bet of the open round
//   48     8     win; only set while settling
//   56     8     money: the balance as last read, less the bet, plus the credits
//   64     56    fourteen card numbers: 0-6 the player's, 7-13 the dealer's, as drawn
//   120    4     the card drawn last
//   124    28    player's ranks, 152 player's suits (7 x int32 each)
//   180    28    dealer's ranks, 208 dealer's suits
//   236    12    HandValue of the last five-card evaluation
//   248    44    house-way work (11 x int32), meaningless once stored
//   292/296 4+4  player's low positions: 1-based as received, 0-based once checked
//   300    4     result: 0 player, 1 dealer, 2 push
//
// Card numbers: suit * 13 + rank - 2 for 0 to 51, 52 the joker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lumbra/framework/ServerGameName.h"
#include "lumbra/pg/server/HandValue.h"

namespace pg {

inline constexpr std::size_t kRecordSize = 304;
inline constexpr int32_t kJokerCard = 52;
inline constexpr int32_t kCardCount = 53;
inline constexpr int kHandSize = 7;
inline constexpr int kHouseWorkFields = 11;

using Seven = std::array<int32_t, kHandSize>;

struct PaiGowServerRecord {
    lumbra::ServerGameName gameName{};
    int32_t state = 0;
    uint32_t padding = 0;
    double minBet = 0;
    double maxBet = 0;
    double bet = 0;
    double win = 0;
    double money = 0;
    std::array<int32_t, 14> cards{};
    int32_t lastCard = 0;
    Seven playerRanks{};
    Seven playerSuits{};
    Seven dealerRanks{};
    Seven dealerSuits{};
    HandValue handValue;
    std::array<int32_t, kHouseWorkFields> houseWay{};
    int32_t lowFirst = 0;
    int32_t lowSecond = 0;
    int32_t result = 0;

    bool operator==(const PaiGowServerRecord&) const = default;
};

std::array<uint8_t, kRecordSize> SerializeRecord(const PaiGowServerRecord& r);
// Refuses any size but 304. The fields are taken as they stand: IsValidRecord judges them.
std::optional<PaiGowServerRecord> ParseRecord(std::span<const uint8_t> bytes);
// What a loaded record must hold before the server may step it: a state of the table,
// cards 0-52 (and all different once dealt, matching their ranks and suits), low
// positions that fit the state, a result 0-2 and finite, non-negative amounts.
bool IsValidRecord(const PaiGowServerRecord& r);

// A card number's evaluation form.
void DecodeCard(int32_t card, int32_t& rank, int32_t& suit);
// The fourteen numbers into the four rank and suit arrays.
void DecodeHands(const std::array<int32_t, 14>& cards, PaiGowServerRecord& r);

} // namespace pg
