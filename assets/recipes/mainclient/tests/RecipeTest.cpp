#include <gtest/gtest.h>

#include <string>

#include "assets/Wav.h"
#include "assets/tests/RecipeTree.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/mainclient/layout.h"

namespace {

namespace L = lumbra::mainclient::layout;
using assets::Bytes;

// The lobby's files and the shared ones it loads (button.wav), below lumbra/.
class MainClientAssets : public assets::test::RecipeTree<MainClientAssets> {
protected:
    static void SetUpTestSuite() { Run({"mainclient", "casino"}, "lumbra"); }
    // A pixel, or -1 outside the picture.
    static int At(const lumbra::Dib& d, L::Point p)
    {
        const uint8_t* px = d.PixelAddress(p.x, p.y);
        return px ? *px : -1;
    }
    static int At(const lumbra::Dib& d, int x, int y) { return At(d, L::Point{x, y}); }
};

TEST_F(MainClientAssets, SheetHasTheLayoutsSizeAndDistinctKeys)
{
    const lumbra::Dib sheet = Picture("res/Data.bmp");
    EXPECT_EQ(sheet.Width(), L::kSheetW);
    EXPECT_EQ(sheet.Height(), L::kSheetH);
    EXPECT_EQ(sheet.BitCount(), 8);
    const int fontKey = At(sheet, L::kFontKeyPixel), buttonKey = At(sheet, L::kButtonKeyPixel),
              panel = At(sheet, L::kPanelColourPixel);
    EXPECT_NE(fontKey, buttonKey);
    EXPECT_NE(fontKey, panel);
    EXPECT_NE(buttonKey, panel);
    const win::RGBQUAD p = sheet.Color(panel);
    EXPECT_EQ(p.rgbRed + p.rgbGreen + p.rgbBlue, 0) << "the panel colour is black";
    // Every colour-keyed look has clear parts; an opaque one would cover the lobby.
    int keyedRows = 0;
    for (const L::ButtonRow& r : L::kLobbyButtons) {
        if (r.kind != 2)
            continue;
        for (const auto& [sx, sy] : {std::pair{r.enabledX, r.enabledY}, std::pair{r.pressedX, r.pressedY}}) {
            if (sx < 0)
                continue;
            int clear = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    clear += At(sheet, sx + x, sy + y) == buttonKey;
            EXPECT_GT(clear, 0) << "look at " << sx << ", " << sy;
            EXPECT_LT(clear, r.w * r.h) << "look at " << sx << ", " << sy << " is empty";
        }
        ++keyedRows;
    }
    EXPECT_EQ(keyedRows, 13);
    for (int f = 0; f < L::kArrowFrames; ++f)
        for (bool up : {true, false}) {
            const L::Point a = L::ArrowFrame(up, f * L::kArrowStepsPerFrame);
            EXPECT_EQ(At(sheet, a), buttonKey) << "arrow frame corner " << a.x << ", " << a.y;
        }
    // The lobby background is drawn opaque: no key colour shows through it.
    for (int y = 0; y < L::kLobbyPicture.h; ++y)
        for (int x = 0; x < L::kLobbyPicture.w; ++x)
            ASSERT_NE(At(sheet, x, y), buttonKey) << x << ", " << y;
}

TEST_F(MainClientAssets, FontCellsHaveTheWidthTablesWidths)
{
    const lumbra::Dib sheet = Picture("res/Data.bmp");
    const int key = At(sheet, L::kFontKeyPixel);
    for (int ch = 32; ch <= 125; ++ch) {
        const L::GlyphCell cell = L::FontCell(ch);
        const L::Point src{cell.x, cell.y};
        const int w = L::GlyphWidth(ch);
        ASSERT_GT(w, 0) << ch;
        if (!L::HasOwnGlyph(ch) || ch == ' ') {
            EXPECT_EQ(src.x, L::kFontKeyPixel.x) << ch;
            for (int y = 0; y < L::kFontLineHeight; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(At(sheet, src.x + x, src.y + y), key) << "blank glyph used by " << ch;
            continue;
        }
        // Ink reaches both edge columns; the top row is clear across the cell and the
        // column after it is no longer the glyph's (unless the next cell starts there).
        const auto inkIn = [&](int col) {
            for (int y = 0; y < L::kFontLineHeight; ++y)
                if (At(sheet, src.x + col, src.y + y) != key)
                    return true;
            return false;
        };
        EXPECT_TRUE(inkIn(0)) << "'" << static_cast<char>(ch) << "' has no ink in its first column";
        EXPECT_TRUE(inkIn(w - 1)) << "'" << static_cast<char>(ch) << "' has no ink in its last column";
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(At(sheet, src.x + x, src.y), key) << "'" << static_cast<char>(ch) << "' column " << x;
        if (w < L::kGlyphPitch) {
            EXPECT_NE(At(sheet, src.x + w, src.y), key)
                << "'" << static_cast<char>(ch) << "' is wider than " << w;
        }
    }
}

TEST_F(MainClientAssets, HitMapHoldsTheLobbyRows)
{
    const Bytes file = File("res/BtnData.bmp");
    const auto map = lumbra::ParseHitMap(file);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 320);
    EXPECT_EQ(map->height, 240);
    for (int row = 2; row < L::kLobbyRows; ++row) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<size_t>(row)];
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), r.x + r.w / 2, r.y + r.h / 2), row) << row;
        EXPECT_EQ(lumbra::HitMapLookup(map.get(), r.x + 1, r.y + 1), row) << row;
    }
    // The marquee and the status bar are no buttons.
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 100, 60), 0);
    EXPECT_EQ(lumbra::HitMapLookup(map.get(), 300, 470), 0);
}

TEST_F(MainClientAssets, ServerScreensPanelsAndPushButtonsFitHowTheScreensDrawThem)
{
    const lumbra::Dib sheet = Picture("res/Data.bmp");
    const int panel = At(sheet, L::kPanelColourPixel);
    // The panels' see-through corners are the panel colour itself; their middles are not.
    struct Panel {
        const char* name;
        L::Rect r;
    };
    for (const Panel& p : {Panel{"connect", L::kConnectPanel}, Panel{"user", L::kUserPanel},
                           Panel{"question", L::kQuestionBox}}) {
        SCOPED_TRACE(p.name);
        for (const L::Point c :
             {L::Point{0, 0}, L::Point{p.r.w - 1, 0}, L::Point{0, p.r.h - 1}, L::Point{p.r.w - 1, p.r.h - 1},
              L::Point{1, 1}, L::Point{p.r.w - 2, p.r.h - 2}})
            EXPECT_EQ(At(sheet, p.r.x + c.x, p.r.y + c.y), panel) << c.x << ", " << c.y;
        int holes = 0;
        for (int y = 20; y < p.r.h - 20; ++y)
            for (int x = 20; x < p.r.w - 20; ++x)
                holes += At(sheet, p.r.x + x, p.r.y + y) == panel;
        EXPECT_EQ(holes, 0) << "panel-colour pixels inside the panel show through";
    }
    // The connect panel is drawn 161 rows high: its last row is the user panel's first,
    // the bottom edge of the one and the top edge of the other, the same both ways.
    const int shared = L::kUserPanel.y;
    ASSERT_EQ(L::kConnectPanel.y + L::kConnectPanel.h - 1, shared);
    EXPECT_EQ(At(sheet, L::kUserPanel.x, shared), panel);
    EXPECT_EQ(At(sheet, L::kUserPanel.x + L::kUserPanel.w / 2, shared),
              At(sheet, L::kConnectPanel.x + L::kConnectPanel.w / 2, L::kConnectPanel.y))
        << "the rim of the row is the panel's rim";
    // The password and user windows take the OK and Cancel looks one row apart, so each
    // look's top row is one colour: shifted, it shows as the look's bottom edge.
    for (const L::ButtonLooks& looks : {L::kOkLooks, L::kCancelLooks})
        for (const L::Point at : {looks.normal, looks.pressed}) {
            const int first = At(sheet, at.x, at.y);
            for (int x = 0; x < L::kPushButtonW; ++x)
                EXPECT_EQ(At(sheet, at.x + x, at.y), first) << at.x << ", " << at.y << " + " << x;
            // The row after the look (the next look's top) matches its own top row.
            EXPECT_EQ(At(sheet, at.x + L::kPushButtonW / 2, at.y + L::kPushButtonH), first);
        }
}

TEST_F(MainClientAssets, SoundsTuneAndHelp)
{
    struct Sound {
        const char* file;
        double minSeconds, maxSeconds;
    };
    for (const Sound& s :
         {Sound{"GAMES/wav/welcome.wav", 1.0, 3.0}, Sound{"GAMES/wav/button.wav", 0.02, 0.2}}) {
        const Bytes b = File(s.file);
        std::string error;
        const auto pcm = assets::ReadWav(b, error);
        ASSERT_TRUE(pcm) << s.file << ": " << error;
        const double seconds = static_cast<double>(pcm->samples.size()) / pcm->rate;
        EXPECT_GE(seconds, s.minSeconds) << s.file;
        EXPECT_LE(seconds, s.maxSeconds) << s.file;
    }
    const Bytes mid = File("GAMES/midi/casino01.mid");
    ASSERT_GT(mid.size(), 14u);
    EXPECT_EQ(std::string(mid.begin(), mid.begin() + 4), "MThd");
    EXPECT_EQ(assets::test::Le(mid, 8, 1) << 8 | assets::test::Le(mid, 9, 1), 1u) << "format 1";
    EXPECT_GE(assets::test::Le(mid, 10, 1) << 8 | assets::test::Le(mid, 11, 1), 4u) << "tracks";
    const std::string text = Text("LBCasino.hlp");
    EXPECT_NE(text.find("<h1 id=\"mainclient\">Lumbra Rududa</h1>"), std::string::npos);
    EXPECT_NE(text.find("OFFLINE"), std::string::npos);
    // Each game's topic (here Black Jack's, linked into this test) after the lobby's, linked from it.
    const size_t link = text.find("<li><a href=\"#blackjack\">Black Jack</a></li>");
    const size_t topic = text.find("<h1 id=\"blackjack\">Black Jack</h1>");
    ASSERT_NE(link, std::string::npos) << text;
    ASSERT_NE(topic, std::string::npos) << text;
    EXPECT_LT(link, topic);
    EXPECT_NE(text.find("Split aces get one card each", topic), std::string::npos);
}

} // namespace
