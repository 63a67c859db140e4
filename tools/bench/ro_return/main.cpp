// ro_return: plays N spins of one fixed bet list through roulette's built-in server over a
// channel pair and measures the return to the player.
//
// The bet list (--betlist changes it) covers every payout kind within the local limits:
//   94,5   straight 17          95,5   split 17-18        97,5   street 16-18
//   99,5   corner 16/17/19/20   103,5  six-line 16-21     183,5  0-00
//   185,5  0, 00, 1, 2, 3       170,5  column 1           174,5  dozen 2
//   178,5  red
// The balance starts high enough that it can never run out. Per spin, staked is the
// list's total and returned is win + stake over the WINLIST pairs; the next
// MONEYAMOUNT and the server's local balance must both show the change.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/Random.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/ro/server/BetList.h"
#include "lumbra/ro/server/RouletteServer.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "tools/bench/return_meter/ReturnMeter.h"

namespace {

using lumbra::testing::TagPairs;
namespace ro = lumbra::ro;

// Pairs of spot and stake, closed by 0,0. Ten bets of 5 stake 50 a spin.
constexpr const char* kDefaultBetList = "94,5,95,5,97,5,99,5,103,5,183,5,185,5,170,5,174,5,178,5,0,0";
constexpr uint32_t kDefaultSeed = 20240601;
constexpr long long kDefaultSpins = 1000000;

void Usage(FILE* out)
{
    std::fprintf(out,
                 "usage: ro_return [N] [--seed S] [--betlist LIST] [--check-exact K]\n"
                 "  Plays N spins (default %lld) through roulette's built-in server over a\n"
                 "  channel pair and prints the return: staked is the bet list's total,\n"
                 "  returned is win + stake over the WINLIST pairs.\n"
                 "  --seed S        generator state (default %u; a run repeats exactly)\n"
                 "  --betlist LIST  the BETLIST sent every spin, default\n"
                 "                  %s\n"
                 "                  (straight 17, split 17-18, street 16-18, corner 16/17/19/20,\n"
                 "                  six-line 16-21, 0-00, the five-number bet, column 1,\n"
                 "                  dozen 2 and red, 5 each)\n"
                 "  --check-exact K exit 1 unless the return lies within K stderr of the exact\n"
                 "                  return over the generator's weights\n"
                 "The last line is: return=R stderr=E rounds=N\n",
                 kDefaultSpins, kDefaultSeed, kDefaultBetList);
}

// Reads a whole decimal number of at least 1, and gives nullopt for empty text, trailing
// characters or a smaller value. The seed goes through here as well, so --seed 0 is refused.
std::optional<long long> ParseCount(const char* text)
{
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!*text || *end || v < 1)
        return std::nullopt;
    return v;
}

// Same rules as ParseCount for a positive real number. Writing the test as !(v > 0) also turns
// away NaN, for which v <= 0 would be false.
std::optional<double> ParseDouble(const char* text)
{
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (!*text || *end || !(v > 0))
        return std::nullopt;
    return v;
}

// The generator's 32768 values mod 38 weigh the results unevenly (0 to 11 come from one
// more value than the rest); the exact return follows the layout's covered numbers.
double ExactReturn(const ro::BetList& list)
{
    // Counts how many generator values fall on each result: 32768 = 862*38 + 12, so results 0 to
    // 11 weigh 863 and the others 862.
    std::vector<double> weight(ro::kResultCount, 0);
    for (int v = 0; v <= lumbra::kRandomMax; ++v)
        weight[v % ro::kResultCount] += 1;
    double returned = 0;
    for (int r = 0; r < ro::kResultCount; ++r)
        for (int id = ro::kFirstSpot; id <= ro::kLastSpot; ++id)
            if (list.bets[id] && ro::BetSpotCovers(id, r))
                returned += weight[r] * list.bets[id] * (ro::RoulettePayouts[id] + 1);
    // The weights add up to kRandomMax + 1, so this is the mean return of a spin divided by its
    // stake. The 1.0 makes the sum a double.
    return returned / ((lumbra::kRandomMax + 1.0) * static_cast<double>(list.total));
}

// Gives the value of the first pair whose tag matches, or null. The pointer refers into pairs and
// is valid only as long as they live.
const std::string* Find(const TagPairs& pairs, const char* tag)
{
    for (const auto& [t, v] : pairs)
        if (lumbra::TagTextEqual(t.c_str(), tag))
            return &v;
    return nullptr;
}

// True only when there is an answer, its command tag is the expected one and its answer tag is
// exactly "ok". Callers can therefore dereference the answer once this has passed.
bool IsOk(const std::optional<TagPairs>& answer, const char* command)
{
    if (!answer)
        return false;
    const std::string* c = Find(*answer, "command");
    const std::string* a = Find(*answer, "answer");
    return c && a && lumbra::TagTextEqual(c->c_str(), command) && *a == "ok";
}

// Gives nullopt alike for no answer, no MONEYAMOUNT tag and an amount that does not scan; main
// reports them all as one failure.
std::optional<double> Money(const std::optional<TagPairs>& answer)
{
    const std::string* v = answer ? Find(*answer, "MONEYAMOUNT") : nullptr;
    double money = 0;
    if (!v || !lumbra::ScanDouble(v->c_str(), money))
        return std::nullopt;
    return money;
}

// win + stake over the pairs of "result,id,win,...,0,0"; nullopt when it does not read.
std::optional<double> Returned(const std::string& winList, const ro::BetList& list)
{
    std::vector<long long> n;
    for (const char* p = winList.c_str(); *p;) {
        char* end = nullptr;
        n.push_back(std::strtoll(p, &end, 10));
        // No digits were consumed, as at the second comma of "5,,6". Without this exit p would
        // stay in place and the loop would not end.
        if (end == p)
            return std::nullopt;
        p = *end == ',' ? end + 1 : end;
    }
    // The shortest valid list is a result followed by 0,0, which is a spin that won nothing.
    if (n.size() < 3 || n[0] < 0 || n[0] >= ro::kResultCount)
        return std::nullopt;
    double returned = 0;
    std::size_t i = 1;
    // Pairs start after the result and run up to an id of 0. With 5 staked on spot 94,
    // "17,94,175,0,0" adds 175 + 5 = 180 and stops at i = 3.
    for (; i + 1 < n.size() && n[i] != 0; i += 2) {
        // The spot test runs first because it guards the index into list.bets. A win on a spot
        // without a stake makes the whole list unreadable.
        if (!ro::IsBetSpot(static_cast<int>(n[i])) || list.bets[n[i]] == 0)
            return std::nullopt;
        returned += static_cast<double>(n[i + 1] + list.bets[n[i]]);
    }
    // The closing 0,0 must be the last two numbers. The size is compared first, so n[i] and n[i +
    // 1] are read only when both exist; a list that ran out without its terminator fails there.
    if (i + 2 != n.size() || n[i] != 0 || n[i + 1] != 0)
        return std::nullopt;
    return returned;
}

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const char* what, long long spin)
{
    std::fprintf(stderr, "ro_return: %s at spin %lld\n", what, spin);
    return 1;
}

} // namespace

// Exit codes: 0 for a completed run, 1 for a failed exchange or a return outside --check-exact, 2
// for bad arguments or an unusable bet list.
int main(int argc, char** argv)
{
    long long spins = kDefaultSpins;
    uint32_t seed = kDefaultSeed;
    std::string betList = kDefaultBetList;
    std::optional<double> checkExact;
    bool countSeen = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // An option that lacks its value matches none of the option branches and, as it starts
        // with '-', is not taken for a count either, so it ends at the usage text.
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            Usage(stdout);
            return 0;
        } else if (!std::strcmp(a, "--seed") && hasValue) {
            auto v = ParseCount(argv[++i]);
            if (!v || *v > 0xffffffffLL) {
                Usage(stderr);
                return 2;
            }
            seed = static_cast<uint32_t>(*v);
        } else if (!std::strcmp(a, "--betlist") && hasValue) {
            betList = argv[++i];
        } else if (!std::strcmp(a, "--check-exact") && hasValue) {
            checkExact = ParseDouble(argv[++i]);
            if (!checkExact) {
                Usage(stderr);
                return 2;
            }
        } else if (!countSeen && a[0] != '-' && ParseCount(a)) {
            spins = *ParseCount(a);
            countSeen = true;
        } else {
            Usage(stderr);
            return 2;
        }
    }
    // Parsed here as well as sent as text: the stakes in this copy are what Returned and
    // ExactReturn work from.
    std::optional<ro::BetList> list = ro::ReadBetList(betList.c_str());
    if (!list || list->total <= 0) {
        std::fprintf(stderr, "ro_return: the bet list does not read or stakes nothing: %s\n",
                     betList.c_str());
        return 2;
    }
    const double staked = static_cast<double>(list->total);

    lumbra::SetDbErrorNames(lumbra::DbErrorNames::WithProperty);
    // Losing every spin would still leave 1000. With the defaults the start is 50 * 1000000 + 1000
    // = 50001000.
    lumbra::SetMoney(staked * static_cast<double>(spins) + 1000);
    lumbra::SetRandomState(seed);
    lumbra::LocalServerServices services;
    auto server = ro::ServerInit(services, ro::kRouletteGameName);
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return ro::ServerStep(*server, ch, 1); });

    auto init = runner.Exchange({{"command", "CLIENTINIT"}});
    if (!IsOk(init, "CLIENTINITANSWER"))
        return Fail("CLIENTINIT was not answered ok", 0);
    const TagPairs beginPlay = {{"command", "BEGINPLAY"}};
    const TagPairs spin = {{"command", "SPIN"}, {"BETLIST", betList}};
    const TagPairs endPlay = {{"command", "ENDPLAY"}};

    bench::ReturnMeter meter;
    // The balance this program expects. It starts from the CLIENTINIT answer and afterwards moves
    // only by the measured results, so it stays independent of what the server reports. A missing
    // amount is caught at the first BEGINPLAY.
    std::optional<double> money = Money(init);
    auto started = std::chrono::steady_clock::now();
    // Makes one pass more than there are spins. A spin's result is checked by the BEGINPLAY of the
    // next pass, so the extra pass checks the last spin and then breaks off.
    for (long long n = 0; n <= spins; ++n) {
        auto begun = runner.Exchange(beginPlay);
        std::optional<double> shown = Money(begun);
        double local = 0;
        lumbra::GetMoney(1, local);
        // Has to come before the balance comparison, which dereferences both money and shown.
        if (!IsOk(begun, "BEGINPLAYANSWER") || !shown || !money)
            return Fail("BEGINPLAY was not answered ok", n);
        // The amount in the answer and the local balance are each compared with the expected one,
        // so either of them going astray ends the run.
        if (!bench::ReturnMeter::BalanceAgrees(*money, *shown) ||
            !bench::ReturnMeter::BalanceAgrees(*money, local))
            return Fail("the balance does not show the spin's change", n);
        if (n == spins)
            break;
        auto spun = runner.Exchange(spin);
        // The server's own errormsg is preferred as the failure text when the answer carries one.
        if (!IsOk(spun, "SPINANSWER"))
            return Fail(
                spun && Find(*spun, "errormsg") ? Find(*spun, "errormsg")->c_str() : "SPIN not answered", n);
        const std::string* winList = Find(*spun, "WINLIST");
        std::optional<double> returned = winList ? Returned(*winList, *list) : std::nullopt;
        if (!returned)
            return Fail("the WINLIST does not read", n);
        // The stake is the same each spin; the expected balance then moves by the net result, for
        // example by -50 when the default list wins nothing.
        meter.Add(staked, *returned);
        *money += *returned - staked;
        if (!IsOk(runner.Exchange(endPlay), "ENDPLAYANSWER"))
            return Fail("ENDPLAY was not answered ok", n);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The extra pass left a BEGINPLAY open, so ENDPLAY comes before CLIENTEXIT. The || keeps that
    // order, and LastResult is read only after the exit was answered; it must then be -1.
    if (!IsOk(runner.Exchange(endPlay), "ENDPLAYANSWER") ||
        !IsOk(runner.Exchange({{"command", "CLIENTEXIT"}}), "CLIENTEXITANSWER") || runner.LastResult() != -1)
        return Fail("the leave sequence was not answered", spins);

    int status = 0;
    if (checkExact) {
        double exact = ExactReturn(*list);
        double distance = std::fabs(meter.Return() - exact);
        // The error can be 0, as after a single spin, where R fits the one round exactly. The
        // guard avoids dividing by it.
        std::printf("exact=%.6f distance=%.2f stderr\n", exact,
                    meter.StdErr() > 0 ? distance / meter.StdErr() : 0.0);
        // Compared as a product, so it also works for a zero error, where any distance fails. With
        // K = 4 and an error of 0.002, distances up to 0.008 pass.
        if (distance > *checkExact * meter.StdErr())
            status = 1;
    }
    std::printf("spins_per_second=%.0f\n", seconds > 0 ? static_cast<double>(spins) / seconds : 0.0);
    std::printf("%s\n", meter.LastLine().c_str());
    return status;
}
