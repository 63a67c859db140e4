/*
 * Tests one second of the game at a time: each test deals a chosen board with Start, adjusts the
 * state that rules.State() refers to, calls Tick and checks the state and the calls the fake form
 * recorded. The outcomes covered are a won stage, a stuck game, a blinking hint, the time bar's
 * colours and a time-out with or without a high score. State must be set after Start and before
 * Tick. Calls left over from the setup are cleared where a test needs the events of one tick only.
 */
#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

using TickTest = RulesTest;

Layout EmptyBoard()
{
    Layout l{};
    // Brace initialisation leaves zeros, so the fill is what makes each slot empty, whatever value
    // kEmpty has.
    l.fill(kEmpty);
    return l;
}

TEST_F(TickTest, AWonStagePaysTheTimeLeftAndDealsTheNextKeepingTheScore)
{
    struct Case {
        int16_t timeLeft;
        int64_t bonus;
    };
    // The expected bonuses follow 100 * (timeLeft / 2 + 1) in whole numbers: 37 gives 18 + 1 = 19
    // hundreds, 0 still gives one hundred, and 240 gives 121 hundreds.
    const Case cases[] = {{37, 1900}, {0, 100}, {240, 12100}};
    for (const auto& c : cases) {
        Start(EmptyBoard(), 0);
        rules.Shuffle(); // used in stage 1
        // Dropped here so that the first event checked below comes from Tick and not from Start or
        // Shuffle.
        form.calls.clear();
        auto& s = rules.State();
        s.score = 10000;
        s.timeLeft = c.timeLeft;
        rules.Tick();
        EXPECT_EQ(s.score, 10000 + c.bonus) << c.timeLeft;
        EXPECT_EQ(s.scoreShown, s.score);
        EXPECT_EQ(s.stage, 2);
        EXPECT_FALSE(s.shuffleVisible) << "no shuffle comes back in the next stage";
        EXPECT_FALSE(s.continueStage);
        EXPECT_TRUE(s.gameTimer);
        EXPECT_EQ(s.timeLeft, kTimeEasy);
        EXPECT_EQ(s.deckCounter, kFullDeckCounter);
        EXPECT_EQ(rules.CardsOnBoard(), kSlots);
        std::vector<std::string> events = form.Events();
        // The checks below index from the end with an unsigned size, which would wrap round on a
        // list shorter than three.
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events.front(), "rumorevittoria");
        EXPECT_EQ(events[1], "BonusBanner");
        EXPECT_EQ(events[events.size() - 3], "BonusStep " + std::to_string(c.bonus));
        EXPECT_EQ(events[events.size() - 2], "BonusDone");
        EXPECT_EQ(events.back(), "ShowStageBanner 2");
    }
}

// With no pair, no deck, no shuffle and the cards already added, nothing can change the board any
// more. The two gaps show that free slots alone do not keep the game going.
TEST_F(TickTest, StuckEndsTheGameAtOnce)
{
    Layout l = FullBoardWithoutPair();
    l[19] = kEmpty;
    l[18] = kEmpty;
    Start(l, 0);
    auto& s = rules.State();
    s.shuffleVisible = false;
    s.cardsAdded = true;
    s.timeLeft = 100;
    rules.Tick();
    EXPECT_EQ(s.lastEnd, GameEnd::Stuck);
    EXPECT_EQ(s.timeLeft, 100) << "the clock does not run on the tick that ends the game";
    EXPECT_FALSE(s.gameTimer);
    EXPECT_EQ(form.Events(), std::vector<std::string>{"gameover"});
}

TEST_F(TickTest, NoMoveWithoutBeingStuckGivesHints)
{
    struct Case {
        const char* what;
        int gaps;
        int16_t counter;
        bool cardsAdded;
        int16_t difficulty;
        bool shuffleBlinks;
        bool addCardsBlinks;
    };
    const Case cases[] = {
        {"full board", 0, 10, false, kEasy, true, false},
        {"full board, hard", 0, 10, true, kHard, true, false},
        {"empty deck after adding", 2, 0, true, kEasy, true, false},
        {"gaps, easy", 2, 10, false, kEasy, false, true},
        {"gaps, hard", 2, 10, false, kHard, false, false},
        {"empty deck not pressed again, easy", 2, 1, true, kEasy, false, true},
    };
    for (const auto& c : cases) {
        Layout l = FullBoardWithoutPair();
        // Gaps are taken from the last slot backwards: two gaps empty slots 19 and 18.
        for (int g = 0; g < c.gaps; ++g)
            l[static_cast<size_t>(kSlots - 1 - g)] = kEmpty;
        Start(l, c.counter);
        auto& s = rules.State();
        s.cardsAdded = c.cardsAdded;
        s.difficulty = c.difficulty;
        rules.Tick();
        EXPECT_TRUE(s.noMove) << c.what;
        EXPECT_EQ(s.shuffleColour, c.shuffleBlinks ? kLightRed : kWhite) << c.what;
        EXPECT_EQ(s.addCardsColour, c.addCardsBlinks ? kLightRed : kWhite) << c.what;
        // The second tick has the same board and still no move, yet the colours must return to
        // white, so a hint lasts one tick at a time.
        rules.Tick();
        EXPECT_EQ(s.shuffleColour, kWhite) << c.what << ": back to white on the next tick";
        EXPECT_EQ(s.addCardsColour, kWhite) << c.what;
        EXPECT_TRUE(s.gameTimer) << c.what;
    }
}

TEST_F(TickTest, APossibleMoveGivesNoHint)
{
    Layout l = FullBoardWithoutPair();
    // Copying slot 0 into slot 1 puts the one possible pair on a board that otherwise has none.
    l[1] = l[0];
    Start(l);
    rules.Tick();
    EXPECT_FALSE(rules.State().noMove);
    EXPECT_EQ(rules.State().shuffleColour, kWhite);
}

TEST_F(TickTest, TheBarBlinksFrom40TicksLeft)
{
    Layout l = FullBoardWithoutPair();
    l[1] = l[0];
    Start(l);
    auto& s = rules.State();
    // Starting at 43 gives two ticks above the limit and three from 40 down, so both sides of it
    // are seen.
    s.timeLeft = 43;
    std::vector<win::COLORREF> seen;
    for (int i = 0; i < 5; ++i) {
        rules.Tick();
        seen.push_back(s.timeBar.background);
        EXPECT_EQ(s.timeBar.value, s.timeLeft);
    }
    // 42, 41 black; 40 dark yellow, 39 black, 38 dark yellow.
    EXPECT_EQ(seen, (std::vector<win::COLORREF>{kBlack, kBlack, kDarkYellow, kBlack, kDarkYellow}));
}

TEST_F(TickTest, TimeOutTakesTheHighScoreThenShowsTheTitle)
{
    Layout l = FullBoardWithoutPair();
    l[1] = l[0];
    Start(l);
    auto& s = rules.State();
    // One tick takes this to 0, which ends the game.
    s.timeLeft = 1;
    s.score = 60000;
    form.answers = {"ANNA"};
    rules.Tick();
    EXPECT_EQ(s.lastEnd, GameEnd::TimeOut);
    EXPECT_EQ(form.Events(),
              (std::vector<std::string>{"InputBox RECORD!", "rumorevittoria", "VisualizzaClassifica"}));
    EXPECT_EQ(rules.Table().entries[4], (HighScoreEntry{"ANNA", 60000}));
    // Reading the table back from the folder shows that the new entry was saved and not just held
    // in memory.
    EXPECT_EQ(LeggiRecord(folder.str()), rules.Table());
    EXPECT_FALSE(s.gameTimer);
    EXPECT_TRUE(s.titleVisible);
    EXPECT_TRUE(s.easyHardEnabled);
    EXPECT_EQ(rules.CardsOnBoard(), 0);
    EXPECT_FALSE(s.addCardsVisible || s.shuffleVisible || s.timeBar.visible || s.deckVisible ||
                 s.cardsLeftVisible || s.scoreVisible);
    form.calls.clear();
    rules.Tick();
    EXPECT_TRUE(form.calls.empty()) << "no ticks without a game";
}

TEST_F(TickTest, TimeOutWithoutAnEntryShowsGameOverUntilTheTitle)
{
    Layout l = FullBoardWithoutPair();
    l[1] = l[0];
    Start(l);
    rules.State().timeLeft = 1;
    // A score has to beat the last entry to get in, so no name is asked for.
    rules.State().score = 50000; // equal to entry 5: no entry
    rules.Tick();
    EXPECT_EQ(form.Events(), std::vector<std::string>{"gameover"});
    EXPECT_FALSE(rules.State().gameOverVisible) << "the title screen hides it";
}

} // namespace
} // namespace twinfold::test
