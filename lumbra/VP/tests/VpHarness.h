// The framework's exchange runner bound to a Video Poker server with scripted services,
// and the requests of a hand. Cards are written "AS", "TD", "9H": value then suit letter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace vp::test {

using lumbra::testing::TagPairs;

inline lumbra::Card ParseCard(const std::string& text)
{
    static const std::string values = "A23456789TJQK";
    static const std::string suits = "DHCS";
    auto v = values.find(text.at(0));
    auto s = suits.find(text.at(1));
    if (text.size() != 2 || v == std::string::npos || s == std::string::npos)
        throw std::invalid_argument("card " + text);
    return lumbra::Card{static_cast<int32_t>(s), static_cast<int32_t>(v + 1)};
}

inline VpHand Hand(const std::vector<std::string>& cards)
{
    VpHand hand{};
    for (std::size_t i = 0; i < hand.size(); ++i) {
        lumbra::Card c = ParseCard(cards.at(i));
        hand[i] = VpCard{c.suit, c.value, 0};
    }
    return hand;
}

// The draws that make the shuffle deal these cards first, in this order; the rest of
// the deck follows in its ordered form (draws of 0).
inline std::vector<int> DrawsDealing(const std::vector<std::string>& cards)
{
    std::vector<int> remaining;
    for (int i = 0; i < lumbra::kDeckSize; ++i)
        remaining.push_back(i);
    std::vector<int> draws;
    for (const std::string& text : cards) {
        lumbra::Card c = ParseCard(text);
        int id = c.suit * 13 + c.value - 1;
        auto it = std::find(remaining.begin(), remaining.end(), id);
        if (it == remaining.end())
            throw std::invalid_argument("card dealt twice: " + text);
        draws.push_back(static_cast<int>(it - remaining.begin()));
        remaining.erase(it);
    }
    return draws;
}

// The answer tags of five cards, as CARDn, TYPE, VALUE.
inline TagPairs CardTags(const std::vector<std::string>& cards)
{
    TagPairs pairs;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        lumbra::Card c = ParseCard(cards[i]);
        pairs.emplace_back("CARD" + std::to_string(i + 1), "");
        pairs.emplace_back("TYPE", lumbra::kSuitNames[c.suit]);
        pairs.emplace_back("VALUE", std::to_string(c.value));
    }
    return pairs;
}

inline TagPairs Concat(TagPairs a, const TagPairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string Describe(const std::optional<TagPairs>& pairs)
{
    if (!pairs)
        return "(no answer)";
    std::string text;
    for (const auto& [tag, value] : *pairs)
        text += (text.empty() ? "" : " ") + tag + "=" + value;
    return text;
}

class Harness {
public:
    explicit Harness(double balance = 100.0)
    {
        services.balance = balance;
        record = ServerInit(kServerTag, services);
    }

    // Deals these cards first at the next BEGINPLAY.
    void Stack(const std::vector<std::string>& cards)
    {
        auto draws = DrawsDealing(cards);
        services.draws.assign(draws.begin(), draws.end());
        services.draws.resize(lumbra::kDeckSize, 0);
    }

    // Sends the request and steps the server until the answer is back (or `maxSteps`).
    std::optional<TagPairs> Exchange(const TagPairs& request, int maxSteps = 16)
    {
        auto answer = runner.Exchange(request, maxSteps);
        last = runner.LastResult();
        return answer;
    }

    // Steps with nothing sent; the number of packets that reached the client.
    int Idle(int steps)
    {
        int packets = runner.Idle(steps);
        last = runner.LastResult();
        return packets;
    }

    // CLIENTINIT and BEGINPLAY, expecting "ok".
    void Start()
    {
        auto init = Exchange({{"command", "CLIENTINIT"}});
        ASSERT_TRUE(init && init->size() >= 2 && (*init)[1].second == "ok") << Describe(init);
        BeginPlay();
    }
    void BeginPlay()
    {
        auto begin = Exchange({{"command", "BEGINPLAY"}});
        ASSERT_EQ(Describe(begin), "command=BEGINPLAYANSWER answer=ok");
    }
    std::optional<TagPairs> FirstDeal(const std::string& bet, const std::string& coinValue)
    {
        return Exchange({{"command", "FIRSTDEAL"}, {"BET", bet}, {"COINVALUE", coinValue}});
    }
    // Holds as five 0/1 characters, "10010".
    std::optional<TagPairs> FinalDeal(const std::string& holds)
    {
        TagPairs request{{"command", "FINALDEAL"}};
        for (std::size_t i = 0; i < 5; ++i)
            request.emplace_back("HOLD" + std::to_string(i + 1), holds.at(i) == '1' ? "yes" : "no");
        return Exchange(request);
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<VideoPokerServerRecord> record;
    lumbra::testing::ExchangeRunner runner{
        [this](lumbra::MessageChannel& s) { return ServerStep(*record, s, 1, services); }};
    lumbra::MessageChannel& client = runner.Client();
    lumbra::MessageChannel& server = runner.Server();
    int last = 0;
};

} // namespace vp::test
