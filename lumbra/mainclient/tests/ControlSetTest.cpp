// The control kit on a headless main window: button press and release with the looks
// drawn and the click sound, the TAB walk, Enter out of a field, the input rules of the
// fields and the text box, and a Clear that does not wait for a window never made.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/PlayWave.h"
#include "lumbra/mainclient/ControlSet.h"
#include "lumbra/mainclient/Report.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/automation_log.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/message.h"
#include "platform/win/modal.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {
namespace {

using namespace win;

// Sheet colours of the two buttons' looks.
constexpr uint8_t kAPressed = 1, kANormal = 2, kBPressed = 3, kBNormal = 4;

// Message boxes the kit raised, in order, each as "caption|text". A global, because RecordBox is a
// plain function without access to the fixture; SetUp empties it.
std::vector<std::string> boxes;
std::vector<std::pair<UINT, WPARAM>> mainKeys;

// Stands in for the real message box. It returns OK at once, so an error inside the kit cannot
// block a test waiting for a user.
int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

// Records a key message only when its lParam is 0, the form in which a field passes Enter on.
// Recorded or not, the message still goes to DefWindowProc.
LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && lParam == 0)
        mainKeys.emplace_back(msg, wParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Fixture with one real top-level window and an 8-bit sheet of four flat colour bands. A test
// drives `set` directly and reads the outcome from the front buffer, the automation log, the focus
// or the two recorders above.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        mainKeys.clear();
        // Installed before any control exists, so a failure to make a control's window is recorded
        // too.
        SetBoxFunction(RecordBox);
        WNDCLASS wc;
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "KitTestMain";
        RegisterClass(&wc);
        main = CreateWindowEx(0, "KitTestMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 700, 540, nullptr, nullptr,
                              nullptr, nullptr);
        ShowWindow(main, SW_SHOWNORMAL);
        headless::Activate(main);
        sheet.Create(64, 128);
        sheet.Fill(0, 0, 64, 128, 0);
        // Four bands of 30 rows: A pressed at y 0, A normal at 30, B pressed at 60, B normal at
        // 90. A 50 x 20 button's source fits inside one band, so a single front-buffer pixel tells
        // which look was drawn.
        sheet.Fill(0, 0, 60, 30, kAPressed);
        sheet.Fill(0, 30, 60, 30, kANormal);
        sheet.Fill(0, 60, 60, 30, kBPressed);
        sheet.Fill(0, 90, 60, 30, kBNormal);
        ASSERT_EQ(buffer.Create(nullptr, &sheet, 640, 480), 1);
        cfg.soundEffects = 1;
        // `set` was constructed with `host` before these fields are filled, so it has to see the
        // host by reference; later changes to `host` count as well.
        host.mainWindow = main;
        host.origin = &origin;
        host.buffer = &buffer;
        host.sheet = &sheet;
        host.font = &font;
        // Goes through the real PlayWave with the fixture's settings, so a click leaves a "sound"
        // entry in the automation log. With soundEffects off the counts below would not hold.
        host.playWave = [this](const char* file) { lumbra::PlayWave(cfg, file); };
        host.nearestColour = [](COLORREF) { return 0; };
        // Reading with true also empties the log, so entries from the set-up are not counted.
        win::detail::ReadAutomationLog(true);
    }
    void TearDown() override
    {
        // The controls go first, while their parent window still exists; the box recorder stays in
        // place until both are gone.
        set.Clear();
        DestroyWindow(main);
        SetBoxFunction(nullptr);
    }

    // Counts the sounds since the previous call, because reading empties the log. A second call
    // right after the first gives 0.
    int Sounds()
    {
        int n = 0;
        for (const auto& e : win::detail::ReadAutomationLog(true))
            if (e.kind == "sound")
                ++n;
        return n;
    }
    // The palette index now in the front buffer, directly comparable with the four sheet colours.
    uint8_t FrontAt(int x, int y) { return *buffer.Front().PixelAddress(x, y); }
    void Pump() { PumpWaitingMessages(); }
    // The cast is sound because Find is asked for the input-field kind. A test that dereferences
    // the result must have added that id.
    InputField* Field(int id) { return static_cast<InputField*>(set.Find(id, kControlInputField)); }
    // Asks the window itself rather than the control, so it shows what the window procedure lets
    // out. Texts are cut at 255 characters.
    std::string TextOf(HWND w)
    {
        char text[256] = {};
        SendMessage(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // Members are destroyed in reverse order, so `set` goes before the host, buffers and font it
    // works with. Keep it last.
    HWND main = nullptr;
    POINT origin{0, 0};
    Dib sheet;
    BackBuffer buffer;
    BitmapFont font;
    CasinoCfg cfg;
    KitHost host;
    ControlSet set{host};
};

// One mouse report. `down` is the button's state, not a change: two steps with true in a row are a
// drag.
struct MouseStep {
    int x, y;
    bool down;
};

// looksA and looksB hold one letter per step, so their length must equal the number of steps.
struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    int click;          // the non-zero result of the sequence, 0 for none
    std::string looksA; // A's look after each step: P pressed, N normal
    std::string looksB;
    int sounds;
};

// A click needs press and release on the same button. Dragging off restores the normal look, and
// coming back shows the pressed one without a second sound. Edges are inclusive: B starts at x 140
// and is 50 wide, so x 190 still hits and 191 misses.
TEST_F(KitTest, MouseSequencesGiveTheirClicksLooksAndSounds)
{
    // A at (100, 100) 50 x 20; B overlaps its right part from (140, 110). (101, 101) is
    // A's alone, (189, 129) B's alone; (150, 120) is A's bottom-right corner, inside B.
    const std::vector<MouseCase> cases = {
        {"press and release on a button", {{110, 105, true}, {110, 105, false}}, 7, "PN", "NN", 1},
        {"press, off, back, release",
         {{110, 105, true}, {300, 300, true}, {110, 105, true}, {110, 105, false}},
         7,
         "PNPN",
         "NNNN",
         1},
        {"release off the button",
         {{110, 105, true}, {300, 300, true}, {300, 300, false}},
         0,
         "PNN",
         "NNN",
         1},
        {"press on empty space, release on a button",
         {{300, 300, true}, {110, 105, true}, {110, 105, false}},
         0,
         "NNN",
         "NNN",
         0},
        {"the bottom-right corner hits, the first added wins",
         {{150, 120, true}, {150, 120, false}},
         7,
         "PN",
         "NN",
         1},
        {"the other button's own part", {{189, 129, true}, {189, 129, false}}, 8, "NN", "PN", 1},
        {"its right edge", {{190, 125, true}, {190, 125, false}}, 8, "NN", "PN", 1},
        {"one past the edge", {{191, 125, true}, {191, 125, false}}, 0, "NN", "NN", 0},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with fresh buttons, so no pressed state carries over from the case
        // before.
        set.Clear();
        // After place and size come the source points of the pressed look (0, 0) and the normal
        // look (0, 30). A is added before B, which decides who wins where they overlap.
        ASSERT_EQ(set.AddButton(7, 100, 100, 50, 20, 0, 0, 0, 30), 1);
        ASSERT_EQ(set.AddButton(8, 140, 110, 50, 20, 0, 60, 0, 90), 1);
        set.DrawAll();
        // Called for its side effect: it throws away sounds logged before the first step.
        Sounds();
        int click = 0;
        std::string looksA, looksB;
        for (const MouseStep& s : c.steps) {
            // Keeps the non-zero result, so a later step that returns 0 does not wipe the click.
            if (const int r = set.OnMouse(s.x, s.y, s.down))
                click = r;
            // Sampled at a point that belongs to one button alone, so the other's drawing cannot
            // disturb it. A colour of neither look gives '?', which matches no expected string.
            looksA += FrontAt(101, 101) == kAPressed ? 'P' : FrontAt(101, 101) == kANormal ? 'N' : '?';
            looksB += FrontAt(189, 129) == kBPressed ? 'P' : FrontAt(189, 129) == kBNormal ? 'N' : '?';
        }
        EXPECT_EQ(click, c.click);
        EXPECT_EQ(looksA, c.looksA);
        EXPECT_EQ(looksB, c.looksB);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(KitTest, TabWalksTheFieldsAndWrapsAround)
{
    // Without fields TAB changes nothing.
    ASSERT_EQ(set.AddButton(1, 0, 0, 10, 10, 0, 0, 0, 0), 1);
    // The focus is on the main window, so a move to the button would show up here.
    SetFocus(main);
    set.FocusNextField();
    EXPECT_EQ(GetFocus(), main);

    ASSERT_EQ(set.AddInputField(9, "", 320, 205, 170, 21, 0, "LOGIN", -1), 1);
    // A label between the two fields: the walk must skip it and go from 9 straight to 10.
    ASSERT_EQ(set.AddLabel(11, 10, 10, "between"), 1);
    ASSERT_EQ(set.AddInputField(10, "", 320, 230, 170, 21, ES_PASSWORD, "PASSWORD", -1), 1);
    set.ShowAll();
    const HWND first = Field(9)->window, second = Field(10)->window;
    // Puts the focus outside the fields again, so the next call starts the walk from the
    // beginning.
    SetFocus(main);
    set.FocusNextField();
    EXPECT_EQ(GetFocus(), first) << "from no focus to the first field";
    // TAB typed in a field asks for the move; the next pass of the loop makes it.
    headless::KeyPress(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), first) << "nothing moves before the loop's TAB step";
    // Carries out the move the TAB key asked for. Key handling and focus change are two separate
    // steps, so the loop has to call this after pumping.
    set.TabStep();
    EXPECT_EQ(GetFocus(), second);
    headless::KeyPress(VK_TAB);
    Pump();
    set.TabStep();
    EXPECT_EQ(GetFocus(), first) << "from the last field to the first";
    EXPECT_EQ(TextOf(first), "") << "TAB is never typed into the field";
}

TEST_F(KitTest, EnterInAFieldReachesTheMainWindowAsItsOwnKeyPress)
{
    // Enter in a field moves the focus to the main window and gives it a key-down and a key-up.
    ASSERT_EQ(set.AddInputField(9, "", 320, 205, 170, 21, 0, "LOGIN", -1), 1);
    set.ShowAll();
    SetFocus(Field(9)->window);
    // Drops what the focus changes may have caused, so the list compared below holds just this key
    // press.
    mainKeys.clear();
    headless::KeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(GetFocus(), main);
    // The whole list is compared, so a doubled or missing message fails as well as a wrong order.
    const std::vector<std::pair<UINT, WPARAM>> want = {{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}};
    EXPECT_EQ(mainKeys, want);
}

TEST_F(KitTest, FieldsTakeAtMostCapacityLessOneAndNoOtherText)
{
    // Width 40, capacity 3: one place is for the terminating zero, so "ABCD" leaves "AB".
    ASSERT_EQ(set.AddInputField(27, "", 320, 325, 40, 3, 0, "STATE", -1), 1);
    ASSERT_EQ(set.AddInputField(10, "", 320, 230, 170, 21, ES_PASSWORD, "PASSWORD", -1), 1);
    set.ShowAll();
    const HWND state = Field(27)->window;
    SetFocus(state);
    headless::TypeText("ABCD");
    Pump();
    EXPECT_STREQ(set.FieldText(27), "AB");
    // Sent straight to the window, bypassing the keyboard. Paste, cut and WM_SETTEXT must all
    // leave "AB" as it is.
    for (UINT m : {WM_PASTE, WM_CUT})
        SendMessage(state, m, 0, 0);
    SendMessage(state, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("XY"));
    EXPECT_STREQ(set.FieldText(27), "AB");
    // AddInputField is given no height; the control finds its own.
    EXPECT_GT(Field(27)->height, 0);
    // An unknown id gives null, not an empty string, so callers can tell it from an empty field.
    EXPECT_STREQ(set.FieldText(99), nullptr);
}

TEST_F(KitTest, TextBoxScrollsPastTwelveLinesDropsLoneCrsAndGivesTheFocusBack)
{
    const std::string twelve(12, '\n'), thirteen(13, '\n');
    // The info box's text box: 256 x 234, so more than 234 / 16 - 2 = 12 counted lines.
    ASSERT_EQ(set.AddTextBox(41, 243, 107, 256, 234, twelve.c_str(), 0), 1);
    ASSERT_EQ(set.AddTextBox(42, 243, 107, 256, 234, thirteen.c_str(), 0), 1);
    // A line counted every 32 characters: at position 32, 64, ... 416 is the 13th.
    const std::string wide12(12 * 32 + 1, 'x'), wide13(13 * 32 + 1, 'x');
    ASSERT_EQ(set.AddTextBox(43, 243, 107, 256, 234, wide13.c_str(), 0), 1);
    ASSERT_EQ(set.AddTextBox(45, 243, 107, 256, 234, wide12.c_str(), 0), 1);
    ASSERT_EQ(set.AddTextBox(44, 243, 107, 256, 234, "one\rtwo\nthree\r\n", 0), 1);
    // Reads the style from the window that was really made, not from the counting function.
    auto scrolls = [&](int id) {
        auto* box = static_cast<TextBox*>(set.Find(id, kControlTextBox));
        return (GetWindowLongPtr(box->window, GWL_STYLE) & WS_VSCROLL) != 0;
    };
    EXPECT_FALSE(scrolls(41));
    EXPECT_TRUE(scrolls(42));
    EXPECT_TRUE(scrolls(43));
    EXPECT_FALSE(scrolls(45));
    auto* box = static_cast<TextBox*>(set.Find(44, kControlTextBox));
    EXPECT_EQ(TextOf(box->window), "onetwo\r\nthree\r\n");
    set.ShowAll();
    SetFocus(box->window);
    // The box refuses the focus: setting it there sends it on to the main window.
    EXPECT_EQ(GetFocus(), main);
    SendMessage(box->window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other"));
    EXPECT_EQ(TextOf(box->window), "onetwo\r\nthree\r\n");
}

TEST_F(KitTest, LineCountAndCopyOfTextBoxTexts)
{
    // Counts breaks, not lines: a position counts when it is a non-zero multiple of width / 8.
    // With width 256 that is 32, so 32 characters give 0 and the 33rd gives 1.
    EXPECT_EQ(CountTextBoxLines("", 256), 0);
    EXPECT_EQ(CountTextBoxLines(std::string(32, 'x'), 256), 0);
    EXPECT_EQ(CountTextBoxLines(std::string(33, 'x'), 256), 1);
    EXPECT_EQ(CountTextBoxLines("a\nb\n", 256), 2);
    EXPECT_EQ(CountTextBoxLines("a\nb", 0), 1); // a width under 8 counts breaks only
    // Lone carriage returns vanish and each line feed becomes a CR LF pair. The percent signs come
    // out unchanged, so the text is not treated as a format.
    EXPECT_EQ(TextBoxCopy("\r\r\n\n%s%n"), "\r\n\r\n%s%n");
    // The length is given explicitly because the text has a zero byte inside; the copy must not
    // stop there.
    const std::string bytes("\x01\xff\0z", 4);
    EXPECT_EQ(TextBoxCopy(bytes), bytes);
}

TEST_F(KitTest, ClearReturnsWhenAFieldsWindowWasNeverMade)
{
    // Only the host's handle is cleared. `main` keeps its own, so TearDown still destroys the
    // window.
    host.mainWindow = nullptr; // a child window without a parent cannot be made
    // Adding still reports 1 although no window was made: the failure shows as a message box and a
    // null window handle.
    ASSERT_EQ(set.AddInputField(9, "", 320, 205, 170, 21, 0, "LOGIN", -1), 1);
    ASSERT_EQ(set.AddTextBox(41, 243, 107, 256, 234, "text", 0), 1);
    ASSERT_EQ(set.AddPopupList(28, 315, 350, 180, 130, 21, 0, "COUNTRY"), 1);
    const std::vector<std::string> want = {"FATAL ERROR|EDIT window creation failure",
                                           "FATAL ERROR|Can't create text box",
                                           "FATAL ERROR|Can't create popup list"};
    EXPECT_EQ(boxes, want);
    EXPECT_EQ(Field(9)->window, nullptr);
    // The control exists without a window, so its text is empty rather than null as for an unknown
    // id.
    EXPECT_STREQ(set.FieldText(9), "");
    EXPECT_STREQ(set.PopupSelection(28), "");
    set.Clear();
    EXPECT_TRUE(set.Empty());
}

TEST_F(KitTest, PopupListSortsSelectsExactlyWithoutCaseAndReadsBack)
{
    ASSERT_EQ(set.AddPopupList(28, 315, 350, 180, 130, 21, 0, "COUNTRY"), 1);
    EXPECT_STREQ(set.PopupSelection(28), "") << "nothing selected at first";
    for (const char* name : {"Sweden", "Antigua and Barbuda", "Switzerland", "Bosnia and Herzegovina"})
        set.PopupAddItem(28, name);
    // "swe" is the start of "Sweden", so a prefix search would select it here.
    set.PopupSelect(28, "swe"); // no exact match: nothing changes
    EXPECT_STREQ(set.PopupSelection(28), "");
    set.PopupSelect(28, "SWITZERLAND");
    EXPECT_STREQ(set.PopupSelection(28), "Switzerland");
    // Switzerland was selected before this, so the empty result shows that the earlier selection
    // is no longer reported either.
    set.PopupSelect(28, "bosnia and herzegovina"); // 22 characters: longer than 20
    EXPECT_STREQ(set.PopupSelection(28), "");
    EXPECT_EQ(set.PopupSelection(5), nullptr);
}

} // namespace
} // namespace lumbra::mainclient
