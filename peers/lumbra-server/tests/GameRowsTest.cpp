// The Caribbean, Pai Gow and roulette servers played through lumbra-server: row tables in
// the exchange runner's client form, on one connection each. The peer's cards and wheel
// cannot be scripted, so rows whose answers hold draws are checked by what must hold of
// them: different cards, the money moved by the result shown, the same balance in the
// next answer and in the database. A request after a failure is the peer's again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/PaiGowServerRecord.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "peers/lumbra-server/tests/PeerFixture.h"

namespace {

using lumbra::testing::ExchangeRunner;
using lumbra::testing::TagPairs;
using Row = ExchangeRunner::Row;

std::string Amount(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lf", v);
    return text;
}

TagPairs Request(const char* command, TagPairs tags = {})
{
    TagPairs p = {{"command", command}};
    p.insert(p.end(), tags.begin(), tags.end());
    return p;
}

TagPairs Ok(const char* command, TagPairs tags = {})
{
    TagPairs p = {{"command", command}, {"answer", "ok"}};
    p.insert(p.end(), tags.begin(), tags.end());
    return p;
}

// A game server's refusal; `commands` are its command tags.
TagPairs Failed(std::vector<const char*> commands, const char* text)
{
    TagPairs p;
    for (const char* c : commands)
        p.emplace_back("command", c);
    p.emplace_back("answer", "fail");
    p.emplace_back("errormsg", text);
    return p;
}

// The peer's own answer to a game's request once the game has ended.
TagPairs NotAGame(const char* command)
{
    return {{"command", command}, {"answer", "failed"}, {"ERRORMSG", "Unknown command"}};
}

Row RunModule(const char* module)
{
    return {Request("RUNMODULE", {{"MODULE", module}}), Ok("runmodule")};
}

// "a,b,c" as numbers; empty when any is not a whole number.
std::vector<long> Numbers(const std::string& list)
{
    std::vector<long> out;
    const char* p = list.c_str();
    while (*p) {
        char* end = nullptr;
        out.push_back(std::strtol(p, &end, 10));
        if (end == p || (*end != ',' && *end != '\0'))
            return {};
        p = *end ? end + 1 : end;
    }
    return out;
}

// "" when the answer is `command` answered "ok" with exactly these tags after it.
std::string Shape(const TagPairs& a, const char* command, std::vector<const char*> tags)
{
    if (a.size() != tags.size() + 2 || a[0] != std::pair<std::string, std::string>{"command", command} ||
        a[1] != std::pair<std::string, std::string>{"answer", "ok"})
        return std::string(command) + " answered ok wanted";
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (a[i + 2].first != tags[i])
            return std::string("tag ") + tags[i] + " wanted";
    return {};
}

// Cards all different and below `deck`, none of them among `others`.
bool Different(const std::vector<long>& cards, long deck, const std::vector<long>& others = {})
{
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i] < 0 || cards[i] >= deck || std::count(others.begin(), others.end(), cards[i]))
            return false;
        if (std::count(cards.begin(), cards.end(), cards[i]) != 1)
            return false;
    }
    return true;
}

// A row whose answer shows the balance `money` holds by then under `tag`.
Row ShowsMoney(TagPairs request, const char* command, const char* tag, const double& money)
{
    return {std::move(request), {}, 0, [command, tag, &money](const TagPairs& a) -> std::string {
                if (std::string w = Shape(a, command, {tag}); !w.empty())
                    return w;
                return a[2].second == Amount(money) ? "" : "the balance " + Amount(money) + " wanted";
            }};
}

class GameRows : public lumbratest::PeerFixture {
protected:
    void SetUp() override
    {
        StartPeer({{"cs", "cpoker", "Caribbean Poker", "1.0"},
                   {"pg", "paigow", "Pai Gow Poker", "1.0"},
                   {"ro", "roulette", "Roulette", "1.0"}},
                  "1000");
    }
};

TEST_F(GameRows, CaribbeanRoundsOnTheAccount)
{
    ExchangeRunner runner(Play("cpoker"));
    std::vector<long> first; // the player's five and the dealer's up card
    double money = 1000;
    auto deal = [&](double left) {
        return [&, left](const TagPairs& a) -> std::string {
            if (std::string w = Shape(a, "FIRSTDEALANSWER", {"FIRSTCARDS", "MONEYLEFT"}); !w.empty())
                return w;
            first = Numbers(a[2].second);
            if (first.size() != 6 || !Different(first, 52))
                return "six different cards wanted";
            money = left;
            return a[3].second == Amount(left) ? "" : "MONEYLEFT " + Amount(left) + " wanted";
        };
    };
    // SECONDCARDS: the dealer's other four cards, the result and the balance. The ante of
    // 10 stands; the bet of 20 is lost, or ante and bet come back with the ante's win and
    // a whole multiple of the bet.
    auto bet = [&](const TagPairs& a) -> std::string {
        if (std::string w = Shape(a, "PLAYERBETANSWER", {"SECONDCARDS"}); !w.empty())
            return w;
        const std::string& text = a[2].second;
        const std::size_t cut = text.rfind(',');
        const std::vector<long> n = Numbers(text.substr(0, cut));
        if (n.size() != 5 || !Different({n.begin(), n.begin() + 4}, 52, first))
            return "four more different cards and the result wanted";
        const double before = money, after = std::strtod(text.c_str() + cut + 1, nullptr);
        const double won = after - before - 20;
        const bool right = (n[4] == 0 && won >= 20 && won == 20 * static_cast<long>(won / 20)) || // player
                           (n[4] == 1 && after == before - 20) ||                                 // dealer
                           (n[4] == 2 && after == before + 20) || // no qualifier: the ante is paid
                           (n[4] == 3 && after == before + 10);   // a tie: the ante comes back
        money = after;
        return right && text.substr(cut + 1) == Amount(after) ? "" : "the balance does not follow the result";
    };
    const std::vector<Row> rows = {
        {Request("CLIENTINIT"),
         Ok("CLIENTINITANSWER",
            {{"MONEYAMOUNT", "1000.000000"}, {"MINBET", "5.000000"}, {"MAXBET", "500.000000"}})},
        {Request("BEGINPLAY"), Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        {Request("FIRSTDEAL", {{"ANTE", "10"}}), {}, 0, deal(990)},
        {Request("PLAYERSUR"), Ok("PLAYERSURANSWER")},
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        {Request("BEGINPLAY"), Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "990.000000"}})},
        {Request("FIRSTDEAL", {{"ANTE", "10.000000"}}), {}, 0, deal(980)},
        {Request("PLAYERBET"), {}, 0, bet},
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        ShowsMoney(Request("BEGINPLAY"), "BEGINPLAYANSWER", "MONEYAMOUNT", money),
        // A refusal ends the game: what follows is the peer's.
        {Request("FIRSTDEAL", {{"ANTE", "4"}}), Failed({"FIRSTDEALANSWER"}, "Invalid ante amount")},
        {Request("PLAYERBET"), NotAGame("PLAYERBET")},
        RunModule("cpoker"),
        {Request("HELLO"), Failed({"CLIENTINITANSWER", "HELLOanswer"}, "Got HELLO wanted CLIENTINIT")},
        RunModule("cpoker"),
        {Request("CLIENTINIT"),
         {},
         0,
         [&](const TagPairs& a) {
             return a == Ok("CLIENTINITANSWER", {{"MONEYAMOUNT", Amount(money)},
                                                 {"MINBET", "5.000000"},
                                                 {"MAXBET", "500.000000"}})
                        ? ""
                        : "the balance and the limits wanted";
         }},
        ShowsMoney(Request("BEGINPLAY"), "BEGINPLAYANSWER", "MONEYAMOUNT", money),
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        {Request("CLIENTEXIT"), Ok("CLIENTEXITANSWER")},
        ShowsMoney(Request("getaccountsum"), "getaccountsum", "accountsum", money),
    };
    EXPECT_EQ(runner.Run(rows), "");
    EXPECT_EQ(BalanceOf("ann"), Amount(money) + "\n");
}

TEST_F(GameRows, PaiGowRoundOnTheAccount)
{
    ExchangeRunner runner(Play("paigow"));
    std::vector<long> player;
    const std::vector<Row> deal = {
        {Request("CLIENTINIT"),
         Ok("CLIENTINITANSWER",
            {{"MONEYAMOUNT", "1000.000000"}, {"MINBET", "5.000000"}, {"MAXBET", "500.000000"}})},
        {Request("BEGINPLAY"), Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        {Request("FIRSTDEAL", {{"BET", "100"}}),
         {},
         0,
         [&](const TagPairs& a) -> std::string {
             if (std::string w = Shape(a, "FIRSTDEALANSWER", {"FIRSTCARDS", "MONEYLEFT"}); !w.empty())
                 return w;
             player = Numbers(a[2].second);
             if (player.size() != 7 || !Different(player, 53)) // 52 is the joker
                 return "seven different cards wanted";
             return a[3].second == "900.000000" ? "" : "MONEYLEFT 900 wanted";
         }},
        // Two low cards that are no split: refused, the round stays open.
        {Request("PLAYERDONE", {{"SECONDCARDS", "1,1"}}),
         {{"command", "PLAYERDONEANSWER"}, {"answer", "cardfail"}}},
    };
    ASSERT_EQ(runner.Run(deal), "");

    // The player splits his cards as the house would.
    pg::Seven ranks{}, suits{};
    for (std::size_t i = 0; i < 7; ++i)
        pg::DecodeCard(static_cast<int32_t>(player[i]), ranks[i], suits[i]);
    const int way = pg::HouseWay(ranks, suits);
    const std::string split = std::to_string(way % 10 + 1) + "," + std::to_string(way / 10 + 1);
    double money = 0;
    // DEALERCARDS: the dealer's seven, the result and his two low positions. The bet of
    // 100 is lost, comes back (a push) or comes back with 95.
    auto settled = [&](const TagPairs& a) -> std::string {
        if (std::string w = Shape(a, "PLAYERDONEANSWER", {"DEALERCARDS"}); !w.empty())
            return w;
        const std::vector<long> n = Numbers(a[2].second);
        if (n.size() != 10 || !Different({n.begin(), n.begin() + 7}, 53, player))
            return "seven more different cards wanted";
        if (n[8] == n[9] || n[8] < 0 || n[8] > 6 || n[9] < 0 || n[9] > 6)
            return "the dealer's two low positions wanted";
        const double credits[] = {195, 0, 100}; // player wins, dealer wins, push
        if (n[7] < 0 || n[7] > 2)
            return "a result wanted";
        money = 900 + credits[n[7]];
        return "";
    };
    const std::vector<Row> rest = {
        {Request("PLAYERDONE", {{"SECONDCARDS", split}}), {}, 0, settled},
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        ShowsMoney(Request("BEGINPLAY"), "BEGINPLAYANSWER", "MONEYAMOUNT", money),
        {Request("FIRSTDEAL", {{"BET", "500.01"}}), Failed({"FIRSTDEALANSWER"}, "Invalid bet amount")},
        {Request("ENDPLAY"), NotAGame("ENDPLAY")},
        ShowsMoney(Request("getaccountsum"), "getaccountsum", "accountsum", money),
    };
    EXPECT_EQ(runner.Run(rest), "") << "split " << split;
    EXPECT_EQ(BalanceOf("ann"), Amount(money) + "\n");
}

TEST_F(GameRows, RouletteSpinsOnTheAccount)
{
    ExchangeRunner runner(Play("roulette"));
    const TagPairs limits = {{"MINTABLE", "5.000000"},  {"MAXTABLE", "500.000000"},
                             {"MINNR", "1.000000"},     {"MAXNR", "100.000000"},
                             {"MINEXTERN", "5.000000"}, {"MAXEXTERN", "500.000000"}};
    auto clientInit = [&](const double& money) {
        return Row{Request("CLIENTINIT"), {}, 0, [&limits, &money](const TagPairs& a) {
                       TagPairs wanted = Ok("CLIENTINITANSWER", {{"MONEYAMOUNT", Amount(money)}});
                       wanted.insert(wanted.end(), limits.begin(), limits.end());
                       return a == wanted ? "" : "the balance and the limits wanted";
                   }};
    };
    // WINLIST: the result, then each winning id with its win, then 0,0. Every bet on a
    // spot that covers the result wins its stake times the spot's payout and keeps its
    // stake; every other stake is lost.
    double money = 1000;
    auto spin = [&](std::vector<std::pair<int, int>> bets) {
        std::string list;
        for (const auto& [id, stake] : bets)
            list += std::to_string(id) + "," + std::to_string(stake) + ",";
        return Row{
            Request("SPIN", {{"BETLIST", list + "0,0"}}), {}, 0, [&money, bets](const TagPairs& a) {
                if (std::string w = Shape(a, "SPINANSWER", {"WINLIST"}); !w.empty())
                    return w;
                const std::vector<long> n = Numbers(a[2].second);
                if (n.size() < 3 || n.size() % 2 == 0 || n[0] < 0 || n[0] > lumbra::ro::kDoubleZero ||
                    n[n.size() - 2] != 0 || n.back() != 0)
                    return std::string("a result and a win list ending 0,0 wanted");
                std::vector<std::pair<long, long>> wins;
                for (std::size_t i = 1; i + 2 < n.size(); i += 2)
                    wins.emplace_back(n[i], n[i + 1]);
                for (const auto& [id, stake] : bets) {
                    const bool covers = lumbra::ro::BetSpotCovers(id, static_cast<int>(n[0]));
                    const long win = stake * lumbra::ro::RoulettePayouts[static_cast<std::size_t>(id)];
                    const bool listed = std::count(wins.begin(), wins.end(), std::pair<long, long>{id, win});
                    if (covers != listed)
                        return "the bet on " + std::to_string(id) + " is not settled by the result";
                    money += covers ? win : -stake;
                }
                return std::string(wins.size() <= bets.size() ? "" : "wins without a bet");
            }};
    };
    const double start = 1000;
    const std::vector<Row> rows = {
        clientInit(start),
        {Request("BEGINPLAY"), Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        spin({}), // the wheel turns without a stake
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        {Request("BEGINPLAY"), Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        spin({{32, 5}, {176, 10}, {178, 10}, {185, 10}}),
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        ShowsMoney(Request("BEGINPLAY"), "BEGINPLAYANSWER", "MONEYAMOUNT", money),
        {Request("SPIN", {{"BETLIST", "32,101,0,0"}}),
         Failed({"SPINANSWER"}, "The maximum limit on a number is set to $100!")},
        {Request("ENDPLAY"), NotAGame("ENDPLAY")},
        RunModule("roulette"),
        // The server has begun its CLIENTINIT answer before the request: two command tags.
        {Request("BEGINPLAY"),
         Failed({"CLIENTINITANSWER", "BEGINPLAYanswer"}, "Got BEGINPLAY wanted CLIENTINIT")},
        RunModule("roulette"),
        clientInit(money),
        ShowsMoney(Request("BEGINPLAY"), "BEGINPLAYANSWER", "MONEYAMOUNT", money),
        {Request("ENDPLAY"), Ok("ENDPLAYANSWER")},
        {Request("CLIENTEXIT"), Ok("CLIENTEXITANSWER")},
        ShowsMoney(Request("getaccountsum"), "getaccountsum", "accountsum", money),
    };
    EXPECT_EQ(runner.Run(rows), "");
    EXPECT_EQ(BalanceOf("ann"), Amount(money) + "\n");
}

} // namespace
