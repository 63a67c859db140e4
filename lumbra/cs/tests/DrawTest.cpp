// The table's drawing into a headless back buffer over a sheet whose pictures each have a
// colour of their own: faces, stacks, the win panel, the deal and its sound, the backs from
// game to game, the payout, and whole games with animations on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/cs/client/Draw.h"
#include "lumbra/cs/tests/ClientHarness.h"
#include "lumbra/framework/BackBuffer.h"

namespace cs::test {
namespace {

namespace L = lumbra::cs::layout;
namespace P = lumbra::poker;

// Each value is a palette index that stands for one picture, with the faces taking 100 to 151. No
// two kinds share a value, so reading a single pixel tells which picture was drawn there. A new
// colour has to stay clear of these ranges.
constexpr int kFelt = 10, kBack0 = 98, kBack1 = 99, kPanel = 60, kStrip = 61, kFrame = 70;
constexpr int kChip = 50; // + chip index, 55 the half chip

struct Sheet {
    Sheet()
    {
        // The felt goes on first over the whole sheet, so the pictures filled later stand out from
        // it.
        sheet.Create(L::kSheetW, L::kSheetH);
        sheet.Fill(0, 0, L::kSheetW, L::kSheetH, kFelt);
        for (int v = 0; v < 2; ++v)
            for (int f = 0; f < 6; f += 2) {
                const P::SheetRect r = P::DealFrame(f, v);
                sheet.Fill(r.x, r.y, r.w, r.h, kFrame + f);
            }
        // Face c gets colour 100 + c, which lets a test turn a card number straight into the pixel
        // it expects.
        for (int c = 0; c < 52; ++c)
            sheet.Fill(P::FaceSource(c).x, P::FaceSource(c).y, L::kCardW, L::kCardH, 100 + c);
        sheet.Fill(P::kBack[0].x, P::kBack[0].y, L::kCardW, L::kCardH, kBack0);
        sheet.Fill(P::kBack[1].x, P::kBack[1].y, L::kCardW, L::kCardH, kBack1);
        for (int i = 0; i < 5; ++i)
            sheet.Fill(L::kChipSource[i].x, L::kChipSource[i].y, L::kChipW, L::kChipH, kChip + i);
        sheet.Fill(L::kHalfChipSource.x, L::kHalfChipSource.y, L::kChipW, L::kChipH, kChip + 5);
        sheet.Fill(L::kWinPanelSource.x, L::kWinPanelSource.y, L::kWinPanelSource.w, L::kWinPanelSource.h,
                   kPanel);
        sheet.Fill(L::kWinStripSource.x, L::kWinStripSource.y, 160, 15, kStrip);
        buffer.Create(nullptr, &sheet, 640, 480);
        font = lumbra::FontFromCells(L::kFont, L::kLineHeight);
    }
    // Reads the background surface, so it sees what the drawing has left lying on the table.
    int At(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }
    // Slots 0 to 4 are the player's and 5 to 9 the dealer's, with his up card in slot 9. The
    // offset lands inside the card, away from its corner.
    int AtSlot(int slot) const { return At(L::kSlot[slot].x + 5, L::kSlot[slot].y + 40); }

    lumbra::Dib sheet;
    lumbra::BackBuffer buffer;
    lumbra::BitmapFont font;
};

struct DrawFixture : ::testing::Test {
    // The callback for sounds keeps a pointer to the fixture, so a drawing must not outlive its
    // test. Drawings made in one test share the buffer and the sound list: what one leaves there,
    // the next one finds.
    CaribbeanDrawing Make(bool animations)
    {
        DrawingOutside o;
        o.playWave = [this](const char* f, int, int) { sounds.emplace_back(f); };
        o.animations = [animations] { return animations; };
        o.random = [] { return 1; }; // jitter 0
        CaribbeanDrawing d(o);
        d.Attach(&s.buffer, &s.sheet, &s.font, 0);
        return d;
    }
    int Count(const std::string& file) const
    {
        int n = 0;
        for (const auto& f : sounds)
            n += f == file;
        return n;
    }
    Sheet s;
    std::vector<std::string> sounds;
};

// Faces lie in four rows of thirteen, 53 pixels apart across and 73 down. Card 51 is suit 3, rank
// index 12: x = 12 * 53 = 636, y = 548 + 3 * 73 = 767.
TEST(CardSheet, FacesAndDealFrames)
{
    EXPECT_EQ(P::FaceSource(0).x, 0);
    EXPECT_EQ(P::FaceSource(0).y, 548);
    EXPECT_EQ(P::FaceSource(12).x, 636);
    EXPECT_EQ(P::FaceSource(12).y, 548);
    EXPECT_EQ(P::FaceSource(51).x, 636);
    EXPECT_EQ(P::FaceSource(51).y, 767);
    EXPECT_EQ(P::FaceSource(52).x, P::kBack[0].x); // out of range: a picture that exists
    EXPECT_EQ(P::DealFrame(3, 1).x, 253);
    EXPECT_EQ(P::DealFrame(5, 0).x, 427);
    EXPECT_EQ(P::DealFrame(9, 1).y, 247);
}

TEST(ChipCount, StacksAndTheirLimit)
{
    // 37.5 breaks into 25, 5, 5, 1, 1 and a half, six chips. 499 takes four hundreds, three 25s,
    // four 5s and four 1s, fifteen. 1e300 gives the same 16 as 999, so the count is bounded
    // whatever the amount, and an amount far below half a dollar gives no chip.
    const std::pair<double, int> cases[] = {{0, 0},    {0.00005, 0}, {37.5, 6},
                                            {499, 15}, {999, 16},    {1e300, 16}};
    for (const auto& [amount, chips] : cases)
        EXPECT_EQ(CountChips(amount), chips) << amount;
}

TEST_F(DrawFixture, StackOf37AndAHalfIsSixChipsTopTwentyUp)
{
    CaribbeanDrawing d = Make(true);
    d.DrawAnteChips(37.5);
    const L::Point base = L::kAnteStack;
    // Bottom $25, then two $5, two $1 and the half chip on top.
    EXPECT_EQ(s.At(base.x + 16, base.y + L::kChipH - 1), kChip + 2);
    // Each chip sits 4 pixels above the one below it, so the sixth is 5 * 4 = 20 pixels up and the
    // row above it is still felt.
    EXPECT_EQ(s.At(base.x + 16, base.y - 20), kChip + 5);
    EXPECT_EQ(s.At(base.x + 16, base.y - 21), kFelt);
}

TEST_F(DrawFixture, WinOf499IsAStackAnd999ThePanel)
{
    CaribbeanDrawing d = Make(true);
    // The first argument is the whole net win, the ante's 10 included. Taking the ante off leaves
    // 499 for the bet's stack, and the 10 gets a stack of its own with a $5 chip at the bottom.
    d.ShowWin(499 + 10, 10);
    EXPECT_EQ(s.At(L::kBetWinStack.x + 16, L::kBetWinStack.y + 10), kChip + 3); // a $100 at the bottom
    EXPECT_EQ(s.At(L::kAnteWinStack.x + 16, L::kAnteWinStack.y + 10), kChip + 1);
    EXPECT_NE(s.At(L::kWinPanelAt.x + 50, L::kWinPanelAt.y + 30), kPanel);
    // Clears the stacks of the first win, so the panel is looked for on an empty table.
    s.buffer.Refresh(lumbra::kRefreshBackground);
    d.ShowWin(999 + 10, 10);
    EXPECT_EQ(s.At(L::kWinPanelAt.x + 50, L::kWinPanelAt.y + 30), kPanel);
    EXPECT_EQ(s.At(L::kWinStripAt.x + 1, L::kWinStripAt.y + 1), kStrip);
    // A huge win is a panel too, its text bounded.
    d.ShowWin(1e300, 10);
    EXPECT_EQ(s.At(L::kWinPanelAt.x + 50, L::kWinPanelAt.y + 30), kPanel);
}

TEST_F(DrawFixture, DealLandsSixFacesAndFourBacks)
{
    const std::array<int32_t, 10> cards = {0, 12, 51, 20, 30, 40, 1, 2, 3, 4};
    for (bool animations : {false, true}) {
        SCOPED_TRACE(animations);
        sounds.clear();
        s.buffer.Refresh(lumbra::kRefreshBackground);
        CaribbeanDrawing d = Make(animations);
        // Counting starts at 1 because the call that ends the loop never reaches its body. The
        // limit inside turns a deal that never finishes into a failure instead of a hang.
        int calls = 1;
        while (!d.DealStep(cards))
            ASSERT_LT(++calls, 500);
        // With animations each of the ten cards takes 11 calls, 110 in all; without them it is one
        // call a card. The sound follows suit: once a card, or once for the whole deal.
        EXPECT_EQ(calls, animations ? 110 : 10);
        EXPECT_EQ(Count("../wav/csdeal.wav"), animations ? 10 : 1);
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(s.AtSlot(slot), 100 + cards[static_cast<size_t>(slot)]) << slot;
        // The dealer's other four cards must stay hidden. A new drawing starts with back variant
        // 0, hence kBack0.
        for (int slot = 5; slot < 9; ++slot)
            EXPECT_EQ(s.AtSlot(slot), kBack0) << slot;
        // cards[5], the dealer's first card, lies in his last slot, not in slot 5.
        EXPECT_EQ(s.AtSlot(9), 100 + cards[5]);
    }
}

TEST_F(DrawFixture, TurningKeepsItsPaceAndTheFirstGameTurnsAtOnce)
{
    const std::array<int32_t, 10> cards = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CaribbeanDrawing d = Make(false);
    // Four cards at ten calls each make 40. In a drawing's first game the first card turns on the
    // first call, which gives 1 + 3 * 10 = 31. The same drawing has to play both rounds, and
    // switching animations off doesn't shorten either.
    for (int expected : {31, 40}) {
        int calls = 1;
        while (!d.TurnDealerCardsStep(cards))
            ++calls;
        EXPECT_EQ(calls, expected);
        // The up card holds index 5 and slot 9, so the hidden cards 6 to 9 sit one slot lower, in
        // 5 to 8.
        for (int slot = 5; slot < 9; ++slot)
            EXPECT_EQ(s.AtSlot(slot), 100 + cards[static_cast<size_t>(slot + 1)]);
    }
    // One sound for each turned card, four a game over two games.
    EXPECT_EQ(Count("../wav/csturn.wav"), 8);
}

TEST_F(DrawFixture, BacksAlternateFromGameToGame)
{
    for (bool animations : {false, true}) {
        CaribbeanDrawing d = Make(animations);
        std::vector<int> variants;
        const Five five = {0, 1, 2, 3, 4};
        for (int game = 0; game < 3; ++game) {
            // Read before the cards are collected, since finishing the collection is what moves on
            // to the other back.
            variants.push_back(d.BackVariant());
            int calls = 1;
            while (!d.CollectCardsStep(five, 5))
                ASSERT_LT(++calls, 100);
            // Without animations the second and fourth parts shrink to one call each while the two
            // parts of 4 remain: 10 calls instead of 21.
            EXPECT_EQ(calls, animations ? 4 + 8 + 4 + 5 : 4 + 1 + 4 + 1);
        }
        EXPECT_EQ(variants, (std::vector<int>{0, 1, 0}));
    }
}

TEST_F(DrawFixture, SurrenderPayoutTakesOnlyTheAnte)
{
    for (bool animations : {false, true}) {
        SCOPED_TRACE(animations);
        CaribbeanDrawing d = Make(animations);
        d.DrawAnteChips(10);
        ASSERT_EQ(s.At(L::kAnteStack.x + 16, L::kAnteStack.y + 10), kChip + 1);
        int calls = 1;
        // Nothing was won and no bet was placed, so the ante stack is all there is to clear away.
        while (!d.PayoutStep(0, 10, 0, 0, 0))
            ASSERT_LT(++calls, 100);
        EXPECT_EQ(calls, animations ? 7 + 1 : 2);
        EXPECT_EQ(s.At(L::kAnteStack.x + 16, L::kAnteStack.y + 10), kFelt);
    }
}

// Whole games through the client with the drawing headless, animations on and off.
TEST_F(DrawFixture, WholeGamesDrawAndEnd)
{
    for (bool animations : {false, true}) {
        SCOPED_TRACE(animations);
        CaribbeanDrawing d = Make(animations);
        // The table keeps a reference to the drawing, so d is declared first and is destroyed
        // last.
        Table t(1000, &d);
        t.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
        t.Ante(10);
        t.Choose('B');
        // At the pause the faces on the table are in display order, no longer as dealt.
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(s.AtSlot(slot), 100 + t.client->playerDisplay[static_cast<size_t>(slot)]);
        for (int slot = 5; slot < 10; ++slot)
            EXPECT_EQ(s.AtSlot(slot), 100 + t.client->dealerDisplay[static_cast<size_t>(slot - 5)]);
        t.Continue();
        EXPECT_DOUBLE_EQ(t.client->money, 1110);
        // One game collected flips the back to 1, and the surrendered game below flips it to 0
        // again: a surrender counts as a game too.
        EXPECT_EQ(d.BackVariant(), 1);
        t.Deal("2H 5D 8C JH QS", "AS KD 7C 4D 3S");
        t.Ante(10);
        t.Choose('S');
        t.Continue();
        // The second game starts from the 1110 won in the first and loses just its ante of 10.
        EXPECT_DOUBLE_EQ(t.client->money, 1100);
        EXPECT_EQ(d.BackVariant(), 0);
    }
}

} // namespace
} // namespace cs::test
