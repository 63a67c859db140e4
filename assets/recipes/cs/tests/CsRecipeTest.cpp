// The Caribbean Poker recipe, run once into a private tree; its pictures are read back
// with the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/RecipeTree.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

namespace {

namespace L = lumbra::cs::layout;
namespace P = lumbra::poker;
using assets::Bytes;

// The recipe is run once for the whole suite, and the tests then only read the tree it left, so
// they can run in any order. Most expected positions come from the layout header the recipe itself
// draws by and follow a layout change. The literal coordinates do not: they pin the sheet and the
// hit map to fixed places and must be changed by hand.
class CsRecipe : public assets::test::RecipeTree<CsRecipe> {
protected:
    static void SetUpTestSuite() { Run({"cs"}); }
};

TEST_F(CsRecipe, SheetHasTheLayoutSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("cs/res/Data.bmp");
    ASSERT_EQ(sheet.Width(), L::kSheetW);
    ASSERT_EQ(sheet.Height(), L::kSheetH);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);

    std::vector<Look> keyed =
        TableLooks(L::kChipSource, L::kHalfChipSource, L::kChipW, L::kChipH, L::kExitPressed, L::kHelpPressed,
                   L::kOptionsPressed, L::kIconW, L::kIconH);
    for (const Look& frame : DealFrameLooks())
        keyed.push_back(frame);
    // The regions gathered here must show the key. The count below covers the reverse: the table
    // is searched for both keys, the faces for the sprite key alone.
    ExpectKeyed(sheet, key, keyed);
    // The table, the faces, the backs and the panels never carry a key.
    int keys = CountOf(sheet, 0, 0, L::kTable.w, L::kTable.h, {key, fontKey});
    for (int c = 0; c < 52; ++c)
        keys += CountOf(sheet, P::FaceSource(c).x, P::FaceSource(c).y, L::kCardW, L::kCardH, {key}, 2);
    EXPECT_EQ(keys, 0);
}

TEST_F(CsRecipe, FacesAndBacksDifferAtTheirPlaces)
{
    std::vector<P::SheetPoint> places;
    for (int c = 0; c < 52; ++c)
        places.push_back(P::FaceSource(c));
    places.push_back(P::kBack[0]);
    places.push_back(P::kBack[1]);
    ExpectAllDiffer(Picture("cs/res/Data.bmp"), places, L::kCardW, L::kCardH);
    // The literals pin the grid: 636 is 12 steps of 53 pixels across, and 767 - 548 = 219 is 3
    // steps of 73 down.
    EXPECT_EQ(P::FaceSource(0).x, 0);
    EXPECT_EQ(P::FaceSource(0).y, 548);
    EXPECT_EQ(P::FaceSource(12).x, 636);
    EXPECT_EQ(P::FaceSource(51).y, 767);
}

TEST_F(CsRecipe, HitMapGivesEveryRowOverItsArea)
{
    const auto map = lumbra::ParseHitMap(File("cs/res/BtnData.bmp"));
    ASSERT_NE(map, nullptr);
    for (int row = 1; row < L::kButtonRows; ++row) {
        const auto& r = L::kButtons[static_cast<size_t>(row)];
        if (r[lumbra::kBtnKind] == lumbra::kButtonHotSpot)
            continue;
        // New Game lies on Surrender's place and has no area of its own in the map, so its centre
        // must answer with Surrender's row.
        const int want = row == L::kRowNewGame ? L::kRowSurrender : row;
        const int x = r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2,
                  y = r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), x, y), want) << "row " << row;
    }
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 10, 472), L::kRowStatusBar);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kAnteCircleCentre.x, L::kAnteCircleCentre.y), L::kRowAnte);
    // A point over no button gives 0, which is why the loop above starts at row 1.
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 80), 0);
}

TEST_F(CsRecipe, SoundsTuneAndModInf)
{
    // The tune's expected length below works out as 32 beats of about 454.5 ms, some 14,545 ms in
    // all.
    ExpectSounds({"wav/anteplea.wav", "wav/csdeal.wav", "wav/csturn.wav", "wav/dnq.wav"});
    // Eight bars of 4/4 at 132 beats a minute.
    EXPECT_NEAR(TuneMs("midi/casino04.mid"), 32 * 60000.0 / 132, 2);
    ExpectModInf("cs/mod.inf", {{"name", "Caribbean Poker"},
                                {"exefile", "cpoker"},
                                {"idstring", "cpoker"},
                                {"picture", "csslot.bmp"}});
    ExpectLobbyPicture("cs/csslot.bmp");
}

} // namespace
