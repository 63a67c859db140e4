/*
 * Shuffles, deals, sends and stores cards held in one fixed array with a count. Dealing and adding
 * both work at the count's end, so neither moves other cards. Cards from a packet pass through
 * GetCardTags and a range check in ReadCard before they join a hand, while a stored record is
 * checked for its size and count only.
 */
#include "lumbra/framework/CardDeck.h"

#include <cstring>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/PointerList.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Scan.h"

namespace lumbra {

void ClearDeck(CardDeck& deck)
{
    deck.cards.fill(Card{});
    deck.count = 0;
}

int shuffledeck(CardDeck& deck, RandomSource draw)
{
    if (!draw)
        draw = Random;
    CardDeck ordered;
    // Suit by suit, ace to king: i = 14 gives suit 1, value 2.
    for (int i = 0; i < kDeckSize; ++i)
        ordered.cards[i] = Card{i / 13, i % 13 + 1};
    ordered.count = kDeckSize;

    // The list points into `ordered`, which must therefore outlive it; removing a cell leaves the
    // card itself in place.
    PointerList<Card> list;
    for (Card& c : ordered.cards)
        list.Append(&c);
    for (int remaining = kDeckSize; remaining > 0; --remaining) {
        // With 52 left, a draw of 32767 gives 7, the eighth card still in the list.
        int n = draw() % remaining;
        list.Rewind();
        for (int i = 0; i < n; ++i)
            if (!list.Next())
                break;
        const Card* picked = list.Get();
        // Only a list shorter than 52 (cells that could not be made) runs off its end.
        if (!picked) {
            // Upper slots may already be overwritten here while count keeps its old value, so a
            // deck must not be dealt from after a 0.
            list.Clear();
            return 0;
        }
        // Filling from slot 51 down puts the first pick on top.
        deck.cards[remaining - 1] = *picked;
        list.RemoveCurrent();
    }
    list.Clear();
    deck.count = kDeckSize;
    return 1;
}

int TakeTopCard(CardDeck& deck, int32_t& suit, int32_t& value)
{
    if (deck.count <= 0)
        return 0;
    // A count read back from a record may be too large; the top is then the last slot.
    if (deck.count > kDeckSize)
        deck.count = kDeckSize;
    --deck.count;
    Card& top = deck.cards[deck.count];
    suit = top.suit;
    value = top.value;
    // Emptying the slot keeps everything from count upward zero.
    top = Card{};
    return suit >= 0 && suit <= 3 && value >= 1 && value <= 13 ? 1 : 0;
}

int AddCardToHand(CardDeck& hand, int32_t suit, int32_t value)
{
    if (hand.count >= kDeckSize || hand.count < 0)
        return 0;
    hand.cards[hand.count] = Card{suit, value};
    ++hand.count;
    return 1;
}

int AddCardTags(MessageChannel& channel, int32_t suit, int32_t value)
{
    if (!channel.AddTag("TYPE"))
        return 0;
    if (suit >= 0 && suit <= 3)
        channel.SetValue(kSuitNames[suit]);
    if (!channel.AddTag("VALUE"))
        return 0;
    return SetLongValue(channel, value);
}

int GetCardTags(MessageChannel& channel, int32_t& suit, int32_t& value)
{
    if (!channel.FindTag("TYPE"))
        return 0;
    const char* name = channel.TagValue();
    int found = -1;
    for (int s = 0; s < 4 && name; ++s)
        if (std::strcmp(name, kSuitNames[s]) == 0)
            found = s;
    if (found < 0)
        return 0;
    if (!channel.FindTag("VALUE"))
        return 0;
    int32_t v = 0;
    if (!ScanLong(channel.TagValue(), v))
        return 0;
    // Written only after both tags have been read, so a failure leaves the caller's values as they
    // were.
    suit = found;
    value = v;
    return 1;
}

bool ReadCard(MessageChannel& channel, CardDeck& into)
{
    int32_t suit = 0;
    int32_t value = 0;
    if (!GetCardTags(channel, suit, value))
        return false;
    if (value < 1 || value > 13 || suit < 0 || suit > 3)
        return false;
    return AddCardToHand(into, suit, value) == 1;
}

std::array<uint8_t, kCardDeckRecordSize> SerializeCardDeck(const CardDeck& deck)
{
    std::array<uint8_t, kCardDeckRecordSize> out{};
    for (int i = 0; i < kDeckSize; ++i) {
        bytes::PutI32(out, 8 * i, deck.cards[i].suit);
        bytes::PutI32(out, 8 * i + 4, deck.cards[i].value);
    }
    // The count follows the 52 cards of 8 bytes each, at 416.
    bytes::PutI32(out, 416, deck.count);
    return out;
}

std::optional<CardDeck> ParseCardDeck(std::span<const uint8_t> in)
{
    if (in.size() != kCardDeckRecordSize)
        return std::nullopt;
    CardDeck deck;
    for (int i = 0; i < kDeckSize; ++i) {
        deck.cards[i].suit = bytes::GetI32(in, 8 * i);
        deck.cards[i].value = bytes::GetI32(in, 8 * i + 4);
    }
    deck.count = bytes::GetI32(in, 416);
    // Card cells are not range-tested here; TakeTopCard returns 0 for a bad one when it is dealt.
    if (deck.count < 0 || deck.count > kDeckSize)
        return std::nullopt;
    return deck;
}

} // namespace lumbra
