// The forms layer on the headless backend under the virtual clock: units, numbers as
// text, clicks on control arrays, labels, refreshes, timers in modal loops, the boxes,
// the file chooser, pictures, menus and tooltips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/backend/headless/headless.h"
#include "platform/forms/tests/forms_testing.h"
#include "platform/forms/tooltip.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/automation.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/win/modal.h"
#include "platform/win/window_tree.h"

using namespace forms;
using forms::test::ClockDriver;
using forms::test::SolidBmp;

namespace {

constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);

// Builds the form the tests share. At 15 twips a pixel its client area is 632 by 428 (9480 / 15
// and 6420 / 15). Several tests lean on its overlaps: images 0 and 1 lie in the same place, the
// shape frames both, and lblOver covers image 3 exactly. Moving a control here breaks the pixel
// positions written into the tests.
FormSpec TestTable()
{
    FormSpec f;
    f.name = "frmTest";
    f.caption = "TEST";
    f.width = 9480;
    f.height = 6420;
    f.backColor = kBlack;
    // Each image is 71 by 96 pixels. Images 0 and 1 start at 8, 8, the hidden image 2 at 88, 8 and
    // image 3 at 328, 8.
    auto image = [](int index, int left, int top, bool visible = true) {
        return ControlSpec{.kind = ControlKind::Image,
                           .name = "img",
                           .index = index,
                           .left = left,
                           .top = top,
                           .width = 1065,
                           .height = 1440,
                           .visible = visible,
                           .stretch = true};
    };
    // The order matters, as later rows are drawn over earlier ones and are asked first for clicks.
    f.controls = {
        image(0, 120, 120),
        image(1, 120, 120),
        image(2, 1320, 120, false),
        image(3, 4920, 120),
        {.kind = ControlKind::Shape,
         .name = "sha",
         .left = 90,
         .top = 90,
         .width = 1125,
         .height = 1500,
         .borderColor = win::RGB(255, 0, 0),
         .borderWidth = 3},
        {.kind = ControlKind::Label,
         .name = "lblOver",
         .left = 4920,
         .top = 120,
         .width = 1065,
         .height = 1440,
         .caption = "over",
         .foreColor = kWhite},
        {.kind = ControlKind::Label,
         .name = "lblCentre",
         .left = 120,
         .top = 3240,
         .width = 6255,
         .height = 1455,
         .caption = "III",
         .foreColor = kWhite,
         .alignment = Alignment::Center,
         .font = {"Times New Roman", 36, true}},
        {.kind = ControlKind::TextBox,
         .name = "txt",
         .left = 7080,
         .top = 600,
         .width = 1815,
         .height = 480,
         .caption = "0",
         .toolTip = "Your points.",
         .alignment = Alignment::Center},
        {.kind = ControlKind::CommandButton,
         .name = "cmd",
         .left = 7200,
         .top = 2880,
         .width = 1695,
         .height = 855,
         .caption = "Shuffle",
         .toolTip = "To mix the cards.",
         .backColor = kWhite},
        {.kind = ControlKind::ProgressBar,
         .name = "prb",
         .left = 6480,
         .top = 1560,
         .width = 3000,
         .height = 480,
         .max = 240},
    };
    // Ids follow the nesting, depth first: mnuOptions 1000, mnuNew 1001, mnuDifficulty 1002,
    // mnuEasy 1003, mnuHard 1004, mnuSep 1005, mnuExit 1006.
    f.menu = {
        {"mnuOptions",
         "Options",
         false,
         true,
         {{"mnuNew", "New Game"},
          {"mnuDifficulty", "Difficulty", false, true, {{"mnuEasy", "Easy", true}, {"mnuHard", "Hard"}}},
          {"mnuSep", "-"},
          {"mnuExit", "Exit"}}}};
    f.timers = {{"tmrTick", 100, false}};
    return f;
}

// Counts its event hooks, so a test can tell that each ran once and not again on a second show.
class TestForm : public Form {
public:
    TestForm() : Form(TestTable()) {}
    int loads = 0, resizes = 0, unloads = 0;

protected:
    void OnLoad() override { ++loads; }
    void OnResize() override { ++resizes; }
    void OnUnload() override { ++unloads; }
};

// Gives each test a fresh form, a folder for its files and the virtual clock. The clock is
// switched before the form is made, so that timers and tooltip rests depend on time the test moves
// and not on the machine's speed. The form is not loaded yet: a test that needs its window calls
// Show first.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::clock::SetVirtual(true);
        // The process id keeps test processes running side by side out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("forms-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        form = std::make_unique<TestForm>();
    }
    void TearDown() override
    {
        form.reset();
        std::filesystem::remove_all(dir);
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string path = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    Picture Solid(uint8_t r, uint8_t g, uint8_t b)
    {
        // The colour is part of the file name, as in "solid00255.bmp" for pure blue, so the
        // colours used here do not overwrite one another.
        return LoadPicture(
            WriteFile("solid" + std::to_string(r) + std::to_string(g) + std::to_string(b) + ".bmp",
                      SolidBmp(8, 8, r, g, b)));
    }
    void Pump() { win::PumpWaitingMessages(); }
    void ClickAt(int x, int y)
    {
        // The click is posted as input; pumping right after it means the handlers have run when
        // this returns.
        win::headless::Click(form->Hwnd(), x, y);
        Pump();
    }
    uint32_t Pixel(int x, int y)
    {
        // Takes a new snapshot at each call. Pixels read as 0xRRGGBB, the reverse of a COLORREF:
        // win::RGB(255, 0, 0) is 0x0000FF as a colour but reads back as 0xFF0000.
        win::Surface s = win::headless::Snapshot(form->Hwnd());
        return s.Row(y)[x];
    }

    std::filesystem::path dir;
    std::unique_ptr<TestForm> form;
};

// Needs no window, hence no fixture. A pixel is 15 twips, so 1065 gives 71; 72 points are 96
// pixels, so 13.5 gives 18.
TEST(FormsUnits, TwipsPointsAndNumbersAsText)
{
    EXPECT_EQ(TwipsToPixels(9480), 632);
    EXPECT_EQ(TwipsToPixels(6420), 428);
    EXPECT_EQ(TwipsToPixels(1065), 71);
    EXPECT_EQ(PointsToPixels(13.5), 18);
    EXPECT_EQ(PointsToPixels(72), 96);
    struct {
        double number;
        const char* text;
    } cases[] = {{0, " 0"}, {2, " 2"}, {-5, "-5"}, {250000, " 250000"}, {2.5, " 2.5"}};
    for (auto c : cases)
        EXPECT_EQ(Str(c.number), c.text) << c.number;
}

TEST_F(FormsTest, LoadMakesTheClientOfTheTableAndShowRunsResizeOnce)
{
    form->Show();
    ASSERT_TRUE(form->Loaded());
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(form->resizes, 1);
    win::RECT r;
    win::GetClientRect(form->Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 632);
    EXPECT_EQ(r.bottom - r.top, 428);
    char caption[32] = {};
    win::GetWindowText(form->Hwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "TEST");
    // Windowed controls are children in their places.
    auto& txt = form->Get<TextBox>("txt");
    win::RECT t;
    // These are screen coordinates; subtracting the client area's origin, found below, makes them
    // comparable with the table.
    win::GetWindowRect(txt.Hwnd(), &t);
    win::POINT o{0, 0};
    win::ClientToScreen(form->Hwnd(), &o);
    // The text box's window: its top line inside the border the form draws round it.
    EXPECT_EQ(t.left - o.x, 473);
    EXPECT_EQ(t.top - o.y, 41);
    // The table puts the box at 472, 40 with a width of 121 (7080, 600 and 1815 twips). The border
    // takes one pixel on each side, so the window runs from 473 to 592.
    EXPECT_EQ(t.right - o.x, 472 + 121 - 1);
    // Hiding keeps the window, so the second Show has nothing to load and is no longer the first
    // since loading: both counts stay at 1.
    form->Hide();
    form->Show();
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(form->resizes, 1);
}

TEST_F(FormsTest, ClicksGoToTheTopmostVisibleLightweightControl)
{
    form->Show();
    // Collects the names in the order the handlers ran, so one comparison checks both the targets
    // and their sequence.
    std::vector<std::string> clicks;
    for (int k = 0; k < 4; ++k)
        form->Get<Image>("img", k).Click = [&, k] { clicks.push_back("img" + std::to_string(k)); };
    form->Get<Label>("lblOver").Click = [&] { clicks.push_back("lblOver"); };
    // Image 1 lies over image 0; the red frame over both lets the click through.
    ClickAt(40, 50);
    // With image 1 hidden, the same point must now reach image 0 below it.
    form->Get<Image>("img", 1).SetVisible(false);
    ClickAt(40, 50);
    // A hidden image gets nothing, and there is nothing under it.
    ClickAt(120, 50);
    // The label covers image 3.
    ClickAt(360, 50);
    // Four clicks give three names: the one at 120, 50 fell on the hidden image 2 and left none.
    EXPECT_EQ(clicks, (std::vector<std::string>{"img1", "img0", "lblOver"}));
    // A press on one control and a release on another is no click.
    win::headless::MouseMoveClient(form->Hwnd(), 40, 50);
    // The press lands on image 0, as image 1 is still hidden, and the release on lblOver. Both
    // have handlers, so a click wrongly given to either would lengthen the list.
    win::headless::MouseDown();
    win::headless::MouseMoveClient(form->Hwnd(), 360, 50);
    win::headless::MouseUp();
    Pump();
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(FormsTest, ImagesLabelsAndShapesAreDrawnInTableOrder)
{
    form->Show();
    form->Get<Image>("img", 0).SetPicture(Solid(0, 0, 255));
    form->Get<Image>("img", 1).SetPicture(Solid(0, 255, 0));
    // Refresh draws before it returns, so the pixels can be read without pumping.
    form->Refresh();
    // The bitmap is only 8 by 8 and this point lies 32, 42 inside the image, so green here also
    // proves the stretching.
    EXPECT_EQ(Pixel(40, 50), 0x00FF00u);   // image 1 over image 0, stretched
    EXPECT_EQ(Pixel(7, 50), 0xFF0000u);    // the shape's 3-pixel border from x 6
    EXPECT_EQ(Pixel(200, 300), 0x000000u); // the black form
    form->Get<Image>("img", 1).SetVisible(false);
    form->Refresh();
    EXPECT_EQ(Pixel(40, 50), 0x0000FFu);
    // The form's picture lies top left, unscaled, under the controls.
    form->SetPicture(Solid(255, 255, 0));
    form->Refresh();
    // The point 3, 3 is inside the 8 by 8 picture and outside the shape's frame, which starts at
    // 6. The next point is below the picture and shows the form's black again.
    EXPECT_EQ(Pixel(3, 3), 0xFFFF00u);
    EXPECT_EQ(Pixel(3, 120), 0x000000u);
}

TEST_F(FormsTest, ACentredLabelAndRefreshesThatDrawBeforeReturning)
{
    form->Show();
    Pump();
    auto& label = form->Get<Label>("lblCentre");
    win::RECT r = label.Rect();
    // Finds the leftmost and rightmost pixel in the label's place that is not black. The bounds
    // start crossed over, left at the right edge and right at the left edge, so a label without
    // ink leaves left at or beyond right; the hidden label is checked that way further down.
    auto ink = [&](int* left, int* right) {
        win::Surface s = win::headless::Snapshot(form->Hwnd());
        *left = r.right;
        *right = r.left;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (s.Row(y)[x] != 0) {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                }
    };
    int left = 0, right = 0;
    ink(&left, &right);
    ASSERT_LT(left, right);
    // The label spans 8 to 425, so its middle is 216.5. The ink is measured, not the text's box,
    // and the glyphs' own margins need a few pixels of leeway.
    EXPECT_NEAR((left + right) / 2.0, (r.left + r.right) / 2.0, 3);
    // A new caption shows once Refresh returns, with no message handled in between.
    label.SetCaption("IIIIIIIII");
    label.Refresh();
    int wider = 0, widerRight = 0;
    ink(&wider, &widerRight);
    // Nine letters centred in the same place must reach further left than three did.
    EXPECT_LT(wider, left);
    label.SetVisible(false);
    form->Refresh();
    ink(&left, &right);
    EXPECT_GE(left, right);
    // A windowed control's refresh likewise.
    auto& txt = form->Get<TextBox>("txt");
    txt.SetBackColor(win::RGB(255, 255, 0));
    txt.Refresh();
    // Three pixels in from the corner is past the border line and well away from the centred "0",
    // so the background shows.
    EXPECT_EQ(Pixel(txt.Left() + 3, txt.Top() + 3), 0xFFFF00u);
}

TEST_F(FormsTest, TimersFireInsideAModalInputBoxAndAModalForm)
{
    form->Show();
    Timer& timer = form->GetTimer("tmrTick");
    int fired = 0;
    // The third tick answers the input box.
    timer.OnTimer = [&] {
        // Typing from inside the timer is what lets the box end: the test itself is held in the
        // InputBox call and can send nothing.
        if (++fired == 3) {
            win::headless::TypeText("ANNA");
            win::headless::KeyPress(win::VK_RETURN);
        }
    };
    timer.SetEnabled(true);
    {
        // Virtual time has to move while the call below blocks, or no tick would come. The driver
        // lives for this block alone.
        ClockDriver driver;
        EXPECT_EQ(InputBox("Enter your name (max 14 letters):", "RECORD!"), "ANNA");
    }
    // At least three: the timer stays enabled while the box closes, so a further tick may slip in.
    EXPECT_GE(fired, 3);

    // A modal form: the main form's timer hides it.
    FormSpec spec;
    spec.name = "frmModal";
    spec.width = 6240;
    spec.height = 5055;
    spec.border = BorderStyle::None;
    spec.showInTaskbar = false;
    Form modal(spec);
    fired = 0;
    // Replaces the handler of a timer that is still enabled, so it runs as soon as the modal
    // form's loop handles ticks. The check inside runs at each tick, while the modal form must
    // hold its owner disabled.
    timer.OnTimer = [&] {
        EXPECT_FALSE(win::IsWindowEnabled(form->Hwnd()));
        if (++fired == 3)
            modal.Hide();
    };
    {
        ClockDriver driver;
        modal.Show(true);
    }
    // Exactly three here, because the third tick hides the form and that ends the modal loop.
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(win::IsWindowEnabled(form->Hwnd()));
    // Disabled, the timer is still.
    timer.SetEnabled(false);
    fired = 0;
    // Ten times the table's interval of 100, enough for any tick still to come to show itself.
    win::clock::Advance(1000);
    Pump();
    EXPECT_EQ(fired, 0);
}

TEST_F(FormsTest, InputBoxCancelGivesEmptyAndMsgBoxShowsItsIcon)
{
    form->Show();
    Timer& timer = form->GetTimer("tmrTick");
    // Each tick sends Escape, so the box is cancelled without the test knowing when it opened.
    timer.OnTimer = [] { win::headless::KeyPress(win::VK_ESCAPE); };
    timer.SetEnabled(true);
    {
        ClockDriver driver;
        EXPECT_EQ(InputBox("Enter your name (max 14 letters):", "RECORD!"), "");
    }
    // The program's end asked for inside the box: it ends, and the end stays asked for.
    timer.OnTimer = [] { win::PostQuitMessage(0); };
    {
        ClockDriver driver;
        EXPECT_EQ(InputBox("Enter your name (max 14 letters):", "RECORD!"), "");
    }
    EXPECT_TRUE(Quitting());
    win::MSG m;
    // GetMessage answers FALSE for WM_QUIT and takes it off the queue. Until it is taken, Quitting
    // stays true and another modal loop would end at once, so this must come before the message
    // box below.
    EXPECT_EQ(win::GetMessage(&m, nullptr, 0, 0), win::FALSE);
    EXPECT_FALSE(Quitting());
    timer.SetEnabled(false);
    ::setenv("WIN_MSGBOX", "first", 1);
    // Emptied so that the single entry expected below is this box's. No driver or timer runs here:
    // with the variable set, the box is answered without input.
    win::ui::ClearMessageBoxLog();
    EXPECT_EQ(MsgBox("TWINFOLD\nVersion 1.2", vbInformation, "About:"), vbOK);
    ::unsetenv("WIN_MSGBOX");
    auto log = win::ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "About:");
    // The mask keeps the icon bits of the style; vbInformation is 0x40 and the button choice sits
    // in the low four bits.
    EXPECT_EQ(log[0].type & 0xF0u, win::MB_ICONINFORMATION);
}

TEST_F(FormsTest, OpenDialogTakesTheFirstPairForAnIndexPastThePairs)
{
    form->Show();
    WriteFile("back.bmp", SolidBmp(4, 4, 1, 2, 3));
    WriteFile("notes.txt", {'x'});
    CommonDialog dialog;
    dialog.Filter = "File bitmap (*.bmp)|*.bmp|";
    // The filter holds one pair, so 2 points past it. With the first pair in use, back.bmp is
    // listed and notes.txt is not.
    dialog.FilterIndex = 2;
    dialog.InitDir = dir.string();
    std::vector<std::string> files;
    Timer& timer = form->GetTimer("tmrTick");
    timer.OnTimer = [&] {
        win::HWND d = win::GetActiveWindow();
        // While the form itself is active the chooser is not up, and the tick must leave the form
        // alone.
        if (d == form->Hwnd())
            return;
        for (const auto& c : win::ui::ListControls(d))
            if (c.id == 1120)
                files = c.items;
        // The list has been copied by now; pressing OK closes the dialog, after which its items
        // could no longer be read.
        win::ui::ChooseItem(win::GetDlgItem(d, 1120), "back.bmp");
        win::ui::PressButtonByText(d, "OK");
    };
    timer.SetEnabled(true);
    {
        ClockDriver driver;
        dialog.ShowOpen();
    }
    EXPECT_EQ(files, std::vector<std::string>{"back.bmp"});
    EXPECT_NE(dialog.FileName.find("back.bmp"), std::string::npos) << dialog.FileName;
    timer.OnTimer = [&] {
        if (win::GetActiveWindow() != form->Hwnd())
            win::headless::KeyPress(win::VK_ESCAPE);
    };
    {
        ClockDriver driver;
        dialog.ShowOpen();
    }
    // The first run left a name here, so an empty string shows that cancelling clears it.
    EXPECT_EQ(dialog.FileName, "");
}

TEST_F(FormsTest, LoadPictureRefusesABrokenFileWithTheReason)
{
    std::vector<uint8_t> good = SolidBmp(16, 16, 10, 20, 30);
    Picture p = LoadPicture(WriteFile("good.bmp", good));
    EXPECT_EQ(p.Width(), 16);
    EXPECT_EQ(p.Height(), 16);
    // The first 100 bytes keep the start of a real BMP, so this fails for its missing end, while
    // the text file fails from its first byte.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 100);
    for (auto [name, bytes] : {std::pair<const char*, std::vector<uint8_t>>{"cut.bmp", cut},
                               {"text.bmp", {'h', 'e', 'l', 'l', 'o'}}}) {
        std::string path = WriteFile(name, bytes);
        // Caught by hand, not with EXPECT_THROW, because the message is checked too: it must name
        // the file, which LoadPicture puts in with the path.
        try {
            (void)LoadPicture(path);
            ADD_FAILURE() << name << " loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // A missing file raises the same type as a broken one, so callers need one handler.
    EXPECT_THROW((void)LoadPicture((dir / "missing.bmp").string()), Error);
}

TEST_F(FormsTest, MenuEntriesCheckEnableAndClick)
{
    form->Show();
    int news = 0;
    form->Menu("mnuNew").Click = [&] { ++news; };
    win::HMENU bar = win::GetMenu(form->Hwnd());
    auto items = win::ui::MenuItems(bar);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Options");
    auto options = win::ui::MenuItems(items[0].popup);
    // mnuNew, mnuDifficulty, the separator and mnuExit, at indexes 0 to 3; the indexes below rely
    // on this order.
    ASSERT_EQ(options.size(), 4u);
    EXPECT_TRUE(options[2].state & win::MF_SEPARATOR);
    auto difficulty = win::ui::MenuItems(options[1].popup);
    EXPECT_TRUE(difficulty[0].state & win::MF_CHECKED);
    EXPECT_FALSE(difficulty[1].state & win::MF_CHECKED);

    form->Menu("mnuEasy").SetChecked(false);
    form->Menu("mnuHard").SetChecked(true);
    // Listed anew, since the earlier list holds the states from before the two changes.
    difficulty = win::ui::MenuItems(options[1].popup);
    EXPECT_FALSE(difficulty[0].state & win::MF_CHECKED);
    EXPECT_TRUE(difficulty[1].state & win::MF_CHECKED);

    MenuItem& newGame = form->Menu("mnuNew");
    EXPECT_TRUE(win::ui::ChooseMenuCommand(form->Hwnd(), newGame.Id()));
    Pump();
    EXPECT_EQ(news, 1);
    newGame.SetEnabled(false);
    // A greyed entry cannot be chosen, and the unchanged count below shows that its Click did not
    // run.
    EXPECT_FALSE(win::ui::ChooseMenuCommand(form->Hwnd(), newGame.Id()));
    Pump();
    EXPECT_EQ(news, 1);
    EXPECT_TRUE(win::ui::MenuItems(items[0].popup)[0].state & win::MF_GRAYED);
}

TEST_F(FormsTest, ButtonsClickAndTooltipsShowAfterARest)
{
    form->Show();
    auto& cmd = form->Get<CommandButton>("cmd");
    int clicks = 0;
    cmd.Click = [&] { ++clicks; };
    ClickAt(cmd.Left() + 10, cmd.Top() + 10);
    EXPECT_EQ(clicks, 1);
    // The graphical button is drawn in its back colour.
    EXPECT_EQ(Pixel(cmd.Left() + 8, cmd.Top() + cmd.Height() / 2), 0xFFFFFFu);

    win::headless::MouseMoveClient(form->Hwnd(), cmd.Left() + 20, cmd.Top() + 20);
    Pump();
    // Stops 100 short of the rest and then adds the 100, which checks that the tip comes neither
    // early nor late.
    win::clock::Advance(ToolTip::kRestMs - 100);
    Pump();
    EXPECT_EQ(form->ToolTipWindow(), nullptr);
    win::clock::Advance(100);
    Pump();
    win::HWND tip = form->ToolTipWindow();
    ASSERT_NE(tip, nullptr);
    char text[64] = {};
    win::GetWindowText(tip, text, sizeof text);
    EXPECT_STREQ(text, "To mix the cards.");
    // A press hides it.
    win::headless::MouseDown();
    win::headless::MouseUp();
    Pump();
    EXPECT_EQ(form->ToolTipWindow(), nullptr);
    // A full rest passes with the mouse where it was pressed; time alone must not bring the tip
    // back.
    win::clock::Advance(ToolTip::kRestMs);
    Pump();
    EXPECT_EQ(form->ToolTipWindow(), nullptr) << "not without a move";
    win::headless::MouseMoveClient(form->Hwnd(), cmd.Left() + 22, cmd.Top() + 20);
    Pump();
    win::clock::Advance(ToolTip::kRestMs);
    Pump();
    ASSERT_NE(form->ToolTipWindow(), nullptr) << "back after a move and a rest";
    // Gone on leaving, to a place without a tip.
    win::headless::MouseMoveClient(form->Hwnd(), 200, 300);
    // The point 200, 300 lies on lblCentre, which has no tooltip of its own. The old tip must go
    // at once, and a full rest there must not show another.
    Pump();
    EXPECT_EQ(form->ToolTipWindow(), nullptr);
    win::clock::Advance(ToolTip::kRestMs);
    Pump();
    EXPECT_EQ(form->ToolTipWindow(), nullptr);
}

TEST_F(FormsTest, UnloadingTheMainFormUnloadsTheOthersAndEndsTheLoop)
{
    FormSpec spec;
    spec.name = "frmOther";
    spec.width = 1500;
    spec.height = 1500;
    Form other(spec);
    // The second form is shown first, so that it is loaded when the main form goes; otherwise its
    // Loaded check below would prove nothing. Both calls run from a tick, inside the loop that Run
    // started.
    form->GetTimer("tmrTick").OnTimer = [&] {
        other.Show();
        form->Unload();
    };
    form->GetTimer("tmrTick").SetEnabled(true);
    // Starts at a value that differs from the expected code, so 0 can only have come from Run.
    int code = -1;
    {
        ClockDriver driver;
        code = forms::Run(*form);
    }
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(form->Loaded());
    EXPECT_FALSE(other.Loaded());
    // Once exactly, so ending the loop does not run OnUnload a second time.
    EXPECT_EQ(form->unloads, 1);
}

} // namespace
