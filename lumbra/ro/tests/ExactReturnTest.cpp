// The tool's bet list spun once on every result through the server gives exactly the
// return the layout's description gives, over 38 equal pockets and over the generator's
// own weights (32768 draws mod 38: results 0 to 11 come from 863 draws, 12 to 37 from 862).
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/framework/Random.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "lumbra/ro/tests/IndependentLayout.h"
#include "lumbra/ro/tests/ServerHarness.h"

namespace lumbra::ro {
namespace {

using testing::ServerHarness;
using H = ServerHarness;

const char* kBenchBetList = "94,5,95,5,97,5,99,5,103,5,183,5,185,5,170,5,174,5,178,5,0,0";
const std::vector<std::pair<int, int>> kBenchBets = {{94, 5},  {95, 5},  {97, 5},  {99, 5},  {103, 5},
                                                     {183, 5}, {185, 5}, {170, 5}, {174, 5}, {178, 5}};
constexpr int64_t kStake = 50;

// What the server gives back on `result`: win + stake over the WINLIST pairs, checked
// against the balance it settled.
int64_t ServerReturn(int result)
{
    ServerHarness h(10000);
    h.services.draws = {result};
    EXPECT_EQ(h.Begin(), "");
    auto answer = h.runner.Exchange(H::Spin(kBenchBetList));
    if (!answer || answer->size() != 3)
        return -1;
    std::string list = (*answer)[2].second;
    std::vector<long> numbers;
    for (const char* p = list.c_str(); *p;) {
        char* end = nullptr;
        numbers.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
    }
    EXPECT_EQ(numbers.front(), result);
    int64_t returned = 0;
    for (std::size_t i = 1; i + 1 < numbers.size() && numbers[i] != 0; i += 2)
        for (auto [id, stake] : kBenchBets)
            if (id == numbers[i])
                returned += numbers[i + 1] + stake;
    EXPECT_EQ(h.services.balance, 10000 - kStake + returned) << result;
    return returned;
}

// From the covered numbers as the layout describes them and the payout table alone.
int64_t FormulaReturn(int result)
{
    int64_t returned = 0;
    for (auto [id, stake] : kBenchBets)
        if (testing::CoveredNumbers(id).count(result))
            returned += stake * (RoulettePayouts[id] + 1);
    return returned;
}

TEST(RouletteExactReturn, EveryResultThroughTheServer)
{
    std::vector<int64_t> weights(kResultCount, 0);
    for (int draw = 0; draw <= kRandomMax; ++draw)
        ++weights[draw % kResultCount];
    for (int r = 0; r < kResultCount; ++r)
        EXPECT_EQ(weights[r], r < 12 ? 863 : 862) << r;

    int64_t server = 0, formula = 0, serverWeighted = 0, formulaWeighted = 0;
    for (int r = 0; r < kResultCount; ++r) {
        int64_t s = ServerReturn(r), f = FormulaReturn(r);
        EXPECT_EQ(s, f) << "result " << r;
        server += s;
        formula += f;
        serverWeighted += weights[r] * s;
        formulaWeighted += weights[r] * f;
    }
    // Over 38 equal pockets: 1795 / 1900 (each dollar returns 36/38, the five-number
    // bet's 35/38).
    EXPECT_EQ(server, formula);
    EXPECT_EQ(server * 1900, 1795 * kResultCount * kStake);
    // Over the generator's 32768 draws.
    EXPECT_EQ(serverWeighted, formulaWeighted);
    int64_t denominator = 32768 * kStake;
    int64_t g = std::gcd(serverWeighted, denominator);
    ::testing::Test::RecordProperty("weighted_return", std::to_string(serverWeighted / g) + "/" +
                                                           std::to_string(denominator / g));
    EXPECT_NEAR(static_cast<double>(serverWeighted) / static_cast<double>(denominator), 1795.0 / 1900, 0.001);
}

} // namespace
} // namespace lumbra::ro
