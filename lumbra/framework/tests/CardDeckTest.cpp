/*
 * Checks the random generator, the deck built on it, and the deck's two outside forms: card tags
 * in a message and a fixed 420-byte record. Cards lie in an array with the top card at the end, so
 * shuffling fills it backwards for the first pick to be dealt first. Suits run from 0 to 3 and
 * values from 1 to 13, but that range is tested when a card is taken, not when it is added or read
 * from tags. Tests that depend on the draws set the generator's state first.
 */
#include "lumbra/framework/CardDeck.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "lumbra/framework/Random.h"
#include "platform/kernel/clock.h"

namespace lumbra {
namespace {

TEST(Random, DrawsFollowTheFormula)
{
    SetRandomState(0);
    // From state 0 the next state is 2531011, and 2531011 >> 16 is 38.
    EXPECT_EQ(Random(), 38);
    EXPECT_EQ(RandomState(), 2531011u);

    const uint32_t seed = 12345;
    SetRandomState(seed);
    uint32_t s = seed;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned 32-bit arithmetic wraps, and the formula relies on it. The number drawn is bits
        // 16 to 30 of the new state.
        s = s * 214013u + 2531011u;
        int r = Random();
        ASSERT_EQ(r, static_cast<int>((s >> 16) & 0x7FFF)) << i;
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandomMax);
    }
}

TEST(Random, SeedIsTickCountTimesSeconds)
{
    // On the virtual clock the seed is repeatable.
    win::clock::SetVirtual(true);
    win::clock::Advance(1234);
    Randomize();
    // Both factors are cut to 32 bits and the product wraps, so the expected value has to be
    // computed in the same type.
    uint32_t expected =
        static_cast<uint32_t>(win::GetTickCount()) * static_cast<uint32_t>(win::time(nullptr));
    EXPECT_EQ(RandomState(), expected);
}

// A draw source for shuffledeck that picks the first card left each time.
int AlwaysZero()
{
    return 0;
}

TEST(CardDeck, ShufflesAPermutationThatDealsToTheEnd)
{
    SetRandomState(77);
    CardDeck deck;
    ASSERT_EQ(shuffledeck(deck), 1);
    EXPECT_EQ(deck.count, 52);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 52; ++i) {
        int32_t suit = -1, value = -1;
        ASSERT_EQ(TakeTopCard(deck, suit, value), 1);
        seen.insert({suit, value});
    }
    // Every take returned 1, so each card was in range; 52 different pairs then make a full deck
    // with no duplicates.
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(deck.count, 0);
    int32_t suit = 9, value = 9;
    EXPECT_EQ(TakeTopCard(deck, suit, value), 0);
    EXPECT_EQ(suit, 9) << "an empty deck hands out nothing";
    for (const Card& c : deck.cards)
        EXPECT_EQ(c.suit + c.value, 0) << "dealt slots are zeroed";
}

TEST(CardDeck, ZeroDrawsDealTheOrderedDeck)
{
    CardDeck deck;
    ASSERT_EQ(shuffledeck(deck, AlwaysZero), 1);
    for (int i = 0; i < 52; ++i) {
        int32_t suit = -1, value = -1;
        TakeTopCard(deck, suit, value);
        // Picking the first card left gives the cards in building order, suit by suit: card 13 is
        // suit 1, value 1.
        EXPECT_EQ(suit, i / 13) << i;
        EXPECT_EQ(value, i % 13 + 1) << i;
    }
}

TEST(CardDeck, ShuffleFollowsTheListDraws)
{
    // Each draw picks among the cards left in their order; the first pick is dealt first.
    SetRandomState(4242);
    CardDeck deck;
    shuffledeck(deck);
    // The same state again, so the loop below repeats the draws the shuffle used, one for each
    // card.
    SetRandomState(4242);
    std::vector<Card> left;
    for (int i = 0; i < 52; ++i)
        left.push_back(Card{i / 13, i % 13 + 1});
    for (int remaining = 52; remaining > 0; --remaining) {
        int n = Random() % remaining;
        // The first pick, with 52 cards left, lies in slot 51, the top; the last lies in slot 0.
        const Card& top = deck.cards[remaining - 1];
        EXPECT_EQ(top.suit, left[n].suit);
        EXPECT_EQ(top.value, left[n].value);
        // Erasing keeps the order of the rest, which the next index depends on; swapping in the
        // last card would give another deck.
        left.erase(left.begin() + n);
    }
}

TEST(CardDeck, HandsTakeAtMost52AndTopCardChecksRange)
{
    CardDeck hand;
    // 4 and 13 share no factor, so these 52 steps produce 52 different cards.
    for (int i = 0; i < 52; ++i)
        ASSERT_EQ(AddCardToHand(hand, i % 4, i % 13 + 1), 1);
    EXPECT_EQ(AddCardToHand(hand, 0, 1), 0);
    EXPECT_EQ(hand.count, 52);

    struct Case {
        int32_t suit, value;
        int result;
    };
    const Case cases[] = {{0, 1, 1}, {3, 13, 1}, {4, 1, 0}, {-1, 5, 0}, {2, 0, 0}, {2, 14, 0}};
    for (const Case& c : cases) {
        CardDeck d;
        AddCardToHand(d, c.suit, c.value);
        int32_t s = 0, v = 0;
        // A result of 0 has two meanings. An empty deck leaves the outputs alone, while a card out
        // of range is still removed and written to them.
        EXPECT_EQ(TakeTopCard(d, s, v), c.result) << c.suit << "/" << c.value;
        EXPECT_EQ(d.count, 0) << "removed either way";
        EXPECT_EQ(s, c.suit);
        EXPECT_EQ(v, c.value);
    }
    ClearDeck(hand);
    EXPECT_EQ(hand.count, 0);
    // The last card added had value 13, so this shows that clearing wipes the slots as well as the
    // count.
    EXPECT_EQ(hand.cards[51].value, 0);
}

TEST(CardDeck, CardTagsWriteAndReadBack)
{
    MessageChannel ch;
    ch.BeginPacket();
    ch.AddCommand("FIRSTDEALANSWER");
    for (int32_t suit = 0; suit < 4; ++suit) {
        ch.AddTag("PLAYERCARD");
        EXPECT_EQ(AddCardTags(ch, suit, suit * 3 + 1), 1);
    }
    ch.AddTag("DEALERCARD");
    AddCardTags(ch, 7, 12); // an unknown suit keeps TYPE empty
    EXPECT_EQ(*ch.Out().ToText(),
              "command=FIRSTDEALANSWER&PLAYERCARD=&TYPE=DIAMOND&VALUE=1&PLAYERCARD=&TYPE=HEART&VALUE=4"
              "&PLAYERCARD=&TYPE=CLUB&VALUE=7&PLAYERCARD=&TYPE=SPADE&VALUE=10&DEALERCARD=&TYPE=&VALUE=12");

    MessageChannel in;
    in.Receive(ch.Out().ToText()->c_str());
    in.Rewind();
    // The cards are found one after another because each search goes on from where the previous
    // card's VALUE was read.
    for (int32_t suit = 0; suit < 4; ++suit) {
        ASSERT_EQ(in.FindTag("PLAYERCARD"), 1) << suit;
        int32_t s = -1, v = -1;
        ASSERT_EQ(GetCardTags(in, s, v), 1) << suit;
        EXPECT_EQ(s, suit);
        EXPECT_EQ(v, suit * 3 + 1);
    }
    ASSERT_EQ(in.FindTag("DEALERCARD"), 1);
    // The empty TYPE written for suit 7 names no suit, so the card is refused on reading.
    int32_t s = -1, v = -1;
    EXPECT_EQ(GetCardTags(in, s, v), 0);

    // No BeginPacket was called on this channel, so there is no packet to add tags to.
    MessageChannel closed;
    EXPECT_EQ(AddCardTags(closed, 0, 1), 0) << "only while composing";
}

TEST(CardDeck, GetCardTagsRefusesMalformedCards)
{
    // A suit and value of -1 in a refused case are the starting values: the outputs are written
    // only when both tags have been read, so a good TYPE with a bad VALUE changes neither. Digits
    // at the start are enough for a number, so "7x" reads as 7 and "x7" fails.
    struct Case {
        const char* packet;
        int result;
        int32_t suit, value;
    };
    const Case cases[] = {
        {"CARD1=&TYPE=CLUB&VALUE=12", 1, 2, 12},
        {"CARD1=&type=SPADE&value=3", 1, 3, 3},   // tags compare case-blind
        {"CARD1=&TYPE=Spade&VALUE=3", 0, -1, -1}, // the name does not
        {"CARD1=&TYPE=spade&VALUE=3", 0, -1, -1},
        {"CARD1=&TYPE=HEART&VALUE=7x", 1, 1, 7},
        {"CARD1=&TYPE=HEART&VALUE=x7", 0, -1, -1},
        {"CARD1=&TYPE=HEART&VALUE=99", 1, 1, 99}, // not range-tested here
        {"CARD1=&TYPE=HEART", 0, -1, -1},
        {"CARD1=&VALUE=3", 0, -1, -1},
        {"CARD1=&VALUE=3&TYPE=HEART", 0, -1, -1}, // found only in order
    };
    for (const Case& c : cases) {
        MessageChannel ch;
        ch.Receive(c.packet);
        ch.Rewind();
        ch.FindTag("CARD1");
        int32_t s = -1, v = -1;
        EXPECT_EQ(GetCardTags(ch, s, v), c.result) << c.packet;
        EXPECT_EQ(s, c.suit) << c.packet;
        EXPECT_EQ(v, c.value) << c.packet;
    }
}

TEST(CardDeck, LongValues)
{
    MessageChannel ch;
    ch.BeginPacket();
    ch.AddTag("NUMCARDDEALER");
    EXPECT_EQ(SetLongValue(ch, -42), 1);
    EXPECT_STREQ(ch.Out().GetValue("NUMCARDDEALER"), "-42");

    ch.Receive("N=17&M=abc");
    int32_t v = 5;
    EXPECT_EQ(GetLongValue(ch, v), 1);
    EXPECT_EQ(v, 17);
    // Moves to M, whose "abc" is no number; the second NextTag goes past the last tag, where there
    // is no value at all.
    ch.NextTag();
    EXPECT_EQ(GetLongValue(ch, v), 0);
    EXPECT_EQ(v, 17) << "keeps what it held";
    ch.NextTag();
    EXPECT_EQ(GetLongValue(ch, v), 0);
    EXPECT_EQ(v, 17);
}

TEST(CardDeck, Record420BytesLittleEndian)
{
    CardDeck deck;
    AddCardToHand(deck, 3, 13);
    AddCardToHand(deck, 1, 2);
    auto bytes = SerializeCardDeck(deck);
    // 52 cards of two 4-byte numbers make 416 bytes, and the 4-byte count follows at offset 416.
    EXPECT_EQ(bytes.size(), 420u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16)),
              (std::vector<uint8_t>{3, 0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(bytes[416], 2);
    EXPECT_EQ(bytes[417] + bytes[418] + bytes[419], 0);

    auto back = ParseCardDeck(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->count, 2);
    EXPECT_EQ(back->cards[0].suit, 3);
    EXPECT_EQ(back->cards[1].value, 2);

    EXPECT_FALSE(ParseCardDeck(std::span(bytes).first(419)));
    // One more than the 52 slots.
    bytes[416] = 53;
    EXPECT_FALSE(ParseCardDeck(bytes));
    bytes[416] = 0xFF;
    // The highest byte of the count carries its sign, so the count reads as negative.
    bytes[419] = 0xFF;
    EXPECT_FALSE(ParseCardDeck(bytes)) << "count -1";
}

} // namespace
} // namespace lumbra
