// The framework's exchange runner bound to a Black Jack server with scripted services, a
// stacked deck and the requests of a hand. Cards are written "AS", "TD", "9H": value then
// suit letter. The harness keeps the stack's cursor and the stakes it has placed, so each
// request's answer is checked whole: the cards it must deal and the money it must show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace bj::test {

using lumbra::testing::TagPairs;

inline lumbra::Card ParseCard(const std::string& text)
{
    static const std::string values = "A23456789TJQK";
    static const std::string suits = "DHCS";
    auto v = text.size() == 2 ? values.find(text[0]) : std::string::npos;
    auto s = text.size() == 2 ? suits.find(text[1]) : std::string::npos;
    if (v == std::string::npos || s == std::string::npos)
        throw std::invalid_argument("card " + text);
    return lumbra::Card{static_cast<int32_t>(s), static_cast<int32_t>(v + 1)};
}

// The draws that make the shuffle deal these cards first, in this order; the rest of the
// deck follows in its ordered form (draws of 0).
inline std::vector<int> DrawsDealing(const std::vector<std::string>& cards)
{
    std::vector<int> remaining;
    for (int i = 0; i < lumbra::kDeckSize; ++i)
        remaining.push_back(i);
    std::vector<int> draws;
    for (const std::string& text : cards) {
        lumbra::Card c = ParseCard(text);
        auto it = std::find(remaining.begin(), remaining.end(), c.suit * 13 + c.value - 1);
        if (it == remaining.end())
            throw std::invalid_argument("card dealt twice: " + text);
        draws.push_back(static_cast<int>(it - remaining.begin()));
        remaining.erase(it);
    }
    draws.resize(lumbra::kDeckSize, 0);
    return draws;
}

inline void AddCard(TagPairs& pairs, const char* tag, const std::string& card)
{
    lumbra::Card c = ParseCard(card);
    pairs.emplace_back(tag, "");
    pairs.emplace_back("TYPE", lumbra::kSuitNames[c.suit]);
    pairs.emplace_back("VALUE", std::to_string(c.value));
}

inline std::string Amount(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

inline std::string Describe(const std::optional<TagPairs>& pairs)
{
    return pairs ? lumbra::testing::Describe(*pairs) : "(no answer)";
}

inline TagPairs Ok(const char* answerName)
{
    return {{"command", answerName}, {"answer", "ok"}};
}

// The refusal of a known request: its answer name, "fail" and the text.
inline TagPairs Refusal(const char* answerName, const std::string& text)
{
    return {{"command", answerName}, {"answer", "fail"}, {"errormsg", text}};
}

// An INSURANCE request with the two hands' flags ("yes" insures).
inline TagPairs InsuranceRequest(const std::string& flag1, const std::string& flag2)
{
    return {{"command", "INSURANCE"},
            {"INSURANCE1", ""},
            {"INSURANCEFLAG", flag1},
            {"INSURANCE2", ""},
            {"INSURANCEFLAG", flag2}};
}

class Harness {
public:
    explicit Harness(double balance = 1000.0)
    {
        services.balance = balance;
        record = ServerInit(kServerTag, services);
    }

    // Deals these cards first at the next BEGINPLAY, in this order.
    void Stack(std::vector<std::string> cards)
    {
        auto draws = DrawsDealing(cards);
        services.draws.assign(draws.begin(), draws.end());
        stack = std::move(cards);
        next = 0;
    }
    std::string NextCard() { return next < stack.size() ? stack[next++] : "??"; }

    std::optional<TagPairs> Exchange(const TagPairs& request, int maxSteps = 16)
    {
        auto answer = runner.Exchange(request, maxSteps);
        last = runner.LastResult();
        return answer;
    }
    std::optional<TagPairs> Command(const char* command) { return Exchange({{"command", command}}); }

    // CLIENTINIT and BEGINPLAY, expecting "ok" with the balance and the local limits.
    void Start()
    {
        TagPairs init = Ok("CLIENTINITANSWER");
        init.insert(
            init.end(),
            {{"MONEYAMOUNT", Amount(services.balance)}, {"MINBET", "5.000000"}, {"MAXBET", "500.000000"}});
        ASSERT_EQ(Describe(Command("CLIENTINIT")), lumbra::testing::Describe(init));
        BeginPlay();
    }
    void BeginPlay()
    {
        TagPairs begin = Ok("BEGINPLAYANSWER");
        begin.emplace_back("MONEYAMOUNT", Amount(services.balance));
        ASSERT_EQ(Describe(Command("BEGINPLAY")), lumbra::testing::Describe(begin));
        pending = 0;
        stake1 = stake2 = 0;
        second = false;
    }

    // The deal of the stacked cards at `bet`: two player cards, the up card, MONEYLEFT.
    void Deal(double bet)
    {
        TagPairs want = Ok("FIRSTDEALANSWER");
        AddCard(want, "PLAYERCARD", NextCard());
        AddCard(want, "PLAYERCARD", NextCard());
        AddCard(want, "DEALERCARD", NextCard());
        stake1 = bet;
        pending = bet;
        want.emplace_back("MONEYLEFT", Amount(services.balance - pending));
        ASSERT_EQ(Describe(Exchange({{"command", "FIRSTDEAL"}, {"BET", Amount(bet)}})),
                  lumbra::testing::Describe(want));
    }
    void Hit(bool bust)
    {
        TagPairs want = Ok("PLAYERHITANSWER");
        AddCard(want, "PLAYERCARD", NextCard());
        if (bust)
            want.emplace_back("BUST", "");
        ASSERT_EQ(Describe(Command("PLAYERHIT")), lumbra::testing::Describe(want));
        if (bust)
            second = true;
    }
    void Stand()
    {
        ASSERT_EQ(Describe(Command("PLAYERSTAND")), lumbra::testing::Describe(Ok("PLAYERSTANDANSWER")));
        second = true;
    }
    void Double()
    {
        double& stake = second ? stake2 : stake1;
        pending += stake;
        stake *= 2;
        TagPairs want = Ok("DOUBLEANSWER");
        want.emplace_back("MONEYLEFT", Amount(services.balance - pending));
        ASSERT_EQ(Describe(Command("DOUBLE")), lumbra::testing::Describe(want));
    }
    void Split()
    {
        TagPairs want = Ok("SPLITANSWER");
        AddCard(want, "NEWHAND1CARD", NextCard());
        AddCard(want, "NEWHAND2CARD", NextCard());
        stake2 = stake1;
        pending += stake2;
        want.emplace_back("MONEYLEFT", Amount(services.balance - pending));
        ASSERT_EQ(Describe(Command("SPLIT")), lumbra::testing::Describe(want));
        second = false;
    }
    // The answer to the two insurance questions, as the client writes them.
    std::optional<TagPairs> Insure(const std::string& flag1, const std::string& flag2)
    {
        return Exchange(InsuranceRequest(flag1, flag2));
    }
    // "yes" places half of each insured hand's stake.
    void Insurance(bool insure1, bool insure2)
    {
        if (insure1)
            pending += stake1 / 2;
        if (insure2)
            pending += stake2 / 2;
        TagPairs want = Ok("INSURANCEANSWER");
        want.emplace_back("MONEYLEFT", Amount(services.balance - pending));
        ASSERT_EQ(Describe(Insure(insure1 ? "yes" : "no", insure2 ? "yes" : "no")),
                  lumbra::testing::Describe(want));
    }
    // The dealer's `draws` cards from the stack, the balance after settlement and the flags.
    void DealerCards(int draws, double balanceAfter, const std::vector<std::string>& flags)
    {
        TagPairs want = Ok("WANTDEALERCARDSANSWER");
        want.emplace_back("NUMCARDDEALER", std::to_string(draws));
        for (int i = 0; i < draws; ++i)
            AddCard(want, "DEALERCARD", NextCard());
        want.emplace_back("MONEYLEFT", Amount(balanceAfter));
        const char* names[] = {"WINFLAG1", "WINFLAG2", "WININS1FLAG", "WININS2FLAG"};
        for (std::size_t i = 0; i < 4; ++i)
            want.emplace_back(names[i], flags.at(i));
        ASSERT_EQ(Describe(Command("WANTDEALERCARDS")), lumbra::testing::Describe(want));
    }
    void EndPlay()
    {
        ASSERT_EQ(Describe(Command("ENDPLAY")), lumbra::testing::Describe(Ok("ENDPLAYANSWER")));
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<BlackJackServerRecord> record;
    lumbra::testing::ExchangeRunner runner{
        [this](lumbra::MessageChannel& s) { return ServerStep(*record, s, 1, services); }};
    int last = 0;
    std::vector<std::string> stack;
    std::size_t next = 0;
    // What the harness has placed: the pending sum and the two hands' stakes.
    double pending = 0;
    double stake1 = 0;
    double stake2 = 0;
    bool second = false; // the second hand of a split is in play
};

} // namespace bj::test
