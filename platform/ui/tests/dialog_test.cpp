/*
 * Builds one options dialog from an in-memory template and drives it with simulated keys, clicks
 * and messages, both modeless and modal. The dialog procedure and the tests share one global
 * record, which has to be cleared before each dialog so that its counts belong to that run alone.
 * A modal call blocks until the dialog ends, so whatever is to act on the dialog is queued or put
 * on a timer first, and finds the dialog at run time as the active window.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

constexpr int kName = 101, kSound = 102, kFast = 103, kSlow = 104, kEnd99 = 105;

// The order of the items is the tab order, and WS_GROUP starts a group: Fast and Slow form one
// radio group, which ends where End 99 starts the next. Slow has no WS_TABSTOP, so Tab passes over
// it and the arrows reach it.
DialogTemplate OptionsTemplate()
{
    return DialogTemplate{
        106,
        "Options",
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
        0,
        0,
        200,
        120,
        {
            {kName, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12},
            {kSound, "BUTTON", "&Sound", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 30, 80, 10},
            {kFast, "BUTTON", "&Fast", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 10, 45, 60,
             10},
            {kSlow, "BUTTON", "S&low", WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 57, 60, 10},
            {kEnd99, "BUTTON", "End &99", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 120, 10, 60, 14},
            {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 100, 50, 14},
            {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 100, 100, 50, 14},
        },
    };
}

// What the test dialogs' procedure did.
struct Seen {
    int inits = 0;
    // Set after EndDialog has returned, which shows that ending a dialog does not cut its
    // procedure short.
    bool ranAfterEnd = false;
    int secondCode = 0; // when set, IDOK ends twice: 1 first, then this
};
Seen gSeen;

// FALSE hands a message to the dialog's default handling, which is how Escape and WM_CLOSE come
// back here as an IDCANCEL command.
INT_PTR OptionsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ++gSeen.inits;
        // TRUE leaves the first focus to the dialog, which the tab order test relies on.
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dlg, IDOK);
            if (gSeen.secondCode)
                EndDialog(dlg, gSeen.secondCode);
            gSeen.ranAfterEnd = true;
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case kEnd99:
            EndDialog(dlg, 99);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Null when the active window is not a dialog, so a caller that may run before one is up has to
// check.
HWND ActiveDialog()
{
    HWND a = GetActiveWindow();
    return ui::IsDialogWindow(a) ? a : nullptr;
}

struct DialogTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        gSeen = Seen{};
        owner = MakeParent();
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

TEST_F(DialogTest, ControlsComeFromTheTemplateWithTabOrderAndMnemonics)
{
    DialogTemplate t = OptionsTemplate();
    HWND dlg = CreateDialogIndirectParam(nullptr, &t, owner, OptionsProc, 0);
    ASSERT_NE(dlg, nullptr);
    Pump(dlg);
    EXPECT_EQ(gSeen.inits, 1);
    EXPECT_EQ(Text(dlg), "Options");
    EXPECT_EQ(ui::ClassOf(GetDlgItem(dlg, kName)), "edit");
    EXPECT_EQ(ui::ClassOf(GetDlgItem(dlg, IDOK)), "button");
    // 200 x 120 dialog units with base units 6 x 13.
    RECT c;
    GetClientRect(dlg, &c);
    // Across, a dialog unit is a quarter of the base width: 200 * 6 / 4 = 300. Down, it is an
    // eighth of the base height: 120 * 13 / 8 = 195.
    EXPECT_EQ(c.right, 300);
    EXPECT_EQ(c.bottom, 195);
    // The focus starts on the first tab stop.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
    // After Cancel the focus wraps round to the name field, where it began.
    const int forward[] = {kSound, kFast, kEnd99, IDOK, IDCANCEL, kName};
    for (int id : forward) {
        headless::KeyPress(VK_TAB);
        Pump(dlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    headless::KeyDown(VK_SHIFT);
    headless::KeyPress(VK_TAB);
    headless::KeyUp(VK_SHIFT);
    Pump(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    // Arrows move within the radio group and check as they go.
    SetFocus(GetDlgItem(dlg, kFast));
    Pump(dlg);
    // Nothing was clicked: an auto radio button checks itself on getting the focus.
    EXPECT_EQ(IsDlgButtonChecked(dlg, kFast), BST_CHECKED);
    headless::KeyPress(VK_DOWN);
    Pump(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSlow);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kSlow), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kFast), BST_UNCHECKED);
    // Alt+S clicks the "&Sound" check box.
    headless::KeyDown(VK_MENU);
    headless::KeyPress('S');
    headless::KeyUp(VK_MENU);
    Pump(dlg);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kSound), BST_CHECKED);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ItemTextsAndNumbers)
{
    DialogTemplate t = OptionsTemplate();
    HWND dlg = CreateDialogIndirectParam(nullptr, &t, owner, OptionsProc, 0);
    ASSERT_NE(dlg, nullptr);
    // The value travels as unsigned; the last TRUE has it written with its sign, and reading it
    // back needs the same flag.
    EXPECT_TRUE(SetDlgItemInt(dlg, kName, static_cast<UINT>(-42), TRUE));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dlg, kName, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    // Read as unsigned, the minus sign cannot be converted. The failure shows in ok, since a
    // returned 0 could also be a real value.
    GetDlgItemInt(dlg, kName, &ok, FALSE);
    EXPECT_FALSE(ok);
    SetDlgItemText(dlg, kName, "12x");
    GetDlgItemInt(dlg, kName, &ok, FALSE);
    EXPECT_FALSE(ok);
    char buf[4];
    // Four bytes hold just the three characters and the closing zero; the returned count leaves
    // out the zero.
    EXPECT_EQ(GetDlgItemText(dlg, kName, buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "12x");
    EXPECT_EQ(SendDlgItemMessage(dlg, kName, WM_GETTEXTLENGTH, 0, 0), 3);
    CheckRadioButton(dlg, kFast, kSlow, kSlow);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kSlow), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kFast), BST_UNCHECKED);
    DestroyWindow(dlg);
}

// One way to end the modal dialog: act runs while it is open, and expected is what the modal call
// must return. A secondCode of 0 means the procedure ends the dialog once.
struct EndCase {
    const char* what;
    std::function<void()> act;
    int secondCode;
    INT_PTR expected;
};

// In the case with 7, Enter presses OK, the procedure ends first with 1 and then with 7, and the
// call returns 7, because the code is picked up only after the procedure has returned.
TEST_F(DialogTest, ModalDialogEndsWithTheCodeOfTheLastEndDialog)
{
    const EndCase cases[] = {
        {"Enter presses the default button", [] { headless::KeyPress(VK_RETURN); }, 0, IDOK},
        {"Escape cancels", [] { headless::KeyPress(VK_ESCAPE); }, 0, IDCANCEL},
        {"a button ends with 99", [] { SendMessage(GetDlgItem(ActiveDialog(), kEnd99), BM_CLICK, 0, 0); }, 0,
         99},
        {"a second EndDialog wins", [] { headless::KeyPress(VK_RETURN); }, 7, 7},
        {"Escape with Cancel hidden and disabled",
         [] {
             HWND cancel = GetDlgItem(ActiveDialog(), IDCANCEL);
             ShowWindow(cancel, SW_HIDE);
             EnableWindow(cancel, FALSE);
             headless::KeyPress(VK_ESCAPE);
         },
         0, IDCANCEL},
        {"the close box cancels", [] { SendMessage(ActiveDialog(), WM_CLOSE, 0, 0); }, 0, IDCANCEL},
    };
    for (const EndCase& c : cases) {
        gSeen = Seen{};
        gSeen.secondCode = c.secondCode;
        // Handed over before the dialog opens, because the modal call does not return until the
        // dialog has ended.
        RunSteps(owner, {c.act});
        DialogTemplate t = OptionsTemplate();
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner, OptionsProc, 0), c.expected) << c.what;
        EXPECT_EQ(gSeen.inits, 1) << c.what;
        if (c.secondCode) {
            EXPECT_TRUE(gSeen.ranAfterEnd) << c.what;
        }
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
    }
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerWhileTheOwnersTimerRuns)
{
    int ownerTicks = 0;
    bool ownerDisabledDuring = false;
    // The hook refers to locals of this test and touches them only on the owner's WM_TIMER, so the
    // timer has to be killed before the test returns.
    ParentHook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h == owner && m == WM_TIMER) {
            ++ownerTicks;
            // Each tick overwrites this, so the final check speaks of the third tick, the one that
            // ends the dialog.
            ownerDisabledDuring = !IsWindowEnabled(owner);
            HWND d = ActiveDialog();
            if (ownerTicks == 3 && d)
                SendMessage(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        }
        return false;
    };
    // The modal loop has to dispatch the owner's messages as well as the dialog's; otherwise
    // nothing would press OK and the call would never return.
    SetTimer(owner, 1, 2, nullptr);
    DialogTemplate t = OptionsTemplate();
    // No owner given: the active window (the owner) is taken.
    SetActiveWindow(owner);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, OptionsProc, 0), IDOK);
    KillTimer(owner, 1);
    EXPECT_EQ(ownerTicks, 3);
    EXPECT_TRUE(ownerDisabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, UnknownControlClassFailsCreationWithAClearError)
{
    DialogTemplate t = OptionsTemplate();
    t.items.push_back({200, "NoSuchClass", "", WS_VISIBLE, 0, 0, 10, 10});
    // One bad control fails the whole dialog before WM_INITDIALOG, so inits stays 0 and the owner
    // must not be left disabled.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, owner, OptionsProc, 0), -1);
    EXPECT_NE(ui::LastDialogError().find("NoSuchClass"), std::string::npos);
    EXPECT_EQ(gSeen.inits, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), owner, OptionsProc, 0), -1);
}

} // namespace
