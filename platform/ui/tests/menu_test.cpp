/*
 * Checks menus from end to end: item states, popups, the bar's place and drawing, and the ways a
 * command is chosen by key, mouse or accelerator. Each test loads a menu from a template, attaches
 * it to the fixture's window and watches the messages that window gets, through Notes and Count or
 * through ParentHook. An open menu runs its own message loop and does not return until it closes,
 * so keys are queued or handed to RunSteps beforehand. Steps given to RunSteps run while the menu
 * is up, and they have to end by closing it.
 */
#include <gtest/gtest.h>

#include "platform/ui/menu_bar.h"
#include "platform/ui/tests/ui_test_util.h"
#include "platform/win/nonclient.h"

using namespace win;
using namespace uitest;

namespace {

// Distinct ids, so that Count can tell from a WM_COMMAND which item was chosen.
constexpr UINT kNew = 201, kSound = 202, kMusic = 203, kExit = 204, kHelp = 205, kAbout = 206;

// The tests address the titles by place: Game is 0, Options 1 and Help 2. Sound starts checked and
// Music greyed, and the separator in Game lets the arrow keys show that they skip it.
const MenuTemplate kMenu{
    300,
    {
        {"&Game", 0, MF_POPUP, {{"&New\tF2", kNew}, {"", 0, MF_SEPARATOR}, {"E&xit", kExit}}},
        {"&Options", 0, MF_POPUP, {{"&Sound", kSound, MF_CHECKED}, {"&Music", kMusic, MF_GRAYED}}},
        {"&Help", 0, MF_POPUP, {{"&Contents\tF1", kHelp}, {"&About", kAbout}}},
    },
};

struct MenuTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        owner = MakeParent();
        // Simulated keys go to the window with the focus, so the owner must have it before a test
        // presses any.
        SetFocus(owner);
        Pump();
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        Pump();
        Reset();
    }
    HWND owner = nullptr;
};

TEST_F(MenuTest, CheckMarksStatesAndCommands)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    ASSERT_NE(bar, nullptr);
    RECT before, after;
    GetClientRect(owner, &before);
    SetMenu(owner, bar);
    GetClientRect(owner, &after);
    EXPECT_EQ(GetMenu(owner), bar);
    // Only the client area gets shorter; the bar is taken out of it.
    EXPECT_LT(after.bottom, before.bottom);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    HMENU options = GetSubMenu(bar, 1);
    // By command the search goes down into the popups, so the bar's handle finds Sound inside
    // Options.
    EXPECT_EQ(GetMenuState(bar, kSound, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The call returns the state from before the change, hence MF_CHECKED while unchecking.
    EXPECT_EQ(CheckMenuItem(bar, kSound, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(options, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    // An unknown id gives -1, seen here as an unsigned number.
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), 0xFFFFFFFFu);
    // A disabled command is not chosen; enabling it lets it through.
    EXPECT_FALSE(ui::ChooseMenuCommand(owner, kMusic));
    EXPECT_EQ(EnableMenuItem(bar, kMusic, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    std::vector<UINT> seen;
    // Notes the order of messages: the menu messages by number, a command by its id. Returning
    // false leaves each message to its usual handling.
    ParentHook() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_INITMENUPOPUP || m == WM_MENUSELECT)
            seen.push_back(m);
        if (m == WM_COMMAND)
            seen.push_back(LOWORD(w));
        return false;
    };
    EXPECT_TRUE(ui::ChooseMenuCommand(owner, kMusic));
    // At the least a popup opening, a selection and the command. Opening must come first, as
    // programs update item states then, and the command last.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), WM_INITMENUPOPUP);
    EXPECT_EQ(seen.back(), kMusic);
    char text[32];
    GetMenuString(bar, kNew, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New\tF2");
    // Detach before destroying, so the window is not left with a dead menu handle.
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuTest, PopupChosenByKeys)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    // Set up ahead of the call, because TrackPopupMenu returns only when the popup has closed.
    RunSteps(owner, {[] {
                 headless::KeyPress(VK_DOWN); // New
                 headless::KeyPress(VK_DOWN); // past the separator: Exit
                 headless::KeyPress(VK_RETURN);
             }});
    // With TPM_RETURNCMD the chosen id is the return value, and 0 means that nothing was chosen.
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 50, 50, 0, owner, nullptr),
              static_cast<BOOL>(kExit));
    RunSteps(owner, {[] { headless::KeyPress('A'); }});
    // Without TPM_RETURNCMD the choice reaches the owner as a WM_COMMAND, so it is pumped and
    // counted. The A is the mnemonic of "&About".
    TrackPopupMenu(GetSubMenu(bar, 2), 0, 50, 50, 0, owner, nullptr);
    Pump();
    EXPECT_EQ(Count(kAbout, 0), 1);
    RunSteps(owner, {[] { headless::KeyPress(VK_ESCAPE); }});
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 0);
}

TEST_F(MenuTest, PopupStaysOnTheScreen)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    RECT seen{};
    RunSteps(owner, {[&] {
                 HWND popup = nullptr;
                 // Popups have the window class "#32768". The callback returns TRUE to go on
                 // through all windows and leaves the visible one in popup.
                 EnumWindows(
                     [](HWND h, LPARAM l) {
                         char cls[16] = {};
                         GetClassName(h, cls, sizeof cls);
                         if (std::string(cls) == "#32768" && IsWindowVisible(h))
                             *reinterpret_cast<HWND*>(l) = h;
                         return TRUE;
                     },
                     reinterpret_cast<LPARAM>(&popup));
                 ASSERT_NE(popup, nullptr);
                 GetWindowRect(popup, &seen);
                 // Ends the menu; otherwise the TrackPopupMenu call below would not return.
                 headless::KeyPress(VK_ESCAPE);
             }});
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Asks for a corner 10 pixels from the right edge and 5 from the bottom, where the popup
    // cannot fit. It must move to end flush with both edges, and the width check shows that it was
    // moved and not squeezed.
    TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, cx - 10, cy - 5, 0, owner, nullptr);
    EXPECT_EQ(seen.right, cx);
    EXPECT_EQ(seen.bottom, cy);
    EXPECT_GT(seen.right - seen.left, 100);
    DestroyMenu(bar);
}

TEST_F(MenuTest, MenuBarTakesItsStripFromTheClientArea)
{
    HWND plain = MakeParent(640, 480);
    HMENU bar = LoadMenuIndirect(&kMenu);
    // Here the menu comes in through the creation call and not SetMenu, so the strip must be
    // counted from the start.
    HWND withMenu = CreateWindowEx(0, "UiTestParent", "m", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 480,
                                   nullptr, bar, nullptr, nullptr);
    RECT a, b;
    GetClientRect(plain, &a);
    GetClientRect(withMenu, &b);
    EXPECT_EQ(b.right, a.right);
    // Two windows of the same outer size differ by exactly the bar's height.
    EXPECT_EQ(b.bottom, a.bottom - detail::kMenuBarHeight);
    // The outer size a client size needs grows by the bar when asked with bMenu.
    RECT need{0, 0, 640, 480}, needMenu{0, 0, 640, 480};
    AdjustWindowRect(&need, WS_OVERLAPPEDWINDOW, FALSE);
    AdjustWindowRect(&needMenu, WS_OVERLAPPEDWINDOW, TRUE);
    EXPECT_EQ(needMenu.bottom - needMenu.top, need.bottom - need.top + detail::kMenuBarHeight);
    // The strip lies right above the client area, across it, and hit-tests as the menu.
    POINT origin{0, 0};
    // The strip is in screen coordinates, so the client origin is converted before the two are
    // compared.
    ClientToScreen(withMenu, &origin);
    RECT strip = detail::MenuBarRectOnScreen(withMenu);
    EXPECT_EQ(strip.bottom, origin.y);
    EXPECT_EQ(strip.top, origin.y - detail::kMenuBarHeight);
    EXPECT_EQ(strip.right - strip.left, b.right);
    // WM_NCHITTEST takes screen coordinates. The first point is 5 pixels inside the strip, the
    // second 5 inside the client area.
    EXPECT_EQ(SendMessage(withMenu, WM_NCHITTEST, 0, MAKELPARAM(strip.left + 5, strip.top + 5)), HTMENU);
    EXPECT_EQ(SendMessage(withMenu, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 5, origin.y + 5)), HTCLIENT);
    // A window with no menu has an empty strip.
    EXPECT_EQ(detail::MenuBarRectOnScreen(plain).right, 0);
    // Taking the menu away gives the strip back.
    SetMenu(withMenu, nullptr);
    GetClientRect(withMenu, &b);
    EXPECT_EQ(b.bottom, a.bottom);
    DestroyWindow(withMenu);
    DestroyWindow(plain);
    // Destroying a window also destroys the menu attached to it. This one was detached above, so
    // it is still valid and is freed here once.
    DestroyMenu(bar);
}

TEST_F(MenuTest, MenuBarIsDrawnWithUnderlinedMnemonicsAndTheHotTitle)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    Surface plain, shown;
    ASSERT_TRUE(detail::CopyMenuBar(owner, plain));
    auto rects = ui::MenuBarItemRects(owner);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_GT(rects[1].left, rects[0].left);
    const uint32_t menu = 0xC0C0C0; // COLOR_MENU
    // A point near the right end, past the last title, shows the bare background.
    EXPECT_EQ(plain.Row(9)[plain.width - 3], menu);
    // Counts the pixels of the first title that differ from the background, to show that letters
    // were drawn.
    int ink = 0;
    for (int y = rects[0].top; y < rects[0].bottom; ++y)
        for (int x = rects[0].left; x < rects[0].right; ++x)
            ink += plain.Row(y)[x] != menu;
    EXPECT_GT(ink, 10);
    // The same title without its '&' lacks the underline; DrawMenuBar shows the change.
    uint64_t v1 = 0, v2 = 0;
    detail::CopyMenuBar(owner, shown, &v1);
    // Passes the same popup handle back in, so only the text changes from "&Game" to "Game".
    ModifyMenu(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(bar, 0)), "Game");
    DrawMenuBar(owner);
    detail::CopyMenuBar(owner, shown, &v2);
    // The number that comes with the copy changes when the bar is redrawn, so a caller can tell an
    // old picture from a new one.
    EXPECT_NE(v1, v2);
    // Compares the two pictures inside the first title; lowest keeps the largest y at which they
    // differ.
    int differ = 0, lowest = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = rects[0].left; x < rects[0].right; ++x)
            if (plain.Row(y)[x] != shown.Row(y)[x]) {
                ++differ;
                lowest = std::max(lowest, y);
            }
    EXPECT_GT(differ, 0);
    EXPECT_GE(lowest, 12); // the underline sits under the letters
    // While the keyboard holds the bar its title is highlighted.
    uint32_t hotPixel = 0;
    // F10 only enters the queue here. The bar takes the keyboard once Pump handles it, and by then
    // the step below is waiting to look at it.
    headless::KeyPress(VK_F10);
    RunSteps(owner, {[&] {
                 Surface s;
                 detail::CopyMenuBar(owner, s);
                 // One pixel in from the title's corner, where there is highlight and no letter.
                 hotPixel = s.Row(rects[0].top + 1)[rects[0].left + 1];
                 headless::KeyPress(VK_ESCAPE);
             }});
    Pump();
    EXPECT_EQ(hotPixel, 0x000080u); // COLOR_HIGHLIGHT
    // -1 means that no title is highlighted, so Escape has let go of the bar.
    EXPECT_EQ(ui::MenuBarHotItem(owner), -1);
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

// Keys into the bar and through it, each sequence ending in one command or none.
TEST_F(MenuTest, MenuBarKeyboardNavigationGivesCommands)
{
    struct Case {
        const char* what;
        std::vector<UINT> keys; // VK_MENU alone is a press and release of Alt
        UINT command;
    };
    // A popup opened by key starts with no item selected, so the first Down lands on its first
    // item: in the Help case two Downs reach About. In the last case Up goes to the greyed Music,
    // Enter leaves the popup open, and two Escapes are needed to close the popup and then the bar.
    const Case cases[] = {
        {"Alt, Right, Down opens Options; Down, Enter",
         {VK_MENU, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         kSound},
        {"F10, Left wraps to Help; Enter opens it",
         {VK_F10, VK_LEFT, VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN},
         kAbout},
        {"Right in a popup moves to the next title", {VK_F10, VK_DOWN, VK_RIGHT, 'S'}, kSound},
        {"Escape backs out to the bar, Escape again closes", {VK_F10, VK_DOWN, VK_ESCAPE, VK_ESCAPE}, 0},
        {"a mnemonic on the bar opens its title", {VK_F10, 'H', 'C'}, kHelp},
        {"a disabled command is not given",
         {VK_F10, VK_RIGHT, VK_DOWN, VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE},
         0},
    };
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notes().clear();
        std::vector<std::pair<UINT, LPARAM>> seen;
        ParentHook() = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
            if (m == WM_INITMENU || m == WM_INITMENUPOPUP)
                seen.push_back({m, l});
            // A WM_MENUSELECT with 0xFFFF in the high word says that the menu has closed.
            if (m == WM_MENUSELECT && HIWORD(w) == 0xFFFF)
                seen.push_back({m, 0});
            return false;
        };
        // The whole sequence is queued first; Pump then starts the menu, whose own loop reads the
        // remaining keys.
        for (UINT k : c.keys) {
            if (k == VK_MENU) {
                // Alt acts on its release with no other key in between, so it is sent as a
                // separate press and release.
                headless::KeyDown(VK_MENU);
                headless::KeyUp(VK_MENU);
            } else {
                headless::KeyPress(k);
            }
        }
        Pump();
        // The hook refers to seen, which ends with this pass of the loop.
        ParentHook() = nullptr;
        int commands = 0;
        for (const Note& n : Notes())
            commands += n.msg == WM_COMMAND;
        // Counts every command, not just the expected one, so a stray second command fails as
        // well.
        EXPECT_EQ(commands, c.command ? 1 : 0);
        if (c.command) {
            EXPECT_EQ(Count(static_cast<int>(c.command), 0), 1);
        }
        ASSERT_GE(seen.size(), 2u);
        // The menu session must open with WM_INITMENU and end with the closing WM_MENUSELECT, also
        // when no command is given.
        EXPECT_EQ(seen.front().first, static_cast<UINT>(WM_INITMENU));
        EXPECT_EQ(seen.back().first, static_cast<UINT>(WM_MENUSELECT));
        EXPECT_EQ(ui::MenuBarHotItem(owner), -1);
    }
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuTest, AltWithAnotherKeyDoesNotOpenTheBar)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    bool entered = false;
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Stays true once set, so a bar that opened and closed again is still noticed.
        entered = entered || m == WM_INITMENU;
        return false;
    };
    // Alt+Q: no title has Q, and the Alt release after it is not Alt alone.
    headless::KeyDown(VK_MENU);
    headless::KeyPress('Q');
    headless::KeyUp(VK_MENU);
    Pump();
    EXPECT_FALSE(entered);
    ParentHook() = nullptr;
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuTest, ClickOnTheBarOpensTheTitlesPopup)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    LPARAM popupIndex = -1;
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_INITMENUPOPUP)
            popupIndex = l;
        return false;
    };
    RECT strip = detail::MenuBarRectOnScreen(owner);
    // Title rectangles count from the strip's left end, so the strip's screen position is added
    // for the mouse.
    RECT help = ui::MenuBarItemRects(owner)[2];
    headless::MouseMove(strip.left + help.left + 4, strip.top + 8);
    // The click is only queued; the popup opens during Pump, after the step below has been set up.
    headless::MouseDown();
    headless::MouseUp();
    // Once the popup is up: click its second item, "About".
    RunSteps(owner, {[] {
                 HWND popup = nullptr;
                 EnumWindows(
                     [](HWND h, LPARAM l) {
                         char cls[16] = {};
                         GetClassName(h, cls, sizeof cls);
                         if (std::string(cls) == "#32768" && IsWindowVisible(h))
                             *reinterpret_cast<HWND*>(l) = h;
                         return TRUE;
                     },
                     reinterpret_cast<LPARAM>(&popup));
                 ASSERT_NE(popup, nullptr);
                 // The y of 29 passes 2 pixels of edge and a first row of 18, then goes 9 into the
                 // second row.
                 headless::Click(popup, 30, 2 + 18 + 9);
             }});
    Pump();
    // The lParam of WM_INITMENUPOPUP carries the title's place in the bar, here 2 for Help.
    EXPECT_EQ(popupIndex, 2);
    EXPECT_EQ(Count(kAbout, 0), 1);
    ParentHook() = nullptr;
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuTest, AcceleratorsTranslateKeysToCommands)
{
    const ACCEL keys[] = {
        {FVIRTKEY, static_cast<WORD>(VK_F1), static_cast<WORD>(kHelp)},
        {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(kNew)},
        {FVIRTKEY | FALT, 'X', static_cast<WORD>(kExit)},
    };
    HACCEL table = CreateAcceleratorTable(keys, 3);
    ASSERT_NE(table, nullptr);
    // Holds the given keys around one press, then runs a message loop like a program's own, with
    // the table asked first.
    auto run = [&](std::initializer_list<UINT> down, UINT key) {
        for (UINT d : down)
            headless::KeyDown(d);
        headless::KeyPress(key);
        for (UINT d : down)
            headless::KeyUp(d);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A translated key has been dealt with; dispatching it as well would hand the window
            // the same key twice.
            if (TranslateAccelerator(owner, table, &m))
                continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    };
    SetFocus(owner);
    Notes().clear();
    run({}, VK_F1);
    // The 1 is the notification code that marks a command from an accelerator; commands chosen
    // from a menu carry 0.
    EXPECT_EQ(Count(kHelp, 1), 1);
    run({VK_CONTROL}, 'N');
    EXPECT_EQ(Count(kNew, 1), 1);
    run({}, 'N'); // without Ctrl: nothing
    EXPECT_EQ(Count(kNew, 1), 1);
    run({VK_MENU}, 'X');
    EXPECT_EQ(Count(kExit, 1), 1);
    // A command whose menu item is disabled is eaten.
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    EnableMenuItem(bar, kHelp, MF_GRAYED);
    run({}, VK_F1);
    // Still the one command from before the item was greyed.
    EXPECT_EQ(Count(kHelp, 1), 1);
    DestroyAcceleratorTable(table);
}

} // namespace

TEST_F(MenuTest, RightJustifiedTitlesStandAtTheBarsRightEnd)
{
    // Mixes titles that are commands themselves with one that opens a popup. Only "&Rules" has
    // MF_RIGHTJUSTIFY, yet the title after it moves to the right as well.
    const MenuTemplate tmpl{
        301,
        {
            {"E&xit", kExit},
            {"&Effects", 0, MF_POPUP, {{"&Sounds ON", kSound, MF_CHECKED}}},
            {"&Rules", kHelp, MF_RIGHTJUSTIFY},
            {"&Help", kHelp},
        },
    };
    HMENU bar = LoadMenuIndirect(&tmpl);
    SetMenu(owner, bar);
    RECT strip = detail::MenuBarRectOnScreen(owner);
    auto rects = ui::MenuBarItemRects(owner);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[1].left, rects[0].right);
    // "&Rules" and the title after it end at the right end, side by side.
    EXPECT_EQ(rects[3].right, strip.right - strip.left);
    EXPECT_EQ(rects[2].right, rects[3].left);
    // The wide gap shows that the right-hand group does not simply follow Effects.
    EXPECT_GT(rects[2].left, rects[1].right + 100);
    EXPECT_TRUE(ui::MenuItems(bar)[2].state & MF_RIGHTJUSTIFY);
    // A click on the right-justified title gives its command.
    headless::MouseMove(strip.left + rects[2].left + 4, strip.top + 8);
    headless::MouseDown();
    headless::MouseUp();
    // The title has no popup, so the click gives the command straight away and no RunSteps is
    // needed.
    Pump();
    EXPECT_EQ(Count(kHelp, 0), 1);
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}
