/*
 * Runs ModuleScreen::Setup against a window and BMP files written to a temporary folder, then
 * compares pixels, button hits and failure texts with values computed from the fixture's own pixel
 * functions. SetUp points `row` at the written files, builds the button rows and opens the window;
 * a test changes these before it constructs its screen. Hooks and extra pictures are attached
 * between construction and Setup, which runs through SetupResult so that the result and its text
 * compare as one pair.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/shell/ModuleScreen.h"
#include "lumbra/framework/tests/PictureFixture.h"
#include "platform/win/paint.h"
#include "platform/win/user.h"

namespace {

using namespace lumbra;
using fw_test::SheetPixel;

constexpr int kLookW = 40, kLookH = 20;

// Colour-table entry i of the fixture's BMP files, as a window pixel.
uint32_t TableColour(int i)
{
    // Entry 10 gives 0x0AF505: 10, then 245, then 5. The top byte stays zero, which matches the
    // mask in WindowPixel.
    return (static_cast<uint32_t>(i) << 16) | (static_cast<uint32_t>(255 - i) << 8) |
           static_cast<uint32_t>(i / 2);
}

class ModuleScreenTest : public ::testing::Test {
protected:
    // Registered once for the suite, because the class must exist before any SetUp creates a
    // window of it.
    static void SetUpTestSuite()
    {
        win::WNDCLASS wc;
        wc.lpfnWndProc = win::DefWindowProc;
        wc.lpszClassName = "ModuleScreenTest";
        win::RegisterClass(&wc);
    }
    void SetUp() override
    {
        // A copy, so a test can change paths and flags without touching the table's own entry.
        row = *FindModuleParams("blackjack");
        sheetPath = dir.Path("Data.bmp");
        mapPath = dir.Path("BtnData.bmp");
        row.spriteFile = sheetPath.c_str();
        row.hitMapFile = mapPath.c_str();
        fw_test::BmpSpec sheet;
        sheet.width = fw_test::kSheetW;
        sheet.height = fw_test::kSheetH;
        sheet.pixel = SheetPixel;
        dir.Write("Data.bmp", fw_test::MakeBmp(sheet));
        // Half resolution: button 1 under the screen's (100, 100) to (139, 119).
        fw_test::BmpSpec map;
        map.width = 320;
        map.height = 240;
        // The comparison becomes the byte 0 or 1, which is the button row itself. Columns 50 to 69
        // and rows 50 to 59 double to 100 to 139 and 100 to 119 on the screen. Button 2 is left
        // unmarked.
        map.pixel = [](int x, int y) { return static_cast<uint8_t>(x >= 50 && x < 70 && y >= 50 && y < 60); };
        dir.Write("BtnData.bmp", fw_test::MakeBmp(map));
        // Row 1 enabled at (100, 100), row 2 disabled at (200, 100): three looks each.
        buttons = {ButtonRow{}, PictureButton(kButtonOpaque, 100, 100, 0, 0, kLookW, kLookH),
                   PictureButton(kButtonOpaque, 200, 100, 0, 30, kLookW, kLookH)};
        // The blank row at index 0 keeps vector indexes equal to row numbers, so index 1 is button
        // 1.
        buttons[1][kBtnEnabled] = 1;
        window = win::CreateWindow("ModuleScreenTest", "", win::WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { win::DestroyWindow(window); }

    // Setup's result and the failure text it gave.
    std::pair<int, std::string> SetupResult(ModuleScreen& screen)
    {
        std::string text;
        // The text stays empty when Setup reports nothing, which is how a silent failure is told
        // from a reported one. A later report would replace an earlier one.
        int r = screen.Setup(window, [&](const char* t) { text = t; });
        return {r, text};
    }
    uint32_t WindowPixel(int x, int y)
    {
        win::Surface shot;
        EXPECT_TRUE(win::ComposeWindow(window, shot));
        return shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                           static_cast<std::size_t>(x)] &
               0xffffff;
    }

    fw_test::TempDir dir;
    // `row` holds c_str() pointers into these strings, so its pointers must be set again whenever
    // either string is assigned.
    std::string sheetPath, mapPath;
    ModuleParams row{};
    std::vector<ButtonRow> buttons;
    win::HWND window = nullptr;
};

TEST_F(ModuleScreenTest, SetupDrawsTheButtonsAndPresentsThePictureCentredInTheWindow)
{
    ModuleScreen screen(row, buttons, fw_test::MakeFont(), {600, 10});
    int remapped = 0;
    // Must be set before Setup runs. A nonzero return lets the setup go on; zero makes it fail.
    screen.onRemap = [&](ModuleScreen& s) {
        remapped = s.SpriteKeyIndex();
        return 1;
    };
    ASSERT_EQ(SetupResult(screen), (std::pair<int, std::string>{1, ""}));
    EXPECT_EQ(remapped, SheetPixel(600, 10)) << "the game's remap sees the sprite key";
    EXPECT_EQ(screen.SpriteKey(), SheetPixel(600, 10) | kKeyFlag);
    EXPECT_EQ(screen.Font().key, SheetPixel(0, fw_test::kFontY)) << "font key from the blank glyph";
    // An 800x600 client area centres the 640x480 picture at (80, 60).
    EXPECT_EQ(screen.WindowOrigin().x, 80);
    EXPECT_EQ(screen.WindowOrigin().y, 60);
    const Dib& front = screen.Buffer().Front();
    // The point is (5, 3) inside button 1. The enabled look lies one look width to the right on
    // the sheet, so the expected pixel is (45, 3). The disabled button below reads its first look,
    // at (5, 33).
    EXPECT_EQ(*front.PixelAddress(105, 103), SheetPixel(kLookW + 5, 3)) << "enabled look";
    EXPECT_EQ(*front.PixelAddress(205, 103), SheetPixel(5, 33)) << "disabled look";
    EXPECT_EQ(*front.PixelAddress(300, 300), SheetPixel(300, 300)) << "the table";
    // What reached the window: the picture's colours at the origin, black around it.
    EXPECT_EQ(WindowPixel(80 + 105, 60 + 103), TableColour(SheetPixel(kLookW + 5, 3)));
    EXPECT_EQ(WindowPixel(80 + 300, 60 + 300), TableColour(SheetPixel(300, 300)));
    // The hit map is in picture coordinates.
    EXPECT_EQ(screen.ButtonAt(80 + 110, 60 + 105), 1);
    // Without the origin added, (110, 105) is picture point (30, 45): inside the picture but on no
    // button, hence 0. The next point, (10, 10), falls left of and above the picture, hence -1.
    EXPECT_EQ(screen.ButtonAt(110, 105), 0);
    EXPECT_EQ(screen.ButtonAt(10, 10), -1);
    screen.Free();
    EXPECT_TRUE(screen.Buffer().Front().Empty());
}

TEST_F(ModuleScreenTest, SetupFailuresGiveTheirText)
{
    struct Case {
        const char* name;
        // Held as a function because the damage has to be done after SetUp has written good files
        // for the case.
        std::function<void()> spoil;
        bool hitMapErrorShown;
        int result;
        std::string text;
    };
    // The missing sheet is reported under a fixed res path although `row` names a temporary file,
    // while the missing hit map is reported under the path in `row`. The last case still fails
    // with 0; only its text is held back.
    const std::vector<Case> cases = {
        {"no sheet", [&] { std::filesystem::remove(sheetPath); }, true, 0,
         "Failed to load the \"res\\Data.bmp\" file!"},
        {"no hit map", [&] { std::filesystem::remove(mapPath); }, true, 0,
         "Failed to load the \"" + mapPath + "\" file!"},
        {"a 4-bit hit map, silently",
         [&] {
             fw_test::BmpSpec s;
             s.bitCount = 4;
             s.tableEntries = 16;
             dir.Write("BtnData.bmp", fw_test::MakeBmp(s));
         },
         false, 0, ""},
    };
    for (const Case& c : cases) {
        // The old window is destroyed first because SetUp overwrites the handle. SetUp then
        // rewrites both files, undoing the previous case's damage, and the last window is left for
        // the test's regular TearDown.
        TearDown();
        SetUp();
        c.spoil();
        // Has to follow SetUp, which assigns the whole row afresh and would wipe the flag.
        row.hitMapErrorShown = c.hitMapErrorShown;
        ModuleScreen screen(row, buttons, fw_test::MakeFont(), {0, 0});
        EXPECT_EQ(SetupResult(screen), (std::pair<int, std::string>{c.result, c.text})) << c.name;
    }
}

TEST_F(ModuleScreenTest, AFailingGameRemapFailsTheSetup)
{
    ModuleScreen screen(row, buttons, fw_test::MakeFont(), {0, 0});
    screen.onRemap = [](ModuleScreen&) { return 0; };
    EXPECT_EQ(SetupResult(screen), (std::pair<int, std::string>{0, "Unable to remap bitmaps!"}));
    // Sheet columns run from 0 to kSheetW - 1, so this key pixel is one past the right edge. It
    // gives the same text as a failing remap hook.
    ModuleScreen outside(row, buttons, fw_test::MakeFont(), {fw_test::kSheetW, 0});
    EXPECT_EQ(SetupResult(outside), (std::pair<int, std::string>{0, "Unable to remap bitmaps!"}))
        << "a sprite key pixel off the sheet";
}

TEST_F(ModuleScreenTest, ARowWithoutAHitMapAndAPictureKeptAsItIs)
{
    row.hitMapFile = nullptr;
    std::filesystem::remove(mapPath);
    fw_test::BmpSpec spec;
    spec.width = 8;
    spec.height = 4;
    spec.pixel = [](int x, int) { return static_cast<uint8_t>(200 + x); };
    dir.Write("BGround.bmp", fw_test::MakeBmp(spec));
    const std::string picture = dir.Path("BGround.bmp");
    ModuleScreen screen(row, buttons, fw_test::MakeFont(), {0, 0});
    // The reference is taken before Setup has loaded anything and is read again after Setup and
    // after Free, so it must keep naming the screen's own picture throughout.
    const Dib& extra = screen.AddPicture(picture.c_str(), "Failed to load the \"res\\BGround.bmp\" file!");
    ASSERT_EQ(SetupResult(screen), (std::pair<int, std::string>{1, ""}));
    EXPECT_EQ(screen.Map(), nullptr);
    // The same point gives 1 when the hit map is loaded. Without a map the answer is -1, not the 0
    // that means a point in the picture off the buttons.
    EXPECT_EQ(screen.ButtonAt(80 + 110, 60 + 105), -1) << "the game finds its own buttons";
    ASSERT_FALSE(extra.Empty());
    EXPECT_EQ(*extra.PixelAddress(3, 1), 203) << "not remapped";
    screen.Free();
    EXPECT_TRUE(extra.Empty());

    std::filesystem::remove(picture);
    // With the file gone, the setup fails with the text that was passed to AddPicture.
    ModuleScreen again(row, buttons, fw_test::MakeFont(), {0, 0});
    again.AddPicture(picture.c_str(), "Failed to load the \"res\\BGround.bmp\" file!");
    EXPECT_EQ(SetupResult(again),
              (std::pair<int, std::string>{0, "Failed to load the \"res\\BGround.bmp\" file!"}));
}

} // namespace
