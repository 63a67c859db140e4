// The roulette recipe, run once into a private tree; its pictures are read back with the
// module's own bitmap and hit-map loaders and the lobby's mod.inf reader, and held to the
// layout: every spot under its own point, every resting ball in its own pocket.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/tests/RecipeTree.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/ro/layout.h"

namespace {

namespace L = lumbra::ro::layout;
namespace R = lumbra::ro;
using assets::Bytes;

class RoRecipe : public assets::test::RecipeTree<RoRecipe> {
protected:
    // GoogleTest calls this once before the suite's first test, so all the tests share the output
    // of one run and must only read it.
    static void SetUpTestSuite() { Run({"ro", "casino"}); }
};

TEST_F(RoRecipe, SheetHasItsSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("ro/res/r_data.bmp");
    ASSERT_EQ(sheet.Width(), L::kSheetW);
    ASSERT_EQ(sheet.Height(), L::kSheetH);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);
    std::vector<Look> keyed = {LookAt("ball", L::kBall), LookAt("small ball", L::kSmallBall),
                               LookAt("win marker", L::kWinMarker)};
    for (int i = 0; i < 5; ++i)
        keyed.push_back(
            {"chip " + std::to_string(i), L::kChipSprite[i].x, L::kChipSprite[i].y, L::kChipW, L::kChipH});
    ExpectKeyed(sheet, key, keyed);
    // The table is searched for both keys, the wheel frames for the sprite key alone. One running
    // count covers them all, so a failure does not tell which picture held the stray pixel.
    int keys = CountOf(sheet, 0, 0, L::kTableW, L::kTableH, {key, fontKey});
    for (int f = 0; f < L::kWheelFrames; ++f) {
        const L::Rect r = L::WheelFrame(f);
        keys += CountOf(sheet, r.x, r.y, r.w, r.h, {key}, 3);
    }
    EXPECT_EQ(keys, 0) << "the table and the wheel frames are opaque";
}

TEST_F(RoRecipe, EverySpotsHitMapValueIsItsIdUnderItsPointOverTwoByTwoPixels)
{
    const auto map = lumbra::ParseHitMap(File("ro/res/r_button.bmp"));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->width, 320);
    ASSERT_EQ(map->height, 240);
    // The map is half the screen's size each way, 320 by 240 against 640 by 480, so steps of two
    // take one sample per map pixel. The totals are therefore in map pixels, and the 4 asked for
    // below equals a 2 by 2 block.
    std::map<int, int> pixels;
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2)
            ++pixels[lumbra::HitMapLookup(map.get(), x, y)];
    for (int id = R::kFirstSpot; id <= R::kLastSpot; ++id) {
        const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), p.x, p.y), id) << "spot " << id;
        // operator[] yields 0 for an id that was never sampled, so a spot missing from the map
        // fails the check instead of throwing.
        EXPECT_GE(pixels[id], 4) << "spot " << id;
    }
    // Row 0 is skipped, and a row without an area has width 0. The others are probed only at the
    // middle of their rectangle.
    for (int row = 1; row < L::kButtonRows; ++row) {
        const L::Rect a = L::RowArea(row);
        if (a.w > 0) {
            EXPECT_EQ(lumbra::HitMapLookup(map.get(), a.x + a.w / 2, a.y + a.h / 2), row) << "row " << row;
        }
    }
}

TEST_F(RoRecipe, EveryRestingBallLiesInItsPocket)
{
    const lumbra::Dib pockets = Picture("ro/res/r_pockets.bmp");
    ASSERT_EQ(pockets.Width(), L::kWheelW);
    ASSERT_EQ(pockets.Height(), L::kWheelH * L::kWheelFrames);
    for (int p = 0; p < R::kResultCount; ++p) {
        // The frames are stacked downwards in the picture, so kWheelH * frame moves a frame's own
        // centre to its place in the stack. Pocket p is painted as p + 1, which makes pocket 0 the
        // value 1.
        const int frame = p % L::kWheelFrames;
        const L::ScreenPoint c = L::RestCentre(p);
        EXPECT_EQ(At(pockets, static_cast<int>(c.x), L::kWheelH * frame + static_cast<int>(c.y)), p + 1)
            << "pocket " << p;
    }
    // The wheel frames differ from each other where the pockets turn.
    const lumbra::Dib sheet = Picture("ro/res/r_data.bmp");
    const L::Rect a = L::WheelFrame(0), b = L::WheelFrame(1);
    int differ = 0;
    // Both frames are walked with the first one's size and compared at equal offsets; each
    // comparison adds 0 or 1.
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            differ += At(sheet, a.x + x, a.y + y) != At(sheet, b.x + x, b.y + y);
    EXPECT_GT(differ, 500);
}

TEST_F(RoRecipe, SoundsAndModInf)
{
    std::vector<std::string> sounds;
    for (const char* name : {"TMax500", "yourmax", "roll2", "bounce2", "zero", "duzero", "red", "black",
                             "odd", "even", "1", "17", "36", "PlyWins"})
        sounds.push_back(std::string("wav/") + name + ".wav");
    ExpectSounds(sounds);
    ExpectModInf("ro/mod.inf", {{"name", "Roulette"}, {"exefile", "roulette"}, {"picture", "roslot.bmp"}});
    ExpectLobbyPicture("ro/roslot.bmp");
}

} // namespace
