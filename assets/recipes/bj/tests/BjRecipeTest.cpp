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

uint8_t At(const lumbra::Dib& dib, int x, int y)
{
    const uint8_t* p = dib.PixelAddress(x, y);
    return p ? *p : 0;
}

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

    // Keyed pictures: key in the corner, solid in the middle (no hole in a chip).
    struct Keyed {
        const char* what;
        L::Point at;
        int w, h;
    };
    const Keyed keyed[] = {
        {"$1", L::kChipSource[0], L::kChipW, L::kChipH},
        {"$5", L::kChipSource[1], L::kChipW, L::kChipH},
        {"$25", L::kChipSource[2], L::kChipW, L::kChipH},
        {"$100", L::kChipSource[3], L::kChipW, L::kChipH},
        {"$500", L::kChipSource[4], L::kChipW, L::kChipH},
        {"half", L::kHalfChipSource, L::kChipW, L::kChipH},
        {"exit", L::kExitPressed, L::kIconW, L::kIconH},
        {"help", L::kHelpPressed, L::kIconW, L::kIconH},
        {"options", L::kOptionsPressed, L::kIconW, L::kIconH},
    };
    for (const Keyed& k : keyed) {
        EXPECT_EQ(At(sheet, k.at.x, k.at.y), key) << k.what;
        EXPECT_EQ(At(sheet, k.at.x + k.w - 1, k.at.y + k.h - 1), key) << k.what;
        EXPECT_NE(At(sheet, k.at.x + k.w / 2, k.at.y + k.h / 3), key) << k.what;
    }
    for (int f = 0; f < L::kMarkerFrames; ++f) {
        const int x = L::kMarkerSource.x + L::kMarkerStep * f;
        EXPECT_NE(At(sheet, x + L::kMarkerSize / 2, L::kMarkerSource.y + 12), key) << "marker frame " << f;
    }

    // Pictures drawn opaque or through the table never carry the key: it would show as a
    // hole wherever a keyed blit crosses them, and the key belongs to the sprites.
    int tableKeys = 0;
    for (int y = 0; y < L::kTable.h; ++y)
        for (int x = 0; x < L::kTable.w; ++x)
            tableKeys += At(sheet, x, y) == key || At(sheet, x, y) == fontKey;
    EXPECT_EQ(tableKeys, 0);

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
    const lumbra::Dib sheet = Picture("bj/res/Data.bmp");
    const auto signature = [&](int index) {
        const L::Point at = L::CardSource(index);
        std::string s;
        for (int y = 2; y < L::kCardH - 2; y += 3)
            for (int x = 2; x < L::kCardW - 2; x += 3)
                s += static_cast<char>(At(sheet, at.x + x, at.y + y));
        return s;
    };
    std::vector<std::string> seen;
    for (int i = 0; i <= 52; ++i) {
        const std::string s = signature(i);
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(s, seen[j]) << "cards " << j << " and " << i << " look alike";
        seen.push_back(s);
    }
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
    // Read as the module's sound player reads them.
    for (const std::string& name : names) {
        const Bytes b = File("wav/" + name + ".wav");
        const auto r = win::media::ParseWave(b);
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r))
            << name << ": " << std::get<win::media::WaveError>(r).text;
        const auto& f = std::get<win::media::WaveFormat>(r);
        EXPECT_EQ(f.channels, 1) << name;
        EXPECT_EQ(f.samplesPerSec, 22050u) << name;
        // At least 20 ms of sound.
        EXPECT_GT(f.dataSize, f.samplesPerSec * f.blockAlign / 50) << name;
    }
    // Sixteen bars of 4/4 at 120 beats a minute loop after exactly 32 seconds.
    const auto tune = win::media::ParseMidi(File("midi/casino02.mid"));
    ASSERT_TRUE(std::holds_alternative<win::media::MidiInfo>(tune))
        << std::get<win::media::MidiError>(tune).text;
    EXPECT_EQ(std::get<win::media::MidiInfo>(tune).lengthMs, 32000u);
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
    const Bytes b = File("bj/mod.inf");
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    struct Key {
        const char* key;
        std::size_t width;
        const char* want;
    };
    const Key keys[] = {{"name", 64, "Black Jack"},   {"loadstring", 64, nullptr},
                        {"version", 16, "1.0"},       {"exefile", 16, "blackjack"},
                        {"id", 10, nullptr},          {"idstring", 48, "blackjack"},
                        {"picture", 16, "bjslot.bmp"}};
    for (const Key& k : keys) {
        char field[64] = {};
        ASSERT_EQ(lumbra::mainclient::FindInfKey(text.data(), text.size(), k.key, field, k.width), 1)
            << k.key;
        if (k.want) {
            EXPECT_STREQ(field, k.want) << k.key;
        }
    }
    const lumbra::Dib slot = Picture("bj/bjslot.bmp");
    EXPECT_EQ(slot.Width(), 256);
    EXPECT_EQ(slot.Height(), 80);
    // The lobby keys the picture by its first pixel: the middle must not be that colour.
    EXPECT_NE(At(slot, 128, 40), At(slot, 0, 0));
}

} // namespace
