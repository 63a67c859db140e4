/*
 * Drives the rules through loading, dealing, choosing a difficulty, restarting and modal calls,
 * then reads the outcome from the rules' state and the form's recorded calls. FormLoad runs before
 * the first NewGame, either directly or through Start. The fixture's seconds field is the clock
 * the rules read, so deals repeat or differ as a test leaves or moves it.
 */
#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

using DealTest = RulesTest;

TEST_F(DealTest, FormLoadShowsTheTitleWithTheBoardHidden)
{
    rules.FormLoad();
    const auto& s = rules.State();
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.removedTag, 50);
    EXPECT_EQ(s.difficulty, kEasy);
    EXPECT_FALSE(s.noMove);
    EXPECT_TRUE(s.titleVisible);
    EXPECT_FALSE(s.addCardsVisible || s.shuffleVisible || s.timeBar.visible || s.deckVisible ||
                 s.cardsLeftVisible || s.scoreVisible);
    EXPECT_FALSE(s.gameTimer);
    EXPECT_EQ(rules.Table(), DefaultHighScores());
    // Nothing runs before "New Game".
    rules.Tick();
    rules.ClickSlot(0);
    rules.AddCards();
    rules.Shuffle();
    // The raw list is checked rather than Events(), so even a stray Refresh would fail here.
    EXPECT_TRUE(form.calls.empty());
}

TEST_F(DealTest, ANewGameDealsTwentyDistinctCards)
{
    rules.FormLoad();
    rules.NewGame();
    const auto& s = rules.State();
    std::set<int> faces;
    for (const auto& slot : s.Image1) {
        EXPECT_TRUE(slot.visible);
        // A face is numbered suit * kRanks + rank, so the remainder is the rank that clicks
        // compare.
        EXPECT_EQ(slot.tag, slot.face % kRanks);
        EXPECT_EQ(s.imgCarte[slot.face], slot.tag);
        faces.insert(slot.face);
    }
    EXPECT_EQ(faces.size(), 20u) << "all drawn within one second, still no face twice";
    int dealt = 0;
    for (int t : s.imgCarte)
        dealt += t != kNotDealt ? 1 : 0;
    EXPECT_EQ(dealt, 20);
    // The counter stands one above the cards left: 52 - 20 = 32 remain, so it reads 33.
    EXPECT_EQ(s.deckCounter, 33);
    EXPECT_EQ(s.cardsLeftShown, 32);
    EXPECT_EQ(s.timeLeft, 240);
    EXPECT_EQ(s.timeBar.max, 240);
    EXPECT_EQ(s.timeBar.value, 240);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.removedTag, 50);
    EXPECT_EQ(s.selected, kNoSlot);
    EXPECT_TRUE(s.shuffleVisible && s.addCardsVisible && s.timeBar.visible && s.deckVisible &&
                s.cardsLeftVisible && s.scoreVisible);
    EXPECT_FALSE(s.titleVisible);
    EXPECT_FALSE(s.easyHardEnabled);
    EXPECT_TRUE(s.gameTimer);
    EXPECT_EQ(form.Events(), std::vector<std::string>{"ShowStageBanner 1"});
}

TEST_F(DealTest, TheDrawReseedsFromTheClockBeforeEveryCard)
{
    // Two deals in the same second lay out the same board; another second another one.
    auto board = [this] {
        rules.NewGame();
        std::vector<int> f;
        for (const auto& s : rules.State().Image1)
            f.push_back(s.face);
        return f;
    };
    rules.FormLoad();
    std::vector<int> first = board();
    rules.Random().Seed(999); // the shuffle's state must not matter to a deal
    EXPECT_EQ(board(), first);
    // The fixture's clock callback reads this field at call time, so the next deal gets a new
    // seed.
    seconds += 1;
    EXPECT_NE(board(), first);
}

TEST_F(DealTest, DifficultyIsChosenOnlyOnTheTitleScreen)
{
    rules.FormLoad();
    EXPECT_TRUE(rules.SetDifficulty(kHard));
    EXPECT_FALSE(rules.SetDifficulty(3));
    rules.NewGame();
    // 200 seconds instead of the easy 240 also shows that the refused value 3 left the hard
    // setting in place.
    EXPECT_EQ(rules.State().timeLeft, 200);
    EXPECT_FALSE(rules.SetDifficulty(kEasy));
    EXPECT_EQ(rules.State().difficulty, kHard);
    rules.SchermataIniziale();
    EXPECT_TRUE(rules.SetDifficulty(kEasy));
}

TEST_F(DealTest, ANewGameMidGameStartsOverAndClearsTheSelection)
{
    Layout l = FullBoardWithoutPair();
    l[1] = l[0];
    Start(l);
    rules.Shuffle();
    rules.ClickSlot(0);
    rules.ClickSlot(1);
    // The first two clicks end without a selection whether or not the shuffled cards match, so
    // this one leaves slot 5 selected and framed when the new game starts.
    rules.ClickSlot(5);
    rules.NewGame();
    const auto& s = rules.State();
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.stage, 1);
    EXPECT_TRUE(s.shuffleVisible);
    EXPECT_EQ(s.selected, kNoSlot);
    EXPECT_FALSE(s.frame1.visible);
}

TEST_F(DealTest, EventsDuringAModalCallAreIgnored)
{
    Layout l = FullBoardWithoutPair();
    l[1] = l[0];
    Start(l);
    auto& s = rules.State();
    s.timeLeft = 1;
    // Above the lowest default score of 50000, so running out of time leads to the input box,
    // whose call runs the nested function.
    s.score = 80000;
    form.answers = {"ZED"};
    TwinfoldState during;
    form.nested = [&] {
        rules.ClickSlot(0);
        rules.Tick();
        rules.AddCards();
        rules.Shuffle();
        rules.NewGame();
        EXPECT_FALSE(rules.SetDifficulty(kHard));
        // Copied inside the modal call, because the state may move on once the call returns.
        during = rules.State();
    };
    rules.Tick();
    EXPECT_EQ(during.selected, kNoSlot);
    // The outer tick took the time from 1 to 0; a nested tick that got through would have changed
    // it again.
    EXPECT_EQ(during.timeLeft, 0);
    EXPECT_FALSE(during.cardsAdded);
    EXPECT_EQ(during.stage, 1);
    EXPECT_EQ(form.Count("InputBox RECORD!"), 1);
    EXPECT_EQ(form.Count("ShowStageBanner 1"), 0);
    EXPECT_EQ(s.lastEnd, GameEnd::TimeOut);
}

} // namespace
} // namespace twinfold::test
