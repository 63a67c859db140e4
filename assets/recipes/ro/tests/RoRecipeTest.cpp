// The roulette recipe, run once into a private tree; its pictures are read back with the
// module's own bitmap and hit-map loaders and the lobby's mod.inf reader, and held to the
// layout: every spot under its own point, every resting ball in its own pocket.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "assets/Recipe.h"
#include "assets/tests/TestTools.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "lumbra/ro/layout.h"
#include "platform/media/wave_reader.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace {

namespace L = lumbra::ro::layout;
namespace R = lumbra::ro;
using assets::Bytes;

class RoRecipe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!assets::test::HaveTool("espeak-ng"))
            return;
        out_ = std::make_unique<assets::test::TempDir>();
        cache_ = std::make_unique<assets::test::TempDir>();
        assets::Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        for (const char* name : {"ro", "casino"}) {
            const assets::Recipe* recipe = assets::FindRecipe(name);
            ASSERT_NE(recipe, nullptr) << name;
            recipe->run(ctx);
        }
    }
    static void TearDownTestSuite()
    {
        out_.reset();
        cache_.reset();
    }
    void SetUp() override
    {
        if (!out_)
            GTEST_SKIP() << "espeak-ng is not installed (Debian package espeak-ng)";
    }
    static Bytes File(const std::string& path)
    {
        return assets::test::ReadFile(out_->Path() / "lumbra/GAMES" / path);
    }
    static lumbra::Dib Picture(const std::string& path)
    {
        lumbra::Dib dib;
        EXPECT_EQ(dib.LoadFromBytes(File(path)), 1) << path;
        return dib;
    }
    static inline std::unique_ptr<assets::test::TempDir> out_, cache_;
};

uint8_t At(const lumbra::Dib& dib, int x, int y)
{
    const uint8_t* p = dib.PixelAddress(x, y);
    return p ? *p : 0;
}

TEST_F(RoRecipe, SheetHasItsSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("ro/res/r_data.bmp");
    ASSERT_EQ(sheet.Width(), L::kSheetW);
    ASSERT_EQ(sheet.Height(), L::kSheetH);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);
    std::vector<std::pair<std::string, L::Rect>> keyed = {
        {"ball", L::kBall}, {"small ball", L::kSmallBall}, {"win marker", L::kWinMarker}};
    for (int i = 0; i < 5; ++i)
        keyed.push_back(
            {"chip " + std::to_string(i), {L::kChipSprite[i].x, L::kChipSprite[i].y, L::kChipW, L::kChipH}});
    for (const auto& [what, r] : keyed) {
        EXPECT_EQ(At(sheet, r.x, r.y), key) << what;
        EXPECT_NE(At(sheet, r.x + r.w / 2, r.y + r.h / 2), key) << what;
    }
    int keys = 0;
    for (int y = 0; y < L::kTableH; ++y)
        for (int x = 0; x < L::kTableW; ++x)
            keys += At(sheet, x, y) == key || At(sheet, x, y) == fontKey;
    for (int f = 0; f < L::kWheelFrames; ++f) {
        const L::Rect r = L::WheelFrame(f);
        for (int y = 0; y < r.h; y += 3)
            for (int x = 0; x < r.w; x += 3)
                keys += At(sheet, r.x + x, r.y + y) == key;
    }
    EXPECT_EQ(keys, 0) << "the table and the wheel frames are opaque";
}

TEST_F(RoRecipe, EverySpotsHitMapValueIsItsIdUnderItsPointOverTwoByTwoPixels)
{
    const auto map = lumbra::ParseHitMap(File("ro/res/r_button.bmp"));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->width, 320);
    ASSERT_EQ(map->height, 240);
    std::map<int, int> pixels;
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2)
            ++pixels[lumbra::HitMapLookup(map.get(), x, y)];
    for (int id = R::kFirstSpot; id <= R::kLastSpot; ++id) {
        const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), p.x, p.y), id) << "spot " << id;
        EXPECT_GE(pixels[id], 4) << "spot " << id;
    }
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
        const int frame = p % L::kWheelFrames;
        const L::ScreenPoint c = L::RestCentre(p);
        EXPECT_EQ(At(pockets, static_cast<int>(c.x), L::kWheelH * frame + static_cast<int>(c.y)), p + 1)
            << "pocket " << p;
    }
    // The wheel frames differ from each other where the pockets turn.
    const lumbra::Dib sheet = Picture("ro/res/r_data.bmp");
    const L::Rect a = L::WheelFrame(0), b = L::WheelFrame(1);
    int differ = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            differ += At(sheet, a.x + x, a.y + y) != At(sheet, b.x + x, b.y + y);
    EXPECT_GT(differ, 500);
}

TEST_F(RoRecipe, SoundsAndModInf)
{
    for (const char* name : {"TMax500", "yourmax", "roll2", "bounce2", "zero", "duzero", "red", "black",
                             "odd", "even", "1", "17", "36", "PlyWins"}) {
        const auto r = win::media::ParseWave(File(std::string("wav/") + name + ".wav"));
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r)) << name;
        const auto& f = std::get<win::media::WaveFormat>(r);
        EXPECT_GT(f.dataSize, f.samplesPerSec * f.blockAlign / 50) << name;
    }
    const Bytes b = File("ro/mod.inf");
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    for (const auto& [key, want] : {std::pair{"name", "Roulette"}, std::pair{"exefile", "roulette"},
                                    std::pair{"picture", "roslot.bmp"}}) {
        char field[64] = {};
        ASSERT_EQ(lumbra::mainclient::FindInfKey(text.data(), text.size(), key, field, 48), 1) << key;
        EXPECT_STREQ(field, want);
    }
    const lumbra::Dib slot = Picture("ro/roslot.bmp");
    EXPECT_EQ(slot.Width(), 256);
    EXPECT_EQ(slot.Height(), 80);
}

} // namespace
