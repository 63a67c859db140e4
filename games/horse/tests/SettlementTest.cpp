/*
 * Checks how payoffs are printed and how bets change the accounts once the order is official.
 * SettleTest fixes the order and odds and posts the payoffs, since settlement reads those posted
 * amounts; a test then places bets and calls SettleBets. After paying, that call also decides
 * whether the game ends, either by a broken bank or by players with too little left, and returns 1
 * only when the answer to the play-again question is no.
 */
#include "games/horse/tests/HorseFixture.h"

namespace horse::test {
namespace {

TEST(HorsePayoffTextTest, DimesAsDollarsAndCents)
{
    struct Case {
        int32_t dimes;
        const char* text;
    };
    // The amount is in tenths of a dollar, so the last digit becomes the first cent digit and a
    // zero follows: 145 gives 14, 5 and 0.
    const Case cases[] = {{145, "$14.50"}, {28, "$2.80"}, {580, "$58.00"}, {5, "$0.50"}, {0, "$0.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(PayoffText(c.dimes), c.text) << c.dimes;
}

TEST(HorseRightAlignTest, EachMagnitudeEdge)
{
    struct Case {
        int32_t amount, x;
    };
    // Each digit after the first moves the text 8 to the left, up to six times: 1000 has four
    // digits and starts at 480 - 24 = 456. From a million on the position stays at 432, and a
    // negative amount is placed like a single digit.
    const Case cases[] = {
        {0, 480},      {9, 480},      {10, 472},      {99, 472},         {100, 464},
        {999, 464},    {1000, 456},   {9999, 456},    {10000, 448},      {99999, 448},
        {100000, 440}, {999999, 440}, {1000000, 432}, {2147483647, 432}, {-5, 480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RightAlignX(480, c.amount), c.x) << c.amount;
}

// Horses 1, 2, 3 are first, second and third; horse h runs at odds oddsOf[h].
class SettleTest : public HorseTest {
protected:
    // Takes the odds from horse 1 on, so horse h reads element h - 1. The order and odds have to
    // be set before PostPayoffs, which works from them. Clearing the screen afterwards leaves just
    // what the settlement itself shows.
    void Official(const std::vector<int32_t>& oddsOf)
    {
        for (int32_t h = 1; h <= kHorses; ++h)
            s.odds[h] = oddsOf[h - 1];
        s.boardOrder = {0, 1, 2, 3, 4};
        rules.PostPayoffs();
        screen.Clear();
    }
};

TEST_F(SettleTest, EachRuleOfTheTable)
{
    // The change is the payout less the stake. A payout is payoff * wager / 20 in whole dollars:
    // 145 * 50 / 20 = 362.5 becomes 362.
    struct Case {
        int32_t wager, horse, kind;
        int32_t change;
    };
    // Odds: winner 5, second 3, third 7.
    const Case cases[] = {
        {50, 1, kWin, 362 - 50},           // 5 * 29 = 145 per $2
        {50, 1, kPlace, 250 - 50},         // 100
        {50, 1, kShow, 175 - 50},          // 70
        {50, 2, kWin, -50},                // second collects nothing on Win
        {50, 2, kPlace, 150 - 50},         // 3 * 20 = 60
        {50, 2, kShow, 105 - 50},          // 42
        {50, 3, kPlace, -50},              // third only pays Show
        {50, 3, kShow, 245 - 50},          // 98
        {50, 4, kShow, -50},               // fourth loses
        {15, 1, kWin, 145 * 15 / 20 - 15}, // truncated: 108
        {10, 8, kWin, -10},
    };
    for (const Case& c : cases) {
        // The previous case changed the account, so the payoffs and balances are set afresh.
        Official({5, 3, 7, 2, 2, 2, 2, 2});
        s.account.fill(1000);
        Bet(1, c.wager, c.horse, c.kind);
        EXPECT_EQ(rules.SettleBets(), 0);
        EXPECT_EQ(s.account[1], 1000 + c.change) << c.horse << " kind " << c.kind;
        // Bets stay in place after settlement.
        EXPECT_EQ(s.wager[1], c.wager);
        EXPECT_TRUE(screen.boxes.empty());
    }
}

// The place payoff is 3 * 20 = 60 per $2, so 50 returns 150 and gains 100.
TEST_F(SettleTest, PlaceOnAWinnerAtOddsThreeGainsOneHundred)
{
    Official({3, 4, 5, 6, 7, 8, 9, 10});
    Bet(2, 50, 1, kPlace);
    rules.SettleBets();
    EXPECT_EQ(s.account[2], 1100);
}

// The product is 5,220,000,000, while the final balance of 261,000,000 fits in 32 bits again. Only
// the intermediate step needs the wider type.
TEST_F(SettleTest, MultiMillionWagerSettlesExactlyIn64Bits)
{
    Official({20, 3, 7, 2, 2, 2, 2, 2});
    s.account[3] = 9'000'000;
    Bet(3, 9'000'000, 1, kWin); // 580 * 9,000,000 is past 32 bits
    int32_t atBreak = 0;
    // The broken bank restarts the game and sets the account back to 1000, so the balance has to
    // be read while the first box is up. The test for 0 keeps the second box from overwriting it.
    screen.onBox = [&](std::string_view) {
        if (atBreak == 0)
            atBreak = s.account[3];
    };
    rules.SettleBets();
    EXPECT_EQ(atBreak, 9'000'000 + 580LL * 9'000'000 / 20 - 9'000'000);
    EXPECT_EQ(s.account[3], 1000);
}

// Ten million itself breaks the bank and one dollar less does not. The restart resets all four
// accounts and drops the bets.
TEST_F(SettleTest, BankBreakAtTenMillion)
{
    Official({5, 3, 7, 2, 2, 2, 2, 2});
    s.account[1] = 9'999'999;
    EXPECT_EQ(rules.SettleBets(), 0);
    EXPECT_TRUE(screen.boxes.empty());
    EXPECT_EQ(s.account[1], 9'999'999);

    s.account[1] = 10'000'000;
    Bet(2, 50, 4, kWin); // cleared by the restart
    EXPECT_EQ(rules.SettleBets(), 0);
    ASSERT_EQ(screen.boxes.size(), 2u);
    EXPECT_EQ(screen.boxes[0].text, "Player 1 has broken the bank!");
    EXPECT_EQ(screen.boxes[0].caption, "A New Millionaire!");
    EXPECT_EQ(screen.boxes[1].text, "Do you want to play again?");
    EXPECT_EQ(screen.boxes[1].caption, "Play again");
    EXPECT_EQ(screen.boxes[1].style, MB_YESNO);
    EXPECT_EQ(s.account, (PlayerValues{0, 1000, 1000, 1000, 1000}));
    EXPECT_EQ(s.wager[2], 0);
    EXPECT_EQ(s.horse[2], 0);
    EXPECT_EQ(screen.statusPanels, 1);
}

TEST_F(SettleTest, TwoBreakersHearOneSoundAndGetABoxEachInPlayerOrder)
{
    Official({5, 3, 7, 2, 2, 2, 2, 2});
    s.account = {0, 500, 12'000'000, 500, 10'000'001};
    // Sounds are held back while the intro is pending, so it is ended here to let the one sound be
    // recorded.
    rules.SetIntroDuration(0);
    rules.SettleBets();
    EXPECT_EQ(screen.sounds,
              (std::vector<RecordingHorseScreen::Sound>{{HorseSound::Million, PlayMode::Sync}}));
    ASSERT_EQ(screen.boxes.size(), 3u);
    EXPECT_EQ(screen.boxes[0].text, "Player 2 has broken the bank!");
    EXPECT_EQ(screen.boxes[1].text, "Player 4 has broken the bank!");
    EXPECT_EQ(screen.boxes[2].text, "Do you want to play again?");
}

// After the lost bet the accounts hold 9, 0, 0 and 3. With nobody at 10 or more the game asks to
// restart at once.
TEST_F(SettleTest, AllBrokeRestartsWithoutTheMillionaireBoxes)
{
    Official({5, 3, 7, 2, 2, 2, 2, 2});
    s.account = {0, 9, 0, 50, 3};
    Bet(3, 50, 8, kWin); // loses the last 50
    EXPECT_EQ(rules.SettleBets(), 0);
    EXPECT_TRUE(screen.sounds.empty());
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text, "Do you want to play again?");
    EXPECT_EQ(s.account, (PlayerValues{0, 1000, 1000, 1000, 1000}));
}

TEST_F(SettleTest, OneAccountOfTenKeepsTheGameGoing)
{
    Official({5, 3, 7, 2, 2, 2, 2, 2});
    s.account = {0, 9, 0, 10, 3};
    EXPECT_EQ(rules.SettleBets(), 0);
    EXPECT_TRUE(screen.boxes.empty());
    EXPECT_EQ(s.account[3], 10);
}

// Closing the box or any unexpected answer counts as yes; 1 is returned for IDNO alone.
TEST_F(SettleTest, OnlyNoStopsThePlay)
{
    struct Case {
        int32_t answer;
        int32_t result;
    };
    const Case cases[] = {{IDNO, 1}, {IDYES, 0}, {IDOK, 0}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        Official({5, 3, 7, 2, 2, 2, 2, 2});
        s.account = {0, 5, 5, 5, 5};
        screen.boxAnswers = {c.answer};
        EXPECT_EQ(rules.SettleBets(), c.result) << c.answer;
    }
}

TEST_F(HorseTest, NoAfterARaceClosesTheWindow)
{
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    RoundRobin();
    s.account = {0, 5, 5, 5, 5};
    screen.boxAnswers = {IDNO};
    rules.RunRace();
    EXPECT_EQ(screen.closes, 1);

    // The first race used up its setup, so another is made. Closes are counted over both races,
    // and a count still at 1 shows that yes left the window open.
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    s.account = {0, 5, 5, 5, 5};
    screen.boxAnswers = {IDYES};
    rules.RunRace();
    EXPECT_EQ(screen.closes, 1);
    EXPECT_EQ(s.account[1], 1000);
}

} // namespace
} // namespace horse::test
