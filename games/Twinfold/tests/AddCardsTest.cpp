#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

using AddCardsTest = RulesTest;

TEST_F(AddCardsTest, CompactionKeepsTheOrderOfTheCards)
{
    Layout l{};
    l.fill(kEmpty);
    l[2] = 7;
    l[5] = 1;
    l[6] = 12;
    l[19] = 0;
    Start(l, 1); // an empty deck: compaction only
    rules.AddCards();
    const std::vector<int> expected = {7, 1, 12, 0};
    for (int k = 0; k < kSlots; ++k)
        EXPECT_EQ(RankAt(k), k < 4 ? expected[k] : kEmpty) << k;
    // Every slot that gave up its card took a fresh tag of its own.
    std::set<int> tags;
    for (int k = 4; k < kSlots; ++k)
        EXPECT_TRUE(tags.insert(rules.State().Image1[k].tag).second) << k;
    EXPECT_GT(*tags.begin(), 50);
}

TEST_F(AddCardsTest, AFullBoardOnlySetsTheFlag)
{
    Start(FullBoardWithoutPair(), 20);
    rules.State().addCardsColour = kLightRed;
    TwinfoldState before = rules.State();
    rules.AddCards();
    const auto& s = rules.State();
    EXPECT_TRUE(s.cardsAdded);
    EXPECT_EQ(s.addCardsColour, kWhite);
    EXPECT_EQ(s.deckCounter, 20);
    for (int k = 0; k < kSlots; ++k)
        EXPECT_EQ(s.Image1[k].face, before.Image1[k].face);
    EXPECT_TRUE(form.calls.empty());
}

TEST_F(AddCardsTest, GapsAreFilledFromTheDeckByFlight)
{
    struct Case {
        int gaps;
        int16_t counterBefore;
        int16_t counterAfter;
        int dealt;
        bool deckShown;
    };
    const Case cases[] = {
        {4, 3, 0, 2, false}, // more gaps than cards: two dealt, the deck empties in the same press
        {2, 3, 1, 2, false}, // exactly two gaps: the counter stays at 1
        {4, 10, 6, 4, true}, // plenty left
    };
    for (const auto& c : cases) {
        Layout l = FullBoardWithoutPair();
        for (int g = 0; g < c.gaps; ++g)
            l[static_cast<size_t>(g * 3)] = kEmpty;
        Start(l, c.counterBefore);
        rules.AddCards();
        const auto& s = rules.State();
        EXPECT_EQ(s.deckCounter, c.counterAfter) << c.gaps << "/" << c.counterBefore;
        EXPECT_EQ(rules.CardsOnBoard(), kSlots - c.gaps + c.dealt) << c.gaps << "/" << c.counterBefore;
        EXPECT_EQ(form.Count("smazza"), c.dealt);
        EXPECT_EQ(s.deckVisible, c.deckShown);
        EXPECT_EQ(s.cardsLeftVisible, c.deckShown);
        if (c.deckShown) {
            EXPECT_EQ(s.cardsLeftShown, c.counterAfter - 1);
        }
        EXPECT_FALSE(s.imgJolly.visible);
        // The newly dealt cards are faces not dealt before, tagged with their rank.
        for (int k = kSlots - c.gaps; k < kSlots - c.gaps + c.dealt; ++k) {
            const auto& slot = s.Image1[k];
            EXPECT_TRUE(slot.visible);
            EXPECT_EQ(slot.tag, slot.face % kRanks);
            EXPECT_EQ(s.imgCarte[slot.face], slot.tag);
        }
        // Each flight repaints once a step: slot 16 is 9 steps from the deck.
        EXPECT_GE(form.Count("Refresh"), c.dealt * 3);
    }
}

TEST_F(AddCardsTest, TheExtraPressOnAnEmptyBoardWinsTheStageAtTheNextTick)
{
    Layout l{};
    l.fill(kEmpty);
    Start(l, 1);
    rules.State().timeLeft = 10;
    rules.AddCards();
    EXPECT_EQ(rules.State().deckCounter, 0);
    EXPECT_EQ(rules.State().stage, 1);
    rules.Tick();
    EXPECT_EQ(rules.State().stage, 2);
    EXPECT_EQ(rules.CardsOnBoard(), kSlots);
    EXPECT_EQ(rules.State().score, 600);
}

TEST_F(AddCardsTest, IgnoredWithoutAGame)
{
    Layout l = FullBoardWithoutPair();
    l[0] = kEmpty;
    l[1] = kEmpty;
    Start(l);
    rules.State().gameTimer = false;
    rules.AddCards();
    EXPECT_FALSE(rules.State().cardsAdded);
    EXPECT_EQ(rules.CardsOnBoard(), 18);
}

} // namespace
} // namespace twinfold::test
