// The results of a double-zero wheel and the 154 betting positions of the layout.
//
// A result is 0 to 37: 0 the single zero, 1 to 36 the numbers, 37 the double zero.
// A BetSpot is an id 32 to 185 (0 to 31 are the table's button rows in its hit map).
// The inside layout is twelve rows of three numbers, row k holding 3k+1 to 3k+3; each
// row owns the twelve ids from 32 + 12k (the last row only six). Then the outside bets
// 170 to 181 and the zero bets 182 to 185.
#pragma once

#include <cstdint>

namespace lumbra::ro {

inline constexpr int kResultCount = 38;
inline constexpr int kDoubleZero = 37;
inline constexpr int kSpotCount = 186; // tables indexed by id, 0 to 31 unused
inline constexpr int kFirstSpot = 32;
inline constexpr int kLastSpot = 185;
inline constexpr int kLayoutRows = 12;
inline constexpr int kSpotsPerRow = 12;
inline constexpr int kLastInsideSpot = 169;

inline constexpr int kColumn1Spot = 170; // 170-172 the columns
inline constexpr int kDozen1Spot = 173;  // 173-175 the dozens
inline constexpr int kLowSpot = 176;
inline constexpr int kEvenSpot = 177;
inline constexpr int kRedSpot = 178;
inline constexpr int kBlackSpot = 179;
inline constexpr int kOddSpot = 180;
inline constexpr int kHighSpot = 181;
inline constexpr int kZeroSpot = 182;
inline constexpr int kZeroSplitSpot = 183; // 0 and 00
inline constexpr int kDoubleZeroSpot = 184;
inline constexpr int kFiveNumberSpot = 185; // 0, 00, 1, 2, 3

enum class BetKind { None, Straight, Split, Street, Corner, SixLine, Column, Dozen, EvenMoney, FiveNumber };

constexpr bool IsBetSpot(int id)
{
    return id >= kFirstSpot && id <= kLastSpot;
}

// "None numbers" for the limits; every other spot, 182 to 185 included, is a number bet.
constexpr bool IsOutsideSpot(int id)
{
    return id >= kColumn1Spot && id <= kHighSpot;
}

constexpr bool IsRedNumber(int n)
{
    constexpr int kRed[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    for (int r : kRed)
        if (r == n)
            return true;
    return false;
}

namespace detail {

struct InsideShape {
    BetKind kind;
    uint8_t offsets; // bit i: the number 3k + i of row k is covered (i = 1 to 6)
};

// The twelve ids of a row, in id order.
inline constexpr InsideShape kInsideShapes[kSpotsPerRow] = {
    {BetKind::Straight, 0b0000010}, {BetKind::Split, 0b0000110},    {BetKind::Straight, 0b0000100},
    {BetKind::Split, 0b0001100},    {BetKind::Straight, 0b0001000}, {BetKind::Street, 0b0001110},
    {BetKind::Split, 0b0010010},    {BetKind::Corner, 0b0110110},   {BetKind::Split, 0b0100100},
    {BetKind::Corner, 0b1101100},   {BetKind::Split, 0b1001000},    {BetKind::SixLine, 0b1111110},
};

constexpr uint64_t Bit(int result)
{
    return uint64_t{1} << result;
}

constexpr uint64_t NumbersWhere(bool (*test)(int))
{
    uint64_t mask = 0;
    for (int n = 1; n <= 36; ++n)
        if (test(n))
            mask |= Bit(n);
    return mask;
}

} // namespace detail

constexpr BetKind BetSpotKind(int id)
{
    if (!IsBetSpot(id))
        return BetKind::None;
    if (id <= kLastInsideSpot)
        return detail::kInsideShapes[(id - kFirstSpot) % kSpotsPerRow].kind;
    if (id < kDozen1Spot)
        return BetKind::Column;
    if (id < kLowSpot)
        return BetKind::Dozen;
    if (id <= kHighSpot)
        return BetKind::EvenMoney;
    if (id == kZeroSplitSpot)
        return BetKind::Split;
    if (id == kFiveNumberSpot)
        return BetKind::FiveNumber;
    return BetKind::Straight;
}

// The results an id wins on, bit r for result r; 0 for an id that is not a spot.
constexpr uint64_t BetSpotNumbers(int id)
{
    using detail::Bit;
    if (!IsBetSpot(id))
        return 0;
    if (id <= kLastInsideSpot) {
        int k = (id - kFirstSpot) / kSpotsPerRow;
        return uint64_t{detail::kInsideShapes[(id - kFirstSpot) % kSpotsPerRow].offsets} << (3 * k);
    }
    switch (id) {
    case kLowSpot:
        return detail::NumbersWhere([](int n) { return n <= 18; });
    case kEvenSpot:
        return detail::NumbersWhere([](int n) { return n % 2 == 0; });
    case kRedSpot:
        return detail::NumbersWhere(IsRedNumber);
    case kBlackSpot:
        return detail::NumbersWhere([](int n) { return !IsRedNumber(n); });
    case kOddSpot:
        return detail::NumbersWhere([](int n) { return n % 2 == 1; });
    case kHighSpot:
        return detail::NumbersWhere([](int n) { return n >= 19; });
    case kZeroSpot:
        return Bit(0);
    case kZeroSplitSpot:
        return Bit(0) | Bit(kDoubleZero);
    case kDoubleZeroSpot:
        return Bit(kDoubleZero);
    case kFiveNumberSpot:
        return Bit(0) | Bit(kDoubleZero) | Bit(1) | Bit(2) | Bit(3);
    default:
        break;
    }
    uint64_t mask = 0;
    for (int n = 1; n <= 36; ++n) {
        bool covered = id < kDozen1Spot ? (n - 1) % 3 == id - kColumn1Spot : (n - 1) / 12 == id - kDozen1Spot;
        if (covered)
            mask |= Bit(n);
    }
    return mask;
}

constexpr bool BetSpotCovers(int id, int result)
{
    return result >= 0 && result < kResultCount && (BetSpotNumbers(id) & detail::Bit(result)) != 0;
}

// The straight-up spot of a result: 182 for 0, 184 for 00, else 32 + 12k + 2c for the
// number 3k + c + 1.
constexpr int RouletteStraightSpot(int result)
{
    if (result == 0)
        return kZeroSpot;
    if (result == kDoubleZero)
        return kDoubleZeroSpot;
    int k = (result - 1) / 3, c = (result - 1) % 3;
    return kFirstSpot + kSpotsPerRow * k + 2 * c;
}

} // namespace lumbra::ro
