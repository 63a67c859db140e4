/*
 * Turns the server's state into its fixed 2624-byte saved form and back, and judges whether a
 * loaded state can be played. Three tables pair a byte offset with a record member; writing and
 * reading walk the same tables, so the two directions keep one layout. Parsing refuses only a
 * wrong size or a bad deck, so a loaded record must also pass the playability check before the
 * server steps it.
 */
#include "lumbra/bj/server/BlackJackServerRecord.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "lumbra/framework/Bytes.h"

namespace bj {

namespace {

using lumbra::CardDeck;

// These offsets are the file format: moving one makes existing saves read wrongly. Each follows
// from the sizes before it: splitHand at 2116 plus 420 bytes ends at 2536, where bet starts. Bytes
// 2544 to 2547 and 2572 to 2575 belong to no field.
constexpr std::size_t kHandAt = 16;
constexpr std::size_t kDealerHandAt = 436;
constexpr std::size_t kDeckAt = 856;
constexpr std::size_t kHand1DoneAt = 1276;
constexpr std::size_t kHand2DoneAt = 1696;
constexpr std::size_t kSplitHandAt = 2116;
constexpr std::size_t kBetAt = 2536;
constexpr std::size_t kDoubleStateAt = 2548;
constexpr std::size_t kSplitStateAt = 2552;
constexpr std::size_t kSplitAcesAt = 2556;
constexpr std::size_t kStateAt = 2560;
constexpr std::size_t kInsurance1At = 2564;
constexpr std::size_t kInsurance2At = 2568;
constexpr std::size_t kStake1At = 2576;
constexpr std::size_t kStake2At = 2584;
constexpr std::size_t kInsuranceStake1At = 2592;
constexpr std::size_t kInsuranceStake2At = 2600;
constexpr std::size_t kMinBetAt = 2608;
constexpr std::size_t kMaxBetAt = 2616;

// The six card records in their stored order.
struct DeckField {
    std::size_t at;
    CardDeck BlackJackServerRecord::*field;
};
// Writing, reading and the card check all loop over this table, so a deck listed here is covered
// by all three.
constexpr DeckField kDecks[] = {
    {kHandAt, &BlackJackServerRecord::hand},           {kDealerHandAt, &BlackJackServerRecord::dealerHand},
    {kDeckAt, &BlackJackServerRecord::deck},           {kHand1DoneAt, &BlackJackServerRecord::hand1Done},
    {kHand2DoneAt, &BlackJackServerRecord::hand2Done}, {kSplitHandAt, &BlackJackServerRecord::splitHand},
};

struct IntField {
    std::size_t at;
    int32_t BlackJackServerRecord::*field;
};
// IsPlayableRecord does not loop over these, since their ranges differ; a new entry gets no range
// check until one is written there.
constexpr IntField kInts[] = {
    {kDoubleStateAt, &BlackJackServerRecord::doubleState},
    {kSplitStateAt, &BlackJackServerRecord::splitState},
    {kSplitAcesAt, &BlackJackServerRecord::splitAces},
    {kStateAt, &BlackJackServerRecord::state},
    {kInsurance1At, &BlackJackServerRecord::insurance1},
    {kInsurance2At, &BlackJackServerRecord::insurance2},
};

struct DoubleField {
    std::size_t at;
    double BlackJackServerRecord::*field;
};
constexpr DoubleField kDoubles[] = {
    {kBetAt, &BlackJackServerRecord::bet},
    {kStake1At, &BlackJackServerRecord::stake1},
    {kStake2At, &BlackJackServerRecord::stake2},
    {kInsuranceStake1At, &BlackJackServerRecord::insuranceStake1},
    {kInsuranceStake2At, &BlackJackServerRecord::insuranceStake2},
    {kMinBetAt, &BlackJackServerRecord::minBet},
    {kMaxBetAt, &BlackJackServerRecord::maxBet},
};

void PutDouble(std::span<uint8_t> out, std::size_t at, double v)
{
    // The low word goes to the lower offset: 1.0 has the bits 0x3FF0000000000000, so 0 is put at
    // `at` and 0x3FF00000 at `at + 4`.
    uint64_t bits = std::bit_cast<uint64_t>(v);
    lumbra::bytes::PutU32(out, at, static_cast<uint32_t>(bits));
    lumbra::bytes::PutU32(out, at + 4, static_cast<uint32_t>(bits >> 32));
}

double GetDouble(std::span<const uint8_t> in, std::size_t at)
{
    // Both halves are held in 64 bits because shifting a 32-bit value by 32 is undefined.
    uint64_t low = lumbra::bytes::GetU32(in, at);
    uint64_t high = lumbra::bytes::GetU32(in, at + 4);
    return std::bit_cast<double>(low | high << 32);
}

bool IsKnownState(int32_t state)
{
    // 33 is the highest BjState number; a state added above it is refused on load until this bound
    // is raised too.
    return state >= 0 && state <= 33 && state != 10 && state != 11 && state != 13;
}

bool HoldsValidCards(const CardDeck& d)
{
    // Tested before the loop so that no index leaves the deck's slots. An empty deck passes, and
    // slots from count upwards are not looked at.
    if (d.count < 0 || d.count > lumbra::kDeckSize)
        return false;
    for (int i = 0; i < d.count; ++i) {
        const lumbra::Card& c = d.cards[static_cast<std::size_t>(i)];
        if (c.suit < 0 || c.suit > 3 || c.value < 1 || c.value > 13)
            return false;
    }
    return true;
}

bool IsFlag(int32_t v)
{
    return v == 0 || v == 1;
}

bool IsAmount(double v)
{
    // Zero passes, as it stands for a stake that is not placed; NaN and the infinities fail.
    return std::isfinite(v) && v >= 0;
}

} // namespace

std::array<uint8_t, kRecordSize> SerializeRecord(const BlackJackServerRecord& r)
{
    // Zeroed first, so the reserved gaps that no table entry covers are stored as zero.
    std::array<uint8_t, kRecordSize> out{};
    std::memcpy(out.data(), r.gameName.data(), r.gameName.size());
    for (const DeckField& d : kDecks) {
        auto bytes = lumbra::SerializeCardDeck(r.*d.field);
        std::memcpy(out.data() + d.at, bytes.data(), bytes.size());
    }
    for (const IntField& f : kInts)
        lumbra::bytes::PutI32(out, f.at, r.*f.field);
    for (const DoubleField& f : kDoubles)
        PutDouble(out, f.at, r.*f.field);
    return out;
}

std::optional<BlackJackServerRecord> ParseRecord(std::span<const uint8_t> in)
{
    // With the size settled, every fixed offset below is in range: the last read, maxBet, ends at
    // 2616 + 8 = 2624.
    if (in.size() != kRecordSize)
        return std::nullopt;
    BlackJackServerRecord r;
    std::memcpy(r.gameName.data(), in.data(), r.gameName.size());
    for (const DeckField& d : kDecks) {
        auto deck = lumbra::ParseCardDeck(in.subspan(d.at, lumbra::kCardDeckRecordSize));
        if (!deck)
            return std::nullopt;
        r.*d.field = *deck;
    }
    for (const IntField& f : kInts)
        r.*f.field = lumbra::bytes::GetI32(in, f.at);
    for (const DoubleField& f : kDoubles)
        r.*f.field = GetDouble(in, f.at);
    return r;
}

bool IsPlayableRecord(const BlackJackServerRecord& r)
{
    if (!IsKnownState(r.state))
        return false;
    for (const DeckField& d : kDecks)
        if (!HoldsValidCards(r.*d.field))
            return false;
    if (r.doubleState < 0 || r.doubleState > 2 || r.splitState < 0 || r.splitState > 2)
        return false;
    if (!IsFlag(r.splitAces) || !IsFlag(r.insurance1) || !IsFlag(r.insurance2))
        return false;
    // For minBet and maxBet being finite is enough; the bet and the stakes must also not be
    // negative.
    for (const DoubleField& f : kDoubles)
        if (!std::isfinite(r.*f.field))
            return false;
    return IsAmount(r.bet) && IsAmount(r.stake1) && IsAmount(r.stake2) && IsAmount(r.insuranceStake1) &&
           IsAmount(r.insuranceStake2);
}

} // namespace bj
