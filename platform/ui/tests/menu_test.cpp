#include <gtest/gtest.h>

#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

constexpr UINT kNew = 201, kSound = 202, kMusic = 203, kExit = 204, kHelp = 205, kAbout = 206;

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
    EXPECT_LT(after.bottom, before.bottom);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    HMENU options = GetSubMenu(bar, 1);
    EXPECT_EQ(GetMenuState(bar, kSound, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, kSound, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(options, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), 0xFFFFFFFFu);
    // A disabled command is not chosen; enabling it lets it through.
    EXPECT_FALSE(ui::ChooseMenuCommand(owner, kMusic));
    EXPECT_EQ(EnableMenuItem(bar, kMusic, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    std::vector<UINT> seen;
    ParentHook() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_INITMENUPOPUP || m == WM_MENUSELECT)
            seen.push_back(m);
        if (m == WM_COMMAND)
            seen.push_back(LOWORD(w));
        return false;
    };
    EXPECT_TRUE(ui::ChooseMenuCommand(owner, kMusic));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), WM_INITMENUPOPUP);
    EXPECT_EQ(seen.back(), kMusic);
    char text[32];
    GetMenuString(bar, kNew, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New\tF2");
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuTest, PopupChosenByKeys)
{
    HMENU bar = LoadMenuIndirect(&kMenu);
    SetMenu(owner, bar);
    RunSteps(owner, {[] {
                 headless::KeyPress(VK_DOWN); // New
                 headless::KeyPress(VK_DOWN); // past the separator: Exit
                 headless::KeyPress(VK_RETURN);
             }});
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 50, 50, 0, owner, nullptr),
              static_cast<BOOL>(kExit));
    RunSteps(owner, {[] { headless::KeyPress('A'); }});
    TrackPopupMenu(GetSubMenu(bar, 2), 0, 50, 50, 0, owner, nullptr);
    Pump();
    EXPECT_EQ(Count(kAbout, 0), 1);
    RunSteps(owner, {[] { headless::KeyPress(VK_ESCAPE); }});
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 0);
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
    auto run = [&](std::initializer_list<UINT> down, UINT key) {
        for (UINT d : down)
            headless::KeyDown(d);
        headless::KeyPress(key);
        for (UINT d : down)
            headless::KeyUp(d);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAccelerator(owner, table, &m))
                continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    };
    SetFocus(owner);
    Notes().clear();
    run({}, VK_F1);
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
    EXPECT_EQ(Count(kHelp, 1), 1);
    DestroyAcceleratorTable(table);
}

} // namespace
