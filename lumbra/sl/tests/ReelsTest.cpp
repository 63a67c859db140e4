// The reels and the animations, step by step on the test sheet.
#include <gtest/gtest.h>

#include "lumbra/sl/tests/MachineHarness.h"

namespace lumbra::sl::test {
namespace {

TEST(SlotReels, DropsArePayoutCoinsHalvedWithinTheirBounds)
{
    struct Case {
        bool cashOut;
        int coins, drops;
    };
    const Case cases[] = {{false, 1, 1}, {false, 10, 5}, {false, 200, 24}, {true, 100, 10}, {true, 3, 1}};
    for (const Case& c : cases) {
        Machine m;
        int calls = 0;
        while (!(c.cashOut ? m.view.CashOutStep(c.coins) : m.view.PayoutStep(c.coins)) && calls < 1000)
            ++calls;
        EXPECT_EQ(m.Sounds("../wav/cashout.wav"), c.drops) << c.coins;
        // Nothing on the first call, then eight frames and the drop for each coin.
        EXPECT_EQ(calls + 1, 1 + 9 * c.drops) << c.coins;
        EXPECT_EQ(m.At(L::kTray.x + 5, L::kTray.y + 5), kFaceValue) << "the tray is cleared";
    }
    // The frames stand in the tray in order.
    Machine m;
    m.view.PayoutStep(4);
    for (int k = 0; k < L::kPayoutFrames; ++k) {
        m.view.PayoutStep(4);
        EXPECT_EQ(m.At(L::kTray.x + 5, L::kTray.y + 5), PayoutValue(k));
    }
}

TEST(SlotReels, AReelWrapsAfterItsLastFrameAndStopsOnItsStop)
{
    Machine m;
    m.view.SetReelPosition(1, 65);
    m.view.SpinReel(1);
    EXPECT_EQ(m.ReelValue(1), FrameValue(65));
    EXPECT_EQ(m.view.ReelPosition(1), 0);
    // From 65, stop 0 is reached on the first step: the frame drawn, then the stop.
    m.view.SetReelPosition(2, 65);
    EXPECT_EQ(m.view.StopReel(2, 0), 1);
    EXPECT_EQ(m.view.ReelPosition(2), 0);
    EXPECT_EQ(m.ReelValue(2), StopValue(0));
    EXPECT_EQ(m.Sounds("../wav/spinstop.wav"), 1);
    // Stop 5 from frame 3 turns on until the frame after the step belongs to stop 5.
    m.view.SetReelPosition(3, 3);
    int steps = 1;
    while (!m.view.StopReel(3, 5))
        ++steps;
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(m.view.ReelPosition(3), 15);
    EXPECT_EQ(m.ReelValue(3), StopValue(5));
    EXPECT_EQ(m.Sounds("../wav/slotstop.wav"), 1);
    // With animations off the first step stops, without a frame.
    m.module.animations = 0;
    m.view.SetReelPosition(1, 10);
    EXPECT_EQ(m.view.StopReel(1, 20), 1);
    EXPECT_EQ(m.view.ReelPosition(1), 10);
    EXPECT_EQ(m.ReelValue(1), StopValue(20));
}

TEST(SlotReels, TheStartPicturesShowTheStopOfTheirPosition)
{
    Machine m;
    m.view.InitReels();
    for (int reel = 1; reel <= kSlotReels; ++reel) {
        const int p = m.view.ReelPosition(reel);
        EXPECT_TRUE(p >= 0 && p <= 22) << p;
        EXPECT_EQ(m.ReelValue(reel), StopValue(p / 3));
    }
}

TEST(SlotReels, TheLeverTakesTenStepsAndTheSpinComesOnTheTwelfthTick)
{
    Machine m;
    std::vector<int> shown;
    int calls = 0;
    for (; calls < 40; ++calls) {
        const uint8_t before = m.At(L::kLeverArm.x + 20, L::kLeverArm.y + 20);
        const int done = m.view.LeverStep();
        const uint8_t after = m.At(L::kLeverArm.x + 20, L::kLeverArm.y + 20);
        if (after != before || done)
            shown.push_back(calls + 1);
        if (done)
            break;
    }
    // Frames on calls 3, 5, ..., 19 (poses 0 1 2 3 4 3 2 1 0), the rest on 21.
    EXPECT_EQ(calls + 1, 21);
    EXPECT_EQ(m.At(L::kLeverArm.x + 20, L::kLeverArm.y + 20), kFaceValue);
    EXPECT_EQ(m.At(L::kLeverBase.x + 5, L::kLeverBase.y + 5), kFaceValue);
    const std::vector<int> changes = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    EXPECT_EQ(shown, changes);

    // Through the client: the lever row pulls, the spin is asked for on the twelfth tick.
    Machine game(100.0);
    game.Open();
    game.Click(5);
    game.Click(kRowBetOne);
    game.Click(kRowLever);
    EXPECT_EQ(game.Sounds("../wav/lever.wav"), 1);
    EXPECT_EQ(game.module.spinLock, 1);
    int ticks = 0;
    while (game.c->state != kSpinStart && ticks < 100) {
        game.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13) << "requested on the twelfth tick, taken on the next";
}

TEST(SlotReels, TheCoinStaysInsideItsClip)
{
    Machine m;
    int frames = 0;
    for (; frames < 40; ++frames) {
        const int done = m.view.CoinInStep();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (m.At(x, y) == kCoinValue) {
                    ASSERT_TRUE(x < L::kCoinInClip.w && y < L::kCoinInClip.h) << x << "," << y;
                }
        if (done)
            break;
    }
    EXPECT_EQ(frames + 1, L::kCoinInFrames);
    // The last frame has fallen behind the slot's lip: nothing of the coin is left.
    for (int y = L::kCoinInArea.y; y < L::kCoinInArea.y + L::kCoinInArea.h; ++y)
        for (int x = L::kCoinInArea.x; x < L::kCoinInArea.x + L::kCoinInArea.w; ++x)
            ASSERT_EQ(m.At(x, y), kFaceValue) << x << "," << y;
}

} // namespace
} // namespace lumbra::sl::test
