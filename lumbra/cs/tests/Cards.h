// Cards written as text in the tests: "AS KH 7D 5C 3S" (rank 2-9, T, J, Q, K, A; suit C,
// D, H, S for 0 to 3).
#pragma once

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lumbra/cs/server/HandRecord.h"

namespace cs::testing {

inline int32_t Card(const std::string& t)
{
    static const char* kRanks = "23456789TJQKA";
    static const char* kSuits = "CDHS";
    const char* r = t.size() == 2 ? std::strchr(kRanks, t[0]) : nullptr;
    const char* s = t.size() == 2 ? std::strchr(kSuits, t[1]) : nullptr;
    if (!r || !s || !*r || !*s)
        throw std::invalid_argument("bad card " + t);
    return static_cast<int32_t>((s - kSuits) * 13 + (r - kRanks));
}

inline Five Hand(const std::string& text)
{
    std::istringstream in(text);
    Five h{};
    for (auto& c : h) {
        std::string t;
        in >> t;
        c = Card(t);
    }
    return h;
}

} // namespace cs::testing
