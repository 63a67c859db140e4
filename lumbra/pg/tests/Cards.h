// Cards for the tests written as text: rank 2-9, T, J, Q, K, A and suit c, d, h, s
// (suits 0 to 3), "Jo" the joker. "As Kh Td" is three cards.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg::test {

inline int32_t Card(const std::string& c)
{
    if (c == "Jo")
        return kJokerCard;
    const std::string ranks = "23456789TJQKA", suits = "cdhs";
    int32_t rank = static_cast<int32_t>(ranks.find(c.at(0))) + 2;
    int32_t suit = static_cast<int32_t>(suits.find(c.at(1)));
    return suit * 13 + rank - 2;
}

inline std::vector<int32_t> Cards(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int32_t> out;
    for (std::string c; in >> c;)
        out.push_back(Card(c));
    return out;
}

inline Seven SevenCards(const std::string& text)
{
    auto v = Cards(text);
    Seven s{};
    for (int i = 0; i < kHandSize && i < static_cast<int>(v.size()); ++i)
        s[i] = v[i];
    return s;
}

inline void Decode(const Seven& cards, Seven& ranks, Seven& suits)
{
    for (int i = 0; i < kHandSize; ++i)
        DecodeCard(cards[i], ranks[i], suits[i]);
}

inline void Decode5(const std::string& text, Five& ranks, Five& suits)
{
    auto v = Cards(text);
    for (int i = 0; i < 5; ++i)
        DecodeCard(v.at(i), ranks[i], suits[i]);
}

// A record holding both hands, each written as seven cards.
inline PaiGowServerRecord Record(const std::string& player, const std::string& dealer)
{
    PaiGowServerRecord r;
    auto p = Cards(player), d = Cards(dealer);
    for (int i = 0; i < kHandSize; ++i) {
        r.cards[i] = p.at(i);
        r.cards[i + kHandSize] = d.at(i);
    }
    DecodeHands(r.cards, r);
    return r;
}

} // namespace pg::test
