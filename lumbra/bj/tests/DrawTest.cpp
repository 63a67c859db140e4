// The table's drawing: the curved path, the deal order and labels, chip stacks, the move
// list, and whole hands drawn into a headless back buffer with animations on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/bj/client/Draw.h"
#include "lumbra/bj/testing/ClientHarness.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Tween.h"

namespace bj::test {
namespace {

namespace L = lumbra::bj::layout;

// A sheet whose card faces are each filled with a colour of their own (the card index +
// 100), the back with 99 and the chips with 50, so a screen pixel tells which was drawn.
struct Sheet {
    // The whole sheet is filled with 10 first, so a pixel of 10 later means that neither card nor
    // chip is there. Index 0 is the back and 1 to 52 are the faces, which get 101 to 152, clear of
    // the other colours and within a byte.
    Sheet()
    {
        sheet.Create(L::kSheetW, L::kSheetH);
        sheet.Fill(0, 0, L::kSheetW, L::kSheetH, 10);
        for (int i = 0; i <= 52; ++i) {
            const L::Point p = L::CardSource(i);
            sheet.Fill(p.x, p.y, L::kCardW, L::kCardH, i == 0 ? 99 : 100 + i);
        }
        for (const L::Point p : L::kChipSource)
            sheet.Fill(p.x, p.y, L::kChipW, L::kChipH, 50);
        buffer.Create(nullptr, &sheet, 640, 480);
        font = lumbra::FontFromCells(L::kFont, L::kLineHeight);
    }
    // Reads one pixel of the back buffer's background, which is where the tests look for what was
    // drawn.
    int At(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }

    // Declared before the buffer, which is given its address, so it is destroyed after the buffer.
    lumbra::Dib sheet;
    lumbra::BackBuffer buffer;
    lumbra::BitmapFont font;
};

struct DrawFixture : ::testing::Test {
    // Builds a drawing whose outside calls are fixed: waves go to `sounds`, and random is always
    // 0, so positions repeat from run to run. The callback holds `this`, so the drawing must not
    // outlive the fixture.
    BlackJackDrawing Make(bool animations)
    {
        DrawingOutside o;
        o.playWave = [this](const char* f, int, int) { sounds.emplace_back(f); };
        // Captured by value, because the callback is used after Make() has returned.
        o.animations = [animations] { return animations; };
        o.random = [] { return 0; };
        return BlackJackDrawing(o);
    }
    Sheet s;
    std::vector<std::string> sounds;
};

lumbra::CardDeck Hand(const std::vector<std::string>& cards)
{
    lumbra::CardDeck d;
    for (const auto& c : cards) {
        lumbra::Card k = ParseCard(c);
        lumbra::AddCardToHand(d, k.suit, k.value);
    }
    return d;
}

TEST(CurvePoint, EndsAndMiddle)
{
    // Halfway from 0 to 100 gives 66, not 50, so the path is not linear. The other checks show
    // that step 0 gives the start and the last step the exact end, even with a negative exponent.
    EXPECT_EQ(lumbra::Tween(0, 0.25, 100, 0.25, 1, 2), 66);
    EXPECT_EQ(lumbra::Tween(505, 0.25, 337, 0.25, 0, 13), 505);
    EXPECT_EQ(lumbra::Tween(505, 0.25, 337, 0.25, 13, 13), 337);
    EXPECT_EQ(lumbra::Tween(0, 1.8, 222, -0.25, 13, 13), 222);
}

TEST_F(DrawFixture, FirstDealGoesPlayerDealerPlayerWithLabels)
{
    for (bool animations : {false, true}) {
        SCOPED_TRACE(animations);
        BlackJackDrawing d = Make(animations);
        d.Attach(&s.buffer, &s.sheet, &s.font, 0);
        const auto player = Hand({"9D", "7H"});
        const auto dealer = Hand({"AC"});
        std::vector<int> order; // display position of each new card
        int before[2] = {0, 0};
        int ticks = 0;
        d.ResetDealAnimation();
        // DealNextCard gets the full hands on every call and returns nonzero once all cards are
        // shown. `ticks` counts only the unfinished calls, and the limit stops a deal that never
        // ends.
        while (!d.DealNextCard(dealer, player, 3) && ticks < 100) {
            ++ticks;
            // Position 3 shows the player and 4 the dealer. A count that grew since the last call
            // tells which side just received a card.
            const int now[2] = {d.DisplayHand(3).count, d.DisplayHand(4).count};
            for (int i = 0; i < 2; ++i)
                if (now[i] != before[i])
                    order.push_back(i == 0 ? 3 : 4);
            before[0] = now[0];
            before[1] = now[1];
        }
        EXPECT_EQ(order, (std::vector<int>{3, 4, 3}));
        // A card takes one call to start and one to land, with 13 frames between them when
        // animated and one when not: 15 or 3 calls, times three cards.
        EXPECT_EQ(ticks, animations ? 3 * 15 : 3 * 3) << "each card starts, flies its frames, then lands";
        EXPECT_EQ(d.Label(3), "16");
        const L::Point second = L::CardPlace(3, 2);
        // The colour is that of the 7H, so the second card is checked by its face, not just by its
        // presence.
        EXPECT_EQ(s.At(second.x + 5, second.y + 5), 100 + L::CardIndex(1, 7));
        d.StartFaceDown();
        // The body is empty because the condition does the stepping.
        for (int i = 0; i < 20 && !d.FaceDownStep(dealer); ++i) {
        }
        EXPECT_EQ(d.Label(4), "1/11");
        EXPECT_EQ(s.At(L::kHoleCard.x + 40, L::kHoleCard.y + 5), 99) << "the back beside the up card";
        d.ClearDisplayHands();
    }
}

TEST_F(DrawFixture, LabelsOfNaturalsAndSoftHands)
{
    // Nothing is attached here: labels and voices work without a buffer.
    BlackJackDrawing d = Make(false);
    const struct {
        std::vector<std::string> cards;
        const char* label;
    } cases[] = {{{"AD", "6H"}, "7/17"}, {{"AD", "KH"}, "Black Jack"}, {{"TD", "KH", "5C"}, "25"}};
    for (const auto& c : cases) {
        // One drawing serves all the cases, so the cards of the last one have to go before the
        // next deal.
        d.ClearDisplayHands();
        const auto hand = Hand(c.cards);
        const auto dealer = Hand({"9S", "8S"});
        for (int i = 0; i < 50 && !d.DealNextCard(dealer, hand, 3); ++i) {
        }
        EXPECT_EQ(d.Label(3), c.label);
    }
    sounds.clear();
    // A soft hand speaks both totals. Below, a 1 as third argument makes a natural sound as plain
    // 21, and a 1 as fourth leaves only the higher total, 17.
    d.SpeakTotal(Hand({"AD", "6H"}), 1, 0, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"../wav/7.wav", "../wav/17.wav"}));
    sounds.clear();
    d.SpeakTotal(Hand({"AD", "KH"}), 1, 0, 0);
    d.SpeakTotal(Hand({"AD", "KH"}), 1, 1, 0);
    d.SpeakTotal(Hand({"AD", "6H"}), 1, 0, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"../wav/BJack.wav", "../wav/21.wav", "../wav/17.wav"}));
}

TEST_F(DrawFixture, ChipStacksAndMoves)
{
    BlackJackDrawing d = Make(true);
    d.Attach(&s.buffer, &s.sheet, &s.font, 0);
    // The return value is the number of chips drawn; 0.4 is too small for even one.
    EXPECT_EQ(d.DrawChipStack(0, 632.5, 302, 308), 7);
    EXPECT_EQ(d.DrawChipStack(0, 0, 302, 308), 0);
    EXPECT_EQ(d.DrawChipStack(0, 0.4, 302, 308), 0);
    // The list takes exactly kMaxMoves entries. One more is refused with 0 and must not overwrite
    // a move in flight.
    for (int i = 0; i < L::kMaxMoves; ++i)
        ASSERT_EQ(d.AddMove(&s.sheet, 0, 0, 10, 10, 0, 0, 100, 100, 10, 0), 1);
    EXPECT_EQ(d.AddMove(&s.sheet, 0, 0, 10, 10, 0, 0, 100, 100, 10, 0), 0);
    int ticks = 0;
    while (!d.StepMoves() && ticks < 100)
        ++ticks;
    // Flown one after another, the moves would need this many ticks each, not once for all.
    EXPECT_EQ(ticks, 11) << "mode-0 moves all fly at once";
    // A stack set to 0 since it was drawn is erased with the others.
    ChipSpots spots;
    spots.betSpot1 = 25;
    spots.insuranceSpot1 = 10;
    d.DrawChipStacks(spots);
    const L::Point ins = L::kSpotNoSplit[L::kInsuranceSpot1];
    EXPECT_EQ(s.At(ins.x + 10, ins.y + 5), 50);
    // The new amounts no longer mention the insurance stack, so erasing it depends on the drawing
    // remembering what it drew last.
    spots.insuranceSpot1 = 0;
    d.DrawChipStacks(spots);
    EXPECT_EQ(s.At(ins.x + 10, ins.y + 5), 10);
}

// Whole hands through the real drawing: every flight ends, and the table is clean after.
TEST_F(DrawFixture, HandsPlayedWithTheDrawing)
{
    struct Case {
        std::vector<std::string> cards;
        const char* actions;
    };
    const Case cases[] = {
        {{"TD", "7H", "9C", "9S"}, "S"},
        {{"8D", "8H", "9C", "TS", "2D", "9H", "8C"}, "PSHS"},
        {{"5D", "6H", "9C", "TS", "8D"}, "O"},
        {{"TD", "9H", "AC", "KS"}, "S"},
    };
    for (bool animations : {false, true})
        for (const Case& c : cases) {
            // Created before the table, which keeps a reference to it, so it is destroyed after
            // the table.
            BlackJackDrawing d = Make(animations);
            d.Attach(&s.buffer, &s.sheet, &s.font, 0);
            Table t(1000, &d);
            // Says yes to insurance in the hand with the ace up; the answers stay unused where no
            // box appears.
            t.host.answers.assign(2, 6);
            t.Stack(c.cards);
            t.Bet(25);
            for (const char* a = c.actions; *a; ++a)
                t.Decide(*a);
            // The limit is given explicitly because flights take many ticks. Continue() is not
            // used below, as it gives RunTo no limit.
            ASSERT_TRUE(t.RunTo(kResultWait, 5000)) << c.actions << " state " << t.client->state;
            t.client->continueRequested = 1;
            ASSERT_TRUE(t.RunTo(kBetting, 5000)) << c.actions << " state " << t.client->state;
            for (int p = 1; p <= 4; ++p)
                EXPECT_EQ(d.DisplayHand(p).count, 0) << "every card collected";
            EXPECT_EQ(d.ActiveMoves(), 0);
            EXPECT_EQ(s.At(L::CardPlace(3, 1).x + 5, L::CardPlace(3, 1).y + 5), 10) << "the felt is back";
        }
}

} // namespace
} // namespace bj::test
