/*
 * Drives real edit controls through simulated keys and window messages, then checks their text,
 * selection, scroll position, pixels and the notices sent to the parent. Most tests share a
 * fixture whose helper creates a focused control and clears the notices, so that counts start at
 * zero. Typed keys are only queued, so a test has to pump before it reads the result, whereas sent
 * messages take effect at once.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/ui/clipboard.h"
#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

struct EditTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        parent = MakeParent();
        Pump();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    // The focus is needed because simulated keys go to the focused window. The notices are cleared
    // last, after the pump, so that those caused by creation and focus are not counted.
    HWND Make(DWORD style, const char* text = "", int id = 10)
    {
        HWND e = MakeControl(parent, "EDIT", text, style, id, 10, 10, 200, 20);
        SetFocus(e);
        Pump();
        Notes().clear();
        return e;
    }
    HWND parent = nullptr;
};

TEST_F(EditTest, TheLimitRefusesTheEighthCharacterOfASevenCharacterField)
{
    HWND e = Make(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 7, 0);
    headless::TypeText("abcdefgh");
    Pump();
    EXPECT_EQ(Text(e), "abcdefg");
    // Seven accepted characters give seven updates and seven changes; the refused eighth gives
    // only EN_MAXTEXT.
    EXPECT_EQ(Count(10, EN_CHANGE), 7);
    EXPECT_EQ(Count(10, EN_UPDATE), 7);
    EXPECT_EQ(Count(10, EN_MAXTEXT), 1);
    // Replacing a selection stays within the limit too.
    SendMessage(e, EM_SETSEL, 5, 7);
    // Removing the two selected characters leaves 5 of 7, so there is room for just XY out of XYZ.
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(e), "abcdeXY");
    // A program's own text is not limited.
    SetWindowText(e, "0123456789");
    EXPECT_EQ(Text(e), "0123456789");
}

TEST_F(EditTest, EveryChangeSendsEnChangeAndCaretMovesAsTyped)
{
    HWND e = Make(ES_AUTOHSCROLL);
    headless::TypeText("hello");
    headless::KeyPress(VK_LEFT);
    headless::KeyPress(VK_LEFT);
    headless::KeyPress(VK_BACK);
    headless::KeyPress(VK_DELETE);
    headless::KeyPress(VK_HOME);
    headless::TypeText(">");
    Pump();
    // Two steps left put the caret at 3 in "hello"; Backspace gives "helo", Delete gives "heo",
    // and Home puts the new character in front.
    EXPECT_EQ(Text(e), ">heo");
    // Five letters, Backspace, Delete and the last character make 8; moving the caret is no
    // change.
    EXPECT_EQ(Count(10, EN_CHANGE), 8);
    DWORD start = 0, end = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
    // WM_SETTEXT reports a change and the caret keeps its place.
    SetWindowText(e, ">hx");
    EXPECT_EQ(Count(10, EN_CHANGE), 9);
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    // Focus notices.
    SetFocus(parent);
    Pump();
    EXPECT_EQ(Count(10, EN_KILLFOCUS), 1);
}

TEST_F(EditTest, StylesFilterWhatIsTyped)
{
    struct Case {
        DWORD style;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {ES_NUMBER, "a1b2-3", "123"},
        {ES_UPPERCASE, "Abc9", "ABC9"},
        {ES_READONLY, "abc", "start"},
        {0, "tab\there", "tabhere"},
    };
    for (const Case& c : cases) {
        // The read-only case gets its text at creation, since typing cannot supply it, and must
        // keep it unchanged.
        HWND e = Make(ES_AUTOHSCROLL | c.style, c.style == ES_READONLY ? "start" : "");
        SendMessage(e, EM_SETSEL, 0, 0);
        headless::TypeText(c.typed);
        Pump();
        EXPECT_EQ(Text(e), c.result) << c.typed;
        DestroyWindow(e);
    }
    // EM_SETREADONLY turns typing off and on.
    HWND e = Make(ES_AUTOHSCROLL);
    SendMessage(e, EM_SETREADONLY, TRUE, 0);
    headless::TypeText("x");
    Pump();
    EXPECT_EQ(Text(e), "");
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    headless::TypeText("y");
    Pump();
    EXPECT_EQ(Text(e), "y");
}

TEST_F(EditTest, PasswordShowsStarsAndIsNotCopied)
{
    // Neither control is given the focus here, so the two pictures can be compared without a
    // difference in focus between them.
    HWND pw = MakeControl(parent, "EDIT", "abc", ES_PASSWORD | ES_AUTOHSCROLL, 11, 10, 10, 120, 20);
    HWND stars = MakeControl(parent, "EDIT", "***", ES_AUTOHSCROLL, 12, 10, 40, 120, 20);
    Pump();
    EXPECT_EQ(Text(pw), "abc");
    Surface a = headless::Snapshot(pw);
    Surface b = headless::Snapshot(stars);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.pixels, b.pixels);
    // The counter-check: the same letters without ES_PASSWORD must look different, or equal pixels
    // above would prove nothing.
    Surface plain =
        headless::Snapshot(MakeControl(parent, "EDIT", "abc", ES_AUTOHSCROLL, 13, 10, 70, 120, 20));
    Pump();
    EXPECT_NE(plain.pixels, a.pixels);
    ui::SetClipboardText("kept");
    // 0 to -1 selects the whole text, so the copy is refused because of the style and not for want
    // of a selection.
    SendMessage(pw, EM_SETSEL, 0, -1);
    SendMessage(pw, WM_COPY, 0, 0);
    EXPECT_EQ(ui::ClipboardText(), "kept");
}

TEST_F(EditTest, ClipboardCutAndPaste)
{
    HWND e = Make(ES_AUTOHSCROLL, "hello world");
    SendMessage(e, EM_SETSEL, 0, 6);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "world");
    EXPECT_EQ(ui::ClipboardText(), "hello ");
    SendMessage(e, EM_SETSEL, 5, 5);
    SendMessage(e, EM_LIMITTEXT, 8, 0);
    SendMessage(e, WM_PASTE, 0, 0);
    // The cut left 5 characters and the limit is 8, so only the first three of the pasted "hello "
    // fit.
    EXPECT_EQ(Text(e), "worldhel");
}

// A program's filter: the subclassed edit lets only digits through.
WNDPROC gOldProc = nullptr;
// Codes below 32 pass through, so that keys such as Backspace still work. Everything not swallowed
// has to reach the old procedure, which does the actual editing.
LRESULT DigitsOnly(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CHAR && w >= 32 && !std::isdigit(static_cast<int>(w)))
        return 0;
    return CallWindowProc(gOldProc, h, m, w, l);
}

TEST_F(EditTest, ASubclassedEditFiltersCharacters)
{
    HWND e = Make(ES_AUTOHSCROLL);
    SetWindowLongPtr(e, GWLP_USERDATA, 1234);
    gOldProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DigitsOnly)));
    ASSERT_NE(gOldProc, nullptr);
    headless::TypeText("4a2-7");
    Pump();
    EXPECT_EQ(Text(e), "427");
    // The program's own value must survive both the subclassing and the typing, so the control may
    // not keep its state in that slot.
    EXPECT_EQ(GetWindowLongPtr(e, GWLP_USERDATA), 1234);
}

TEST_F(EditTest, ReadOnlyMultiLineBoxWrapsAndScrolls)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Line " + std::to_string(i) + " of the terms that go on and on\r\n";
    HWND box = MakeControl(parent, "EDIT", text.c_str(), ES_MULTILINE | ES_READONLY | WS_VSCROLL, 20, 10, 10,
                           150, 80);
    Pump();
    LRESULT lines = SendMessage(box, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 40); // wrapped
    EXPECT_EQ(SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SetFocus(box);
    headless::KeyPress(VK_DOWN);
    headless::KeyPress(VK_NEXT);
    Pump();
    LRESULT first = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    // More than 1, because Page Down has to move further than the single line of the Down key.
    EXPECT_GT(first, 1);
    SendMessage(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    // A positive wheel delta scrolls up, three lines for one notch.
    EXPECT_EQ(SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0), first - 3);
    SendMessage(box, WM_VSCROLL, SB_BOTTOM, 0);
    LRESULT last = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessage(box, WM_VSCROLL, SB_LINEDOWN, 0);
    // At the bottom a further line down must leave the position where it is.
    EXPECT_EQ(SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0), last);
    // The length counts both characters of each line break, and wrapping adds nothing to it.
    EXPECT_EQ(GetWindowTextLength(box), static_cast<int>(text.size()));
}

} // namespace
