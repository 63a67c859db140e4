// The 24-card deck, the seats and the holder numbers of the card-state array.
#pragma once

#include <array>
#include <cstdint>

namespace thousand {

inline constexpr int kCardCount = 24;

// Suit indexes; a card index is 6 x suit + rank, so card order is hearts first and,
// within a suit, the nine first.
enum Suit : int { Hearts = 0, Diamonds = 1, Clubs = 2, Spades = 3 };
// Rank indexes in order of strength.
enum Rank : int { Nine = 0, Jack = 1, Queen = 2, King = 3, Ten = 4, Ace = 5 };

inline constexpr std::array<int, 6> kRankPoints{0, 2, 3, 4, 10, 11};
inline constexpr std::array<int, 4> kMarriageValue{100, 80, 60, 40};

constexpr int CardIndex(int suit, int rank)
{
    return 6 * suit + rank;
}
constexpr int SuitOf(int card)
{
    return card / 6;
}
constexpr int RankOf(int card)
{
    return card % 6;
}
constexpr int CardPoints(int card)
{
    return kRankPoints[static_cast<size_t>(RankOf(card))];
}

// Holders: 0 talon, 1..3 hands, 4..6 the current trick, 7..9 the piles of won cards.
inline constexpr int32_t kTalon = 0;
constexpr int32_t HandOf(int seat)
{
    return seat;
}
constexpr int32_t TableOf(int seat)
{
    return seat + 3;
}
constexpr int32_t PileOf(int seat)
{
    return seat + 6;
}

inline constexpr int kHuman = 3;

// Seat order 1, 2, 3, 1; a seat of 0 counts as 3, so it is followed by 1.
constexpr int NextSeat(int seat)
{
    return seat % 3 + 1;
}
constexpr int PreviousSeat(int seat)
{
    return (seat + 1) % 3 + 1;
}
constexpr bool IsSeat(int seat)
{
    return seat >= 1 && seat <= 3;
}

} // namespace thousand
