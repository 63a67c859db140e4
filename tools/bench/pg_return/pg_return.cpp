// pg_return [N] [--seed S] [--bet B] [--balance M]: plays N rounds of Pai Gow (1,000,000
// by default) through the built-in server over a joined channel pair and prints the
// measured return.
//
// Strategy: a fixed bet of 10 (--bet) from a balance that never runs out (--balance,
// 1e9 by default). The player splits his seven cards by the house way (HouseWay on his
// own cards) and sends the positions 1-based in SECONDCARDS. A "cardfail" stops the tool
// with the hand printed and exit code 1.
//
// Per round staked = the bet, returned = 1.95 x the bet, the bet or 0 by the result. The
// balance this implies is checked against the next MONEYAMOUNT and the server's local
// balance; a difference above 0.005 exits with code 1. The generator's seed is fixed
// (--seed changes it), so a run repeats exactly.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/testing/ToolExchange.h"
#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/pg/server/Settlement.h"
#include "tools/bench/return_meter/ReturnMeter.h"

namespace {

using lumbra::testing::ExchangeRunner;
using lumbra::testing::TagPairs;

void Usage()
{
    std::printf("usage: pg_return [N] [--seed S] [--bet B] [--balance M]\n"
                "Plays N rounds (1000000) of Pai Gow through the built-in server.\n"
                "Strategy: a fixed bet of 10 from a balance that never runs out (1e9); the\n"
                "player splits his cards by the house way and sends the positions 1-based.\n"
                "A \"cardfail\" stops the tool with the hand printed. The last line is\n"
                "return=R stderr=E rounds=N.\n");
}

std::vector<int32_t> Numbers(const std::string& text)
{
    std::vector<int32_t> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        out.push_back(static_cast<int32_t>(v));
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

[[noreturn]] void Die(const char* what, const TagPairs* answer = nullptr)
{
    lumbra::testing::ToolFail("pg_return", what, answer ? std::optional<TagPairs>(*answer) : std::nullopt);
}

TagPairs Ask(ExchangeRunner& run, const TagPairs& request, const char* answerName)
{
    auto a = run.Exchange(request);
    if (!a)
        Die("no answer");
    const std::string* command = ExchangeRunner::Find(*a, "command");
    if (!command || *command != answerName)
        Die("unexpected answer", &*a);
    return *a;
}

double Amount(const TagPairs& a, const char* tag)
{
    return lumbra::testing::AmountOf(a, tag, "pg_return");
}

} // namespace

int main(int argc, char** argv)
{
    long long rounds = 1000000;
    uint32_t seed = 20240611;
    double bet = 10, balance = 1e9;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--seed" && hasValue) {
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--bet" && hasValue) {
            bet = std::atof(argv[++i]);
        } else if (arg == "--balance" && hasValue) {
            balance = std::atof(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            rounds = std::atoll(arg.c_str());
        } else {
            Usage();
            return 2;
        }
    }

    lumbra::SetRandomState(seed);
    lumbra::SetMoney(balance);
    lumbra::LocalServerServices services;
    auto record = pg::ServerInit(pg::kServerTag, services);
    ExchangeRunner run([&](lumbra::MessageChannel& ch) { return pg::ServerStep(*record, ch, 1, services); });
    bench::ReturnMeter meter;
    char betText[64];
    std::snprintf(betText, sizeof betText, "%f", bet);

    Ask(run, {{"command", "CLIENTINIT"}}, "CLIENTINITANSWER");
    double expected = balance;
    auto start = std::chrono::steady_clock::now();
    for (long long n = 0; n <= rounds; ++n) {
        TagPairs begin = Ask(run, {{"command", "BEGINPLAY"}}, "BEGINPLAYANSWER");
        double shown = Amount(begin, "MONEYAMOUNT"), local = 0;
        lumbra::GetMoney(1, local);
        if (!bench::ReturnMeter::BalanceAgrees(expected, shown) ||
            !bench::ReturnMeter::BalanceAgrees(expected, local)) {
            std::fprintf(stderr, "pg_return: balance %f (server %f), expected %f after round %lld\n", shown,
                         local, expected, n);
            return 1;
        }
        if (n == rounds)
            break;
        TagPairs deal = Ask(run, {{"command", "FIRSTDEAL"}, {"BET", betText}}, "FIRSTDEALANSWER");
        const std::string* first = ExchangeRunner::Find(deal, "FIRSTCARDS");
        std::vector<int32_t> cards = first ? Numbers(*first) : std::vector<int32_t>{};
        if (cards.size() != pg::kHandSize)
            Die("no FIRSTCARDS", &deal);
        pg::Seven ranks{}, suits{};
        for (int i = 0; i < pg::kHandSize; ++i)
            pg::DecodeCard(cards[i], ranks[i], suits[i]);
        int way = pg::HouseWay(ranks, suits);
        std::string split = std::to_string(way % 10 + 1) + "," + std::to_string(way / 10 + 1);
        TagPairs done = Ask(run, {{"command", "PLAYERDONE"}, {"SECONDCARDS", split}}, "PLAYERDONEANSWER");
        const std::string* answer = ExchangeRunner::Find(done, "answer");
        if (answer && *answer == "cardfail") {
            std::fprintf(stderr, "pg_return: cardfail for the hand %s split %s\n", first->c_str(),
                         split.c_str());
            return 1;
        }
        const std::string* dealer = ExchangeRunner::Find(done, "DEALERCARDS");
        std::vector<int32_t> numbers = dealer ? Numbers(*dealer) : std::vector<int32_t>{};
        if (numbers.size() != 10)
            Die("no DEALERCARDS", &done);
        int32_t result = numbers[7];
        double returned = result == pg::kPlayerWins ? pg::kWinCredit * bet : result == pg::kPush ? bet : 0;
        meter.Add(bet, returned);
        expected += returned - bet;
        Ask(run, {{"command", "ENDPLAY"}}, "ENDPLAYANSWER");
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Ask(run, {{"command", "ENDPLAY"}}, "ENDPLAYANSWER");
    Ask(run, {{"command", "CLIENTEXIT"}}, "CLIENTEXITANSWER");
    std::printf("rounds/s=%.0f seconds=%.3f\n", seconds > 0 ? static_cast<double>(rounds) / seconds : 0.0,
                seconds);
    std::printf("%s\n", meter.LastLine().c_str());
    return 0;
}
