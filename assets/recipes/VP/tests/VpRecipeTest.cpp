// The Video Poker recipe, run once into a private tree; its pictures are read back with
// the module's own bitmap and hit-map loaders and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "assets/tests/RecipeTree.h"
#include "lumbra/VP/layout.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "platform/media/midi_reader.h"
#include "platform/media/wave_reader.h"

namespace {

namespace L = lumbra::vp::layout;
using assets::Bytes;

// The machine's own files and the shared ones it loads (recipes/casino).
class VpRecipe : public assets::test::RecipeTree<VpRecipe> {
protected:
    static void SetUpTestSuite() { Run({"VP", "casino"}); }
};

TEST_F(VpRecipe, SheetHoldsTheLayoutsPicturesWithTheirKeys)
{
    const lumbra::Dib sheet = Picture("VP/res/Data.bmp");
    ASSERT_GE(sheet.Width(), 694);
    ASSERT_GE(sheet.Height(), 978);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFont[0].x, L::kFont[0].y);
    EXPECT_NE(key, fontKey);
    // The keyed looks have the key in their corners; the opaque ones and the face do not.
    for (L::Point p : {L::Point{L::kCoin.x, L::kCoin.y}, L::kHelpPressed, L::kExitPressed, L::kBillLook[4]})
        EXPECT_EQ(At(sheet, p.x, p.y), key) << p.x << "," << p.y;
    EXPECT_EQ(CountOf(sheet, 0, 0, 640, 480, {key}, 7), 0);
    // The lit pay table differs from the unlit one in every coin column and rank row.
    for (const L::Rect& r : L::kCoinColumn)
        EXPECT_NE(Area(sheet, L::kPaytable.x + r.x, L::kPaytable.y + r.y, r.w, r.h),
                  Area(sheet, L::kLitPaytable.x + r.x, L::kLitPaytable.y + r.y, r.w, r.h));
    for (const L::Rect& r : L::kRankRow)
        EXPECT_NE(Area(sheet, L::kPaytable.x + r.x, L::kPaytable.y + r.y, r.w, r.h),
                  Area(sheet, L::kLitPaytable.x + r.x, L::kLitPaytable.y + r.y, r.w, r.h));
    // Fifty-three different card pictures.
    std::set<std::vector<uint8_t>> cards;
    for (const L::Point p : L::CardSprites())
        cards.insert(Area(sheet, p.x, p.y, L::kCardW, L::kCardH));
    EXPECT_EQ(cards.size(), 53u);
    // The selected coin values differ from the face's spots.
    for (int i = 0; i < 3; ++i) {
        const auto& row = L::kButtons[static_cast<std::size_t>(L::kRowCoin025 + i)];
        EXPECT_NE(Area(sheet, row[lumbra::kBtnX], row[lumbra::kBtnY], 53, 53),
                  Area(sheet, L::kCoinSelected[i].x, L::kCoinSelected[i].y, 53, 53));
    }
}

TEST_F(VpRecipe, HitMapGivesEveryRowItsAreaAndTheHoldRowsTheirCards)
{
    const Bytes b = File("VP/res/BtnData.bmp");
    const auto map = lumbra::ParseHitMap(b);
    ASSERT_NE(map, nullptr);
    for (int row = 1; row < L::kButtonRows; ++row) {
        const L::Rect a = L::HitArea(row);
        if (a.w == 0)
            continue;
        const int cx = (a.x + a.w / 2) & ~1, cy = (a.y + a.h / 2) & ~1;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), cx, cy), row) << row;
    }
    for (int slot = 0; slot < L::kSlots; ++slot) {
        const L::Point card = L::SlotPlace(slot);
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), (card.x + 20) & ~1, (card.y + 30) & ~1),
                  L::kRowHold1 + slot);
    }
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 200), 0);
}

TEST_F(VpRecipe, SoundsAreValidWavesAndTheTuneIsMidi)
{
    ExpectSounds({"wav/FlipCard.wav", "wav/Hold.wav", "wav/VpBtn.wav", "wav/CoinIn.wav", "wav/CashOut.wav"},
                 22050);
    EXPECT_GT(TuneMs("midi/casino03.mid"), 10000u);
}

TEST_F(VpRecipe, ModInfNamesTheProgramAndTheLobbyPicture)
{
    ExpectModInf("VP/mod.inf", {{"exefile", "videopoker", 16}, {"picture", "vpslot.bmp", 16}});
    ExpectLobbyPicture("VP/vpslot.bmp");
}

} // namespace
