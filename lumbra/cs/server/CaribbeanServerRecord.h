// The built-in server's whole state. It is also the saved-game record "CSDATA", so its
// stored form is a file format: 408 bytes, little-endian int32 and IEEE doubles.
//
//   offset size  field
//   0      16    game name, NUL-terminated ("CS")
//   16     4     state of ServerStep (0 to 20, 13 never entered)
//   20     4     unused
//   24     8     bet (twice the ante, set when the player bets)
//   32/40  8+8   minimum and maximum ante
//   48     8     ante
//   56     8     credit: what settlement pays back to the balance
//   64     8     money: the server's copy of the balance
//   72     40    ten cards: 0-4 the player's, 5 the dealer's up card, 6-9 the dealer's others
//   112    4     the card drawn last
//   116    4     result sent in SECONDCARDS (0 player, 1 dealer, 2 no qualifier, 3 push)
//   120    92    the player's HandRecord (21 fields, two unused)
//   212    92    the dealer's HandRecord
//   304/324 20+20 the player's suits, then ranks
//   344/364 20+20 the dealer's suits, then ranks
//   384    4     scratch of the rank and suit conversion
//   388    4     dealer does not qualify (1) or qualifies (0)
//   392    4     decided flag of the comparison
//   396    4     result code of EvaluateCaribbean
//   400    4     last CompareKickers result (1, 2 or 3)
//   404    4     unused
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lumbra/cs/server/HandRecord.h"
#include "lumbra/framework/ServerGameName.h"

namespace cs {

inline constexpr std::size_t kRecordSize = 408;
inline constexpr std::size_t kGameNameSize = lumbra::kServerGameNameSize;
inline constexpr int kSlots = 10;
inline constexpr int32_t kDeckSize = 52;

struct CaribbeanServerRecord {
    lumbra::ServerGameName gameName{};
    int32_t state = 0;
    int32_t unused20 = 0;
    double bet = 0;
    double minAnte = 0;
    double maxAnte = 0;
    double ante = 0;
    double credit = 0;
    double money = 0;
    std::array<int32_t, kSlots> cards{};
    int32_t lastCard = 0;
    int32_t result = 0;
    HandRecord player;
    HandRecord dealer;
    Five playerSuits{};
    Five playerRanks{};
    Five dealerSuits{};
    Five dealerRanks{};
    int32_t scratch = 0;
    int32_t dnq = 0;
    int32_t decided = 0;
    int32_t resultCode = 0;
    int32_t lastKickers = 0;
    int32_t unused404 = 0;

    bool operator==(const CaribbeanServerRecord&) const = default;
};

std::array<uint8_t, kRecordSize> SerializeRecord(const CaribbeanServerRecord& r);
// Refuses any size but 408. Fields are taken as they stand: IsPlayableRecord judges them.
std::optional<CaribbeanServerRecord> ParseRecord(std::span<const uint8_t> bytes);

// What a loaded record must hold before the server may step it: a state of the table
// (0-12, 14-20), cards 0-51 (all different once dealt: states 3-12 and 14-17) and finite,
// non-negative amounts.
bool IsPlayableRecord(const CaribbeanServerRecord& r);

} // namespace cs
