// The Pai Gow Poker recipe, run once into a private tree; its pictures are read back with
// the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/RecipeTree.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/pg/layout.h"

namespace {

namespace L = lumbra::pg::layout;
namespace P = lumbra::poker;
using assets::Bytes;

// Runs the pg recipe a single time for the whole suite, then compares the files it left behind
// with the constants in lumbra::pg::layout. The sheet tests look at pixels: where the key colours
// may appear, and whether the card pictures differ. The hit map test asks for the row under chosen
// screen points, and the last test covers the sounds, mod.inf, the lobby picture and the icons.
// GoogleTest calls SetUpTestSuite before the first test, so the tests can read files at once.
class PgRecipe : public assets::test::RecipeTree<PgRecipe> {
protected:
    static void SetUpTestSuite() { Run({"pg"}); }
};

TEST_F(PgRecipe, SheetHasTheLayoutSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("pg/res/Data.bmp");
    // These are assertions, not expectations: a sheet that is too small or not 8-bit ends the test
    // before its pixels are read as palette indexes.
    ASSERT_GE(sheet.Width(), 698);
    ASSERT_GE(sheet.Height(), 971);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);

    std::vector<Look> keyed =
        TableLooks(L::kChipSource, L::kFractionChipSource, L::kChipW, L::kChipH, L::kExitPressed,
                   L::kHelpPressed, L::kOptionsPressed, L::kIconW, L::kIconH);
    for (const Look& frame : DealFrameLooks())
        keyed.push_back(frame);
    ExpectKeyed(sheet, key, keyed);
    // The table, the faces, the joker and the backs never carry a key.
    int keys = CountOf(sheet, 0, 0, L::kTable.w, L::kTable.h, {key, fontKey});
    // The loop includes kJokerCard, so the joker is counted with the 52 faces.
    for (int c = 0; c <= L::kJokerCard; ++c)
        keys += CountOf(sheet, L::FaceSource(c).x, L::FaceSource(c).y, L::kCardW, L::kCardH, {key}, 2);
    EXPECT_EQ(keys, 0);
}

TEST_F(PgRecipe, FacesJokerAndBacksDifferAtTheirPlaces)
{
    std::vector<P::SheetPoint> places;
    for (int c = 0; c <= L::kJokerCard; ++c)
        places.push_back(L::FaceSource(c));
    // The backs join the same list, so a back that equals a face is caught as well as two equal
    // backs.
    places.push_back(P::kBack[0]);
    places.push_back(P::kBack[1]);
    ExpectAllDiffer(Picture("pg/res/Data.bmp"), places, L::kCardW, L::kCardH);
}

TEST_F(PgRecipe, HitMapGivesEveryRowOverItsArea)
{
    const auto map = lumbra::ParseHitMap(File("pg/res/BtnData.bmp"));
    ASSERT_NE(map, nullptr);
    // Hot spot rows are skipped because the recipe adds their areas from separate layout
    // rectangles; the lookups below cover them by row name.
    for (int row = 2; row <= L::kRowExit; ++row) {
        const auto& r = L::kButtons[static_cast<size_t>(row)];
        if (r[lumbra::kBtnKind] == lumbra::kButtonHotSpot)
            continue;
        const int x = r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2,
                  y = r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), x, y), row) << "row " << row;
    }
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 10, 472), L::kRowStatusBar);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kBetCircleCentre.x, L::kBetCircleCentre.y), L::kRowBetArea);
    for (int i = 0; i < L::kHandCards; ++i)
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kPlayerSlot[i].x + 26, L::kPlayerSlot[i].y + 36),
                  L::kRowFirstCard + i);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kLowSpot[i].x + 26, L::kLowSpot[i].y + 36),
                  L::kRowLowFirst + i);
    // Bare felt belongs to no row, which the map reports as 0.
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 80), 0);
}

TEST_F(PgRecipe, SoundsModInfLobbyPictureAndIcons)
{
    ExpectSounds({"wav/Place.wav", "wav/cardmove.wav"});
    ExpectModInf("pg/mod.inf", {{"name", "Pai Gow Poker"},
                                {"exefile", "paigow"},
                                {"idstring", "paigow"},
                                {"picture", "pgslot.bmp"}});
    ExpectLobbyPicture("pg/pgslot.bmp");
    EXPECT_EQ(Picture("pg/res/icon133.bmp").Width(), 32);
    EXPECT_EQ(Picture("pg/res/cursor106.bmp").Width(), 32);
}

} // namespace
