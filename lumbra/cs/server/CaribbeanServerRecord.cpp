#include "lumbra/cs/server/CaribbeanServerRecord.h"

#include <bit>
#include <cmath>

#include "lumbra/framework/Bytes.h"

namespace cs {
namespace {

using lumbra::bytes::GetI32;
using lumbra::bytes::GetU32;
using lumbra::bytes::PutI32;
using lumbra::bytes::PutU32;

constexpr std::size_t kStateAt = 16, kUnused20At = 20, kBetAt = 24, kMinAnteAt = 32, kMaxAnteAt = 40,
                      kAnteAt = 48, kCreditAt = 56, kMoneyAt = 64, kCardsAt = 72, kLastCardAt = 112,
                      kResultAt = 116, kPlayerHandAt = 120, kDealerHandAt = 212, kPlayerSuitsAt = 304,
                      kPlayerRanksAt = 324, kDealerSuitsAt = 344, kDealerRanksAt = 364, kScratchAt = 384,
                      kDnqAt = 388, kDecidedAt = 392, kResultCodeAt = 396, kLastKickersAt = 400,
                      kUnused404At = 404;

void PutF64(std::span<uint8_t> out, std::size_t at, double v)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    PutU32(out, at, static_cast<uint32_t>(bits));
    PutU32(out, at + 4, static_cast<uint32_t>(bits >> 32));
}

double GetF64(std::span<const uint8_t> in, std::size_t at)
{
    uint64_t bits = GetU32(in, at) | (static_cast<uint64_t>(GetU32(in, at + 4)) << 32);
    return std::bit_cast<double>(bits);
}

template <std::size_t N> void PutInts(std::span<uint8_t> out, std::size_t at, const std::array<int32_t, N>& v)
{
    for (std::size_t i = 0; i < N; ++i)
        PutI32(out, at + 4 * i, v[i]);
}

template <std::size_t N> void GetInts(std::span<const uint8_t> in, std::size_t at, std::array<int32_t, N>& v)
{
    for (std::size_t i = 0; i < N; ++i)
        v[i] = GetI32(in, at + 4 * i);
}

void PutHand(std::span<uint8_t> out, std::size_t at, const HandRecord& h)
{
    for (std::size_t i = 0; i < kHandFieldCount; ++i)
        PutI32(out, at + 4 * i, h.*kHandFields[i]);
    PutInts(out, at + 4 * kHandFieldCount, h.unused);
}

HandRecord GetHand(std::span<const uint8_t> in, std::size_t at)
{
    HandRecord h;
    for (std::size_t i = 0; i < kHandFieldCount; ++i)
        h.*kHandFields[i] = GetI32(in, at + 4 * i);
    GetInts(in, at + 4 * kHandFieldCount, h.unused);
    return h;
}

bool IsAmount(double v)
{
    return std::isfinite(v) && v >= 0;
}

bool IsCard(int32_t c)
{
    return c >= 0 && c < kDeckSize;
}

// States in which the ten cards of the round are on the table.
bool CardsDealt(int32_t state)
{
    return (state >= 3 && state <= 12) || (state >= 14 && state <= 17);
}

} // namespace

std::array<uint8_t, kRecordSize> SerializeRecord(const CaribbeanServerRecord& r)
{
    std::array<uint8_t, kRecordSize> b{};
    std::span<uint8_t> out(b);
    for (std::size_t i = 0; i < kGameNameSize; ++i)
        b[i] = static_cast<uint8_t>(r.gameName[i]);
    PutI32(out, kStateAt, r.state);
    PutI32(out, kUnused20At, r.unused20);
    PutF64(out, kBetAt, r.bet);
    PutF64(out, kMinAnteAt, r.minAnte);
    PutF64(out, kMaxAnteAt, r.maxAnte);
    PutF64(out, kAnteAt, r.ante);
    PutF64(out, kCreditAt, r.credit);
    PutF64(out, kMoneyAt, r.money);
    PutInts(out, kCardsAt, r.cards);
    PutI32(out, kLastCardAt, r.lastCard);
    PutI32(out, kResultAt, r.result);
    PutHand(out, kPlayerHandAt, r.player);
    PutHand(out, kDealerHandAt, r.dealer);
    PutInts(out, kPlayerSuitsAt, r.playerSuits);
    PutInts(out, kPlayerRanksAt, r.playerRanks);
    PutInts(out, kDealerSuitsAt, r.dealerSuits);
    PutInts(out, kDealerRanksAt, r.dealerRanks);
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
    if (in.size() != kRecordSize)
        return std::nullopt;
    CaribbeanServerRecord r;
    for (std::size_t i = 0; i < kGameNameSize; ++i)
        r.gameName[i] = static_cast<char>(in[i]);
    r.state = GetI32(in, kStateAt);
    r.unused20 = GetI32(in, kUnused20At);
    r.bet = GetF64(in, kBetAt);
    r.minAnte = GetF64(in, kMinAnteAt);
    r.maxAnte = GetF64(in, kMaxAnteAt);
    r.ante = GetF64(in, kAnteAt);
    r.credit = GetF64(in, kCreditAt);
    r.money = GetF64(in, kMoneyAt);
    GetInts(in, kCardsAt, r.cards);
    r.lastCard = GetI32(in, kLastCardAt);
    r.result = GetI32(in, kResultAt);
    r.player = GetHand(in, kPlayerHandAt);
    r.dealer = GetHand(in, kDealerHandAt);
    GetInts(in, kPlayerSuitsAt, r.playerSuits);
    GetInts(in, kPlayerRanksAt, r.playerRanks);
    GetInts(in, kDealerSuitsAt, r.dealerSuits);
    GetInts(in, kDealerRanksAt, r.dealerRanks);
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
    if (!IsCard(r.lastCard))
        return false;
    bool seen[kDeckSize] = {};
    for (int32_t c : r.cards) {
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
