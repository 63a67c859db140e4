// The Black Jack recipe, run once into a private tree; its pictures are read back with the
// module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/tests/RecipeTree.h"
#include "lumbra/bj/layout.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/ModuleIconFiles.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

namespace {

namespace L = lumbra::bj::layout;
using assets::Bytes;

// Black Jack's own files and the shared ones it loads (recipes/casino).
class BjRecipe : public assets::test::RecipeTree<BjRecipe> {
protected:
    static void SetUpTestSuite() { Run({"bj", "casino"}); }
};

TEST_F(BjRecipe, SheetHasTheLayoutSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("bj/res/Data.bmp");
    ASSERT_EQ(sheet.Width(), L::kSheetW);
    ASSERT_EQ(sheet.Height(), L::kSheetH);
    ASSERT_EQ(sheet.BitCount(), 8);

    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);
    // The hand marker is keyed by the colour at its own first pixel: it must be the same.
    EXPECT_EQ(At(sheet, L::kMarkerKeyPixel.x, L::kMarkerKeyPixel.y), key);

    // Keyed pictures: key in the corners, solid inside (no hole in a chip).
    ExpectKeyed(sheet, key,
                TableLooks(L::kChipSource, L::kHalfChipSource, L::kChipW, L::kChipH, L::kExitPressed,
                           L::kHelpPressed, L::kOptionsPressed, L::kIconW, L::kIconH),
                {2, 3});
    for (int f = 0; f < L::kMarkerFrames; ++f) {
        const int x = L::kMarkerSource.x + L::kMarkerStep * f;
        EXPECT_NE(At(sheet, x + L::kMarkerSize / 2, L::kMarkerSource.y + 12), key) << "marker frame " << f;
    }

    // Pictures drawn opaque or through the table never carry the key: it would show as a
    // hole wherever a keyed blit crosses them, and the key belongs to the sprites.
    EXPECT_EQ(CountOf(sheet, 0, 0, L::kTable.w, L::kTable.h, {key, fontKey}), 0);

    // Font: the blank is all key, a letter has ink in its cell.
    const L::GlyphCell blank = L::kFont[0], a = L::kFont['A' - 32];
    int blankInk = 0, letterInk = 0;
    for (int y = 0; y < L::kLineHeight; ++y) {
        for (int x = 0; x < blank.width; ++x)
            blankInk += At(sheet, blank.x + x, blank.y + y) != fontKey;
        for (int x = 0; x < a.width; ++x)
            letterInk += At(sheet, a.x + x, a.y + y) != fontKey;
    }
    EXPECT_EQ(blankInk, 0);
    EXPECT_GT(letterInk, 8);
}

TEST_F(BjRecipe, CardFacesDifferBySuitAndValue)
{
    // A face drawn at the wrong place shows up as two indices with the same pixels.
    std::vector<L::Point> places;
    for (int i = 0; i <= 52; ++i)
        places.push_back(L::CardSource(i));
    ExpectAllDiffer(Picture("bj/res/Data.bmp"), places, L::kCardW, L::kCardH);
    // The places the module blits from: suit rows as the card tags number the suits.
    EXPECT_EQ(L::CardSource(L::CardIndex(L::kDiamonds, 1)).y, 767);
    EXPECT_EQ(L::CardSource(L::CardIndex(L::kSpades, 13)).x, 53 * 12);
    EXPECT_EQ(L::CardSource(0).x, L::kCardBack.x);
}

TEST_F(BjRecipe, HitMapGivesEveryButtonRowOverItsArea)
{
    const Bytes b = File("bj/res/BtnData.bmp");
    const auto map = lumbra::ParseHitMap(b);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 320);
    EXPECT_EQ(map->height, 240);
    for (int row = 1; row < L::kButtonRows; ++row) {
        const auto& r = L::kButtons[static_cast<size_t>(row)];
        if (r[lumbra::kBtnKind] == lumbra::kButtonHotSpot)
            continue;
        // New game sits on Split's place and is reported as Split there.
        const int want = row == L::kRowNewGame ? L::kRowSplit : row;
        const int x = r[lumbra::kBtnX], y = r[lumbra::kBtnY], w = r[lumbra::kBtnWidth],
                  h = r[lumbra::kBtnHeight];
        // The chips overlap down the rack, each over the one before it: the corner near
        // the next chip belongs to that one.
        for (const auto& [px, py] : {std::pair{x + 2, y + 2}, {x + w / 2, y + h / 2}})
            EXPECT_EQ(lumbra::HitMapLookup(map.get(), px, py), want)
                << "row " << row << " at " << px << "," << py;
    }
    struct Probe {
        int x, y, row;
    };
    const Probe probes[] = {
        {L::kStatusBarArea.x + 10, L::kStatusBarArea.y + 8, L::kRowStatusBar},
        {L::kStatusBarArea.x + L::kStatusBarArea.w - 2, L::kStatusBarArea.y + 8, L::kRowStatusBar},
        {L::kBetCircleCentre.x, L::kBetCircleCentre.y, L::kRowRebet},
        {320, 150, 0}, // the felt
        {300, 60, 0},  // the dealer's cards
        {250, 380, 0}, // the rail
    };
    for (const Probe& p : probes)
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), p.x, p.y), p.row) << p.x << "," << p.y;
}

TEST_F(BjRecipe, SoundsAreValidWavesAndTheTuneIsMidi)
{
    std::vector<std::string> names = {"PlaceBet", "Bust",    "Insuranc", "DeaWins", "Push",
                                      "PlyWins",  "inswins", "BJack",    "Deal",    "chip"};
    for (int n = 2; n <= 26; ++n)
        names.push_back(std::to_string(n));
    for (std::string& name : names)
        name = "wav/" + name + ".wav";
    ExpectSounds(names, 22050, 1);
    // Sixteen bars of 4/4 at 120 beats a minute loop after exactly 32 seconds.
    EXPECT_EQ(TuneMs("midi/casino02.mid"), 32000u);
}

// The shell lists these files under the ids of Black Jack's row.
TEST_F(BjRecipe, IconAndCursorAreTheRowsResources)
{
    const lumbra::ModuleParams* row = lumbra::FindModuleParams("blackjack");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->iconId, L::kIconId);
    EXPECT_EQ(row->handCursorId, L::kHandCursorId);
    for (const std::string& name :
         {lumbra::ModuleIconFile(row->iconId), lumbra::ModuleCursorFile(row->handCursorId)}) {
        const Bytes b = File("bj/res/" + name);
        ASSERT_GT(b.size(), 54u) << name;
        EXPECT_EQ(b[0], 'B') << name;
        EXPECT_EQ(assets::test::Le(b, 18, 4), 32u) << name;
        EXPECT_EQ(assets::test::Le(b, 22, 4), 32u) << name;
    }
}

TEST_F(BjRecipe, ModInfNamesTheProgramAndTheLobbyPicture)
{
    ExpectModInf("bj/mod.inf", {{"name", "Black Jack", 64},
                                {"loadstring", nullptr, 64},
                                {"version", "1.0", 16},
                                {"exefile", "blackjack", 16},
                                {"id", nullptr, 10},
                                {"idstring", "blackjack", 48},
                                {"picture", "bjslot.bmp", 16}});
    ExpectLobbyPicture("bj/bjslot.bmp");
}

} // namespace
