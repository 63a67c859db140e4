/*
 * Turns the table's state into its fixed 304-byte image and back, and judges whether a loaded
 * state may be used. Writing and reading name the same offsets, so a field that moves has to move
 * in both. Parsing checks only the length. The contents are judged separately, and for a dealt
 * round the card numbers are decoded again and compared with the stored ranks and suits.
 */
#include "lumbra/pg/server/PaiGowServerRecord.h"

#include <cmath>

#include "lumbra/framework/ServerRecord.h"

namespace pg {
namespace {

using lumbra::bytes::GetF64;
using lumbra::bytes::GetI32;
using lumbra::bytes::GetI32s;
using lumbra::bytes::GetU32;
using lumbra::bytes::PutF64;
using lumbra::bytes::PutI32;
using lumbra::bytes::PutI32s;
using lumbra::bytes::PutU32;

// States in which the fourteen cards must be a real deal; in the others, repeated card numbers
// pass.
bool Dealt(int32_t state)
{
    return (state >= 3 && state <= 14) || (state >= 16 && state <= 19);
}

bool Amount(double v)
{
    // isfinite keeps out infinity, which v >= 0 alone would accept.
    return std::isfinite(v) && v >= 0;
}

} // namespace

std::array<uint8_t, kRecordSize> SerializeRecord(const PaiGowServerRecord& r)
{
    std::array<uint8_t, kRecordSize> b{};
    std::span<uint8_t> out(b);
    lumbra::PutGameName(out, r.gameName);
    PutI32(out, 16, r.state);
    PutU32(out, 20, r.padding);
    PutF64(out, 24, r.minBet);
    PutF64(out, 32, r.maxBet);
    PutF64(out, 40, r.bet);
    PutF64(out, 48, r.win);
    PutF64(out, 56, r.money);
    PutI32s(out, 64, r.cards);
    PutI32(out, 120, r.lastCard);
    PutI32s(out, 124, r.playerRanks);
    PutI32s(out, 152, r.playerSuits);
    PutI32s(out, 180, r.dealerRanks);
    PutI32s(out, 208, r.dealerSuits);
    PutI32(out, 236, r.handValue.category);
    PutI32(out, 240, r.handValue.mainRank);
    PutI32(out, 244, r.handValue.secondRank);
    PutI32s(out, 248, r.houseWay);
    PutI32(out, 292, r.lowFirst);
    PutI32(out, 296, r.lowSecond);
    PutI32(out, 300, r.result);
    return b;
}

std::optional<PaiGowServerRecord> ParseRecord(std::span<const uint8_t> in)
{
    // An exact match keeps the fixed offsets below in range: the last field starts at 300 and
    // takes 4 bytes, ending at 304.
    if (in.size() != kRecordSize)
        return std::nullopt;
    PaiGowServerRecord r;
    r.gameName = lumbra::GetGameName(in);
    r.state = GetI32(in, 16);
    r.padding = GetU32(in, 20);
    r.minBet = GetF64(in, 24);
    r.maxBet = GetF64(in, 32);
    r.bet = GetF64(in, 40);
    r.win = GetF64(in, 48);
    r.money = GetF64(in, 56);
    GetI32s(in, 64, r.cards);
    r.lastCard = GetI32(in, 120);
    GetI32s(in, 124, r.playerRanks);
    GetI32s(in, 152, r.playerSuits);
    GetI32s(in, 180, r.dealerRanks);
    GetI32s(in, 208, r.dealerSuits);
    r.handValue = {GetI32(in, 236), GetI32(in, 240), GetI32(in, 244)};
    GetI32s(in, 248, r.houseWay);
    r.lowFirst = GetI32(in, 292);
    r.lowSecond = GetI32(in, 296);
    r.result = GetI32(in, 300);
    return r;
}

bool IsValidRecord(const PaiGowServerRecord& r)
{
    if (r.state < 0 || r.state > 22 || r.state == 15)
        return false;
    // This range check has to come first, because the card numbers index seen[] below.
    for (int32_t c : r.cards)
        if (c < 0 || c >= kCardCount)
            return false;
    if (r.lastCard < 0 || r.lastCard >= kCardCount)
        return false;
    if (Dealt(r.state)) {
        bool seen[kCardCount] = {};
        for (int32_t c : r.cards) {
            if (seen[c])
                return false;
            seen[c] = true;
        }
        // The evaluation arrays are what the settlement reads: they must be the cards'.
        PaiGowServerRecord decoded = r;
        // Decoding into a copy leaves r as loaded, so the two sets of arrays can be compared.
        DecodeHands(r.cards, decoded);
        if (decoded.playerRanks != r.playerRanks || decoded.playerSuits != r.playerSuits ||
            decoded.dealerRanks != r.dealerRanks || decoded.dealerSuits != r.dealerSuits)
            return false;
    }
    // Positions are still 1-based in state 8 and 0-based in 9 and 10, so 7 passes here and is
    // refused there.
    if (r.state == 8 && (r.lowFirst < 1 || r.lowFirst > 7 || r.lowSecond < 1 || r.lowSecond > 7))
        return false;
    if ((r.state == 9 || r.state == 10) &&
        (r.lowFirst < 0 || r.lowFirst > 6 || r.lowSecond < 0 || r.lowSecond > 6 || r.lowFirst == r.lowSecond))
        return false;
    if (r.result < 0 || r.result > 2)
        return false;
    return Amount(r.minBet) && Amount(r.maxBet) && Amount(r.bet) && Amount(r.win) && Amount(r.money);
}

void DecodeCard(int32_t card, int32_t& rank, int32_t& suit)
{
    // The arithmetic below would make 52 a rank 2 of suit 4, hence the separate branch.
    if (card == kJokerCard) {
        rank = kJokerRank;
        suit = kJokerSuit;
        return;
    }
    // Card 25 gives 25 % 13 + 2 = 14 and 25 / 13 = 1, the ace of suit 1.
    rank = card % 13 + 2;
    suit = card / 13;
}

void DecodeHands(const std::array<int32_t, 14>& cards, PaiGowServerRecord& r)
{
    for (int i = 0; i < kHandSize; ++i) {
        DecodeCard(cards[i], r.playerRanks[i], r.playerSuits[i]);
        DecodeCard(cards[i + kHandSize], r.dealerRanks[i], r.dealerSuits[i]);
    }
}

} // namespace pg
