/*
 * Turns the server's record into its fixed 408-byte form and back, and judges whether a record may
 * be stepped. Writing and reading share one table of offsets and one order of hand fields, so a
 * field changed in one direction must change in the other too. Reading checks nothing but the
 * length; a caller has to pass the parsed record to the separate check of state, amounts and cards
 * before stepping it.
 */
#include "lumbra/cs/server/CaribbeanServerRecord.h"

#include <cmath>

#include "lumbra/framework/ServerRecord.h"

namespace cs {
namespace {

using lumbra::bytes::GetF64;
using lumbra::bytes::GetI32;
using lumbra::bytes::PutF64;
using lumbra::bytes::PutI32;

// Each offset is the one before plus that field's size, written out by hand: the player's hand at
// 120 takes 92 bytes, so the dealer's starts at 212 and the player's suits at 304. Moving one
// makes records already saved unreadable.
constexpr std::size_t kStateAt = 16, kUnused20At = 20, kBetAt = 24, kMinAnteAt = 32, kMaxAnteAt = 40,
                      kAnteAt = 48, kCreditAt = 56, kMoneyAt = 64, kCardsAt = 72, kLastCardAt = 112,
                      kResultAt = 116, kPlayerHandAt = 120, kDealerHandAt = 212, kPlayerSuitsAt = 304,
                      kPlayerRanksAt = 324, kDealerSuitsAt = 344, kDealerRanksAt = 364, kScratchAt = 384,
                      kDnqAt = 388, kDecidedAt = 392, kResultCodeAt = 396, kLastKickersAt = 400,
                      kUnused404At = 404;

using lumbra::bytes::GetI32s;
using lumbra::bytes::PutI32s;

// The 21 listed fields fill 84 bytes and the two unused ones the last 8, 92 in all. The order
// comes from kHandFields, so reordering that table changes the stored form.
void PutHand(std::span<uint8_t> out, std::size_t at, const HandRecord& h)
{
    for (std::size_t i = 0; i < kHandFieldCount; ++i)
        PutI32(out, at + 4 * i, h.*kHandFields[i]);
    PutI32s(out, at + 4 * kHandFieldCount, h.unused);
}

HandRecord GetHand(std::span<const uint8_t> in, std::size_t at)
{
    HandRecord h;
    for (std::size_t i = 0; i < kHandFieldCount; ++i)
        h.*kHandFields[i] = GetI32(in, at + 4 * i);
    GetI32s(in, at + 4 * kHandFieldCount, h.unused);
    return h;
}

bool IsAmount(double v)
{
    // Infinity would pass the comparison alone, so finiteness is tested too; zero is a valid
    // amount.
    return std::isfinite(v) && v >= 0;
}

bool IsCard(int32_t c)
{
    return c >= 0 && c < kDeckSize;
}

// States in which the ten cards of the round are on the table.
bool CardsDealt(int32_t state)
{
    // Outside these states repeated cards are accepted: a zeroed record in state 0 holds card 0
    // ten times.
    return (state >= 3 && state <= 12) || (state >= 14 && state <= 17);
}

} // namespace

std::array<uint8_t, kRecordSize> SerializeRecord(const CaribbeanServerRecord& r)
{
    std::array<uint8_t, kRecordSize> b{};
    std::span<uint8_t> out(b);
    lumbra::PutGameName(out, r.gameName);
    PutI32(out, kStateAt, r.state);
    PutI32(out, kUnused20At, r.unused20);
    PutF64(out, kBetAt, r.bet);
    PutF64(out, kMinAnteAt, r.minAnte);
    PutF64(out, kMaxAnteAt, r.maxAnte);
    PutF64(out, kAnteAt, r.ante);
    PutF64(out, kCreditAt, r.credit);
    PutF64(out, kMoneyAt, r.money);
    PutI32s(out, kCardsAt, r.cards);
    PutI32(out, kLastCardAt, r.lastCard);
    PutI32(out, kResultAt, r.result);
    PutHand(out, kPlayerHandAt, r.player);
    PutHand(out, kDealerHandAt, r.dealer);
    PutI32s(out, kPlayerSuitsAt, r.playerSuits);
    PutI32s(out, kPlayerRanksAt, r.playerRanks);
    PutI32s(out, kDealerSuitsAt, r.dealerSuits);
    PutI32s(out, kDealerRanksAt, r.dealerRanks);
    PutI32(out, kScratchAt, r.scratch);
    PutI32(out, kDnqAt, r.dnq);
    PutI32(out, kDecidedAt, r.decided);
    PutI32(out, kResultCodeAt, r.resultCode);
    PutI32(out, kLastKickersAt, r.lastKickers);
    PutI32(out, kUnused404At, r.unused404);
    return b;
}

std::optional<CaribbeanServerRecord> ParseRecord(std::span<const uint8_t> in)
{
    // This test keeps the fixed offsets below inside the span: the last read covers bytes 404 to
    // 407.
    if (in.size() != kRecordSize)
        return std::nullopt;
    CaribbeanServerRecord r;
    r.gameName = lumbra::GetGameName(in);
    r.state = GetI32(in, kStateAt);
    r.unused20 = GetI32(in, kUnused20At);
    r.bet = GetF64(in, kBetAt);
    r.minAnte = GetF64(in, kMinAnteAt);
    r.maxAnte = GetF64(in, kMaxAnteAt);
    r.ante = GetF64(in, kAnteAt);
    r.credit = GetF64(in, kCreditAt);
    r.money = GetF64(in, kMoneyAt);
    GetI32s(in, kCardsAt, r.cards);
    r.lastCard = GetI32(in, kLastCardAt);
    r.result = GetI32(in, kResultAt);
    r.player = GetHand(in, kPlayerHandAt);
    r.dealer = GetHand(in, kDealerHandAt);
    GetI32s(in, kPlayerSuitsAt, r.playerSuits);
    GetI32s(in, kPlayerRanksAt, r.playerRanks);
    GetI32s(in, kDealerSuitsAt, r.dealerSuits);
    GetI32s(in, kDealerRanksAt, r.dealerRanks);
    r.scratch = GetI32(in, kScratchAt);
    r.dnq = GetI32(in, kDnqAt);
    r.decided = GetI32(in, kDecidedAt);
    r.resultCode = GetI32(in, kResultCodeAt);
    r.lastKickers = GetI32(in, kLastKickersAt);
    r.unused404 = GetI32(in, kUnused404At);
    return r;
}

bool IsPlayableRecord(const CaribbeanServerRecord& r)
{
    if (r.state < 0 || r.state > 20 || r.state == 13)
        return false;
    for (double v : {r.bet, r.minAnte, r.maxAnte, r.ante, r.credit, r.money})
        if (!IsAmount(v))
            return false;
    // Checked in every state, dealt or not; the initial 0 passes because 0 is a card.
    if (!IsCard(r.lastCard))
        return false;
    bool seen[kDeckSize] = {};
    for (int32_t c : r.cards) {
        // The range test has to come before the card is used as an index into seen.
        if (!IsCard(c))
            return false;
        if (CardsDealt(r.state)) {
            if (seen[c])
                return false;
            seen[c] = true;
        }
    }
    return true;
}

} // namespace cs
