// The Twinfold recipe, run once into a private tree: every picture has the size the form
// shows it at, the sounds read as waves and the tunes as standard MIDI files of one to
// two minutes, and the help page names the program's topic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/recipes/Twinfold/Tunes.h"
#include "assets/tests/RecipeTree.h"
#include "games/Twinfold/twinfold_layout.h"

namespace {

namespace L = ::twinfold::layout;

class TwinfoldRecipe : public assets::test::RecipeTree<TwinfoldRecipe> {
protected:
    static void SetUpTestSuite() { Run({"Twinfold"}, "games/Twinfold"); }
};

TEST_F(TwinfoldRecipe, EveryPictureHasItsSize)
{
    const std::string res = std::string(L::kResFolder) + "/";
    std::vector<Sized> want{{res + L::kBackFile, L::kSlotW, L::kSlotH},
                            {res + L::kTitleFile, L::kTitleW, L::kTitleH},
                            {res + L::kGroundFile, L::kFormW, L::kFormH},
                            {res + L::kRecordFile, L::kRecordW, L::kRecordH},
                            {res + L::kIconFile, 32, 32}};
    for (int f = 0; f < 52; ++f)
        want.push_back({res + L::FaceFile(f), L::kSlotW, L::kSlotH});
    ExpectBmpSizes(want);
    // Faces differ from one another.
    EXPECT_NE(File("res/" + L::FaceFile(0)), File("res/" + L::FaceFile(13)));
    EXPECT_NE(File("res/" + L::FaceFile(0)), File("res/" + L::FaceFile(1)));
}

TEST_F(TwinfoldRecipe, SoundsAreWavesAndTunesAreMidiOfOneToTwoMinutes)
{
    for (const char* file :
         {L::kLoseSound, L::kDealSound, L::kVictorySound, L::kShuffleSound, L::kClickSound, L::kPairSound})
        EXPECT_GT(Wave(std::string(L::kDataFolder) + "/" + file).DurationMs(), 20u) << file;
    for (int n = 1; n <= L::kTunes; ++n) {
        std::string file = std::to_string(n) + ".DAT";
        const uint32_t ms = TuneMs(std::string(L::kDataFolder) + "/" + file);
        EXPECT_GE(ms, 60000u) << file;
        EXPECT_LE(ms, 120000u) << file;
        EXPECT_NEAR(ms / 1000.0, assets::twinfold::TwinfoldTuneSeconds(n), 1.0) << file;
    }
}

TEST_F(TwinfoldRecipe, TheHelpPageHasTheProgramsTopic)
{
    EXPECT_NE(Text(L::kHelpFile).find("id=\"Twinfold\""), std::string::npos);
}

} // namespace
