// cs_return [N] [--seed S] [--ante A] [--balance B]: plays N rounds of Caribbean Poker
// (1,000,000 when N is omitted) through the built-in server over a joined channel pair
// and prints the measured return.
//
// Strategy: a fixed ante (10 unless --ante), from a balance large enough never to run
// out (1e9 unless --balance). The player raises (PLAYERBET) when his five cards hold a
// pair or better, a straight or a flush counting, and otherwise surrenders (PLAYERSUR).
//
// Per round, staked = the ante, or 3 x the ante when raising; returned = staked + the
// balance change the answers show. The balance the answers show is checked against the
// server's local balance after every round; a difference above 0.005 ends the run with
// exit code 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/cs/server/HandRecord.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/testing/ToolExchange.h"
#include "tools/bench/return_meter/ReturnMeter.h"
#include "tools/bench/return_meter/ToolArgs.h"

namespace {

using lumbra::testing::TagPairs;

constexpr long kDefaultRounds = 1000000;
constexpr uint32_t kDefaultSeed = 20061;

struct Options {
    long rounds = kDefaultRounds;
    uint32_t seed = kDefaultSeed;
    double ante = 10.0;
    double balance = 1e9;
};

void Usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: cs_return [N] [--seed S] [--ante A] [--balance B]\n"
                 "Plays N rounds (default %ld) of Caribbean Poker through the built-in server.\n"
                 "Strategy: a fixed ante (default 10) from a balance that never runs out\n"
                 "(default 1e9); raise when the five cards hold a pair or better, a straight\n"
                 "or a flush counting, else surrender.\n"
                 "--seed sets the generator state (default %u), so a run repeats exactly.\n"
                 "Last line: return=R stderr=E rounds=N\n",
                 kDefaultRounds, kDefaultSeed);
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    if (!bench::ParseToolArgs(argc, argv, o.rounds, o.seed, {{"--ante", &o.ante}, {"--balance", &o.balance}},
                              {}, Usage))
        return std::nullopt;
    return o;
}

using lumbra::testing::ExchangeRunner;

bool IsOk(const std::optional<TagPairs>& answer)
{
    return lumbra::testing::AnsweredOk(answer);
}

[[noreturn]] void Die(const char* what, const std::optional<TagPairs>& answer)
{
    lumbra::testing::ToolFail("cs_return", what, answer);
}

const std::string* Find(const TagPairs& answer, const char* tag)
{
    return ExchangeRunner::Find(answer, tag);
}

bool Raises(const cs::Five& cards)
{
    cs::Five ranks{}, suits{};
    for (int i = 0; i < cs::kHandCards; ++i) {
        ranks[i] = cs::CardRank(cards[i]);
        suits[i] = cs::CardSuit(cards[i]);
    }
    cs::HandRecord h;
    cs::FillHandRecord(h, ranks, suits, false);
    return cs::HandCategory(h) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<Options> opt = Parse(argc, argv);
    if (!opt) {
        Usage(stderr);
        return 2;
    }
    lumbra::SetRandomState(opt->seed);
    lumbra::SetMoney(opt->balance);
    lumbra::LocalServerServices services;
    auto record = cs::ServerInit(cs::kServerTag, services);
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return cs::ServerStep(*record, ch, 1, services); });

    char ante[64];
    std::snprintf(ante, sizeof ante, "%f", opt->ante);
    const TagPairs beginPlay = {{"command", "BEGINPLAY"}}, endPlay = {{"command", "ENDPLAY"}},
                   firstDeal = {{"command", "FIRSTDEAL"}, {"ANTE", ante}}, bet = {{"command", "PLAYERBET"}},
                   surrender = {{"command", "PLAYERSUR"}};

    if (auto a = runner.Exchange({{"command", "CLIENTINIT"}}); !IsOk(a))
        Die("CLIENTINIT", a);

    bench::ReturnMeter meter;
    auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < opt->rounds; ++round) {
        auto begun = runner.Exchange(beginPlay);
        if (!IsOk(begun))
            Die("BEGINPLAY", begun);
        double before = std::strtod(Find(*begun, "MONEYAMOUNT")->c_str(), nullptr);

        auto dealt = runner.Exchange(firstDeal);
        if (!IsOk(dealt))
            Die("FIRSTDEAL", dealt);
        cs::Five cards{};
        int32_t up = 0;
        if (std::sscanf(Find(*dealt, "FIRSTCARDS")->c_str(), "%d,%d,%d,%d,%d,%d", &cards[0], &cards[1],
                        &cards[2], &cards[3], &cards[4], &up) != 6)
            Die("FIRSTCARDS", dealt);
        double after = std::strtod(Find(*dealt, "MONEYLEFT")->c_str(), nullptr);

        double staked = opt->ante;
        if (Raises(cards)) {
            staked = 3 * opt->ante;
            auto settled = runner.Exchange(bet);
            if (!IsOk(settled))
                Die("PLAYERBET", settled);
            int32_t d[4], result;
            if (std::sscanf(Find(*settled, "SECONDCARDS")->c_str(), "%d,%d,%d,%d,%d,%lf", &d[0], &d[1], &d[2],
                            &d[3], &result, &after) != 6)
                Die("SECONDCARDS", settled);
        } else if (auto a = runner.Exchange(surrender); !IsOk(a)) {
            Die("PLAYERSUR", a);
        }
        if (auto a = runner.Exchange(endPlay); !IsOk(a))
            Die("ENDPLAY", a);

        meter.Add(staked, staked + (after - before));
        double local = 0;
        lumbra::GetMoney(1, local);
        if (!bench::ReturnMeter::BalanceAgrees(after, local)) {
            std::fprintf(stderr, "cs_return: round %ld: answers show %f, local balance %f\n", round, after,
                         local);
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (auto a = runner.Exchange(beginPlay); !IsOk(a))
        Die("BEGINPLAY", a);
    if (auto a = runner.Exchange(endPlay); !IsOk(a))
        Die("ENDPLAY", a);
    if (auto a = runner.Exchange({{"command", "CLIENTEXIT"}}); !IsOk(a) || runner.LastResult() != -1)
        Die("CLIENTEXIT", a);

    bench::PrintRate(opt->rounds, seconds);
    std::printf("%s\n", meter.LastLine().c_str());
    return 0;
}
