// The Caribbean Poker recipe, run once into a private tree; its pictures are read back
// with the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/RecipeTree.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

namespace {

namespace L = lumbra::cs::layout;
namespace P = lumbra::poker;
using assets::Bytes;

class CsRecipe : public assets::test::RecipeTree<CsRecipe> {
protected:
    static void SetUpTestSuite() { Run({"cs"}); }
};

uint8_t At(const lumbra::Dib& dib, int x, int y)
{
    const uint8_t* p = dib.PixelAddress(x, y);
    return p ? *p : 0;
}

TEST_F(CsRecipe, SheetHasTheLayoutSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("cs/res/Data.bmp");
    ASSERT_EQ(sheet.Width(), L::kSheetW);
    ASSERT_EQ(sheet.Height(), L::kSheetH);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFontKeyPixel.x, L::kFontKeyPixel.y);
    EXPECT_NE(key, fontKey);

    struct Keyed {
        std::string what;
        int x, y, w, h;
    };
    std::vector<Keyed> keyed;
    for (int i = 0; i < 5; ++i)
        keyed.push_back(
            {"chip " + std::to_string(i), L::kChipSource[i].x, L::kChipSource[i].y, L::kChipW, L::kChipH});
    keyed.push_back({"half", L::kHalfChipSource.x, L::kHalfChipSource.y, L::kChipW, L::kChipH});
    for (const L::Point p : {L::kExitPressed, L::kHelpPressed, L::kOptionsPressed})
        keyed.push_back({"icon", p.x, p.y, L::kIconW, L::kIconH});
    for (int v = 0; v < 2; ++v)
        for (int f = 0; f < 6; f += 2) {
            const P::SheetRect r = P::DealFrame(f, v);
            keyed.push_back(
                {"deal frame " + std::to_string(f) + "/" + std::to_string(v), r.x, r.y, r.w, r.h});
        }
    for (const Keyed& k : keyed) {
        EXPECT_EQ(At(sheet, k.x, k.y), key) << k.what;
        EXPECT_EQ(At(sheet, k.x + k.w - 1, k.y + k.h - 1), key) << k.what;
        EXPECT_NE(At(sheet, k.x + k.w / 2, k.y + k.h / 2), key) << k.what;
    }
    // The table, the faces, the backs and the panels never carry a key.
    int keys = 0;
    for (int y = 0; y < L::kTable.h; ++y)
        for (int x = 0; x < L::kTable.w; ++x)
            keys += At(sheet, x, y) == key || At(sheet, x, y) == fontKey;
    for (int c = 0; c < 52; ++c)
        for (int y = 0; y < L::kCardH; y += 2)
            for (int x = 0; x < L::kCardW; x += 2)
                keys += At(sheet, P::FaceSource(c).x + x, P::FaceSource(c).y + y) == key;
    EXPECT_EQ(keys, 0);
}

TEST_F(CsRecipe, FacesAndBacksDifferAtTheirPlaces)
{
    const lumbra::Dib sheet = Picture("cs/res/Data.bmp");
    const auto signature = [&](P::SheetPoint at) {
        std::string s;
        for (int y = 2; y < L::kCardH - 2; y += 3)
            for (int x = 2; x < L::kCardW - 2; x += 3)
                s += static_cast<char>(At(sheet, at.x + x, at.y + y));
        return s;
    };
    std::vector<std::string> seen;
    std::vector<P::SheetPoint> places;
    for (int c = 0; c < 52; ++c)
        places.push_back(P::FaceSource(c));
    places.push_back(P::kBack[0]);
    places.push_back(P::kBack[1]);
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string s = signature(places[i]);
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(s, seen[j]) << "pictures " << j << " and " << i << " look alike";
        seen.push_back(s);
    }
    EXPECT_EQ(P::FaceSource(0).x, 0);
    EXPECT_EQ(P::FaceSource(0).y, 548);
    EXPECT_EQ(P::FaceSource(12).x, 636);
    EXPECT_EQ(P::FaceSource(51).y, 767);
}

TEST_F(CsRecipe, HitMapGivesEveryRowOverItsArea)
{
    const auto map = lumbra::ParseHitMap(File("cs/res/BtnData.bmp"));
    ASSERT_NE(map, nullptr);
    for (int row = 1; row < L::kButtonRows; ++row) {
        const auto& r = L::kButtons[static_cast<size_t>(row)];
        if (r[lumbra::kBtnKind] == lumbra::kButtonHotSpot)
            continue;
        const int want = row == L::kRowNewGame ? L::kRowSurrender : row;
        const int x = r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2,
                  y = r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), x, y), want) << "row " << row;
    }
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 10, 472), L::kRowStatusBar);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kAnteCircleCentre.x, L::kAnteCircleCentre.y), L::kRowAnte);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 80), 0);
}

TEST_F(CsRecipe, SoundsTuneAndModInf)
{
    for (const char* name : {"anteplea", "csdeal", "csturn", "dnq"}) {
        const auto r = win::media::ParseWave(File(std::string("wav/") + name + ".wav"));
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r)) << name;
        const auto& f = std::get<win::media::WaveFormat>(r);
        EXPECT_GT(f.dataSize, f.samplesPerSec * f.blockAlign / 50) << name;
    }
    // Eight bars of 4/4 at 132 beats a minute.
    const auto tune = win::media::ParseMidi(File("midi/casino04.mid"));
    ASSERT_TRUE(std::holds_alternative<win::media::MidiInfo>(tune));
    EXPECT_NEAR(std::get<win::media::MidiInfo>(tune).lengthMs, 32 * 60000.0 / 132, 2);

    const Bytes b = File("cs/mod.inf");
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    const std::pair<const char*, const char*> keys[] = {{"name", "Caribbean Poker"},
                                                        {"exefile", "cpoker"},
                                                        {"idstring", "cpoker"},
                                                        {"picture", "csslot.bmp"}};
    for (const auto& [key, want] : keys) {
        char field[64] = {};
        ASSERT_EQ(lumbra::mainclient::FindInfKey(text.data(), text.size(), key, field, 48), 1) << key;
        EXPECT_STREQ(field, want);
    }
    const lumbra::Dib slot = Picture("cs/csslot.bmp");
    EXPECT_EQ(slot.Width(), 256);
    EXPECT_EQ(slot.Height(), 80);
    EXPECT_NE(At(slot, 128, 40), At(slot, 0, 0));
}

} // namespace
