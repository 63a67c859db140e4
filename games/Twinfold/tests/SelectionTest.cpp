/*
 * Plays clicks on a known board and checks the selection, frames, score, slot tags and sounds that
 * follow. A first click selects a slot; the second settles it as a cancel, a mismatch or a pair,
 * and in each case leaves nothing selected. Start clears the recorded calls, so the lists compared
 * hold what the clicks caused.
 */
#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

using SelectionTest = RulesTest;

// Slots 0 and 1 hold 3s, slot 2 a 4, slot 7 a 3 (touching slot 1, not slot 0).
Layout SelectionBoard()
{
    Layout l = FullBoardWithoutPair();
    l[0] = 3;
    l[1] = 3;
    l[2] = 4;
    l[7] = 3;
    // The plain board has a 3 here, which would touch the 3 in slot 7.
    l[3] = 9;
    return l;
}

TEST_F(SelectionTest, FirstClickSelectsAndFramesTheSlot)
{
    Start(SelectionBoard());
    rules.ClickSlot(6);
    const auto& s = rules.State();
    EXPECT_EQ(s.selected, 6);
    EXPECT_TRUE(s.frame1.visible);
    // Slot 6 is at column 1, row 1, so its corner is (8 + 80, 8 + 104) = (88, 112), and the frame
    // starts 2 pixels outside it.
    EXPECT_EQ(s.frame1.left, 88 - 2);
    EXPECT_EQ(s.frame1.top, 112 - 2);
    EXPECT_EQ(form.Events(), std::vector<std::string>{"SuonoClicco"});
}

TEST_F(SelectionTest, TheSameSlotAgainCancelsWithABeep)
{
    Start(SelectionBoard());
    rules.ClickSlot(0);
    rules.ClickSlot(0);
    EXPECT_EQ(rules.State().selected, kNoSlot);
    EXPECT_FALSE(rules.State().frame1.visible);
    EXPECT_EQ(form.Events(), (std::vector<std::string>{"SuonoClicco", "Beep"}));
}

TEST_F(SelectionTest, AnotherRankOrASlotNotTouchingBeepsAndChangesNothingElse)
{
    struct Case {
        int first, second;
        const char* why;
    };
    // Each case breaks one condition: 1 and 2 touch but hold 3 and 4, while 0 and 7 both hold 3
    // but lie two columns apart.
    const Case cases[] = {{1, 2, "another rank"}, {0, 7, "same rank, not touching"}};
    for (const auto& c : cases) {
        Start(SelectionBoard());
        // A copy, since a reference would follow the clicks and compare the state with itself.
        TwinfoldState before = rules.State();
        rules.ClickSlot(c.first);
        rules.ClickSlot(c.second);
        const auto& s = rules.State();
        EXPECT_EQ(s.selected, kNoSlot) << c.why;
        EXPECT_FALSE(s.frame1.visible) << c.why;
        EXPECT_FALSE(s.frame2.visible) << c.why;
        EXPECT_EQ(s.score, before.score) << c.why;
        for (int k = 0; k < kSlots; ++k) {
            EXPECT_EQ(s.Image1[k].visible, before.Image1[k].visible) << c.why;
            EXPECT_EQ(s.Image1[k].tag, before.Image1[k].tag) << c.why;
        }
        EXPECT_EQ(form.Events(), (std::vector<std::string>{"SuonoClicco", "Beep"})) << c.why;
    }
}

TEST_F(SelectionTest, APairScoresAndEmptiesBothSlotsWithUniqueTags)
{
    Start(SelectionBoard());
    rules.State().removedTag = kFirstRemovedTag;
    // Set beforehand so that the check below shows the pair clearing it.
    rules.State().cardsAdded = true;
    // Slot 1 goes first so that the tags 51 and 52 reveal the order of emptying, which slot order
    // would hide.
    rules.ClickSlot(1);
    rules.ClickSlot(0);
    const auto& s = rules.State();
    EXPECT_FALSE(s.Image1[0].visible);
    EXPECT_FALSE(s.Image1[1].visible);
    EXPECT_EQ(s.Image1[1].tag, 51) << "the selected slot is emptied first";
    EXPECT_EQ(s.Image1[0].tag, 52);
    EXPECT_EQ(s.score, 2000);
    EXPECT_EQ(s.scoreShown, 2000);
    EXPECT_FALSE(s.cardsAdded);
    EXPECT_FALSE(s.frame1.visible || s.frame2.visible);
    EXPECT_EQ(s.selected, kNoSlot);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"SuonoClicco", "SuonoSlurp", "Refresh"}));
}

TEST_F(SelectionTest, HiddenSlotsAndClicksWithoutAGameAreIgnored)
{
    Layout l = SelectionBoard();
    l[5] = kEmpty;
    l[6] = kEmpty;
    Start(l);
    rules.ClickSlot(5);
    rules.ClickSlot(-1);
    rules.ClickSlot(20);
    EXPECT_EQ(rules.State().selected, kNoSlot);
    // Slot 0 holds a visible card, so the stopped timer is what makes the click ignored.
    rules.State().gameTimer = false;
    rules.ClickSlot(0);
    EXPECT_EQ(rules.State().selected, kNoSlot);
    EXPECT_TRUE(form.calls.empty());
}

} // namespace
} // namespace twinfold::test
