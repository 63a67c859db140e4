// The slot machine recipe, run once into a private tree; its pictures are read back with
// the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "assets/tests/RecipeTree.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "lumbra/sl/layout.h"
#include "platform/media/wave_reader.h"

namespace {

namespace L = lumbra::sl::layout;
namespace S = lumbra::sl;
using assets::Bytes;

// The machine's own files and the shared ones it loads (recipes/casino).
class SlRecipe : public assets::test::RecipeTree<SlRecipe> {
protected:
    static void SetUpTestSuite() { Run({"sl", "casino"}); }
};

std::vector<uint8_t> AreaAt(const lumbra::Dib& dib, L::Point at, int w, int h)
{
    return SlRecipe::Area(dib, at.x, at.y, w, h);
}

TEST_F(SlRecipe, SheetHoldsTheLayoutsPicturesWithTheirKeys)
{
    const lumbra::Dib sheet = Picture("sl/res/s_data.bmp");
    ASSERT_GE(sheet.Width(), L::kSheetW);
    ASSERT_GE(sheet.Height(), L::kSheetH);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFont[0].x, L::kFont[0].y);
    EXPECT_NE(key, fontKey);
    // The keyed looks have the key in their corners; the face has none.
    for (L::Point p : {L::Point{L::kCoin.x, L::kCoin.y}, L::kHelpPressed, L::kQuitPressed, L::kBillPressed[4],
                       L::kMachineMarked[2], L::Point{640, 252}})
        EXPECT_EQ(At(sheet, p.x, p.y), key) << p.x << "," << p.y;
    EXPECT_EQ(CountOf(sheet, 0, 0, 640, 480, {key}, 5), 0);
    // Twenty-two different stop pictures, none of them a spin frame, so a reel standing
    // still shows which stop it stands on.
    std::set<std::vector<uint8_t>> stops, frames;
    for (int s = 0; s < S::kSlotStops; ++s)
        stops.insert(AreaAt(sheet, L::StopPicture(s), L::kReelW, L::kReelH));
    EXPECT_EQ(stops.size(), static_cast<std::size_t>(S::kSlotStops));
    for (int f = 0; f < L::kSpinFrames; ++f)
        frames.insert(AreaAt(sheet, L::SpinFrame(f), L::kReelW, L::kReelH));
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(L::kSpinFrames));
    for (const auto& f : frames)
        EXPECT_EQ(stops.count(f), 0u);
    // The lever's poses differ; the face shows it at rest (pose 0).
    std::set<std::vector<uint8_t>> arms;
    for (int pose = 0; pose < L::kLeverPoses; ++pose)
        arms.insert(Area(sheet, L::kLeverSheetX, L::kLeverFrameY[pose], L::kLeverArm.w, L::kLeverArm.h));
    EXPECT_EQ(arms.size(), static_cast<std::size_t>(L::kLeverPoses));
    EXPECT_EQ(Area(sheet, L::kLeverArm.x, L::kLeverArm.y, L::kLeverArm.w, L::kLeverArm.h),
              Area(sheet, L::kLeverSheetX, 0, L::kLeverArm.w, L::kLeverArm.h));
    // A marked plate differs from the face's plate under it.
    for (int i = 0; i < 3; ++i) {
        const auto& row = L::kButtons[static_cast<std::size_t>(S::kRowMachine025 + i)];
        EXPECT_NE(Area(sheet, row[lumbra::kBtnX], row[lumbra::kBtnY], L::kMachineSize, L::kMachineSize),
                  AreaAt(sheet, L::kMachineMarked[i], L::kMachineSize, L::kMachineSize));
    }
}

TEST_F(SlRecipe, HitMapGivesEveryRowItsAreaAndTheLeverItsArmAndBase)
{
    const Bytes b = File("sl/res/s_button.bmp");
    const auto map = lumbra::ParseHitMap(b);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, L::kHitMapW);
    EXPECT_EQ(map->height, L::kHitMapH);
    for (int row = 1; row < L::kButtonRows; ++row) {
        const L::HitAreas a = L::HitAreasOf(row);
        for (const L::Rect& r : {a.first, a.second}) {
            if (r.w == 0)
                continue;
            const int cx = (r.x + r.w / 2) & ~1, cy = (r.y + r.h / 2) & ~1;
            EXPECT_EQ(lumbra::HitMapLookup(map.get(), cx, cy), row) << row;
        }
    }
    // The reels and the pay glass take no clicks.
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kReels[1].x + 30, L::kReels[1].y + 44), 0);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kPayGlass.x + 100, L::kPayGlass.y + 100), 0);
}

TEST_F(SlRecipe, SoundsAreValidWaves)
{
    // The machine's own, and the shared coin sounds the machine finds by other cases.
    ExpectSounds({"wav/slotspin.wav", "wav/spinstop.wav", "wav/slotstop.wav", "wav/slotbutt.wav",
                  "wav/lever.wav", "wav/CoinIn.wav", "wav/CashOut.wav"},
                 22050);
    // The spin loop is a whole second of ticks, so it loops without a seam.
    const win::media::WaveFormat f = Wave("wav/slotspin.wav");
    EXPECT_EQ(f.dataSize, f.samplesPerSec * f.blockAlign);
}

TEST_F(SlRecipe, ModInfNamesTheProgramAndTheLobbyPicture)
{
    ExpectModInf("sl/mod.inf", {{"exefile", "slots", 16}, {"picture", "slslot.bmp", 16}});
    ExpectLobbyPicture("sl/slslot.bmp");
}

} // namespace
