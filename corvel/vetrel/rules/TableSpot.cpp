/*
 * Builds the fixed table of what each spot covers and pays, once, on the first call of SpotTable.
 * A spot's numbers are a bit mask with 00 on its own bit, and its multiplier is the whole return,
 * stake included. Apart from the five-number spot, multiplier times numbers covered is 36, a rule
 * the bet message relies on.
 */
#include "corvel/vetrel/rules/TableSpot.h"

namespace vetrel {
namespace {

constexpr std::array<int, kNumbers> kRed{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1,
                                         1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0};

// The shift must be 64-bit because the numbers go beyond 31.
constexpr uint64_t Bit(int n)
{
    return uint64_t{1} << n;
}

std::array<TableSpot, kSpots + 1> MakeTable()
{
    std::array<TableSpot, kSpots + 1> t{};
    auto set = [&](int spot, SpotKind kind, int multiplier, uint64_t numbers) {
        t[spot] = {kind, numbers, multiplier};
    };
    for (int s = 1; s <= 36; ++s)
        set(s, SpotKind::Straight, 36, Bit(s));
    for (int k = 0; k < 22; ++k) {
        // The top left number of the corner, two per row of three: k = 0 gives 1, 2, 4, 5 and k =
        // 21 gives 32, 33, 35, 36.
        int n = k % 2 + 3 * (k / 2) + 1;
        set(37 + k, SpotKind::Corner, 9, Bit(n) | Bit(n + 1) | Bit(n + 3) | Bit(n + 4));
    }
    for (int k = 0; k < 24; ++k) {
        int n = k % 2 + 3 * (k / 2) + 1;
        set(59 + k, SpotKind::SplitInRow, 18, Bit(n) | Bit(n + 1));
    }
    // Number k + 1 with the one a row further: 1 and 4 first, 33 and 36 last.
    for (int k = 0; k < 33; ++k)
        set(83 + k, SpotKind::SplitBetweenRows, 18, Bit(k + 1) | Bit(k + 4));
    for (int r = 0; r < 12; ++r)
        set(116 + r, SpotKind::Street, 12, Bit(3 * r + 1) | Bit(3 * r + 2) | Bit(3 * r + 3));
    set(kFiveNumberSpot, SpotKind::FiveNumber, 0, Bit(0) | Bit(kDoubleZero) | Bit(1) | Bit(2) | Bit(3));
    // Neighbouring rows overlap, so twelve rows give eleven six-lines, from 1..6 to 31..36.
    for (int r = 0; r < 11; ++r) {
        uint64_t m = 0;
        for (int n = 3 * r + 1; n <= 3 * r + 6; ++n)
            m |= Bit(n);
        set(129 + r, SpotKind::SixLine, 6, m);
    }
    for (int c = 0; c < 3; ++c) {
        uint64_t m = 0;
        for (int n = c + 1; n <= 36; n += 3)
            m |= Bit(n);
        set(140 + c, SpotKind::Column, 3, m);
    }
    for (int d = 0; d < 3; ++d) {
        uint64_t m = 0;
        for (int n = 12 * d + 1; n <= 12 * d + 12; ++n)
            m |= Bit(n);
        set(143 + d, SpotKind::Dozen, 3, m);
    }
    // Low, even, red, black, odd, high.
    uint64_t chances[6] = {};
    // Starting at 1 keeps 0 and 00 out, so they lose on all six chances. Number 7 goes into low,
    // red and odd, spots 146, 148 and 150.
    for (int n = 1; n <= 36; ++n) {
        if (n <= 18)
            chances[0] |= Bit(n);
        if (n % 2 == 0)
            chances[1] |= Bit(n);
        (kRed[n] ? chances[2] : chances[3]) |= Bit(n);
        if (n % 2 == 1)
            chances[4] |= Bit(n);
        if (n >= 19)
            chances[5] |= Bit(n);
    }
    for (int i = 0; i < 6; ++i)
        set(146 + i, SpotKind::EvenChance, 2, chances[i]);
    set(152, SpotKind::Zero, 36, Bit(0));
    set(153, SpotKind::DoubleZero, 36, Bit(kDoubleZero));
    set(154, SpotKind::ZeroSplit, 18, Bit(0) | Bit(kDoubleZero));
    return t;
}

} // namespace

// The result 0 covers black, both zeros and numbers out of range, so it does not prove black.
int IsRed(int number)
{
    return number >= 0 && number < kNumbers ? kRed[number] : 0;
}

const std::array<TableSpot, kSpots + 1>& SpotTable()
{
    // Initialising a local static is thread-safe, and the returned reference stays valid for later
    // calls.
    static const std::array<TableSpot, kSpots + 1> table = MakeTable();
    return table;
}

} // namespace vetrel
