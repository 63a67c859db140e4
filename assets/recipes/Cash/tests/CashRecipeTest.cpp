// The cashier recipe, run once into a private tree; its pictures are read back with the
// cashier's own bitmap loader and the lobby's mod.inf reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assets/tests/RecipeTree.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/framework/Dib.h"

namespace {

namespace L = lumbra::cash::layout;
using assets::Bytes;

class CashRecipe : public assets::test::RecipeTree<CashRecipe> {
protected:
    static void SetUpTestSuite() { Run({"Cash"}, "lumbra/GAMES/Cash"); }
};

TEST_F(CashRecipe, SheetHoldsThePictureTheLooksTheFontThePanelAndTheFrames)
{
    const lumbra::Dib sheet = Picture("res/Data.bmp");
    ASSERT_GE(sheet.Width(), L::kSheetW);
    ASSERT_GE(sheet.Height(), L::kSheetH);
    ASSERT_EQ(sheet.BitCount(), 8);
    const uint8_t key = At(sheet, L::kButtonKeyPixel.x, L::kButtonKeyPixel.y);
    const uint8_t fontKey = At(sheet, L::kFont[0].x, L::kFont[0].y);
    EXPECT_NE(key, fontKey);
    // The buttons' key is the picture's outer line only; inside it nothing is keyed.
    for (int y = 2; y < L::kPictureH - 2; y += 3)
        for (int x = 2; x < L::kPictureW - 2; x += 3)
            ASSERT_NE(At(sheet, x, y), key) << x << "," << y;
    // The chosen tiles are drawn keyed: their corners are the key, their middles are not,
    // and each differs from the tile the picture shows.
    for (int row : {3, 4}) {
        const auto& r = L::kButtons[static_cast<std::size_t>(row)];
        const int px = r[lumbra::kBtnPressedX], py = r[lumbra::kBtnPressedY];
        EXPECT_EQ(At(sheet, px, py), key) << row;
        EXPECT_NE(At(sheet, px + L::kChoiceW / 2, py + L::kChoiceH / 2), key) << row;
        EXPECT_NE(Area(sheet, px, py, L::kChoiceW, L::kChoiceH),
                  Area(sheet, r[lumbra::kBtnX], r[lumbra::kBtnY], L::kChoiceW, L::kChoiceH))
            << row;
    }
    // Each opaque button's looks differ from each other and hold no key.
    for (int row : {2, 6, 7, 9}) {
        const auto& r = L::kButtons[static_cast<std::size_t>(row)];
        const auto enabled = Area(sheet, r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY], 82, 25);
        const auto pressed = Area(sheet, r[lumbra::kBtnPressedX], r[lumbra::kBtnPressedY], 82, 25);
        EXPECT_NE(enabled, pressed) << row;
        EXPECT_EQ(std::count(enabled.begin(), enabled.end(), key), 0) << row;
    }
    // The font: ink in the glyphs of "$" and "A", the key between.
    for (char ch : {'$', 'A', 'g'}) {
        const auto& g = L::kFont[static_cast<std::size_t>(ch - 32)];
        const auto cell = Area(sheet, g.x, g.y, g.width, L::kLineHeight);
        EXPECT_LT(std::count(cell.begin(), cell.end(), fontKey), static_cast<long>(cell.size())) << ch;
    }
    // Eight different coin frames, and the panel's message area plain.
    std::set<std::vector<uint8_t>> frames;
    for (int n = 0; n < L::kAnimationFrames; ++n) {
        const L::Point p = L::AnimationFrame(n);
        frames.insert(Area(sheet, p.x, p.y, L::kAnimationSize, L::kAnimationSize));
    }
    EXPECT_EQ(frames.size(), 8u);
    const auto text = Area(sheet, L::kPanelTextSource.x, L::kPanelTextSource.y, L::kPanelTextArea.w, 20);
    EXPECT_EQ(std::set<uint8_t>(text.begin(), text.end()).size(), 1u);
}

TEST_F(CashRecipe, TheDialogsBackgroundIsOnTheSamePalette)
{
    const lumbra::Dib sheet = Picture("res/Data.bmp");
    const lumbra::Dib ground = Picture("res/BGround.bmp");
    EXPECT_EQ(ground.Width(), L::kBackgroundW);
    EXPECT_EQ(ground.Height(), L::kBackgroundH);
    for (int i = 0; i < 256; ++i) {
        const auto a = sheet.Color(i), b = ground.Color(i);
        ASSERT_TRUE(a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue) << i;
    }
}

TEST_F(CashRecipe, ModInfNamesTheCashierAndTheIconFilesAreThere)
{
    ExpectModInf("mod.inf", {{"exefile", "cashier.exe", 16}, {"idstring", "CASH", 16}});
    EXPECT_FALSE(File("res/icon101.bmp").empty());
    EXPECT_FALSE(File("res/cursor131.bmp").empty());
}

} // namespace
