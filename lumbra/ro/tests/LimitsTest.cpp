#include "lumbra/ro/server/RouletteLimits.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lumbra::ro {
namespace {

// The local table: 5, 500, 1, 100, 5, 500.
constexpr RouletteLimits kLocal = {5, 500, 1, 100, 5, 500};

struct Case {
    std::vector<std::pair<int, int32_t>> bets;
    double money;
    int server; // CheckBetLimits
    int client; // CheckChipLimits over all ids before a spin
};

SpotBets BetsOf(const Case& c, double& total)
{
    SpotBets bets{};
    total = 0;
    for (auto [id, amount] : c.bets) {
        bets[id] = amount;
        total += amount;
    }
    return bets;
}

TEST(RouletteLimits, ServerAndClientChecks)
{
    const Case cases[] = {
        {{}, 0, 0, 0},                          // no bets spin
        {{{185, 101}}, 1000, 4, 4},             // the five-number bet is a number bet
        {{{185, 100}}, 1000, 0, 0},             // equal passes
        {{{32, 1}}, 1000, 1, 1},                // a number minimum met, the table's not
        {{{178, 5}}, 1000, 0, 0},               //
        {{{178, 4}}, 1000, 5, 5},               //
        {{{178, 501}}, 1000, 6, 6},             //
        {{{176, 300}, {181, 300}}, 1000, 2, 2}, // total 600
        {{{176, 500}}, 500, 0, 0},              // the whole balance may be played
        {{{176, 200}}, 100, 7, 0},              // the client does not look at the balance
        {{{32, 101}, {176, 4}}, 1000, 4, 4},    // ids in increasing order: 32 first
        {{{176, 4}, {182, 101}}, 1000, 5, 5},   //
        {{{32, 4}}, 1, 1, 1},                   // the table minimum comes before the balance
    };
    for (const Case& c : cases) {
        double total = 0;
        SpotBets bets = BetsOf(c, total);
        EXPECT_EQ(CheckBetLimits(bets, total, kLocal, c.money), c.server) << ::testing::PrintToString(c.bets);
        EXPECT_EQ(CheckChipLimits(bets, total, kLocal, 0, 0), c.client) << ::testing::PrintToString(c.bets);
    }
}

TEST(RouletteLimits, ChipOnOneSpotLooksAtThatSpotAlone)
{
    SpotBets bets{};
    bets[32] = 200; // out of limits, but not where the chip goes
    struct Chip {
        int32_t amount;
        int id;
        int code;
    };
    const Chip chips[] = {
        {5, 176, 0},   {1, 177, 5}, {100, 33, 0},  {101, 33, 4},
        {301, 178, 2}, {1, 32, 4},  {-200, 32, 0}, // a new total of 0 passes
    };
    for (const Chip& c : chips)
        EXPECT_EQ(CheckChipLimits(bets, 200, kLocal, c.amount, c.id), c.code) << c.id << " +" << c.amount;
    SpotBets none{};
    EXPECT_EQ(CheckChipLimits(none, 0, kLocal, 0, 0), 0);
}

TEST(RouletteLimits, Texts)
{
    const char* texts[] = {
        "",
        "The table's minimum is set to $5!",
        "The table's maximum is set to $500!",
        "The minimum limit on all numbers is set to $1!",
        "The maximum limit on a number is set to $100!",
        "The minimum limit on all none numbers is set to $5!",
        "The maximum limit on all none numbers is set to $500!",
        "you don't have enough money to play your bet",
        "",
    };
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(RouletteLimitText(code, kLocal), texts[code]) << code;
    EXPECT_EQ(RouletteLimitText(2, RouletteLimits{5, 1234.6, 1, 100, 5, 500}),
              "The table's maximum is set to $1235!");
}

} // namespace
} // namespace lumbra::ro
