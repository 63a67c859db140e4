// A whole exchange between the real client and the real server over a joined pair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lumbra/sl/tests/ClientHarness.h"

namespace lumbra::sl {
namespace {

using test::JoinedPair;

TEST(SlotExchange, LosingRoundThenTheTopPrizeThenLeaving)
{
    JoinedPair p(100);
    ASSERT_TRUE(p.RunToState(kWaitBet));
    EXPECT_EQ(p.c->money, 100);

    // A losing round at one coin.
    p.Window().Insert(5);
    p.Window().BetOne();
    p.Window().Spin();
    p.services.draws = {1, 3, 5};
    // The tenth packet is the BEGINPLAYANSWER. The state is checked too, since the client may not
    // have taken that answer when it is recorded.
    ASSERT_TRUE(p.RunUntil([&] { return p.packets.size() == 10 && p.c->state == kWaitBet; }));
    EXPECT_EQ(p.c->credit, 4);

    // Three coins at $1 on three 6.
    p.Window().BetThree();
    p.services.draws = {4, 4, 4};
    ASSERT_TRUE(p.RunUntil([&] { return p.packets.size() == 16 && p.c->state == kWaitBet; }));
    EXPECT_EQ(p.c->credit, 1 + 5000);
    EXPECT_TRUE(p.view.Has("PayoutStep(5000)"));

    p.c->quitRequested = 1;
    ASSERT_TRUE(p.RunUntil([&] { return p.clientResult != 0; }));
    p.Tick();
    EXPECT_EQ(p.clientResult, -1);
    EXPECT_EQ(p.serverResult, -1);

    // The server's money goes 100 - 1 = 99, then 99 - 3 + 5000 = 5096. The last BEGINPLAY is
    // followed by ENDPLAY without a SPIN because the quit came while the client waited for a bet.
    const std::vector<std::string> expected = {
        "command=CLIENTINIT",
        "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000",
        "command=BEGINPLAY",
        "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=100.000000",
        "command=SPIN&BET=1.000000,1.000000",
        "command=SPINANSWER&answer=ok&WINLIST=1,3,5,0.000000",
        "command=ENDPLAY",
        "command=ENDPLAYANSWER&answer=ok",
        "command=BEGINPLAY",
        "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=99.000000",
        "command=SPIN&BET=3.000000,1.000000",
        "command=SPINANSWER&answer=ok&WINLIST=4,4,4,5000.000000",
        "command=ENDPLAY",
        "command=ENDPLAYANSWER&answer=ok",
        "command=BEGINPLAY",
        "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=5096.000000",
        "command=ENDPLAY",
        "command=ENDPLAYANSWER&answer=ok",
        "command=CLIENTEXIT",
        "command=CLIENTEXITANSWER&answer=ok",
    };
    EXPECT_EQ(p.packets, expected);
    EXPECT_EQ(p.services.balance, 5096);
    ASSERT_FALSE(p.view.log.empty());
    EXPECT_EQ(p.view.log.front(), "PrintModeMsg");
    EXPECT_EQ(p.view.log.back(), "WriteCasinoCfg");
    EXPECT_EQ(p.ClientLink().ExitNotices(), 1);
    EXPECT_EQ(p.view.Count("MessageBox"), 0);
}

// Many rounds through the pair: the coins paid match the pay table's return. A quick
// check; the long runs are the slots_return tool's.
TEST(SlotExchange, MeasuredReturnAgreesWithThePayTable)
{
    JoinedPair p(1e9);
    p.module.animations = 0;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    // Enough for 3000 rounds of one coin even if none of them wins.
    p.Window().Insert(1e6);
    int64_t bet = 0, won = 0;
    double sumSq = 0;
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        p.Window().BetOne();
        p.Window().Spin();
        // Read after BetOne, when the coin has already left the credit, so the difference after
        // the round is the full win and not the win less the bet.
        double before = p.c->credit;
        // Reaching this state first shows that the round was played; kWaitBet is also the state
        // the round starts from.
        ASSERT_TRUE(p.RunToState(kWaitBeginPlayAnswer));
        ASSERT_TRUE(p.RunToState(kWaitBet));
        int64_t w = static_cast<int64_t>(p.c->credit - before);
        won += w;
        bet += 1;
        sumSq += static_cast<double>(w * w);
    }
    double r = static_cast<double>(won) / static_cast<double>(bet);
    // Sample deviation of the win per round. `r` can serve as the mean here because each round
    // bets exactly one coin.
    double sd = std::sqrt((sumSq - rounds * r * r) / (rounds - 1));
    // The expected return is about 0.860, and the measured one may differ by four standard errors.
    EXPECT_NEAR(r, 1145.0 / 1331.0, 4 * sd / std::sqrt(rounds));
    // Inserting coins does not touch the server's balance; bets and wins alone change it.
    EXPECT_DOUBLE_EQ(p.services.balance, 1e9 - static_cast<double>(bet - won));
}

} // namespace
} // namespace lumbra::sl
