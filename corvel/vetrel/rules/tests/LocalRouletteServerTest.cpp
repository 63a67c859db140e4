// The standalone roulette server over a practice record file.
#include "corvel/vetrel/rules/LocalRouletteServer.h"

#include <gtest/gtest.h>

#include <memory>

#include "corvel/casino/wire/tests/TempDir.h"

using namespace vetrel;
using corvel::CFileAccount;
using corvel::CRecordFile;

namespace {

// A generator that yields `next` for the draw after construction: the range's seeding
// and discards all draw from it, so it counts calls and answers from a script.
struct ScriptedSource {
    // Shared, so that the closures already handed to a server see each number set later through
    // Next.
    std::shared_ptr<int> nextNumber = std::make_shared<int>(0);
    RandomSource Make() const
    {
        // The lambda copies the pointer, not this object, so the source stays valid even if the
        // ScriptedSource is gone.
        auto n = nextNumber;
        return {[](uint32_t) {}, [n] { return *n; }, [] { return int64_t{3}; }, [] { return 42u; }};
    }
};

struct Server : ::testing::Test {
    corveltest::TempDir dir;
    std::string path;
    int files = 0;
    // Declared before the server, which keeps a raw pointer to it. Members are destroyed in
    // reverse order, so the server goes first.
    std::unique_ptr<CFileAccount> account;
    ScriptedSource source;
    std::unique_ptr<CLocalRouletteServer> server;

    // The account is kept in cents, while the table limits and the bets are in dollars.
    void Make(int32_t cents, int minimum = 5)
    {
        path = dir.File("VIRU" + std::to_string(files++) + ".LMG"); // a fresh file per case
        CRecordFile(path).Create("bob", "1", std::to_string(cents), "", "");
        account = std::make_unique<CFileAccount>(path, "bob");
        server = std::make_unique<CLocalRouletteServer>(account.get(), minimum, 100, source.Make());
    }
    void Next(int n) { *source.nextNumber = n; }
};

TEST_F(Server, Cases)
{
    // The bet lines carry returns, and the stake is worked out from them: "7 36" is one dollar on
    // 7. centsAfter must equal the starting cents whenever an error is expected, since a rejected
    // bet books nothing.
    struct Case {
        int32_t cents;
        std::string bet;
        int drawn;
        std::optional<std::string> answer;
        int32_t centsAfter;
        int error;
        int minimum = 1;
    };
    // Stakes 1 dollar on number 7 and 2 on the five-number bet, 300 cents together. Drawing 7
    // gives 10000 - 300 + 3600 = 13300. Drawing 37 pays the five-number bet 2 x 7 = 14, so 11100.
    // Drawing 20 loses everything and leaves 9700.
    const std::string seven = "Bet:\r\n7 36\r\nFive Bet: 2\r\nEnd Bet.\r\n";
    // Some cases sit on an edge. 4294967332 is 2^32 + 36 and would pass as 36 if it wrapped. 3636
    // and 36 stake 102 dollars against a maximum of 100. Twice 1800 stakes 100 dollars from an
    // account of 50. With two five-number lines the later one counts: a stake of 5 pays 35. Near
    // the top of the range, 2147480000 - 10000 + 360000 no longer fits 32 bits, while the same bet
    // from 2147000000 does.
    const Case cases[] = {
        {10000, seven, 7, "Win: 7 36\r\n", 13300, 0},
        {10000, seven, 37, "Win: 37 14\r\n", 11100, 0},
        {10000, seven, 20, "Win: 20 0\r\n", 9700, 0},
        {10000, "Bet:\r\nEnd Bet.\r\n", 4, "Win: 4 0\r\n", 10000, 0},
        {10000, "Bet:\r\n38 36\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n7 36\r\n", 0, std::nullopt, 10000, 1001},
        {10000, "Bet:\r\n7 x\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1001},
        {10000, "Bet:\r\n\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1001},
        {10000, "Bet:\r\n7 35\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n7 -36\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n7 36\r\n7 36\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n7 144\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1010, 5}, // total 4
        {10000, "Bet:\r\n7 180\r\nEnd Bet.\r\n", 7, "Win: 7 180\r\n", 27500, 0, 5},
        {10000, "Bet:\r\n7 3636\r\n8 36\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1010},
        {5000, "Bet:\r\n1 1800\r\n2 1800\r\nEnd Bet.\r\n", 0, std::nullopt, 5000, 1011},
        {10000, "Bet:\r\nFive Bet: -5\r\n7 360\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n7 4294967332\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\n1 2147483647\r\n2 2147483647\r\nEnd Bet.\r\n", 0, std::nullopt, 10000, 1002},
        {10000, "Bet:\r\nFive Bet: 1\r\nFive Bet: 5\r\nEnd Bet.\r\n", 2, "Win: 2 35\r\n", 13000, 0},
        {10000, "Hello", 0, std::nullopt, 10000, 1001},
        // A win the account could not take: not played, nothing booked.
        {2147480000, "Bet:\r\n7 3600\r\nEnd Bet.\r\n", 7, std::nullopt, 2147480000, 1010},
        {2147000000, "Bet:\r\n7 3600\r\nEnd Bet.\r\n", 7, "Win: 7 3600\r\n", 2147350000, 0},
    };
    for (const Case& c : cases) {
        Make(c.cents, c.minimum);
        Next(c.drawn);
        EXPECT_EQ(server->Answer(c.bet), c.answer) << c.bet;
        EXPECT_EQ(account->GetBalance(), c.centsAfter) << c.bet;
        EXPECT_EQ(server->ErrorCode(), c.error) << c.bet;
        if (c.error != 0) { // silence for the rest of the run
            EXPECT_EQ(server->Answer("NAME bob"), std::nullopt);
        }
    }
}

TEST_F(Server, AccountLimitsAndLogin)
{
    Make(1999);
    // Cents are cut to whole dollars, not rounded: 1999 cents read as 19.
    EXPECT_EQ(server->Answer("Accnt?"), "$ 19\r\n");
    EXPECT_EQ(server->Answer("NAME bob"), "OK,$ 19,5,100");
    EXPECT_EQ(server->Answer("LIMITS"), "5,100");
    EXPECT_EQ(server->Answer("End Game.\r\n"), std::nullopt);
    EXPECT_EQ(server->ErrorCode(), 0);
    EXPECT_EQ(server->Answer(""), std::nullopt);
    EXPECT_EQ(server->ErrorCode(), 0);
    // Messages without an answer leave the last text in place, so this is still the reply to
    // LIMITS. A reader of AnswerText cannot tell from it alone whether the latest message was
    // answered.
    EXPECT_EQ(server->AnswerText(), "5,100");
}

// An account whose deposits fail (a file that cannot be written).
struct NoDeposits : corvel::CAccount {
    int32_t cents = 10000;
    // The comma expression subtracts and then yields 1 for success; an amount above the balance
    // yields 0 and changes nothing.
    int Withdraw(int32_t c) override { return c <= cents ? (cents -= c, 1) : 0; }
    int Deposit(int32_t) override { return 0; }
    int32_t GetBalance() override { return cents; }
};

TEST_F(Server, AWinTheAccountRefusesIsNotAnswered)
{
    // A return of 180 is a stake of 5 dollars, taken in both runs: 10000 - 500 = 9500. Drawing 7
    // needs a deposit, which fails, so no win is announced. Drawing 20 needs none and is answered
    // normally.
    for (auto [drawn, answer] :
         {std::pair<int, std::optional<std::string>>{7, std::nullopt}, {20, "Win: 20 0\r\n"}}) {
        NoDeposits bank;
        CLocalRouletteServer s(&bank, 5, 100, source.Make());
        Next(drawn);
        EXPECT_EQ(s.Answer("Bet:\r\n7 180\r\nEnd Bet.\r\n"), answer) << drawn;
        EXPECT_EQ(bank.cents, 9500) << drawn;
    }
}

TEST_F(Server, MissingRecordReadsZero)
{
    // No record was created under this name, and the login still answers, with a balance of 0.
    account = std::make_unique<CFileAccount>(dir.File("none"), "bob");
    CLocalRouletteServer s(account.get(), 5, 100, source.Make());
    EXPECT_EQ(s.Answer("NAME bob"), "OK,$ 0,5,100");
}

TEST(RandomRangeTest, SeedsAndDiscards)
{
    std::vector<uint32_t> seeds;
    int draws = 0;
    // The draw function returns its own call count, so draws both feeds the range and shows how
    // many numbers it consumed.
    RandomSource s{[&](uint32_t v) { seeds.push_back(v); }, [&] { return draws++; },
                   [] { return int64_t{13}; }, [] { return 777u; }};
    // The count covers ranges made by earlier tests in the same process, so the expectation is
    // relative to it.
    int before = RandomRange::Count();
    RandomRange r(s);
    int count = RandomRange::Count();
    EXPECT_EQ(count, before + 1);
    EXPECT_EQ(seeds, (std::vector<uint32_t>{13, 777}));
    // count numbers after the time seed, one after the pid seed, then 100 draws of
    // 1 + (13 mod 8 + 1) = 7 numbers each.
    EXPECT_EQ(draws, count + 1 + 100 * 7);
    r.SetRange(0, 37);
    // The next number is 193, and 193 mod 38 = 3. The draw uses that first number, and the check
    // below shows that it consumes 7 in all.
    draws = 38 * 5 + 3;
    EXPECT_EQ(r.Draw(), 3);
    EXPECT_EQ(draws, 38 * 5 + 3 + 7);
}

TEST(RandomRangeTest, DefaultSourceStaysInRange)
{
    // Uses the real generator, so only the bounds can be checked, not particular numbers.
    RandomRange r;
    r.SetRange(0, 37);
    for (int i = 0; i < 1000; ++i) {
        int n = r.Draw();
        ASSERT_TRUE(n >= 0 && n <= 37);
    }
}

} // namespace
