// The table's drawing into a headless back buffer over a sheet whose pictures each have a
// colour of their own: the stacks, the face-down strips, the deal with animations on and
// off, the back design from round to round, the moves and the shown hands.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/pg/client/Draw.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg::test {
namespace {

namespace L = lumbra::pg::layout;
namespace P = lumbra::poker;

constexpr int kFelt = 10, kKey = 1, kFrame = 70; // + frame + 10 x design
constexpr int kChip = 50;                        // + chip index, 55 the fraction chip
constexpr int kBackA[2] = {90, 92}, kBackB[2] = {91, 93};
constexpr int kJoker = 99;

struct Sheet {
    Sheet()
    {
        sheet.Create(L::kSheetW, L::kSheetH);
        sheet.Fill(0, 0, L::kSheetW, L::kSheetH, kFelt);
        for (int v = 0; v < 2; ++v)
            for (int f = 0; f < 6; f += 2) {
                const P::SheetRect r = P::DealFrame(f, v);
                sheet.Fill(r.x, r.y, r.w, r.h, kFrame + f + 10 * v);
            }
        for (int c = 0; c < 52; ++c)
            sheet.Fill(L::FaceSource(c).x, L::FaceSource(c).y, L::kCardW, L::kCardH, 100 + c);
        sheet.Fill(L::kJokerSource.x, L::kJokerSource.y, L::kCardW, L::kCardH, kJoker);
        // Backs in two stripes, the last column the key colour.
        for (int v = 0; v < 2; ++v) {
            sheet.Fill(P::kBack[v].x, P::kBack[v].y, 10, L::kCardH, kBackA[v]);
            sheet.Fill(P::kBack[v].x + 10, P::kBack[v].y, L::kCardW - 11, L::kCardH, kBackB[v]);
            sheet.Fill(P::kBack[v].x + L::kCardW - 1, P::kBack[v].y, 1, L::kCardH, kKey);
        }
        for (int i = 0; i < 5; ++i)
            sheet.Fill(L::kChipSource[i].x, L::kChipSource[i].y, L::kChipW, L::kChipH, kChip + i);
        sheet.Fill(L::kFractionChipSource.x, L::kFractionChipSource.y, L::kChipW, L::kChipH, kChip + 5);
        // The table's felt stays felt where the cards go.
        buffer.Create(nullptr, &sheet, 640, 480);
    }
    int At(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }
    int Front(int x, int y) const { return *buffer.Front().PixelAddress(x, y); }
    bool FrontShowsAFlight() const
    {
        // The deck itself is the first deal frame.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (const int c = Front(x, y); c >= kFrame && c < kFrame + 20 && (x > 140 || y > 120))
                    return true;
        return false;
    }

    lumbra::Dib sheet;
    lumbra::BackBuffer buffer;
};

struct DrawFixture : ::testing::Test {
    PaiGowDrawing Make(bool animations)
    {
        DrawingOutside o;
        o.playWave = [this](const char* f, int, int) { sounds.emplace_back(f); };
        o.animations = [animations] { return animations; };
        o.random = [] { return 1; }; // jitter 0
        PaiGowDrawing d(o);
        d.Attach(&s.buffer, &s.sheet, kKey);
        d.BuildStrips();
        d.RandomizeChipJitter();
        return d;
    }
    int Count(const std::string& file) const
    {
        int n = 0;
        for (const auto& f : sounds)
            n += f == file;
        return n;
    }
    // Calls until the deal reports it is done; whether any call showed a flight.
    int Deal(PaiGowDrawing& d, const Seven& cards, bool& flew)
    {
        flew = false;
        for (int calls = 1; calls < 1000; ++calls) {
            const int done = d.DealStep(cards, 30);
            flew = flew || s.FrontShowsAFlight();
            s.buffer.Refresh(lumbra::kRefreshSprites);
            if (done)
                return calls;
        }
        return -1;
    }
    Sheet s;
    std::vector<std::string> sounds;
};

TEST_F(DrawFixture, StackOf632AndAHalfIsSevenChipsTopTwentyFourUp)
{
    EXPECT_EQ(lumbra::CountChips(kStacks, 632.5), 7);
    EXPECT_EQ(lumbra::CountChips(kStacks, 0), 0);
    EXPECT_EQ(lumbra::CountChips(kStacks, 0.01), 1);
    // A server's huge amount shows the chips that fit the area.
    EXPECT_EQ(lumbra::CountChips(kStacks, 1e300), L::kMaxStackChips);
    PaiGowDrawing d = Make(true);
    d.DrawBetChips(632.5);
    const int x = L::kBetStack.x + 5;
    EXPECT_EQ(s.At(x, L::kBetStack.y + L::kChipH - 1), kChip + 4); // the $500 at the base
    EXPECT_EQ(s.At(x, L::kBetStack.y - 24), kChip + 5);            // the fraction chip on top
    EXPECT_EQ(s.At(x, L::kBetStack.y - 25), kFelt);
}

TEST_F(DrawFixture, StripsAreKeyedBacksAFanSliceApart)
{
    PaiGowDrawing d = Make(true);
    for (int v = 0; v < 2; ++v) {
        const lumbra::Dib& five = d.FiveStrip(v);
        const lumbra::Dib& two = d.TwoStrip(v);
        ASSERT_EQ(five.Width(), 129);
        ASSERT_EQ(two.Width(), 72);
        for (int i = 0; i < 5; ++i) {
            // Each back's first stripe shows where the next one does not cover it.
            EXPECT_EQ(*five.PixelAddress(19 * i, 5), kBackA[v]);
            EXPECT_EQ(*five.PixelAddress(19 * i + 12, 5), i < 4 ? kBackB[v] : kBackB[v]);
        }
        // The last back's keyed column stays the key; earlier ones are covered.
        EXPECT_EQ(*five.PixelAddress(128, 5), kKey);
        EXPECT_EQ(*five.PixelAddress(52, 5), kBackB[v]);
        EXPECT_EQ(*two.PixelAddress(0, 5), kBackA[v]);
        EXPECT_EQ(*two.PixelAddress(19, 5), kBackA[v]);
        EXPECT_EQ(*two.PixelAddress(71, 5), kKey);
    }
}

TEST_F(DrawFixture, DealWithAnimationsOffLandsEveryCardWithoutAFlight)
{
    const Seven cards = SevenCards("As Jo 2c Td 9h 3s Kc");
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        sounds.clear();
        PaiGowDrawing d = Make(animated);
        d.DrawDeck();
        bool flew = false;
        const int calls = Deal(d, cards, flew);
        EXPECT_EQ(flew, animated);
        EXPECT_EQ(calls, animated ? 14 * 11 + 2 * 11 : 16);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(s.At(L::kPlayerSlot[i].x + 30, L::kPlayerSlot[i].y + 40),
                      cards[i] == kJokerCard ? kJoker : 100 + cards[i]);
        // The dealer's fan and pair, face down in this round's design.
        const int v = d.BackDesign();
        EXPECT_EQ(s.At(L::kDealerHigh[0].x + 2, 60), kBackA[v]);
        EXPECT_EQ(s.At(L::kDealerHigh[4].x + 2, 60), kBackA[v]);
        EXPECT_EQ(s.At(L::kDealerLow[1].x + 2, 60), kBackA[v]);
        EXPECT_EQ(s.At(L::kDealerLow[1].x + 40, 60), kBackB[v]);
        // Nothing is left where the dealer's cards were dealt between the two places.
        EXPECT_EQ(s.At(320, 60), kFelt);
        EXPECT_EQ(Count("../wav/csdeal.wav"), 1);
        EXPECT_EQ(Count("../wav/cardmove.wav"), 2);
    }
}

TEST_F(DrawFixture, BackDesignAlternatesByRoundAndIsOneWithinIt)
{
    PaiGowDrawing d = Make(true);
    const Seven cards = SevenCards("As Ks Qs Js Ts 9s 8s");
    std::set<int> designs;
    for (int round = 0; round < 2; ++round) {
        d.DrawDeck();
        const int v = d.BackDesign();
        designs.insert(v);
        // The deck is the design's first deal frame.
        EXPECT_EQ(s.At(L::kDeck.x + 10, L::kDeck.y + 10), kFrame + 10 * v);
        std::set<int> flightColours;
        for (int calls = 0; calls < 1000; ++calls) {
            const int done = d.DealStep(cards, 10);
            for (int y = 0; y < 480; y += 2)
                for (int x = 0; x < 640; x += 2)
                    if (const int c = s.Front(x, y); c >= kFrame && c < kFrame + 20) {
                        flightColours.insert((c - kFrame) / 10);
                        if ((c - kFrame) / 10 != v)
                            ADD_FAILURE() << x << "," << y << " " << c << " call " << calls;
                    }
            s.buffer.Refresh(lumbra::kRefreshSprites);
            if (done)
                break;
        }
        EXPECT_EQ(flightColours, std::set<int>{v});
        EXPECT_EQ(s.At(L::kDealerHigh[0].x + 2, 60), kBackA[v]);
    }
    EXPECT_EQ(designs.size(), 2u);
}

TEST_F(DrawFixture, MovesAndShownHands)
{
    PaiGowDrawing d = Make(false);
    const int32_t card = Card("Qh");
    // To the first low spot and back: one call each with animations off.
    EXPECT_EQ(d.MoveToLowFirstStep(card, 3, 6), 1);
    EXPECT_EQ(s.At(L::kLowSpot[0].x + 30, L::kLowSpot[0].y + 40), 100 + card);
    EXPECT_EQ(d.MoveBackFromFirstStep(card, 3, 6), 1);
    EXPECT_EQ(s.At(L::kPlayerSlot[3].x + 30, L::kPlayerSlot[3].y + 40), 100 + card);
    EXPECT_EQ(s.At(L::kLowSpot[0].x + 30, L::kLowSpot[0].y + 40), kFelt);
    // The shown hands: a card a call without animations, every ninth with them.
    DisplayHand player{{Card("As"), Card("Ks"), Card("Qs"), Card("Js"), Card("Ts")},
                       {Card("2c"), Card("3c")}};
    int calls = 1;
    while (!d.ShowPlayerHandsStep(player))
        ++calls;
    EXPECT_EQ(calls, 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.At(L::kPlayerHigh[i].x + 10, L::kPlayerHigh[i].y + 40), 100 + player.high[i]);
    EXPECT_EQ(s.At(L::kPlayerHigh[4].x + 50, L::kPlayerHigh[4].y + 40), 100 + player.high[4]);
    PaiGowDrawing slow = Make(true);
    calls = 1;
    while (!slow.ShowDealerHandsStep(player))
        ++calls;
    EXPECT_EQ(calls, 7 * L::kShowEvery);
    EXPECT_EQ(Count("../wav/csturn.wav"), 12);
}

TEST_F(DrawFixture, PayoutAndCollectionEndAndClearTheTable)
{
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        PaiGowDrawing d = Make(animated);
        d.DrawBetChips(100);
        d.ShowWin(95);
        int calls = 1;
        while (!d.PayoutStep(kResultPlayer, 100, 95))
            ++calls;
        EXPECT_EQ(calls, animated ? 2 * (L::kToPlayerFrames + 1) : 1);
        EXPECT_EQ(s.At(L::kBetStack.x + 5, L::kBetStack.y + 5), kFelt);
        EXPECT_EQ(s.At(L::kWinStack.x + 5, L::kWinStack.y + 5), kFelt);
        DisplayHand hand{{Card("As"), Card("Ks"), Card("Qs"), Card("Js"), Card("Ts")},
                         {Card("2c"), Card("3c")}};
        calls = 1;
        while (!d.CollectCardsStep(hand, hand))
            ++calls;
        EXPECT_EQ(calls, animated ? 4 * 4 + 4 + 5 * 6 + 6 : 4 + 1 + 5 + 1);
        EXPECT_EQ(s.At(L::kPlayerHigh[0].x + 5, L::kPlayerHigh[0].y + 5), kFelt);
        EXPECT_EQ(s.At(L::kDealerLow[0].x + 5, L::kDealerLow[0].y + 5), kFelt);
    }
}

} // namespace
} // namespace pg::test
