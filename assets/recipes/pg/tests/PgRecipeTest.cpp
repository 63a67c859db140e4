// The Pai Gow Poker recipe, run once into a private tree; its pictures are read back with
// the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/Recipe.h"
#include "assets/tests/TestTools.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "lumbra/pg/layout.h"
#include "platform/media/wave_reader.h"

#ifndef ASSET_SOURCES
#error "ASSET_SOURCES names assets/sources"
#endif

namespace {

namespace L = lumbra::pg::layout;
namespace P = lumbra::poker;
using assets::Bytes;

class PgRecipe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!assets::test::HaveTool("espeak-ng"))
            return;
        out_ = std::make_unique<assets::test::TempDir>();
        cache_ = std::make_unique<assets::test::TempDir>();
        assets::Context ctx(out_->Path(), cache_->Path(), ASSET_SOURCES);
        const assets::Recipe* recipe = assets::FindRecipe("pg");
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

TEST_F(PgRecipe, SheetHasTheLayoutSizeAndItsKeysWhereTheSpritesNeedThem)
{
    const lumbra::Dib sheet = Picture("pg/res/Data.bmp");
    ASSERT_GE(sheet.Width(), 698);
    ASSERT_GE(sheet.Height(), 971);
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
    keyed.push_back({"fraction", L::kFractionChipSource.x, L::kFractionChipSource.y, L::kChipW, L::kChipH});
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
    // The table, the faces, the joker and the backs never carry a key.
    int keys = 0;
    for (int y = 0; y < L::kTable.h; ++y)
        for (int x = 0; x < L::kTable.w; ++x)
            keys += At(sheet, x, y) == key || At(sheet, x, y) == fontKey;
    for (int c = 0; c <= L::kJokerCard; ++c)
        for (int y = 0; y < L::kCardH; y += 2)
            for (int x = 0; x < L::kCardW; x += 2)
                keys += At(sheet, L::FaceSource(c).x + x, L::FaceSource(c).y + y) == key;
    EXPECT_EQ(keys, 0);
}

TEST_F(PgRecipe, FacesJokerAndBacksDifferAtTheirPlaces)
{
    const lumbra::Dib sheet = Picture("pg/res/Data.bmp");
    const auto signature = [&](P::SheetPoint at) {
        std::string s;
        for (int y = 2; y < L::kCardH - 2; y += 3)
            for (int x = 2; x < L::kCardW - 2; x += 3)
                s += static_cast<char>(At(sheet, at.x + x, at.y + y));
        return s;
    };
    std::vector<P::SheetPoint> places;
    for (int c = 0; c <= L::kJokerCard; ++c)
        places.push_back(L::FaceSource(c));
    places.push_back(P::kBack[0]);
    places.push_back(P::kBack[1]);
    std::vector<std::string> seen;
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string s = signature(places[i]);
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(s, seen[j]) << "pictures " << j << " and " << i << " look alike";
        seen.push_back(s);
    }
}

TEST_F(PgRecipe, HitMapGivesEveryRowOverItsArea)
{
    const auto map = lumbra::ParseHitMap(File("pg/res/BtnData.bmp"));
    ASSERT_NE(map, nullptr);
    for (int row = 2; row <= L::kRowExit; ++row) {
        const auto& r = L::kButtons[static_cast<size_t>(row)];
        if (r[lumbra::kBtnKind] == lumbra::kButtonHotSpot)
            continue;
        const int x = r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2,
                  y = r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), x, y), row) << "row " << row;
    }
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 10, 472), L::kRowStatusBar);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kBetCircleCentre.x, L::kBetCircleCentre.y), L::kRowBetArea);
    for (int i = 0; i < L::kHandCards; ++i)
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kPlayerSlot[i].x + 26, L::kPlayerSlot[i].y + 36),
                  L::kRowFirstCard + i);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), L::kLowSpot[i].x + 26, L::kLowSpot[i].y + 36),
                  L::kRowLowFirst + i);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 80), 0);
}

TEST_F(PgRecipe, SoundsModInfLobbyPictureAndIcons)
{
    for (const char* name : {"Place", "cardmove"}) {
        const auto r = win::media::ParseWave(File(std::string("wav/") + name + ".wav"));
        ASSERT_TRUE(std::holds_alternative<win::media::WaveFormat>(r)) << name;
        const auto& f = std::get<win::media::WaveFormat>(r);
        EXPECT_GT(f.dataSize, f.samplesPerSec * f.blockAlign / 50) << name;
    }
    const Bytes b = File("pg/mod.inf");
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    const std::pair<const char*, const char*> keys[] = {
        {"name", "Pai Gow Poker"}, {"exefile", "paigow"}, {"idstring", "paigow"}, {"picture", "pgslot.bmp"}};
    for (const auto& [key, want] : keys) {
        char field[64] = {};
        ASSERT_EQ(lumbra::mainclient::FindInfKey(text.data(), text.size(), key, field, 48), 1) << key;
        EXPECT_STREQ(field, want);
    }
    const lumbra::Dib slot = Picture("pg/pgslot.bmp");
    EXPECT_EQ(slot.Width(), 256);
    EXPECT_EQ(slot.Height(), 80);
    EXPECT_EQ(Picture("pg/res/icon133.bmp").Width(), 32);
    EXPECT_EQ(Picture("pg/res/cursor106.bmp").Width(), 32);
}

} // namespace
