// The 154 bet spots of the American layout: what each covers and how much it returns.
#pragma once

#include <array>
#include <cstdint>

namespace vetrel {

inline constexpr int kNumbers = 38; // 0..36 and 37 for "00"
inline constexpr int kDoubleZero = 37;
inline constexpr int kSpots = 154;
inline constexpr int kFiveNumberSpot = 128;

enum class SpotKind {
    None,
    Straight,
    Corner,
    SplitInRow,
    SplitBetweenRows,
    Street,
    FiveNumber,
    SixLine,
    Column,
    Dozen,
    EvenChance,
    Zero,
    DoubleZero,
    ZeroSplit
};

struct TableSpot {
    SpotKind kind = SpotKind::None;
    uint64_t numbers = 0; // bit n: the spot covers number n
    int multiplier = 0;   // dollars credited to each covered number per dollar staked

    bool Covers(int n) const { return n >= 0 && n < kNumbers && (numbers >> n & 1) != 0; }
};

// 1 for a red number, else 0 (also for 0, 00 and anything outside 0..37).
int IsRed(int number);

// Spots 0..154; spot 0 is "no spot" and covers nothing.
const std::array<TableSpot, kSpots + 1>& SpotTable();

} // namespace vetrel
