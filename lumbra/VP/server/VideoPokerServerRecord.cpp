/*
 * Turns the server's state into the 552-byte saved form and back, and judges whether a loaded
 * state can be played from. SerializeRecord and ParseRecord use the same offsets, so a change to
 * one side must be made in the other, and old saves depend on both. Loading takes two steps:
 * ParseRecord refuses only what it cannot lay out, then IsValidRecord checks the values. A caller
 * must run both before stepping the server, as GameServerLoad does.
 */
#include "lumbra/VP/server/VideoPokerServerRecord.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "lumbra/framework/Bytes.h"

namespace vp {

namespace {

// The fifth card starts at 16 + 12 x 4 = 64 and ends at 76; nothing here writes or reads the bytes
// from there to the deck at 96.
constexpr std::size_t kCardsAt = 16;
constexpr std::size_t kCardBytes = 12;
constexpr std::size_t kDeckAt = 96;
constexpr std::size_t kStakeAt = 520;
constexpr std::size_t kMoneyAt = 528;
constexpr std::size_t kCoinValueAt = 536;
constexpr std::size_t kStateAt = 544;

// The low word goes first: 1.0 has the bits 0x3FF0000000000000, so it is stored as the word 0 and
// then 0x3FF00000.
void PutDouble(std::span<uint8_t> out, std::size_t at, double v)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    lumbra::bytes::PutU32(out, at, static_cast<uint32_t>(bits));
    lumbra::bytes::PutU32(out, at + 4, static_cast<uint32_t>(bits >> 32));
}

double GetDouble(std::span<const uint8_t> in, std::size_t at)
{
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    uint64_t bits = lumbra::bytes::GetU32(in, at) | static_cast<uint64_t>(lumbra::bytes::GetU32(in, at + 4))
                                                        << 32;
    return std::bit_cast<double>(bits);
}

bool IsCard(int32_t suit, int32_t value)
{
    return suit >= 0 && suit <= 3 && value >= 1 && value <= 13;
}

bool IsAmount(double v)
{
    return std::isfinite(v) && v >= 0;
}

// States in which the five cards of the record are a dealt hand.
bool HandInUse(int32_t state)
{
    switch (state) {
    case 6:
    case 7:
    case 15:
    case 16:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}

bool HandOpen(int32_t state)
{
    return state == 6 || state == 7 || state == 25;
}

} // namespace

std::string_view GameName(const VideoPokerServerRecord& r)
{
    const char* name = r.gameName.data();
    std::size_t n = 0;
    // The bound ends the scan at 16 for a loaded name with no NUL. The view returned points into
    // the record and must not outlive it.
    while (n < kGameNameSize && name[n] != '\0')
        ++n;
    return {name, n};
}

bool IsCoinValue(double value)
{
    return value == 0.25 || value == 1.0 || value == 5.0;
}

std::array<uint8_t, kRecordSize> SerializeRecord(const VideoPokerServerRecord& r)
{
    // Starting from zeros is what fills the scratch and padding bytes, which no later line writes.
    std::array<uint8_t, kRecordSize> out{};
    std::memcpy(out.data(), r.gameName.data(), kGameNameSize);
    for (std::size_t i = 0; i < r.cards.size(); ++i) {
        std::size_t at = kCardsAt + kCardBytes * i;
        lumbra::bytes::PutI32(out, at, r.cards[i].suit);
        lumbra::bytes::PutI32(out, at + 4, r.cards[i].value);
        lumbra::bytes::PutI32(out, at + 8, r.cards[i].hold);
    }
    auto deck = lumbra::SerializeCardDeck(r.deck);
    std::memcpy(out.data() + kDeckAt, deck.data(), deck.size());
    PutDouble(out, kStakeAt, r.stake);
    PutDouble(out, kMoneyAt, r.money);
    PutDouble(out, kCoinValueAt, r.coinValue);
    lumbra::bytes::PutI32(out, kStateAt, r.state);
    return out;
}

std::optional<VideoPokerServerRecord> ParseRecord(std::span<const uint8_t> in)
{
    // This comes first because the fixed offsets below rely on the full size.
    if (in.size() != kRecordSize)
        return std::nullopt;
    auto deck = lumbra::ParseCardDeck(in.subspan(kDeckAt, lumbra::kCardDeckRecordSize));
    if (!deck)
        return std::nullopt;
    VideoPokerServerRecord r;
    std::memcpy(r.gameName.data(), in.data(), kGameNameSize);
    for (std::size_t i = 0; i < r.cards.size(); ++i) {
        std::size_t at = kCardsAt + kCardBytes * i;
        r.cards[i].suit = lumbra::bytes::GetI32(in, at);
        r.cards[i].value = lumbra::bytes::GetI32(in, at + 4);
        r.cards[i].hold = lumbra::bytes::GetI32(in, at + 8);
    }
    r.deck = *deck;
    r.stake = GetDouble(in, kStakeAt);
    r.money = GetDouble(in, kMoneyAt);
    r.coinValue = GetDouble(in, kCoinValueAt);
    r.state = lumbra::bytes::GetI32(in, kStateAt);
    return r;
}

bool IsValidRecord(const VideoPokerServerRecord& r)
{
    // The count is settled before the loop below uses it as the bound for deck.cards.
    bool knownState = (r.state >= 0 && r.state <= 7) || (r.state >= 15 && r.state <= 26);
    if (!knownState || r.deck.count < 0 || r.deck.count > lumbra::kDeckSize)
        return false;
    for (int i = 0; i < r.deck.count; ++i)
        if (!IsCard(r.deck.cards[i].suit, r.deck.cards[i].value))
            return false;
    for (const VpCard& c : r.cards) {
        if (c.hold != 0 && c.hold != 1)
            return false;
        if (HandInUse(r.state) && !IsCard(c.suit, c.value))
            return false;
    }
    if (!IsAmount(r.stake) || !IsAmount(r.money))
        return false;
    // FinalDeal divides the stake by the coin value, so an open hand may not carry 0 there.
    return !HandOpen(r.state) || IsCoinValue(r.coinValue);
}

} // namespace vp
