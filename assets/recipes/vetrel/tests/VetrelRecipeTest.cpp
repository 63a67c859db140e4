/*
 * Reads the recipe's finished files back from the run-time tree and holds them against fresh
 * renders and the layout constants. Both animations are decoded by the game's own player with
 * painting stubbed out, and the player's colour table is turned back into a palette, so that
 * frames compare index by index and the still pictures' tables entry by entry. Sound lengths come
 * from the WAV headers alone. The files must already stand under VETREL_DIR when the tests run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/Palette.h"
#include "assets/Text.h"
#include "assets/recipes/vetrel/Art.h"
#include "assets/tests/TestTools.h"
#include "corvel/vetrel/FlcPlayer.h"
#include "corvel/vetrel/vetrel_layout.h"
#include "platform/gdi/bmp_file.h"

#ifndef VETREL_DIR
#error "VETREL_DIR names the table's folder of the run-time tree"
#endif

namespace {

namespace fs = std::filesystem;
namespace L = vetrel::layout;

std::vector<uint8_t> Bytes(const std::string& relative)
{
    return assets::test::ReadFile(fs::path(VETREL_DIR) / relative);
}

// The player's colour table (blue, green, red, 0) as the recipe's palette.
assets::Palette PaletteOf(const CFlcPlayer& player)
{
    assets::Palette p;
    // The entries follow the 40-byte info header, so the red of entry 5 is byte 40 + 4 * 5 + 2 =
    // 62 of the block.
    const uint8_t* table = player.Info().data() + 40;
    for (int i = 0; i < 256; ++i)
        p.colours[static_cast<size_t>(i)] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    p.used = 256;
    return p;
}

// Decodes without painting.
void Open(CFlcPlayer& player, const char* file)
{
    // The painter ignores its arguments, which lets the tests pass null device contexts and look
    // at Pixels() and the counters instead.
    player.SetPainter(
        [](win::HDC, int, int, const CFlcPlayer::BitmapInfo&, std::span<const uint8_t>, int, int) {});
    // A failed open is recorded but cannot end the caller's test from in here, so callers assert
    // IsLoaded() before they read frames.
    EXPECT_TRUE(player.OpenMemory(nullptr, Bytes(assets::TreeSlashes(file)), 0, 0))
        << file << " " << player.LastError();
}

TEST(VetrelRecipe, EachRingFrameCentresItsNumberOfTheWheel)
{
    CFlcPlayer ring;
    Open(ring, L::kRingFlcFile);
    ASSERT_TRUE(ring.IsLoaded());
    EXPECT_EQ(ring.Width(), L::kRingSize.width);
    EXPECT_EQ(ring.Height(), L::kRingSize.height);
    EXPECT_EQ(ring.LastFrame(), L::kRingFrames - 1);
    const assets::Palette palette = PaletteOf(ring);
    assets::QuantiseOptions o;
    // Entry 0 is reserved here as it is for the recipe's opaque pictures; otherwise a black pixel
    // could map to 0 here and to another index in the file.
    o.reserved = {0};
    ring.Start(nullptr);
    for (int k = 1; k <= 38; ++k) {
        // k counts from 1 and FrameCounter() from 0: at k = 1 the counter is 0 and the picture
        // belongs to kWheelOrder[0].
        ASSERT_EQ(ring.FrameCounter() + 1, k);
        const int number = L::kWheelOrder[static_cast<size_t>(k - 1)];
        EXPECT_EQ(L::RingFrame(number), k);
        const assets::IndexedImage want = assets::Quantise(vetrel_art::RenderRing(number), palette, o);
        EXPECT_EQ(ring.Pixels(), want.pixels) << "frame " << k << " should centre " << number;
        ASSERT_TRUE(ring.Step(nullptr));
    }
    EXPECT_EQ(ring.FrameCounter(), 0) << "the 39th frame rewinds to the first";
}

TEST(VetrelRecipe, TheWheelLoopsAndThePicturesShareItsPalette)
{
    CFlcPlayer wheel;
    Open(wheel, L::kWheelFlcFile);
    ASSERT_TRUE(wheel.IsLoaded());
    EXPECT_EQ(wheel.Width(), L::kWheelSize.width);
    EXPECT_EQ(wheel.Height(), L::kWheelSize.height);
    EXPECT_EQ(wheel.LastFrame(), L::kWheelFrames - 1);
    const std::vector<uint8_t> first = wheel.Pixels();
    wheel.Start(nullptr);
    // Stops one short of the last frame, which repeats the first. A frame equal to the first
    // before that would make the wheel jump back in mid-turn.
    for (int i = 1; i < L::kWheelFrames - 1; ++i) {
        ASSERT_TRUE(wheel.Step(nullptr));
        EXPECT_NE(wheel.Pixels(), first) << "frame " << i << " turns";
    }
    ASSERT_TRUE(wheel.Step(nullptr));
    EXPECT_EQ(wheel.Pixels(), first) << "the loop ends where it began";

    const assets::Palette palette = PaletteOf(wheel);
    EXPECT_EQ(palette.colours[0], (assets::Rgb{0, 0, 0}));
    struct Case {
        const char* file;
        int width, height;
    };
    const Case pictures[] = {
        {L::kBackgroundFile, L::kView.width, L::kView.height},
        {L::kButtonFile, 3 * L::kSpinButtonFrame.width, L::kSpinButtonFrame.height},
        {L::kDigitsFile, 10 * L::kDigitGlyph.width, L::kDigitGlyph.height},
        {L::kBallFile, L::kBall.width, L::kBall.height},
        {L::kTrayChipsFile, L::kChipFrames * L::kTrayChip.width, L::kTrayChip.height},
        {L::kPlacedChipsFile, L::kChipFrames * L::kPlacedChip.width, L::kPlacedChip.height},
        {L::kMarkerFile, L::kMarker.width, L::kMarker.height},
    };
    for (const Case& c : pictures) {
        const std::vector<uint8_t> bytes = Bytes(assets::TreeSlashes(c.file));
        auto bmp = win::gdi::ParseBmp(bytes);
        ASSERT_TRUE(bmp) << c.file;
        EXPECT_EQ(bmp->width, c.width) << c.file;
        // A BMP's height is negative when its rows run top-down, so the size is compared without
        // its sign.
        EXPECT_EQ(std::abs(bmp->height), c.height) << c.file;
        ASSERT_EQ(bmp->bitCount, 8) << c.file;
        // One palette; no colour but the mask's black has a channel at 0.
        const uint8_t* table = bmp->info.data() + 40;
        for (int i = 0; i < bmp->colorCount; ++i) {
            const assets::Rgb rgb{table[4 * i + 2], table[4 * i + 1], table[4 * i]};
            EXPECT_EQ(rgb, palette.colours[static_cast<size_t>(i)]) << c.file << " entry " << i;
            if (i > 0) {
                EXPECT_TRUE(rgb.r && rgb.g && rgb.b) << c.file << " entry " << i;
            }
        }
    }
}

TEST(VetrelRecipe, VoicesAndChipsAreShortEnoughToWaitFor)
{
    // Milliseconds of a PCM file: data bytes over the byte rate.
    auto ms = [](const std::string& file) {
        // In the 44-byte header the byte rate stands at 28 and the data size at 40. With 22050
        // bytes a second, 3000 data bytes give 1000 * 3000 / 22050, about 136 ms. A shorter file
        // has failed already and returns before those fields are read.
        const std::vector<uint8_t> w = Bytes(file);
        EXPECT_GT(w.size(), 44u) << file;
        if (w.size() <= 44)
            return 0.0;
        return 1000.0 * assets::test::Le(w, 40, 4) / assets::test::Le(w, 28, 4);
    };
    EXPECT_LT(ms("wav/chip.wav"), 150);
    std::vector<std::string> voices{"fbjbet", "fbetmax", "fbjpwin"};
    // 37 is the double zero's file; the colour and parity calls are numbered apart, from 96 to 99.
    for (int n = 0; n <= 37; ++n)
        voices.push_back("f" + std::to_string(n));
    for (int n = 96; n <= 99; ++n)
        voices.push_back("f" + std::to_string(n));
    for (const std::string& v : voices)
        EXPECT_LT(ms("voices/" + v + ".wav"), 1500) << v;
}

} // namespace
