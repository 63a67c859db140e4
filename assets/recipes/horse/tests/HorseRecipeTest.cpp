// The Hoofrun recipe, run once into a private tree: every sound has exactly the size the
// program reads and passes the platform's wave reader; every bitmap has its size.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/Recipe.h"
#include "assets/tests/TestTools.h"
#include "games/horse/horse_layout.h"
#include "platform/gdi/bmp_file.h"
#include "platform/media/wave_reader.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace {

namespace L = horse::layout;
using assets::Bytes;

uint32_t U32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class HorseRecipe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!assets::test::HaveTool("espeak-ng"))
            return;
        out_ = std::make_unique<assets::test::TempDir>();
        cache_ = std::make_unique<assets::test::TempDir>();
        assets::Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        const assets::Recipe* recipe = assets::FindRecipe("horse");
        ASSERT_NE(recipe, nullptr);
        recipe->run(ctx);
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
        return assets::test::ReadFile(out_->Path() / "games/horse" / path);
    }

    static std::unique_ptr<assets::test::TempDir> out_, cache_;
};
std::unique_ptr<assets::test::TempDir> HorseRecipe::out_, HorseRecipe::cache_;

TEST_F(HorseRecipe, SoundsHaveTheirListedSizesAndRead)
{
    for (const L::SoundFileEntry& e : L::kSoundFiles) {
        SCOPED_TRACE(e.file);
        Bytes b = File(e.file);
        ASSERT_EQ(b.size(), static_cast<size_t>(e.bytes));
        auto parsed = win::media::ParseWave(b);
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(parsed))
            << std::get<win::media::WaveError>(parsed).text;
        const auto& f = std::get<win::media::WaveFormat>(parsed);
        EXPECT_EQ(f.channels, 1);
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.samplesPerSec, 22050u);
        // The RIFF size and the data size agree with the file.
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(f.dataOffset + f.dataSize, b.size());
    }
    // The bugle call keeps the intro far below the slow-machine limit.
    auto bugle = std::get<win::media::WaveFormat>(win::media::ParseWave(File("val1.wav")));
    EXPECT_LT(bugle.DurationMs(), 2500u);
}

TEST_F(HorseRecipe, BitmapsHaveTheirSizes)
{
    struct Want {
        int number, w, h;
    };
    std::vector<Want> wants = {{L::kBitmapTile, L::kTileW, L::kTileH},
                               {L::kBitmapWagerUpper, L::kWagerColumnW, L::kWagerUpperH},
                               {L::kBitmapWagerLower, L::kWagerColumnW, L::kWagerLowerH},
                               {L::kBitmapStart, L::kStartButtonW, L::kStartButtonH},
                               {L::kBitmapErase, L::kHorseW, L::kHorseH}};
    for (int n = 1; n <= L::kHorseBitmaps; ++n)
        wants.push_back({n, L::kHorseW, L::kHorseH});
    for (const Want& w : wants) {
        SCOPED_TRACE(w.number);
        Bytes b = File("res/BITMAP_" + std::to_string(w.number) + ".bmp");
        auto bmp = win::gdi::ParseBmp(b);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->width, w.w);
        EXPECT_EQ(std::abs(bmp->height), w.h);
    }
    auto icon = win::gdi::ParseBmp(File("res/ICON_1.bmp"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32);
    // Every horse's frames differ from one another: the legs move.
    for (int h = 1; h <= 8; ++h)
        EXPECT_NE(File("res/BITMAP_" + std::to_string(L::HorseFrameBitmap(h, 1)) + ".bmp"),
                  File("res/BITMAP_" + std::to_string(L::HorseFrameBitmap(h, 3)) + ".bmp"));
}

} // namespace
