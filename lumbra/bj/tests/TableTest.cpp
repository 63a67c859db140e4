// The table's input over the client record: chips, re-bet, the action rows, keys and the
// continue prompt, and a hand played by presses alone against the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/bj/client/Table.h"
#include "lumbra/bj/testing/ClientHarness.h"
#include "lumbra/framework/Playback.h"
#include "platform/win/user_constants.h"

namespace bj::test {
namespace {

// These tests press rows and keys on BlackJackTable and read the results back from the client
// record, the enabled rows and the captured sounds and boxes. In the fixture no server runs, so a
// press shows only as changed record fields or callbacks. Money and bet must be set before
// OpenBetting, because the chip rows are worked out from what is left. The last test instead steps
// client and server in turn until the record reaches a wanted state.
constexpr win::UINT kLeft = 1;
constexpr win::UINT kRight = 2;

// Member order matters: game is built before the table that is given it, while sounds, boxes and
// closes are built after. The callbacks therefore capture just this and may touch those members
// only once construction is over.
struct TableFixture : ::testing::Test {
    TableFixture() : table(game, Outside())
    {
        // Playback is passed so that the Deal test can read the button log; the two null arguments
        // are parts these tests do without.
        table.Attach(&record, &instant, nullptr, &playback, nullptr);
        record.money = 1000;
        record.minBet = 5;
        record.maxBet = 500;
        record.bettingOpen = 1;
    }
    TableOutside Outside()
    {
        TableOutside o;
        o.playWave = [this](const char* file, int, int) { sounds.emplace_back(file); };
        // Boxes are recorded and answered with 1 at once, so no test waits for a person.
        o.box = [this](const char* text, const char*, unsigned) {
            boxes.emplace_back(text);
            return 1;
        };
        o.postClose = [this] { ++closes; };
        return o;
    }
    // The row argument decides what is pressed; the coordinates stay at 0, 0 in every test.
    void Click(int row, win::UINT side = kLeft) { table.OnTableMouse(0, 0, side, 0, row); }
    // Betting as the client opens it: the chips the money covers, Deal once the bet allows.
    void OpenBetting()
    {
        table.ShowMoney(record.money - record.bet, true);
        table.EnableButton(kRowRebet);
    }

    lumbra::GameCfg game;
    lumbra::Playback playback;
    InstantTable instant;
    BlackJackClientRecord record;
    BlackJackTable table;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
    int closes = 0;
};

TEST_F(TableFixture, ChipsFollowTheMoneyLeft)
{
    // 30 less the bet of 10 leaves 20: row 6, the $25 chip, stays off and its click changes
    // nothing, while row 5, the $5 chip, lifts the bet to 15.
    record.money = 30;
    record.bet = 10;
    OpenBetting();
    EXPECT_FALSE(table.IsButtonEnabled(6)) << "20 left does not cover $25";
    Click(6);
    EXPECT_EQ(record.bet, 10);
    Click(5);
    EXPECT_EQ(record.bet, 15);
    EXPECT_EQ(instant.drawn.betSpot1, 15) << "the bet's stack is drawn";
    EXPECT_TRUE(table.IsButtonEnabled(kRowDeal));
}

TEST_F(TableFixture, AddBetChipsStopsAtTheLimits)
{
    struct Case {
        double money, bet;
        int amount;
        double after;
    };
    // The two limits act differently. 490 + 100 is cut to the maximum of 500, but with 40 in money
    // a $25 chip on a bet of 30 is refused whole, since only 10 is left. Taking away stops at 0,
    // and 7.5 less 25 keeps the half: 0.5.
    const Case cases[] = {
        {1000, 490, 100, 500}, {1000, 500, 1, 500}, {1000, 3, -5, 0},
        {1000, 0, -1, 0},      {40, 30, 25, 30},    {1000, 7.5, -25, 0.5},
    };
    for (const Case& c : cases) {
        record.money = c.money;
        record.bet = c.bet;
        table.AddBetChips(c.amount);
        EXPECT_EQ(record.bet, c.after) << c.bet << " + " << c.amount;
    }
    // With betting closed the same call must leave the bet alone, even though money and limits
    // would allow it.
    record.bettingOpen = 0;
    record.bet = 10;
    table.AddBetChips(5);
    EXPECT_EQ(record.bet, 10) << "no chips outside betting";
}

TEST_F(TableFixture, RightClickOnTheRebetAreaTakesTheTopChip)
{
    // The top chip is the smallest of the greedy stack. 130 is 100 + 25 + 5, so 5 goes and 125
    // stays; then 25 goes; a single 100 or 500 chip leaves 0; 3 is three $1 chips and leaves 2.
    const std::pair<double, double> cases[] = {{130, 125}, {125, 100}, {100, 0}, {500, 0}, {3, 2}};
    for (auto [bet, after] : cases) {
        record.bet = bet;
        OpenBetting();
        Click(kRowRebet, kRight);
        EXPECT_EQ(record.bet, after) << bet;
    }
}

TEST_F(TableFixture, RepeatLastBet)
{
    // A last bet of 100 against 60 in money is cut to 60, not refused as a chip would be.
    record.lastBet = 100;
    record.money = 60;
    OpenBetting();
    Click(kRowRebet);
    EXPECT_EQ(record.bet, 60);
    EXPECT_TRUE(table.IsButtonEnabled(kRowDeal));
    // With no last bet to repeat, the bet stays at 0. The method is called directly, so the row's
    // enabled state plays no part.
    record.lastBet = 0;
    record.bet = 0;
    table.RepeatLastBet();
    EXPECT_EQ(record.bet, 0);
}

TEST_F(TableFixture, DealKeepsTheBetForRebetAndIsLogged)
{
    record.bet = 25;
    record.stepCounter = 7;
    OpenBetting();
    // OpenBetting enables only the re-bet row itself, so Deal is enabled by hand to test the key
    // alone.
    table.EnableButton(kRowDeal);
    table.OnKey(win::WM_CHAR, 'd', 0);
    EXPECT_EQ(record.dealRequested, 1);
    EXPECT_EQ(record.lastBet, 25);
    // The size is asserted first because front() on an empty log would be undefined. The logged
    // step must equal the record's counter, 7, as replay places a press by that number.
    ASSERT_EQ(playback.btnLogClient.events.size(), 1u);
    EXPECT_EQ(playback.btnLogClient.events.front().button, kRowDeal);
    EXPECT_EQ(playback.btnLogClient.events.front().step, 7);
}

TEST_F(TableFixture, KeysPressOnlyEnabledRows)
{
    table.DisableGameButtons();
    table.EnableButton(kRowHit);
    table.OnKey(win::WM_CHAR, 'S', 0);
    table.OnKey(win::WM_CHAR, 'D', 0);
    EXPECT_EQ(record.standRequested + record.dealRequested, 0);
    // Bit 30 of a key message's lParam says the key was already down, which marks an auto-repeat.
    table.OnKey(win::WM_CHAR, 'h', 1 << 30);
    EXPECT_EQ(record.hitRequested, 0) << "auto-repeat is ignored";
    table.OnKey(win::WM_CHAR, 'H', 0);
    EXPECT_EQ(record.hitRequested, 1);
    table.OnKey(win::WM_KEYUP, win::VK_ESCAPE, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(TableFixture, ContinuePromptFollowsTheNewGameOption)
{
    // On: a table click does nothing, New game (in Split's place) or any key continues.
    game.newGameButton = 1;
    table.DisableGameButtons();
    table.EnableButton(kRowNewGame);
    Click(0);
    EXPECT_EQ(record.continueRequested, 0);
    // Only the New game row is enabled here, yet the press arrives on Split's row, so the table
    // has to map one to the other.
    Click(kRowSplit);
    EXPECT_EQ(record.continueRequested, 1) << "Split's area counts as New game";
    EXPECT_FALSE(table.IsButtonEnabled(kRowNewGame));
    record.continueRequested = 0;
    // The first continue switched the row off, so it is enabled again before the key is tried.
    table.EnableButton(kRowNewGame);
    table.OnKey(win::WM_KEYUP, 'X', 0);
    EXPECT_EQ(record.continueRequested, 1);
    // Off: the first click anywhere continues.
    game.newGameButton = 0;
    record.continueRequested = 0;
    Click(0);
    EXPECT_EQ(record.continueRequested, 1);
}

TEST_F(TableFixture, SoundsOnPressOnlyWhereTheyApply)
{
    record.bet = 500;
    OpenBetting();
    // Row -1 stands for no row; neither the press nor the release may make a sound.
    table.OnTableMouse(0, 0, win::WM_LBUTTONDOWN, 0, -1); // nothing under the mouse
    table.OnTableMouse(0, 0, win::WM_LBUTTONUP, 0, -1);
    EXPECT_TRUE(sounds.empty());
    // The fixture sets just the wave, box and close callbacks, so asking for the options ends in
    // the error box, whose text is checked.
    Click(kRowOptions);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to show the config dialog"});
}

// A hand by presses only: the $5 chip, Deal, Stand, then the next hand's betting.
TEST(TableHand, BetFiveDealStandAgainstTheServer)
{
    lumbra::GameCfg game;
    game.newGameButton = 0;
    BlackJackTable table(game, {});
    Table t(1000);
    // A stacked deck fixes the outcome, so the exact status text and balance below can be
    // expected.
    t.Stack({"TD", "8H", "9C", "7S"});
    table.Attach(t.client.get(), &t.instant, nullptr, nullptr, nullptr);
    // The client steps before the server, the order the real tick uses, so a request sent in one
    // tick can be served in the same one.
    auto tick = [&] {
        ClientStep(*t.client, t.clientChannel, table, t.instant);
        ServerStep(*t.server, t.serverChannel, 1, t.services);
    };
    auto runTo = [&](int32_t state) {
        // The limit of 500 ticks turns a machine that never arrives into a failed assertion, not
        // an endless loop.
        for (int i = 0; i < 500 && t.client->state != state; ++i)
            tick();
        return t.client->state == state;
    };
    ASSERT_TRUE(runTo(kBetting));
    // runTo stops as soon as the state number appears; one more tick lets the client act in that
    // state before the rows are checked.
    tick();
    EXPECT_TRUE(table.IsButtonEnabled(4) && table.IsButtonEnabled(8));
    EXPECT_FALSE(table.IsButtonEnabled(kRowDeal));
    table.OnTableMouse(0, 0, kLeft, 0, 5);
    EXPECT_EQ(t.client->bet, 5);
    table.OnTableMouse(0, 0, kLeft, 0, kRowDeal);
    ASSERT_TRUE(runTo(kDecision));
    EXPECT_FALSE(table.IsButtonEnabled(5)) << "no chips once dealt";
    table.OnKey(win::WM_CHAR, 's', 0);
    ASSERT_TRUE(runTo(kResultWait));
    EXPECT_EQ(table.Status(), "Press anywhere to continue - You win $5.00");
    EXPECT_DOUBLE_EQ(t.services.balance, 1005);
    // With newGameButton at 0 a click on any row continues, so row 0 is enough to start the next
    // hand.
    table.OnTableMouse(0, 0, kLeft, 0, 0);
    ASSERT_TRUE(runTo(kBetting));
    EXPECT_EQ(t.client->lastBet, 5);
}

} // namespace
} // namespace bj::test
