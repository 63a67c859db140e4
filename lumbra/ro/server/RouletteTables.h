// The constant tables both halves of roulette share: what each spot pays, which spots win
// on each result and in which order, the names and voices of the results, the pockets of
// the wheel picture and the order in which chip stacks are drawn.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/ro/server/BetSpot.h"

namespace lumbra::ro {

constexpr int32_t BetKindPayout(BetKind kind)
{
    switch (kind) {
    case BetKind::Straight:
        return 35;
    case BetKind::Split:
        return 17;
    case BetKind::Street:
        return 11;
    case BetKind::Corner:
        return 8;
    case BetKind::SixLine:
        return 5;
    case BetKind::Column:
    case BetKind::Dozen:
        return 2;
    case BetKind::EvenMoney:
        return 1;
    case BetKind::FiveNumber:
        return 6;
    case BetKind::None:
        break;
    }
    return 0;
}

// Winnings per unit staked, by id; the stake comes back besides. 0 for ids 0 to 31.
inline constexpr std::array<int32_t, kSpotCount> RoulettePayouts = [] {
    std::array<int32_t, kSpotCount> t{};
    for (int id = 0; id < kSpotCount; ++id)
        t[id] = BetKindPayout(BetSpotKind(id));
    return t;
}();

// Up to 17 winning ids per result, ending with 0.
inline constexpr int kWinListSlots = 18;
using WinList = std::array<int32_t, kWinListSlots>;

namespace detail {

constexpr WinList BuildWinList(int result)
{
    WinList list{};
    int n = 0;
    auto push = [&](int id) { list[n++] = id; };
    if (result == 0 || result == kDoubleZero) {
        for (int id = kZeroSpot; id <= kFiveNumberSpot; ++id)
            if (BetSpotCovers(id, result))
                push(id);
        return list;
    }
    int k = (result - 1) / 3, c = (result - 1) % 3;
    // The third column lists its inside ids in id order; the first two put the straight,
    // splits and corners first, then the six-line above, the street, the six-line below.
    for (int id = kFirstSpot; id <= kLastInsideSpot; ++id) {
        BetKind kind = BetSpotKind(id);
        bool lineBet = kind == BetKind::Street || kind == BetKind::SixLine;
        if (BetSpotCovers(id, result) && (c == 2 || !lineBet))
            push(id);
    }
    if (c != 2) {
        int street = kFirstSpot + kSpotsPerRow * k + 5;
        if (k > 0)
            push(street - 6);
        push(street);
        if (k < kLayoutRows - 1)
            push(street + 6);
    }
    if (result <= 3)
        push(kFiveNumberSpot);
    push(result <= 18 ? kLowSpot : kHighSpot);
    push(kDozen1Spot + (result - 1) / 12);
    push(result % 2 ? kOddSpot : kEvenSpot);
    push(IsRedNumber(result) ? kRedSpot : kBlackSpot);
    push(kColumn1Spot + c);
    return list;
}

} // namespace detail

inline constexpr std::array<WinList, kResultCount> RouletteWinLists = [] {
    std::array<WinList, kResultCount> t{};
    for (int r = 0; r < kResultCount; ++r)
        t[r] = detail::BuildWinList(r);
    return t;
}();

// Shown when the result is announced; at most 14 characters.
inline constexpr const char* RouletteNumberNames[kResultCount] = {
    "0 ZERO",        "1 RED ODD",      "2 BLACK EVEN",  "3 RED ODD",    "4 BLACK EVEN",  "5 RED ODD",
    "6 BLACK EVEN",  "7 RED ODD",      "8 BLACK EVEN",  "9 RED ODD",    "10 BLACK EVEN", "11 BLACK ODD",
    "12 RED EVEN",   "13 BLACK ODD",   "14 RED EVEN",   "15 BLACK ODD", "16 RED EVEN",   "17 BLACK ODD",
    "18 RED EVEN",   "19 RED ODD",     "20 BLACK EVEN", "21 RED ODD",   "22 BLACK EVEN", "23 RED ODD",
    "24 BLACK EVEN", "25 RED ODD",     "26 BLACK EVEN", "27 RED ODD",   "28 BLACK EVEN", "29 BLACK ODD",
    "30 RED EVEN",   "31 BLACK ODD",   "32 RED EVEN",   "33 BLACK ODD", "34 RED EVEN",   "35 BLACK ODD",
    "36 RED EVEN",   "00 DOUBLE ZERO",
};

// Three wave files per result, played one after the other; an empty name plays nothing.
// At most 19 characters each.
using WaveName = std::array<char, 20>;
using AnnouncerWaves = std::array<WaveName, 3>;

namespace detail {

constexpr WaveName MakeWave(const char* stem, int number = -1)
{
    WaveName w{};
    int n = 0;
    for (const char* p = "../wav/"; *p; ++p)
        w[n++] = *p;
    if (number >= 10)
        w[n++] = static_cast<char>('0' + number / 10);
    if (number >= 0)
        w[n++] = static_cast<char>('0' + number % 10);
    for (const char* p = stem; *p; ++p)
        w[n++] = *p;
    for (const char* p = ".wav"; *p; ++p)
        w[n++] = *p;
    return w;
}

} // namespace detail

inline constexpr std::array<AnnouncerWaves, kResultCount> RouletteAnnouncerWaves = [] {
    std::array<AnnouncerWaves, kResultCount> t{};
    t[0][0] = detail::MakeWave("zero");
    t[kDoubleZero][0] = detail::MakeWave("duzero");
    for (int n = 1; n <= 36; ++n) {
        t[n][0] = detail::MakeWave("", n);
        t[n][1] = detail::MakeWave(IsRedNumber(n) ? "red" : "black");
        t[n][2] = detail::MakeWave(n % 2 ? "odd" : "even");
    }
    return t;
}();

// The pocket index of each result on the wheel picture, pocket 0 holding the zero.
inline constexpr std::array<int32_t, kResultCount> RouletteWheelPositions = {
    0,  14, 32, 2,  34, 18, 28, 6,  22, 10, // results 0-9
    20, 24, 4,  26, 12, 36, 16, 30, 8,  35, // 10-19
    13, 33, 9,  21, 17, 31, 1,  27, 5,  7,  // 20-29
    23, 11, 37, 15, 29, 3,  25, 19,         // 30-37
};

// Chip stacks are drawn back to front along the diagonals of the perspective picture, so
// that nearer stacks cover farther ones; a diagonal from id s holds s, s+7, s+14 ...
// The 154 ids, then 0.
inline constexpr std::array<int32_t, kLastSpot - kFirstSpot + 2> RouletteChipDrawOrder = [] {
    std::array<int32_t, kLastSpot - kFirstSpot + 2> t{};
    int n = 0;
    auto diagonal = [&](int start, int count) {
        for (int i = 0, id = start; i < count && id <= kLastInsideSpot; ++i, id += 7)
            t[n++] = id;
    };
    t[n++] = kFiveNumberSpot;
    t[n++] = kDoubleZeroSpot;
    diagonal(37, 1);
    diagonal(36, 2);
    t[n++] = kZeroSplitSpot;
    diagonal(35, 3);
    t[n++] = kZeroSpot;
    diagonal(34, 4);
    diagonal(33, 5);
    for (int start = kFirstSpot; start <= 164; start += 6)
        diagonal(start, 6);
    for (int id : {172, 171, 170, 173, 176, 177, 178, 174, 179, 180, 175, 181})
        t[n++] = id;
    t[n] = 0;
    return t;
}();

} // namespace lumbra::ro
