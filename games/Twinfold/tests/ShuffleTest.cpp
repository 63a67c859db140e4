/*
 * Checks both ways a shuffle can go, and that it is spent after one use until a new game. With
 * four cards left, the generator's first number chooses between swapping the middle two and the
 * general shuffle; the general case moves every card among the occupied slots. Tests call Start,
 * then seed the generator where the choice matters, then shuffle, and compare the faces before and
 * after.
 */
#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

// Adds control over the shuffle's random choice and a snapshot of the board to the common fixture.
class ShuffleTest : public RulesTest {
protected:
    // Seeds the generator so that the shuffle's first number picks the four-card swap
    // (below 0.5) or the general shuffle.
    void SeedForFourCardSwap(bool swap)
    {
        // Tries seeds on a separate generator until one's first number falls in the wanted half,
        // then gives that seed to the rules unused. Call it after Start, because dealing reseeds
        // the same generator.
        for (uint32_t seed = 0;; ++seed) {
            TwinfoldRandom probe(seed);
            if ((probe.Next() < 0.5) == swap) {
                rules.Random().Seed(seed);
                return;
            }
        }
    }
    std::vector<int> Faces() const
    {
        std::vector<int> f;
        for (const auto& s : rules.State().Image1)
            f.push_back(s.visible ? s.face : -1);
        // A hidden slot can still hold its old face, so -1 stands for it.
        return f;
    }
};

TEST_F(ShuffleTest, TheGeneralCaseMovesEveryCardAndNoVisibility)
{
    Layout l = FullBoardWithoutPair();
    l[4] = kEmpty;
    l[11] = kEmpty;
    Start(l);
    // Any colour but white would do; it makes the reset to white visible.
    rules.State().addCardsColour = kLightRed;
    std::vector<int> before = Faces();
    rules.Shuffle();
    std::vector<int> after = Faces();
    for (int k = 0; k < kSlots; ++k) {
        EXPECT_EQ(after[k] == -1, before[k] == -1) << k;
        if (before[k] != -1) {
            EXPECT_NE(after[k], before[k]) << "slot " << k << " kept its card";
        }
    }
    // Equal sorted lists mean the cards were only rearranged, with none lost or doubled.
    std::vector<int> sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore);
    const auto& s = rules.State();
    for (int k = 0; k < kSlots; ++k)
        if (s.Image1[k].visible) {
            // The rank tag must travel with the card, or later clicks would match by the old rank.
            EXPECT_EQ(s.Image1[k].tag, s.Image1[k].face % kRanks);
        }
    EXPECT_FALSE(s.shuffleVisible);
    EXPECT_EQ(s.addCardsColour, kWhite);
    EXPECT_EQ(form.Events(), std::vector<std::string>{"dwee"});
}

TEST_F(ShuffleTest, FourCardsSwapTheSecondAndThirdCard)
{
    struct Case {
        std::array<int, 4> slots;
        int a, b; // the two slots that trade cards
    };
    // Second and third count occupied slots in board order, not slot numbers: for 0, 3, 7, 8 they
    // are slots 3 and 7.
    const Case cases[] = {{{0, 1, 2, 3}, 1, 2}, {{0, 3, 7, 8}, 3, 7}, {{0, 2, 7, 8}, 2, 7}};
    for (const auto& c : cases) {
        Layout l{};
        l.fill(kEmpty);
        const int ranks[4] = {5, 5, 9, 9};
        for (int i = 0; i < 4; ++i)
            l[c.slots[i]] = ranks[i];
        Start(l);
        SeedForFourCardSwap(true);
        std::vector<int> before = Faces();
        rules.Shuffle();
        std::vector<int> after = Faces();
        for (int k = 0; k < kSlots; ++k) {
            int expected = k == c.a ? before[c.b] : k == c.b ? before[c.a] : before[k];
            EXPECT_EQ(after[k], expected) << c.a << "," << c.b << " slot " << k;
            const auto& slot = rules.State().Image1[k];
            if (slot.visible) {
                EXPECT_EQ(slot.tag, slot.face % kRanks) << "a shown card keeps its rank tag";
            } else {
                // Tags above 50 lie outside the ranks, so an empty slot cannot pass for a card.
                EXPECT_GT(slot.tag, 50) << "an empty slot keeps a unique tag";
            }
        }
    }
}

TEST_F(ShuffleTest, FourCardsWithGapsStayVisibleAndTheBoardClears)
{
    Layout l{};
    l.fill(kEmpty);
    l[0] = 5;
    l[3] = 5;
    l[7] = 9;
    l[8] = 9;
    // A deck counter of 1 means no cards are left to deal.
    Start(l, 1);
    SeedForFourCardSwap(true);
    rules.Shuffle();
    for (int k : {0, 3, 7, 8})
        EXPECT_TRUE(rules.State().Image1[k].visible) << k;
    // The ranks 5, 5, 9, 9 in slots 0, 3, 7, 8 become 5, 9, 5, 9. Slots 3 and 8 touch and now
    // match, while the 5s in 0 and 7 still lie apart.
    EXPECT_EQ(RankAt(3), 9);
    EXPECT_EQ(RankAt(7), 5);
    rules.ClickSlot(3);
    rules.ClickSlot(8);
    rules.AddCards(); // the deck is empty: the two 5s close up into slots 0 and 1
    rules.ClickSlot(0);
    rules.ClickSlot(1);
    // Two pairs at 2000 each.
    EXPECT_EQ(rules.State().score, 4000);
    EXPECT_EQ(rules.CardsOnBoard(), 0);
}

TEST_F(ShuffleTest, FourCardsTakeTheGeneralShuffleOnTheOtherHalf)
{
    Layout l{};
    l.fill(kEmpty);
    l[0] = 5;
    l[1] = 5;
    l[2] = 9;
    l[3] = 9;
    Start(l);
    SeedForFourCardSwap(false);
    std::vector<int> before = Faces();
    rules.Shuffle();
    std::vector<int> after = Faces();
    // The swap would leave the first and last card in place, so four moved cards prove the general
    // shuffle ran.
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(after[k], before[k]) << k;
}

TEST_F(ShuffleTest, OnceAGameAndNotBackInTheNextStage)
{
    Start(FullBoardWithoutPair());
    rules.Shuffle();
    std::vector<int> once = Faces();
    form.calls.clear();
    rules.Shuffle();
    EXPECT_EQ(Faces(), once);
    EXPECT_TRUE(form.calls.empty());
    // Win the stage: the next deal keeps the shuffle used.
    for (auto& s : rules.State().Image1)
        s.visible = false;
    // With the board bare and the deck spent, the next tick counts the stage as won and deals
    // stage 2.
    rules.State().deckCounter = 0;
    rules.Tick();
    EXPECT_EQ(rules.State().stage, 2);
    EXPECT_FALSE(rules.State().shuffleVisible);
    rules.NewGame();
    EXPECT_TRUE(rules.State().shuffleVisible) << "a new game brings it back";
}

} // namespace
} // namespace twinfold::test
