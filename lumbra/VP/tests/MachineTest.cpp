// The machine's buttons and money, the pay-table blink, the coin animations, the flip
// schedules and the settings file's coin value.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "lumbra/VP/client/Flips.h"
#include "lumbra/VP/tests/ClientHarness.h"
#include "lumbra/framework/Settings.h"
#include "platform/win/user_constants.h"

namespace vp::test {
namespace {

namespace L = lumbra::vp::layout;

// A machine open for betting with 100 outside. The amounts are set again after Attach so that a
// test starts from them whatever Attach did to the record, and the buttons are then updated from
// those amounts.
struct Machine : TestMachine {
    Machine(double credits, double coinsBet, double value)
    {
        bettingOpen = true;
        coinValue = value;
        record.money = {100, credits, coinsBet, 0, 0};
        Attach(&record, nullptr, nullptr);
        record.money = {100, credits, coinsBet, 0, 0};
        UpdateBetButtons();
        DrawMoneyPanel(false);
    }
    // The record is a member of this struct and is destroyed before the TestMachine base, so it is
    // detached while it still exists.
    ~Machine() { Attach(nullptr, nullptr, nullptr); }
    bool On(int row) const { return IsButtonEnabled(row) == 1; }
    VideoPokerClientRecord record;
};

TEST(VpMachine, BetButtonsFollowCreditsCoinsAndCoinValue)
{
    struct Case {
        double credits, coinsBet, value;
        bool betOne, betMax, deal, cashOut;
    };
    // Credits and coin value are money, while coinsBet is a number of coins. Bet max needs credits
    // for the coins still missing up to five: with 2 coins bet at 1, credits of 3 are just enough,
    // while 3.5 with none bet is too little. With five coins already bet, even credits of 100
    // leave both bet buttons off.
    const Case cases[] = {
        {3.5, 0, 1, true, false, false, true},    {5, 0, 1, true, true, false, true},
        {3, 2, 1, true, true, true, true},        {0.2, 0, 0.25, false, false, false, true},
        {1.25, 0, 0.25, true, true, false, true}, {0, 5, 1, false, false, true, false},
        {100, 5, 5, false, false, true, true},
    };
    for (const Case& c : cases) {
        Machine m(c.credits, c.coinsBet, c.value);
        SCOPED_TRACE(c.credits);
        EXPECT_EQ(m.On(L::kRowBetOne), c.betOne);
        EXPECT_EQ(m.On(L::kRowBetMax), c.betMax);
        EXPECT_EQ(m.On(L::kRowDeal), c.deal);
        EXPECT_EQ(m.On(L::kRowCashOut), c.cashOut);
        EXPECT_TRUE(m.On(L::kRowExit));
    }
}

TEST(VpMachine, BettingActions)
{
    { // Bet max with 2 coins bet and 3 in credits bets 3 more and deals.
        Machine m(3, 2, 1);
        m.OnTableMouse(0, 0, lumbra::kPressLeft, 0, L::kRowBetMax);
        EXPECT_DOUBLE_EQ(m.record.money.coinsBet, 5);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 0);
        EXPECT_EQ(m.record.dealRequested, 1);
        // Stops here if nothing was pressed, since back() on an empty container is undefined.
        ASSERT_FALSE(m.pressed.empty());
        EXPECT_EQ(m.pressed.back().first, L::kRowBetMax);
    }
    { // $5 while 2 coins of $1 are bet: the coins go back, none stays bet.
        Machine m(3, 2, 1);
        // The refund is worked out at the old coin value: 2 coins at 1 give back 2, so credits go
        // from 3 to 5. At the new value they would give back 10.
        m.OnTableMouse(0, 0, lumbra::kPressLeft, 0, L::kRowCoin5);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 5);
        EXPECT_DOUBLE_EQ(m.record.money.coinsBet, 0);
        EXPECT_DOUBLE_EQ(m.coinValue, 5);
    }
    { // Bet 1 coin takes the largest bet the credits cover; cash out moves them outside.
        Machine m(0.6, 0, 0.25);
        // Five coins are asked for, but 0.6 covers only two at 0.25, which leaves 0.1. The
        // comparison has to allow for rounding, because 0.6 - 0.5 is not exactly 0.1 in binary.
        m.BetCoins(5);
        EXPECT_DOUBLE_EQ(m.record.money.coinsBet, 2);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 0.1);
        m.CashOut();
        EXPECT_DOUBLE_EQ(m.record.money.outside, 100.1);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 0);
    }
    { // Inserting more than the money outside only drops the coin.
        Machine m(0, 0, 1);
        m.InsertMoney(500);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 0);
        // Frame 0 means the coin has started to fall, although no money moved.
        EXPECT_EQ(m.coinFrame, 0);
        m.InsertMoney(25);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 25);
        EXPECT_DOUBLE_EQ(m.record.money.outside, 75);
    }
    { // Closed betting ignores every money action; "D" with Deal disabled does nothing.
        Machine m(10, 0, 1);
        m.bettingOpen = false;
        m.InsertMoney(5);
        m.BetCoins(1);
        m.CashOut();
        m.ChooseCoinValue(5);
        EXPECT_DOUBLE_EQ(m.record.money.credits, 10);
        EXPECT_DOUBLE_EQ(m.coinValue, 1);
        EXPECT_FALSE(m.On(L::kRowDeal));
        m.OnKey(win::WM_CHAR, 'D', 0);
        EXPECT_EQ(m.record.dealRequested, 0);
    }
}

TEST(VpMachine, KeysPressTheirRowsAndEscapeClosesOnRelease)
{
    Machine keyed(10, 1, 1);
    EXPECT_TRUE(keyed.OnKey(win::WM_CHAR, 'b', 0));
    EXPECT_DOUBLE_EQ(keyed.record.money.coinsBet, 2);
    // Bit 30 of a key message's lParam is set when the key was already down.
    EXPECT_TRUE(keyed.OnKey(win::WM_CHAR, 'b', 1 << 30)); // an auto-repeat does nothing
    EXPECT_DOUBLE_EQ(keyed.record.money.coinsBet, 2);
    EXPECT_TRUE(keyed.OnKey(win::WM_CHAR, 'd', 0));
    EXPECT_EQ(keyed.record.dealRequested, 1);
    // The result tells whether the key belongs to the machine, not whether it did anything: 'x'
    // gives false, while '3' below gives true even with its row disabled.
    EXPECT_FALSE(keyed.OnKey(win::WM_CHAR, 'x', 0));
    // Hold keys press rows that are disabled outside the hold phase: nothing.
    EXPECT_TRUE(keyed.OnKey(win::WM_CHAR, '3', 0));
    EXPECT_EQ(keyed.record.holdRequested[2], 0);
    // The hold rows follow one another, so row kRowHold1 + 2, key '3' and holdRequested[2] all
    // mean the third card.
    keyed.EnableButton(L::kRowHold1 + 2);
    EXPECT_TRUE(keyed.OnKey(win::WM_CHAR, '3', 0));
    EXPECT_EQ(keyed.record.holdRequested[2], 1);
    EXPECT_TRUE(keyed.OnKey(win::WM_KEYDOWN, win::VK_ESCAPE, 0));
    EXPECT_EQ(keyed.closes, 0);
    EXPECT_TRUE(keyed.OnKey(win::WM_KEYUP, win::VK_ESCAPE, 0));
    EXPECT_EQ(keyed.closes, 1);
}

TEST(VpMachine, PaytableRowBlinksWithAPeriodOfFiftyTicks)
{
    Machine m(0, 0, 1);
    m.PaytableHighlight(5, 3, false);
    EXPECT_EQ(m.litCoins, 5);
    EXPECT_EQ(m.blinkCounter, 50);
    std::vector<int> counters;
    for (int i = 0; i < 100; ++i) {
        // With the last argument true the call is one timer tick, and the two zeros do not replace
        // the selection: rank 3 is still there after the loop.
        m.PaytableHighlight(0, 0, true);
        counters.push_back(m.blinkCounter);
    }
    EXPECT_EQ(counters[0], 49);
    // The 49th tick brings the counter to 1 and the 50th puts it back to 50. It does not show 0 in
    // between, and 0 is the value it has when no rank is selected.
    EXPECT_EQ(counters[48], 1);
    EXPECT_EQ(counters[49], 50);
    EXPECT_EQ(counters[99], 50);
    m.PaytableHighlight(2, -1, false); // the rank kept
    EXPECT_EQ(m.litRank, 3);
    m.PaytableHighlight(2, 0, false);
    EXPECT_EQ(m.blinkCounter, 0);
    m.PaytableHighlight(2, 12, false); // out of range selects nothing
    EXPECT_EQ(m.litRank, 0);
}

TEST(VpMachine, PayoutLengthsStayWithinEightyTicks)
{
    struct Case {
        double amount, value;
        int ticks;
    };
    // The length is a multiple of 8 ticks, from 8 up to 80, even for a negative amount. The
    // quotient of 1e300 and 0.25 fits no integer type, so any conversion to an integer has to come
    // after the cap.
    const Case cases[] = {{2, 1, 8}, {250, 1, 80}, {0.5, 0.25, 8}, {7, 1, 24}, {1e300, 0.25, 80}, {-5, 1, 8}};
    for (const Case& c : cases) {
        Machine m(0, 0, c.value);
        m.PayoutCoinsAnimation(false, c.amount);
        int ticks = 0;
        // The bound of 1000 ends the loop if the animation never stops.
        while (m.payoutFrame >= 0 && ticks < 1000) {
            m.PayoutCoinsAnimation(true);
            ++ticks;
        }
        // The call that ends the animation is counted too, so a payout of 8 ticks leaves the loop
        // with ticks at 9.
        EXPECT_EQ(ticks - 1, c.ticks) << c.amount;
        int sounds = 0;
        for (const auto& s : m.sounds)
            sounds += s == "../wav/CashOut.wav";
        // One sound goes with each 8 ticks: 24 ticks give 3.
        EXPECT_EQ(sounds, c.ticks / 8) << c.amount;
    }
}

TEST(VpMachine, CoinFallsForEighteenTicksAndIsNotRestarted)
{
    Machine m(0, 0, 1);
    m.CoinInAnimation(false);
    for (int i = 0; i < 5; ++i)
        m.CoinInAnimation(true);
    // A second start during the fall is ignored; a restart would put the frame back to 0.
    m.CoinInAnimation(false);
    EXPECT_EQ(m.coinFrame, 5);
    int ticks = 5;
    while (m.coinFrame >= 0) {
        m.CoinInAnimation(true);
        ++ticks;
    }
    EXPECT_EQ(ticks, 18);
    m.animations = false;
    m.CoinInAnimation(false);
    EXPECT_EQ(m.coinFrame, -1);
}

TEST(VpMachine, SettingsFileCoinValue)
{
    EXPECT_EQ(CheckedCoinValue(0.25), 0.25);
    EXPECT_EQ(CheckedCoinValue(5), 5);
    EXPECT_EQ(CheckedCoinValue(2.0), 1);
    // Accepted values are matched exactly, so even a tiny difference falls back to 1.
    EXPECT_EQ(CheckedCoinValue(0.2500001), 1);
    const std::array<uint8_t, 8> two = lumbra::SerializeVPokerCfg({2.0});
    EXPECT_EQ(CheckedCoinValue(lumbra::ParseVPokerCfg(two).coinValue), 1);
    // Three bytes are too few for the 8-byte coin value, and the result still has to be the
    // fallback.
    const std::array<uint8_t, 3> shortFile{1, 2, 3};
    EXPECT_EQ(CheckedCoinValue(lumbra::ParseVPokerCfg(shortFile).coinValue), 1);
}

// ---- Flip schedules ------------------------------------------------------------------

struct Recorder : FlipDrawer {
    // Calls are only noted down, so a schedule can be checked without drawing. Erasures are just
    // counted, because the tests don't ask which slot was erased.
    void EraseSlot(int) override { ++erased; }
    void DrawCardRotated(int slot, int32_t angle, bool back) override
    {
        frames.push_back({slot, angle, back});
    }
    void DrawCard(int slot) override { flat.push_back(slot); }
    void DrawBackFlat(int slot) override { backs.push_back(slot); }
    struct Frame {
        int slot;
        int32_t angle;
        bool back;
    };
    int erased = 0;
    std::vector<Frame> frames;
    std::vector<int> flat, backs;
};

// Returns the number of the tick on which the slot's card lands, counting from 1, or -1 if it has
// not landed after 99. The progress array is taken by value, so the caller can use the same start
// values again.
int TicksToLand(FlipKind kind, std::array<int32_t, 5> progress, int slot)
{
    Recorder r;
    for (int tick = 1; tick < 100; ++tick) {
        StepFlips(kind, progress, r);
        if (progress[static_cast<std::size_t>(slot)] >= kFlipDone)
            return tick;
    }
    return -1;
}

TEST(VpFlips, OneCardInThirteenTicksAndTheStagger)
{
    std::array<int32_t, 5> one{0, kFlipDone, kFlipDone, kFlipDone, kFlipDone};
    // Progress grows by 40 a tick except for one jump from 240 to 792: six ticks reach 240, the
    // seventh 792, five more 992, and the thirteenth lands at 1032.
    EXPECT_EQ(TicksToLand(FlipKind::Deal, one, 0), 13);
    std::array<int32_t, 5> five{};
    StaggerFlips(five, {true, true, true, true, true});
    EXPECT_EQ(five, (std::array<int32_t, 5>{0, -200, -400, -600, -800}));
    EXPECT_EQ(TicksToLand(FlipKind::Deal, five, 0), 13);
    // The last card starts at -800 and needs 20 ticks to reach 0, then the usual 13.
    EXPECT_EQ(TicksToLand(FlipKind::Deal, five, 4), 33);
    Recorder r;
    int ticks = 0;
    while (!StepFlips(FlipKind::Deal, five, r))
        ++ticks;
    // StepFlips returns true on the tick that lands the last card, and the loop body does not
    // count that one.
    EXPECT_EQ(ticks + 1, 33);
    EXPECT_EQ(r.erased, 5);
    EXPECT_EQ(r.flat.size(), 5u);
    // Held cards take no part.
    std::array<int32_t, 5> some{};
    // The delay counts only cards that take part: the third card gets -200, not -400, because the
    // second is held.
    StaggerFlips(some, {true, false, true, false, false});
    EXPECT_EQ(some, (std::array<int32_t, 5>{0, kFlipDone, -200, kFlipDone, kFlipDone}));
}

TEST(VpFlips, LooksOnTheWay)
{
    struct Case {
        FlipKind kind;
        int32_t before;
        FlipLook look;
        int32_t after;
    };
    // Below 0 a card waits and nothing is drawn, and a finished card is not moved any further. The
    // jump from 240 to 792 draws the face for a deal or a draw but nothing for a reset, and a
    // landing card lies face up after a deal and back up after a reset.
    const Case cases[] = {
        {FlipKind::Deal, 0, FlipLook::BackRotated, 40},    {FlipKind::Deal, 240, FlipLook::FaceRotated, 792},
        {FlipKind::Reset, 240, FlipLook::Nothing, 792},    {FlipKind::Draw, 240, FlipLook::FaceRotated, 792},
        {FlipKind::Deal, 792, FlipLook::FaceRotated, 832}, {FlipKind::Draw, 792, FlipLook::BackRotated, 832},
        {FlipKind::Deal, 992, FlipLook::FaceFlat, 1032},   {FlipKind::Reset, 992, FlipLook::BackFlat, 1032},
        {FlipKind::Deal, -80, FlipLook::Nothing, -40},     {FlipKind::Deal, 1032, FlipLook::Nothing, 1032},
    };
    for (const Case& c : cases) {
        int32_t p = c.before;
        const FlipFrame f = StepFlip(c.kind, p);
        EXPECT_EQ(f.look, c.look) << c.before;
        EXPECT_EQ(p, c.after) << c.before;
        // The old picture is erased only on the step from 0 to 40, which is why five cards gave
        // five erasures above.
        EXPECT_EQ(f.erase, c.after == 40) << c.before;
    }
}

} // namespace
} // namespace vp::test
