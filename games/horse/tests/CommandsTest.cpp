/*
 * Feeds commands, key presses, clicks and paints to the rules object and compares the game state
 * and the recorded screen calls with what is expected. The fixture's recording screen stands in
 * for the window, and its scripted draw source counts the draws in `used`, so a roll of new odds
 * shows as 16 more draws. Money is held in tenths of a dollar: the $5 command wagers 50. Player
 * commands come before bets in these tests, because the wager, horse and kind commands act on the
 * selected player. Two tests call ClickCommand directly and need no fixture.
 */
#include <climits>

#include "games/horse/HorseCommands.h"
#include "games/horse/horse_layout.h"
#include "games/horse/tests/HorseFixture.h"

namespace horse::test {
namespace {

using MenuItem = RecordingHorseScreen::MenuItem;

TEST_F(HorseTest, PlayerWithNineDimesIsRefused)
{
    // An account of 9 is 90 cents, less than a single dollar.
    s.account[2] = 9;
    // The player commands are consecutive, so CM_PLAYER1 + 1 selects player 2, the one whose
    // account was lowered.
    rules.OnCommand(CM_PLAYER1 + 1);
    EXPECT_EQ(s.selectedPlayer, 0);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text, "Player has nothing to wager");
    EXPECT_EQ(screen.boxes[0].caption, "Out of Buck!");
    EXPECT_EQ(screen.plainRows, 1);
    EXPECT_FALSE(s.raceSetUp);
    // The refusal comes before the roll: a player who cannot bet uses up no draws and leaves the
    // race not set up.
    EXPECT_EQ(script->used, 0);
}

TEST_F(HorseTest, FirstChoiceOfAPlayerRollsAndTheNextDoesNot)
{
    // Player 3 keeps this bet until the roll. It must be gone after player 1 is chosen, which
    // shows that the roll empties the bets of players other than the one selected.
    Bet(3, 50, 2, kWin); // left from the last race
    rules.OnCommand(CM_PLAYER1);
    EXPECT_TRUE(s.raceSetUp);
    EXPECT_EQ(script->used, 16);
    EXPECT_EQ(screen.trackDraws, 1);
    EXPECT_EQ(s.wager[3], 0);
    EXPECT_EQ(screen.highlightedRows, (std::vector<int32_t>{1}));

    rules.OnCommand(CM_PLAYER4);
    // Still 16: the race is already set up, so choosing another player neither rolls again nor
    // redraws the track. A second roll here would wipe the bets made so far.
    EXPECT_EQ(script->used, 16);
    EXPECT_EQ(screen.trackDraws, 1);
    EXPECT_EQ(s.selectedPlayer, 4);
    EXPECT_EQ(screen.highlightedRows, (std::vector<int32_t>{1, 4}));
}

TEST_F(HorseTest, FixedWagersAreLoweredToTheAccount)
{
    struct Case {
        int32_t command, account, wager;
    };
    // The wager is the smaller of the button's amount and the account. $500 asks for 5000, but an
    // account of 1000 lowers it to 1000; $5 asks for 50, but an account of 15 gives 15.
    const Case cases[] = {
        {CM_WAGER5, 1000, 50},        {CM_WAGER10, 1000, 100},     {CM_WAGER50, 1000, 500},
        {CM_WAGER100, 1000, 1000},    {CM_WAGER500, 1000, 1000},   {CM_WAGER1000, 20000, 10000},
        {CM_WAGER5000, 60000, 50000}, {CM_WAGER10000, 2500, 2500}, {CM_WAGER10000, 200000, 100000},
        {CM_WAGER5, 15, 15},
    };
    for (const Case& c : cases) {
        s.account[1] = c.account;
        rules.OnCommand(CM_PLAYER1);
        // Read after the player is chosen, so that only the redraw caused by the wager command is
        // counted.
        int32_t panels = screen.statusPanels;
        rules.OnCommand(c.command);
        EXPECT_EQ(s.wager[1], c.wager) << c.command << " from " << c.account;
        EXPECT_EQ(screen.statusPanels, panels + 1);
    }
}

TEST_F(HorseTest, OtherWagerEntries)
{
    struct Case {
        const char* entry;
        int32_t account;
        int32_t wager;
    };
    // The entry is read as whole dollars: leading blanks and a sign are skipped and reading stops
    // at the first character that is not a digit, so "3.99" gives 3 and a wager of 30. "250" asks
    // for 2500 and is lowered to the account. Numbers too large for 64 bits also end at the
    // account instead of wrapping round. Negative entries, and those without a number, wager 0.
    const Case cases[] = {
        {"12", 1000, 120},
        {"  +7xyz", 1000, 70},
        {"\t 3.99", 1000, 30},
        {"250", 1000, 1000},
        {"99999999999999", 1000, 1000},
        {"99999999999999", 2'000'000, 2'000'000},
        {"-5", 1000, 0},
        {"abc", 1000, 0},
        {"", 1000, 0},
        {"-99999999999999", 1000, 0},
        {"- 5", 1000, 0},
        {"9223372036854775808", 1000, 1000},
    };
    for (const Case& c : cases) {
        s.account[1] = c.account;
        // The player is chosen afresh for each case, since an entry worth nothing ends the turn
        // and leaves nobody selected.
        rules.OnCommand(CM_PLAYER1);
        // Horse 3 and a kind are set before the dialog, so that emptying the bet is a visible
        // change.
        rules.OnCommand(CM_HORSE1 + 2);
        rules.OnCommand(CM_PLACE);
        screen.dialogAnswers = {{IDOK, c.entry}};
        int32_t panels = screen.statusPanels;
        rules.OnCommand(CM_WAGEROTHER);
        EXPECT_EQ(s.wager[1], c.wager) << c.entry;
        EXPECT_EQ(screen.statusPanels, panels + 1);
        if (c.wager == 0) {
            // Nothing wagered: the turn ends and the bet is emptied.
            EXPECT_EQ(s.selectedPlayer, 0) << c.entry;
            EXPECT_EQ(s.horse[1], 0);
            EXPECT_EQ(s.kind[1], 0);
        } else {
            EXPECT_EQ(s.selectedPlayer, 1);
            EXPECT_EQ(s.horse[1], 3);
        }
    }
}

TEST_F(HorseTest, TheDialogOffersThePreviousEntry)
{
    rules.OnCommand(CM_PLAYER1);
    screen.dialogAnswers = {{IDOK, "12"}, {IDOK, "30"}};
    rules.OnCommand(CM_WAGEROTHER);
    rules.OnCommand(CM_WAGEROTHER);
    // A cancelled dialog keeps the last entry too.
    screen.dialogAnswers = {{2, "777"}};
    // Offers "30" and comes back with 2 instead of IDOK, so "777" is dropped and the following
    // dialog offers "30" again.
    rules.OnCommand(CM_WAGEROTHER);
    rules.OnCommand(CM_WAGEROTHER);
    EXPECT_EQ(screen.dialogOffers, (std::vector<std::string>{std::string(14, ' '), "12", "30", "30"}));
    // Fourteen characters is all the dialog takes.
    screen.dialogAnswers = {{IDOK, "1234567890123456789"}};
    rules.OnCommand(CM_WAGEROTHER);
    EXPECT_EQ(s.wagerEntry, "12345678901234");
}

TEST_F(HorseTest, DialogNotEndedWithOkChangesNothing)
{
    rules.OnCommand(CM_PLAYER1);
    rules.OnCommand(CM_WAGER50);
    // Whatever code other than IDOK ends the dialog is treated alike, IDYES included. The entry
    // "1" would have made the wager 10, so the 500 set before shows that it was ignored.
    for (int32_t end : {0, 2, 3, IDYES, -1}) {
        screen.Clear();
        screen.dialogAnswers = {{end, "1"}};
        rules.OnCommand(CM_WAGEROTHER);
        ASSERT_EQ(screen.boxes.size(), 1u);
        EXPECT_EQ(screen.boxes[0].text, "Error executing TOtherDialog");
        EXPECT_EQ(screen.boxes[0].caption, "Error");
        EXPECT_EQ(s.wager[1], 500);
        EXPECT_EQ(s.selectedPlayer, 1);
        EXPECT_EQ(screen.statusPanels, 0);
    }
}

TEST_F(HorseTest, CommandsThatNeedAPlayer)
{
    struct Case {
        int32_t command;
        int32_t panels;
    };
    // The second number is how often the status panel is redrawn. Win, Place and Show redraw it
    // once even when they are refused; the wager and horse commands do not.
    const Case cases[] = {{CM_WAGER5, 0}, {CM_WAGER10000, 0}, {CM_WAGEROTHER, 0}, {CM_HORSE1, 0},
                          {CM_HORSE8, 0}, {CM_WIN, 1},        {CM_PLACE, 1},      {CM_SHOW, 1}};
    for (const Case& c : cases) {
        screen.Clear();
        rules.OnCommand(c.command);
        ASSERT_EQ(screen.boxes.size(), 1u) << c.command;
        EXPECT_EQ(screen.boxes[0].text, "Must select a player first");
        EXPECT_EQ(screen.boxes[0].caption, "");
        EXPECT_EQ(screen.statusPanels, c.panels) << c.command;
        EXPECT_TRUE(screen.dialogOffers.empty());
    }
    // Whole arrays are compared, slot 0 too, because selectedPlayer is 0 here and a write without
    // the check would land there.
    EXPECT_EQ(s.wager, PlayerValues{});
    EXPECT_EQ(s.horse, PlayerValues{});
    EXPECT_EQ(s.kind, PlayerValues{});
}

TEST_F(HorseTest, HorseAndKindForTheSelectedPlayer)
{
    rules.OnCommand(CM_PLAYER1 + 2);
    rules.OnCommand(CM_HORSE8);
    rules.OnCommand(CM_SHOW);
    EXPECT_EQ(s.horse[3], 8);
    EXPECT_EQ(s.kind[3], kShow);
    rules.OnCommand(CM_WIN);
    EXPECT_EQ(s.kind[3], kWin);
}

TEST_F(HorseTest, SpeedAndVoicesGreyTheEntryInEffect)
{
    rules.OnCommand(CM_FAST);
    EXPECT_EQ(s.speedDelay, 10);
    // Each recorded item holds the popup's position on the menu bar, the command and whether it is
    // enabled. All three entries are set every time, so the one greyed before is enabled again.
    EXPECT_EQ(screen.menu,
              (std::vector<MenuItem>{{5, CM_SLOW, true}, {5, CM_AVERAGE, true}, {5, CM_FAST, false}}));
    screen.Clear();
    rules.OnCommand(CM_SLOW);
    EXPECT_EQ(s.speedDelay, 100);
    EXPECT_EQ(screen.menu,
              (std::vector<MenuItem>{{5, CM_SLOW, false}, {5, CM_AVERAGE, true}, {5, CM_FAST, true}}));
    rules.OnCommand(CM_AVERAGE);
    EXPECT_EQ(s.speedDelay, 75);

    screen.Clear();
    rules.OnCommand(CM_VOICESOFF);
    EXPECT_FALSE(s.voicesOn);
    EXPECT_EQ(screen.menu, (std::vector<MenuItem>{{6, CM_VOICESON, true}, {6, CM_VOICESOFF, false}}));
    screen.Clear();
    rules.OnCommand(CM_VOICESON);
    EXPECT_TRUE(s.voicesOn);
    EXPECT_EQ(screen.menu, (std::vector<MenuItem>{{6, CM_VOICESON, false}, {6, CM_VOICESOFF, true}}));
}

TEST_F(HorseTest, VoicesOffSilencesARace)
{
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    RoundRobin();
    // Queues two draws at the moment the players row is drawn plain. They are taken before the
    // round robin goes on, so they serve whatever the race draws next after that row.
    screen.onPlainRow = [&] { script->next = {47, 0}; };
    rules.OnCommand(CM_VOICESOFF);
    rules.RunRace();
    EXPECT_TRUE(screen.sounds.empty());
    // The sign still ends on Official, so the empty sound list comes from the voices being off and
    // not from a race that did not run.
    EXPECT_EQ(screen.signs.back(), InquiryLook::Official);
}

TEST_F(HorseTest, ResetRaceThreeTimesThenNoMoreAndNeverWithAPlayerSelected)
{
    rules.SetIntroDuration(0);
    for (int i = 1; i <= 5; ++i)
        rules.OnCommand(CM_RESETRACE);
    // Five commands but three rolls of 16 draws: the fourth and fifth find the count at 3 and do
    // nothing, so they play no sound either.
    EXPECT_EQ(script->used, 3 * 16);
    EXPECT_EQ(s.resetCount, 3);
    EXPECT_TRUE(s.raceSetUp);
    EXPECT_EQ(screen.sounds.size(), 3u);

    // After a race the count starts again, but not while a player is selected.
    SetUpOdds({3, 4, 5, 6, 7, 8, 9, 10});
    RoundRobin();
    rules.RunRace();
    EXPECT_EQ(s.resetCount, 0);
    rules.OnCommand(CM_PLAYER1);
    // Taken after the player is chosen, as that choice rolls the next race and uses draws itself.
    int64_t used = script->used;
    rules.OnCommand(CM_RESETRACE);
    EXPECT_EQ(script->used, used);
    EXPECT_EQ(s.resetCount, 0);
}

TEST_F(HorseTest, ResetRaceClearsTheBets)
{
    Bet(2, 50, 3, kWin);
    rules.OnCommand(CM_RESETRACE);
    EXPECT_EQ(s.wager[2], 0);
    EXPECT_EQ(screen.trackDraws, 1);
}

TEST_F(HorseTest, QuitInstructionsAndAbout)
{
    rules.OnCommand(CM_QUIT);
    EXPECT_EQ(screen.closes, 1);
    rules.OnCommand(CM_INSTRUCTIONS);
    EXPECT_EQ(screen.helpOpened, (std::vector<std::string>{"horse.hlp"}));
    rules.OnCommand(CM_ABOUT);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].caption, "About");
    EXPECT_EQ(screen.boxes[0].text, kAboutText);
}

TEST_F(HorseTest, CommandsOutsideTheTableDoNothing)
{
    screen.keepLog = true;
    for (int32_t id : {0, 100, 135, 200, -1, INT_MIN, INT_MAX})
        rules.OnCommand(id);
    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(script->used, 0);
}

TEST_F(HorseTest, HiddenKeysShowTheAboutText)
{
    // The first try breaks off at "giddyu" and a new one begins with the next letter. Nothing
    // shows until "up" completes the word, so the match must look at the latest characters and not
    // only at a fixed starting point.
    for (char c : std::string("xxgiddyugiddy"))
        rules.EvChar(c);
    EXPECT_TRUE(screen.boxes.empty());
    EXPECT_LE(s.keptChars.size(), kHiddenKeys.size());
    for (char c : std::string("up"))
        rules.EvChar(c);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0].text, kAboutText);
    EXPECT_EQ(screen.boxes[0].caption, "");
    // The buffer is emptied by a match, so the same letters cannot count twice.
    EXPECT_TRUE(s.keptChars.empty());
    // Any number of any characters keeps the buffer small.
    for (int i = 0; i < 10000; ++i)
        rules.EvChar(static_cast<char>(i));
    EXPECT_LE(s.keptChars.size(), kHiddenKeys.size());
}

TEST_F(HorseTest, PaintRollsOnlyWhileNoRaceIsSetUp)
{
    Bet(1, 50, 3, kWin);
    rules.OnPaint();
    EXPECT_EQ(script->used, 16);
    EXPECT_EQ(s.wager[1], 0);
    EXPECT_TRUE(screen.sounds.empty()); // the intro is still pending
    EXPECT_EQ(screen.trackDraws, 1);
    // A roll made by a paint does not set the race up, so a further paint would roll again.
    // Choosing a player is what sets it up and keeps the odds.
    EXPECT_FALSE(s.raceSetUp);

    rules.SetIntroDuration(9000);
    rules.OnCommand(CM_PLAYER1 + 1);
    rules.OnCommand(CM_WAGER5);
    screen.Clear();
    int64_t used = script->used;
    // With a race set up a paint only draws: no draws are used, the bet stays, the selected
    // player's row is highlighted again and the intro time is left alone.
    rules.OnPaint();
    EXPECT_EQ(script->used, used);
    EXPECT_EQ(s.wager[2], 50);
    EXPECT_EQ(screen.trackDraws, 1);
    EXPECT_EQ(screen.highlightedRows, (std::vector<int32_t>{2}));
    EXPECT_EQ(s.introDuration, 9000);
}

TEST(HorseClickMapTest, PointsOfTheMap)
{
    struct Case {
        int32_t x, y, command;
    };
    // A command of 0 means that no region holds the point. Bounds belong to their region: x = 631
    // still starts the race and x = 632 does not.
    const Case cases[] = {
        {10, 226, 0},
        {24, 80, 0},
        {10, 228, CM_WIN},
        {59, 299, CM_HORSE8},
        {0, 80, 0},
        {1, 75, CM_WAGER5},
        {23, 224, CM_WAGEROTHER},
        {10, 199, CM_WAGER1000},
        {10, 303, 0},
        {112, 304, CM_PLAYER1},
        {550, 323, CM_PLAYER4},
        {200, 310, 0},
        {300, 385, 0},
        {95, 379, CM_HORSE1},
        {517, 430, CM_HORSE8},
        {340, 392, CM_HORSE1 + 5},
        {606, 156, CM_THEYREOFF},
        {631, 220, CM_THEYREOFF},
        {632, 200, 0},
        {-1, -1, 0},
        {INT_MIN, INT_MIN, 0},
        {INT_MAX, INT_MAX, 0},
        {10, INT_MAX, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickCommand(c.x, c.y), c.command) << c.x << "," << c.y;
}

TEST(HorseClickMapTest, EveryRegionEndsAtItsBounds)
{
    for (const layout::ClickRegion& r : layout::kClickMap) {
        const win::POINT inside[] = {
            {r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
        for (const auto& p : inside)
            EXPECT_EQ(ClickCommand(p.x, p.y), r.command) << p.x << "," << p.y;
        // Each point leaves the region on one axis only, by one pixel. It may lie in a neighbour,
        // so the test asks for a different command and not for 0. Two regions with the same
        // command must therefore not touch.
        const win::POINT outside[] = {
            {r.left - 1, r.top}, {r.right + 1, r.bottom}, {r.left, r.top - 1}, {r.right, r.bottom + 1}};
        for (const auto& p : outside)
            EXPECT_NE(ClickCommand(p.x, p.y), r.command) << p.x << "," << p.y;
    }
}

TEST_F(HorseTest, ClicksRunTheirCommands)
{
    rules.EvLButtonDown(130, 310); // player 1
    EXPECT_EQ(s.selectedPlayer, 1);
    rules.EvLButtonDown(10, 80);  // $5
    rules.EvLButtonDown(40, 299); // horse 8
    rules.EvLButtonDown(10, 260); // Place
    EXPECT_EQ(s.wager[1], 50);
    EXPECT_EQ(s.horse[1], 8);
    EXPECT_EQ(s.kind[1], kPlace);
    // Set after the player is chosen, so the roll has used plain zeros. The race then picks the
    // horses in turn; without the cycle every draw would be 0.
    RoundRobin();
    rules.EvLButtonDown(620, 200); // They're Off!
    EXPECT_FALSE(s.raceSetUp);
    EXPECT_FALSE(screen.drawn.empty());
    screen.Clear();
    rules.EvLButtonDown(700, 700);
    EXPECT_EQ(screen.statusPanels + screen.trackDraws + static_cast<int32_t>(screen.boxes.size()), 0);
}

} // namespace
} // namespace horse::test
