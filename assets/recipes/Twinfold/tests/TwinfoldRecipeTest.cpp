// The Twinfold recipe, run once into a private tree: every picture has the size the form
// shows it at, the sounds read as waves and the tunes as standard MIDI files of one to
// two minutes, and the help page names the program's topic.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "assets/Recipe.h"
#include "assets/recipes/Twinfold/Tunes.h"
#include "assets/tests/TestTools.h"
#include "games/Twinfold/twinfold_layout.h"
#include "platform/gdi/bmp_file.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace {

namespace L = ::twinfold::layout;

class TwinfoldRecipe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        out_ = std::make_unique<assets::test::TempDir>();
        cache_ = std::make_unique<assets::test::TempDir>();
        assets::Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        const assets::Recipe* recipe = assets::FindRecipe("Twinfold");
        ASSERT_NE(recipe, nullptr);
        recipe->run(ctx);
    }
    static void TearDownTestSuite()
    {
        out_.reset();
        cache_.reset();
    }
    static assets::Bytes File(const std::string& path)
    {
        return assets::test::ReadFile(out_->Path() / "games/Twinfold" / path);
    }

    static std::unique_ptr<assets::test::TempDir> out_, cache_;
};

std::unique_ptr<assets::test::TempDir> TwinfoldRecipe::out_, TwinfoldRecipe::cache_;

TEST_F(TwinfoldRecipe, EveryPictureHasItsSize)
{
    struct Want {
        std::string file;
        int w, h;
    };
    std::vector<Want> want{{L::kBackFile, L::kSlotW, L::kSlotH},
                           {L::kTitleFile, L::kTitleW, L::kTitleH},
                           {L::kGroundFile, L::kFormW, L::kFormH},
                           {L::kRecordFile, L::kRecordW, L::kRecordH},
                           {L::kIconFile, 32, 32}};
    for (int f = 0; f < 52; ++f)
        want.push_back({L::FaceFile(f), L::kSlotW, L::kSlotH});
    for (const Want& w : want) {
        assets::Bytes bytes = File(std::string(L::kResFolder) + "/" + w.file);
        std::string why;
        auto img = win::gdi::ParseBmp(bytes, &why);
        ASSERT_TRUE(img) << w.file << ": " << why;
        EXPECT_EQ(img->width, w.w) << w.file;
        EXPECT_EQ(std::abs(img->height), w.h) << w.file;
    }
    // Faces differ from one another.
    EXPECT_NE(File("res/" + L::FaceFile(0)), File("res/" + L::FaceFile(13)));
    EXPECT_NE(File("res/" + L::FaceFile(0)), File("res/" + L::FaceFile(1)));
}

TEST_F(TwinfoldRecipe, SoundsAreWavesAndTunesAreMidiOfOneToTwoMinutes)
{
    for (const char* file :
         {L::kLoseSound, L::kDealSound, L::kVictorySound, L::kShuffleSound, L::kClickSound, L::kPairSound}) {
        assets::Bytes bytes = File(std::string(L::kDataFolder) + "/" + file);
        auto wave = win::media::ParseWave(bytes);
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(wave)) << file;
        EXPECT_GT(std::get<win::media::WaveFormat>(wave).DurationMs(), 20u) << file;
    }
    for (int n = 1; n <= L::kTunes; ++n) {
        std::string file = std::to_string(n) + ".DAT";
        auto midi = win::media::ParseMidi(File(std::string(L::kDataFolder) + "/" + file));
        ASSERT_TRUE(std::holds_alternative<win::media::MidiInfo>(midi)) << file;
        uint32_t ms = std::get<win::media::MidiInfo>(midi).lengthMs;
        EXPECT_GE(ms, 60000u) << file;
        EXPECT_LE(ms, 120000u) << file;
        EXPECT_NEAR(ms / 1000.0, assets::twinfold::TwinfoldTuneSeconds(n), 1.0) << file;
    }
}

TEST_F(TwinfoldRecipe, TheHelpPageHasTheProgramsTopic)
{
    assets::Bytes bytes = File(L::kHelpFile);
    std::string page(bytes.begin(), bytes.end());
    EXPECT_NE(page.find("id=\"Twinfold\""), std::string::npos);
}

} // namespace
