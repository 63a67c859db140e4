// The 52-card deck of the card modules that deal from one shuffled deck, and the way a
// card travels in a packet. One record serves as the deck (the shoe) and as a hand.
//
// A card is `suit` 0 diamonds, 1 hearts, 2 clubs, 3 spades and `value` 1 (ace) to 13
// (king). In a packet a card is its own tag with an empty value (as PLAYERCARD or CARD1),
// followed directly by TYPE ("DIAMOND", "HEART", "CLUB", "SPADE") and VALUE ("%ld").
//
// Stored record (inside the servers' saved states), 420 bytes, little-endian:
//   0    52 x 8  cards: suit (int32) then value (int32)
//   416  4       count (int32), 0 to 52
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lumbra/framework/LongValue.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

inline constexpr int kDeckSize = 52;
inline constexpr std::size_t kCardDeckRecordSize = 420;

// The TYPE names, by suit.
inline constexpr const char* kSuitNames[4] = {"DIAMOND", "HEART", "CLUB", "SPADE"};

struct Card {
    int32_t suit = 0;
    int32_t value = 0;
};

// Slots 0 to count-1 hold the cards, the rest are zero. As a deck slot count-1 is the
// top, dealt next; as a hand slot 0 is the first card received.
struct CardDeck {
    std::array<Card, kDeckSize> cards{};
    int32_t count = 0;
};

// A draw of 0 to 32767; the shuffle takes Random unless a test gives another.
using RandomSource = int (*)();

// All slots zero, count 0.
void ClearDeck(CardDeck& deck);
// Fills the deck with a freshly shuffled complete deck drawn from `draw`: every draw
// picks uniformly (modulo the draw) among the cards left in their starting order, and the
// first card picked is dealt first. 1 on success, 0 when the list cells cannot be made.
int shuffledeck(CardDeck& deck, RandomSource draw = nullptr);
// 0 and no change on an empty deck. Otherwise removes the top card and hands it out;
// 1 when it is a valid card (suit 0 to 3, value 1 to 13), 0 when not (removed anyway).
int TakeTopCard(CardDeck& deck, int32_t& suit, int32_t& value);
// 0 and no change when the hand already holds 52; else appends the card, 1.
int AddCardToHand(CardDeck& hand, int32_t suit, int32_t value);

// On a packet being composed, after the card's own tag: TYPE with the suit's name (left
// empty for a suit outside 0 to 3) and VALUE with the value. 1 when both tags were added.
int AddCardTags(MessageChannel& channel, int32_t suit, int32_t value);
// On the held packet, with the cursor on the card's own tag: FindTag TYPE, whose value
// must be one of the four names exactly (case included), then FindTag VALUE, which must
// scan as a number (not range-tested). Both move the cursor, so several cards are read in
// their order. 1 on success; 0 for a missing tag, an unknown name or no number.
int GetCardTags(MessageChannel& channel, int32_t& suit, int32_t& value);
// A card of an answer, read with the cursor on its own tag (GetCardTags) and checked
// before it can index a card picture: suit 0 to 3, value 1 to 13. Appended to `into`;
// false for a card that does not read, lies outside that range or finds the hand full.
bool ReadCard(MessageChannel& channel, CardDeck& into);

std::array<uint8_t, kCardDeckRecordSize> SerializeCardDeck(const CardDeck& deck);
// Refuses anything but exactly 420 bytes, and a count outside 0 to 52.
std::optional<CardDeck> ParseCardDeck(std::span<const uint8_t> bytes);

} // namespace lumbra
