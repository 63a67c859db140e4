// The numbers each spot covers, written out again from the layout's own description
// (one row of the inside table per id offset, the outside bets as lists), so the tests
// hold the library's formula and tables against something that does not share its code.
#pragma once

#include <set>

namespace lumbra::ro::testing {

inline std::set<int> CoveredNumbers(int id)
{
    static const int kRed[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    std::set<int> red(std::begin(kRed), std::end(kRed));
    std::set<int> s;
    if (id >= 32 && id <= 169) {
        int k = (id - 32) / 12, j = (id - 32) % 12, b = 3 * k;
        // id 32+12k+j covers, in the order of the layout table:
        const std::set<int> rows[12] = {
            {b + 1},        {b + 1, b + 2},
            {b + 2},        {b + 2, b + 3},
            {b + 3},        {b + 1, b + 2, b + 3},
            {b + 1, b + 4}, {b + 1, b + 2, b + 4, b + 5},
            {b + 2, b + 5}, {b + 2, b + 3, b + 5, b + 6},
            {b + 3, b + 6}, {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6},
        };
        return rows[j];
    }
    for (int n = 1; n <= 36; ++n) {
        bool in = false;
        switch (id) {
        case 170:
        case 171:
        case 172:
            in = n % 3 == (id - 169) % 3;
            break;
        case 173:
        case 174:
        case 175:
            in = n > 12 * (id - 173) && n <= 12 * (id - 172);
            break;
        case 176:
            in = n <= 18;
            break;
        case 177:
            in = n % 2 == 0;
            break;
        case 178:
            in = red.count(n) > 0;
            break;
        case 179:
            in = red.count(n) == 0;
            break;
        case 180:
            in = n % 2 == 1;
            break;
        case 181:
            in = n >= 19;
            break;
        default:
            break;
        }
        if (in)
            s.insert(n);
    }
    switch (id) {
    case 182:
        return {0};
    case 183:
        return {0, 37};
    case 184:
        return {37};
    case 185:
        return {0, 37, 1, 2, 3};
    default:
        return s;
    }
}

} // namespace lumbra::ro::testing
