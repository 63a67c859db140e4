// The machine's table against the real client and server: bills, bets, the machine
// change, the keys and the mouse, and whole spins to the payout.
#include <gtest/gtest.h>

#include <cmath>

#include "lumbra/sl/tests/MachineHarness.h"

namespace lumbra::sl::test {
namespace {

// The money and the machine as the Part's edge cases set them up, on an open machine.
TEST(SlotMachine, BillsCoverTheMoneyAndTheMachineChangeKeepsWholeDollars)
{
    { // $30: only $1, $5 and $25 can go in; $25 on the $0.25 machine is 100 coins.
        Machine m(30.0);
        m.module.coinValue = 0.25;
        m.Open();
        EXPECT_TRUE(m.Enabled(4) && m.Enabled(5) && m.Enabled(6));
        EXPECT_FALSE(m.Enabled(7) || m.Enabled(8));
        m.Click(6);
        EXPECT_DOUBLE_EQ(m.c->credit, 100);
        EXPECT_DOUBLE_EQ(m.c->money, 5);
        EXPECT_TRUE(m.Enabled(4) && m.Enabled(5));
        EXPECT_FALSE(m.Enabled(6));
        EXPECT_TRUE(m.Enabled(kRowBetOne) && m.Enabled(kRowBetThree) && m.Enabled(kRowCashOut));
        EXPECT_EQ(m.Sounds("../wav/Coinin.wav"), 1);
        EXPECT_EQ(m.module.coinIn, 1);
    }
    struct Change {
        double from, credit, bet, to;
        double moneyGain, credit2;
    };
    const Change changes[] = {
        {1.0, 7, 2, 5.0, 0, 1.8},   // $9 on the line and in credit: all of it goes along
        {0.25, 5, 0, 1.0, 0.25, 1}, // $1.25: the quarter goes back to the money
    };
    for (const Change& ch : changes) {
        Machine m(100.0);
        m.module.coinValue = ch.from;
        m.Open();
        m.c->credit = ch.credit;
        m.c->bet = ch.bet;
        const double money = m.c->money;
        m.Click(kRowMachine025 + (ch.to == 0.25 ? 0 : ch.to == 1.0 ? 1 : 2));
        EXPECT_DOUBLE_EQ(m.module.coinValue, ch.to);
        EXPECT_NEAR(m.c->money, money + ch.moneyGain, 1e-9);
        EXPECT_NEAR(m.c->credit, ch.credit2, 1e-9);
        EXPECT_DOUBLE_EQ(m.c->bet, 0);
    }
    { // The $5 plate is drawn keyed; the $1 plate goes back to the face.
        Machine m(100.0);
        m.Open();
        EXPECT_EQ(m.At(515 + 27, 9 + 27), MarkValue(1));
        m.Click(kRowMachine5);
        const ButtonRow& r = m.view.Rows()[kRowMachine5];
        EXPECT_EQ(r[kBtnKind], kButtonKeyed);
        EXPECT_EQ(m.At(569 + 27, 9 + 27), MarkValue(2));
        EXPECT_EQ(m.At(569, 9), kFaceValue) << "the key shows the face";
        EXPECT_EQ(m.At(515 + 27, 9 + 27), kFaceValue);
    }
    { // A $2 machine (from Slot.cfg) marks no plate and stays a $2 machine.
        Machine m(100.0);
        m.module.coinValue = 2.0;
        m.Open();
        for (int row : {kRowMachine025, kRowMachine1, kRowMachine5})
            EXPECT_EQ(m.view.Rows()[static_cast<std::size_t>(row)][kBtnKind], kButtonHotSpot);
        EXPECT_EQ(m.At(515 + 27, 9 + 27), kFaceValue);
        m.Click(5);
        EXPECT_DOUBLE_EQ(m.c->credit, 2.5);
    }
    { // No machine change once a spin is asked for.
        Machine m(100.0);
        m.Open();
        m.Click(5);
        m.Key(win::VK_RETURN);
        m.Click(kRowMachine5);
        EXPECT_DOUBLE_EQ(m.module.coinValue, 1.0);
        EXPECT_DOUBLE_EQ(m.c->credit, 5);
    }
}

TEST(SlotMachine, BetsFollowTheCreditAndTheEnabledRows)
{
    { // Bet 3 with two coins does nothing; Space does nothing while row 12 is off.
        Machine m(100.0);
        m.Open();
        m.Click(4);
        m.Click(kRowBetOne);
        ASSERT_DOUBLE_EQ(m.c->credit, 0);
        m.c->credit = 2;
        m.view.Table().EnableButton(kRowBetThree);
        m.Click(kRowBetThree);
        EXPECT_DOUBLE_EQ(m.c->bet, 1);
        EXPECT_DOUBLE_EQ(m.c->credit, 2);
        m.c->credit = 5;
        m.view.Table().DisableButton(kRowBetThree);
        m.Key(win::VK_SPACE);
        EXPECT_DOUBLE_EQ(m.c->bet, 1);
        EXPECT_EQ(m.c->spinRequested, 0);
    }
    { // Space puts three coins on the line, the one bet before taken back, and no spin.
        Machine m(100.0);
        m.Open();
        m.Click(5);
        m.Click(kRowBetOne);
        m.Key(win::VK_SPACE);
        EXPECT_DOUBLE_EQ(m.c->bet, 3);
        EXPECT_DOUBLE_EQ(m.c->credit, 2);
        EXPECT_TRUE(m.Enabled(kRowSpin));
        EXPECT_FALSE(m.Enabled(kRowBetThree) || m.Enabled(kRowBetOne));
        EXPECT_EQ(m.c->spinRequested, 0);
    }
    { // A double click on bet one bets once: the second press comes as WM_LBUTTONDBLCLK.
        Machine m(100.0);
        m.Open();
        m.Click(5);
        const L::Rect r = L::HitAreasOf(kRowBetOne).first;
        const int x = r.x + 10, y = r.y + 10;
        m.Mouse(win::WM_LBUTTONDOWN, x, y, win::MK_LBUTTON);
        m.Mouse(win::WM_LBUTTONUP, x, y, 0);
        m.Mouse(win::WM_LBUTTONDBLCLK, x, y, win::MK_LBUTTON);
        m.Mouse(win::WM_LBUTTONUP, x, y, 0);
        EXPECT_DOUBLE_EQ(m.c->bet, 1);
        EXPECT_EQ(m.Sounds("../wav/slotbutt.wav"), 1);
    }
    { // A press released off its row, or with the right button, does nothing.
        Machine m(100.0);
        m.Open();
        m.Click(5);
        const L::Rect r = L::HitAreasOf(kRowBetOne).first;
        m.Mouse(win::WM_LBUTTONDOWN, r.x + 5, r.y + 5, win::MK_LBUTTON);
        m.Mouse(win::WM_LBUTTONUP, 320, 200, 0);
        m.Mouse(win::WM_RBUTTONDOWN, r.x + 5, r.y + 5, win::MK_RBUTTON);
        m.Mouse(win::WM_RBUTTONUP, r.x + 5, r.y + 5, 0);
        EXPECT_DOUBLE_EQ(m.c->bet, 0);
        EXPECT_EQ(m.view.Rows()[kRowBetOne][kBtnClicked], 2);
        EXPECT_EQ(m.view.Rows()[kRowBetOne][kBtnShown], kButtonEnabled);
    }
}

TEST(SlotMachine, ASpinAskedForWithoutABetWaitsForTheBet)
{
    // Bet one, cash out, Enter: no SPIN goes out; the next bet starts the spin.
    Machine m(100.0);
    m.Open();
    m.Click(5);
    m.Click(kRowBetOne);
    m.Click(kRowCashOut);
    EXPECT_DOUBLE_EQ(m.c->money, 100);
    m.Key(win::VK_RETURN);
    for (int i = 0; i < 50; ++i)
        m.Tick();
    EXPECT_EQ(m.Spins(), 0);
    m.Click(4);
    m.Click(kRowBetOne);
    ASSERT_TRUE(m.RunUntil([&] { return m.Spins() == 1; }));
    EXPECT_NE(m.requests.back().find("BET=1.000000,1.000000"), std::string::npos) << m.requests.back();
}

TEST(SlotMachine, AWholeSpinStopsTheReelsOnTheServersStopsAndPays)
{
    // Stops 0, 10, 1: two cherries pay 4 a coin.
    Machine m(100.0);
    m.services.draws = {0, 10, 1};
    m.Open();
    m.Click(5);
    m.Click(kRowBetThree);
    ASSERT_TRUE(m.RunUntil([&] { return m.Spins() == 1 && m.c->state == kWaitBet; }));
    EXPECT_EQ(m.ReelValue(1), StopValue(0));
    EXPECT_EQ(m.ReelValue(2), StopValue(10));
    EXPECT_EQ(m.ReelValue(3), StopValue(1));
    EXPECT_DOUBLE_EQ(m.c->win, 12);
    EXPECT_DOUBLE_EQ(m.c->credit, 2 + 12);
    EXPECT_NEAR(m.services.balance, 100 + 9, 1e-9);
    EXPECT_EQ(m.Sounds("loop ../wav/slotspin.wav"), 1);
    EXPECT_EQ(m.Sounds("../wav/spinstop.wav"), 2);
    EXPECT_EQ(m.Sounds("../wav/slotstop.wav"), 1);
    EXPECT_EQ(m.Sounds("../wav/cashout.wav"), 6) << "twelve coins drop six times";
}

TEST(SlotMachine, WithAnimationsOffNoFrameIsDrawn)
{
    Machine m(100.0);
    m.module.animations = 0;
    m.services.draws = {4, 4, 4};
    m.Open();
    m.Click(6);
    m.Click(kRowBetOne);
    m.Click(kRowLever);
    bool spinFrame = false, lever = false, coin = false;
    ASSERT_TRUE(m.RunUntil([&] {
        for (int reel = 1; reel <= kSlotReels; ++reel)
            spinFrame =
                spinFrame || (m.ReelValue(reel) >= FrameValue(0) && m.ReelValue(reel) < FrameValue(66));
        lever = lever || m.At(L::kLeverArm.x + 20, L::kLeverArm.y + 20) != kFaceValue;
        coin = coin || m.At(L::kCoinStart.x + 16, L::kCoinStart.y + 16) != kFaceValue;
        return m.Spins() == 1 && m.c->state == kWaitBet;
    }));
    EXPECT_FALSE(spinFrame);
    EXPECT_FALSE(lever);
    EXPECT_FALSE(coin);
    for (int reel = 1; reel <= kSlotReels; ++reel)
        EXPECT_EQ(m.ReelValue(reel), StopValue(4));
    // Each reel stopped on its first stop step: one tick per reel.
    EXPECT_EQ(m.Sounds("../wav/spinstop.wav"), 2);
    m.Click(kRowCashOut);
    for (int i = 0; i < 30; ++i)
        m.Tick();
    EXPECT_EQ(m.module.cashOut, 1) << "the cash-out waits for the animations";
}

TEST(SlotMachine, SoundsOffMidSpinStopTheLoop)
{
    Machine m(100.0);
    m.Open();
    m.Click(5);
    m.Click(kRowBetThree);
    ASSERT_TRUE(m.RunUntil([&] { return m.c->state == kStopReel1; }));
    m.module.soundEffects = 0;
    ASSERT_TRUE(m.RunUntil([&] { return m.c->state == kStopReel2; }));
    ASSERT_FALSE(m.sounds.empty());
    EXPECT_EQ(m.sounds.back(), "stop");
}

} // namespace
} // namespace lumbra::sl::test
