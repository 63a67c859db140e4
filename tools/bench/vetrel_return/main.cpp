// vetrel_return: plays N spins of one bet list through the Corvel message processor in
// standalone mode against the CLocalRouletteServer over an in-memory account, and
// measures the return to the player.
//
// The bet list, 5 each: straight 17, split 1-2 (59), street 1-3 (116), corner 1/2/4/5
// (37), six-line 1-6 (129), column 1 (140), first dozen (143), red (148) and the
// five-number bet (128). Per spin staked is the list's total and returned the win.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/casino/wire/Random.h"
#include "corvel/vetrel/rules/BetBoard.h"
#include "corvel/vetrel/rules/LocalRouletteServer.h"
#include "corvel/vetrel/rules/TableTexts.h"
#include "tools/bench/return_meter/ReturnMeter.h"

namespace {

constexpr long long kDefaultSpins = 1000000;
constexpr uint32_t kDefaultSeed = 20240601;
// One chip of kChip goes on each spot, so the nine spots stake 45 a spin.
constexpr int kBetSpots[] = {17, 59, 116, 37, 129, 140, 143, 148, 128};
constexpr int kChip = 5;

// A balance in whole cents kept in memory. Withdraw and Deposit return 1 on success, or 0 with the
// balance unchanged.
struct MemoryAccount : corvel::CAccount {
    int32_t cents = 1000000000;
    // Refuses a negative amount or one above the balance, so cents cannot drop below zero here.
    int Withdraw(int32_t c) override { return c >= 0 && c <= cents ? (cents -= c, 1) : 0; }
    int Deposit(int32_t c) override
    {
        // The sum is widened to 64 bits before the comparison, since adding in int32_t could
        // overflow before the limit was tested.
        if (c < 0 || int64_t{cents} + c > std::numeric_limits<int32_t>::max())
            return 0;
        cents += c;
        return 1;
    }
    int32_t GetBalance() override { return cents; }
};

void Usage(FILE* out)
{
    std::fprintf(out,
                 "usage: vetrel_return [N] [--seed S] [--check-exact K]\n"
                 "  Plays N spins (default %lld) of a fixed bet list through the message\n"
                 "  processor against the standalone roulette server.\n"
                 "  --seed S        seeds the range (default %u; a run repeats exactly)\n"
                 "  --check-exact K exit 1 unless the return lies within K stderr of the exact\n"
                 "                  return over the generator's weights\n"
                 "The last line is: return=R stderr=E rounds=N\n",
                 kDefaultSpins, kDefaultSeed);
}

// Reads a whole number no smaller than low. The seed passes 0 as its limit, the spin count and K
// pass 1.
std::optional<long long> ParseNumber(const char* text, long long low)
{
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!*text || *end || v < low)
        return std::nullopt;
    return v;
}

// The 32768 generator values mod 38 weigh 0 to 11 one value more than the rest.
double ExactReturn(const vetrel::BetBoard& board)
{
    double returned = 0, weights = 0;
    for (int v = 0; v <= corvel::kRandMax; ++v) {
        // 32768 = 862*38 + 12, so 0 to 11 each come up 863 times in this loop and the other
        // numbers 862 times.
        int n = v % vetrel::kNumbers;
        double win = board.returns[n];
        // The five-number bet is added separately from board.returns. A chip of 5 there brings 7 *
        // 5 = 35, stake included, on 0, 1, 2, 3 and 00.
        if (n <= 3 || n == vetrel::kDoubleZero)
            win += 7.0 * board.fiveBet;
        returned += win;
        weights += 1;
    }
    return returned / (weights * board.Total());
}

} // namespace

int main(int argc, char** argv)
{
    long long spins = kDefaultSpins;
    uint32_t seed = kDefaultSeed;
    // Negative means no check was asked for. A K from the command line is a whole number of at
    // least 1.
    double checkK = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            Usage(stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            auto v = ParseNumber(argv[++i], 0);
            if (!v || *v > 0xffffffffLL)
                return Usage(stderr), 2;
            seed = static_cast<uint32_t>(*v);
        } else if (!std::strcmp(argv[i], "--check-exact") && i + 1 < argc) {
            auto v = ParseNumber(argv[++i], 1);
            if (!v)
                return Usage(stderr), 2;
            checkK = static_cast<double>(*v);
        } else if (auto v = ParseNumber(argv[i], 1); v && argv[i][0] != '-') {
            spins = *v;
        } else {
            return Usage(stderr), 2;
        }
    }

    vetrel::BetBoard board;
    for (int spot : kBetSpots)
        board.PlaceChip(spot, kChip);
    // Runs once the last chip is down; ExactReturn reads board.returns after the spins.
    board.ComputeReturns();
    const int32_t staked = board.Total();
    // Built once and sent for every spin, as the board no longer changes.
    const std::string message = vetrel::BetMessage(board);

    MemoryAccount account;
    // The last two functions return fixed values derived from the seed, so a run with the same
    // seed repeats.
    vetrel::RandomSource source{[](uint32_t s) { corvel::srand(s); }, [] { return corvel::rand(); },
                                [seed] { return int64_t{seed}; }, [seed] { return seed ^ 0x5bd1e995u; }};
    vetrel::CLocalRouletteServer server(&account, 1, 1000, source);
    corvel::MessageProcessor processor("/NAME:bench /STLNE");
    processor.Open(1, "127.0.0.1", 7001, nullptr, 0, 0);
    // The processor keeps a plain pointer. The account is declared before the server and the
    // server before the processor, so each outlives its user.
    processor.localServer = &server;

    bench::ReturnMeter meter;
    std::string answer;
    for (long long i = 0; i < spins; ++i) {
        // Taken before Send, so that the difference below covers both the stake and the win of
        // this spin.
        int32_t before = account.cents;
        processor.Send(message);
        processor.Receive(answer);
        std::optional<vetrel::SpinValues> v = vetrel::ParseSpinAnswer(answer);
        if (!processor.lastAnswerFresh || !v) {
            std::fprintf(stderr, "spin %lld: no usable answer\n", i);
            return 1;
        }
        // Bets and wins are in whole units and the account in cents, hence the factor 100. A spin
        // that wins nothing must move it by (0 - 45) * 100 = -4500.
        if (account.cents - before != (v->win - staked) * 100) {
            std::fprintf(stderr, "spin %lld: the account moved by %d cents\n", i, account.cents - before);
            return 1;
        }
        meter.Add(staked, v->win);
        // The refill comes after the check, and before is read anew on the next pass, so it does
        // not show up as a spin's change. The threshold is far above the 4500 cents one spin
        // stakes.
        if (account.cents < 100000000)
            account.cents = 1000000000; // never runs out
    }
    double exact = ExactReturn(board);
    std::printf("exact=%.6f\n", exact);
    std::printf("%s\n", meter.LastLine().c_str());
    // The exact return is printed in either case, but it decides the exit code only when
    // --check-exact was given.
    if (checkK > 0 && std::abs(meter.Return() - exact) > checkK * meter.StdErr())
        return 1;
    return 0;
}
