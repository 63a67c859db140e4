// The Hoofrun recipe, run once into a private tree: every sound has exactly the size the
// program reads and passes the platform's wave reader; every bitmap has its size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/RecipeTree.h"
#include "games/horse/horse_layout.h"

namespace {

namespace L = horse::layout;
using assets::Bytes;

class HorseRecipe : public assets::test::RecipeTree<HorseRecipe> {
protected:
    static void SetUpTestSuite() { Run({"horse"}, "games/horse"); }
};

TEST_F(HorseRecipe, SoundsHaveTheirListedSizesAndRead)
{
    for (const L::SoundFileEntry& e : L::kSoundFiles) {
        SCOPED_TRACE(e.file);
        Bytes b = File(e.file);
        ASSERT_EQ(b.size(), static_cast<size_t>(e.bytes));
        const win::media::WaveFormat f = Wave(e.file);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.samplesPerSec, 22050u);
        // The RIFF size and the data size agree with the file.
        EXPECT_EQ(assets::test::Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(f.dataOffset + f.dataSize, b.size());
    }
    // The bugle call keeps the intro far below the slow-machine limit.
    EXPECT_LT(Wave("val1.wav").DurationMs(), 2500u);
}

TEST_F(HorseRecipe, BitmapsHaveTheirSizes)
{
    const auto bitmap = [](int number) { return "res/BITMAP_" + std::to_string(number) + ".bmp"; };
    std::vector<Sized> wants = {{bitmap(L::kBitmapTile), L::kTileW, L::kTileH},
                                {bitmap(L::kBitmapWagerUpper), L::kWagerColumnW, L::kWagerUpperH},
                                {bitmap(L::kBitmapWagerLower), L::kWagerColumnW, L::kWagerLowerH},
                                {bitmap(L::kBitmapStart), L::kStartButtonW, L::kStartButtonH},
                                {bitmap(L::kBitmapErase), L::kHorseW, L::kHorseH},
                                {"res/ICON_1.bmp", 32, 32}};
    for (int n = 1; n <= L::kHorseBitmaps; ++n)
        wants.push_back({bitmap(n), L::kHorseW, L::kHorseH});
    ExpectBmpSizes(wants);
    // Every horse's frames differ from one another: the legs move.
    for (int h = 1; h <= 8; ++h)
        EXPECT_NE(File(bitmap(L::HorseFrameBitmap(h, 1))), File(bitmap(L::HorseFrameBitmap(h, 3))));
}

} // namespace
