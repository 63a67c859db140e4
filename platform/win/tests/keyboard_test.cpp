// Keyboard input waits in the thread's queue unaddressed and goes to the window that has
// the focus (else the active window) when the thread takes it out.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

// A top-level window with two fields; a click gives a field the focus when the
// program handles it, as an edit control does.
struct KeyboardTest : ::testing::Test {
    HWND top = nullptr, a = nullptr, b = nullptr;

    void SetUp() override
    {
        Hook() = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_LBUTTONDOWN && GetParent(h))
                SetFocus(h);
            return false;
        };
        top = MakeTop();
        a = MakeChild(top, 1, 10, 10, 100, 20);
        b = MakeChild(top, 2, 10, 40, 100, 20);
        ShowWindow(top, SW_SHOW);
        SetFocus(a);
        Pump();
        Log().clear();
    }
    void TearDown() override
    {
        DestroyWindow(top);
        Pump();
        Hook() = nullptr;
    }
};

TEST_F(KeyboardTest, KeysTypedRightBehindAClickReachTheClickedField)
{
    headless::Click(b, 5, 5);
    headless::TypeText("12");
    // Nothing is addressed yet: the focus is still on A.
    ASSERT_EQ(GetFocus(), a);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, b, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(&m, a, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    Pump();
    EXPECT_EQ(GetFocus(), b);
    auto got = Only({WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    std::string chars;
    for (const Seen& s : got) {
        EXPECT_EQ(s.hwnd, b) << s.msg;
        if (s.msg == WM_CHAR)
            chars += static_cast<char>(s.wParam);
    }
    EXPECT_EQ(chars, "12");
}

// Where a key posted while A had the focus goes, by what holds when it is taken out.
TEST_F(KeyboardTest, AddressedByTheFocusAndActivationWhenTakenOut)
{
    enum class Then { FocusOnB, NoFocus, FieldGone, Deactivated };
    for (Then then : {Then::FocusOnB, Then::NoFocus, Then::FieldGone, Then::Deactivated}) {
        SetFocus(a);
        headless::Activate(top);
        Pump();
        Log().clear();
        headless::KeyPress(VK_RIGHT);
        input::Char(0xe9);
        HWND want = a;
        switch (then) {
        case Then::FocusOnB:
            SetFocus(b);
            want = b;
            break;
        case Then::NoFocus:
            SetFocus(nullptr);
            want = top;
            break;
        case Then::FieldGone:
            DestroyWindow(a);
            want = top;
            break;
        case Then::Deactivated:
            headless::Deactivate();
            break;
        }
        Pump();
        auto got = Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
        ASSERT_EQ(got.size(), 3u) << static_cast<int>(then);
        for (const Seen& s : got)
            EXPECT_EQ(s.hwnd, want) << static_cast<int>(then) << " " << s.msg;
        if (then == Then::FieldGone)
            a = MakeChild(top, 1, 10, 10, 100, 20);
    }
    // With nothing of the thread holding the keyboard, a key is not taken.
    headless::Deactivate();
    EXPECT_FALSE(input::Key(VK_RIGHT, true));
    input::Key(VK_RIGHT, false);
}

TEST_F(KeyboardTest, AltKeysAreSystemKeysByTheKeyStateWhenTyped)
{
    // Alt goes up before the program reads the key: it stays a system key.
    headless::KeyDown(VK_MENU);
    headless::KeyPress('X');
    headless::KeyUp(VK_MENU);
    headless::KeyPress('X');
    Pump();
    std::vector<UINT> xs;
    for (const Seen& s : Log())
        if (s.wParam == 'X' && s.msg >= WM_KEYFIRST && s.msg <= WM_KEYLAST && s.msg != WM_CHAR)
            xs.push_back(s.msg);
    EXPECT_EQ(xs, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN, WM_KEYUP}));
    auto sys = Only({WM_SYSKEYDOWN});
    ASSERT_EQ(sys.size(), 2u); // Alt itself, then X with the Alt bit
    EXPECT_EQ(sys[1].hwnd, a);
    EXPECT_EQ((static_cast<DWORD>(sys[1].lParam) >> 29) & 1, 1u);
    auto syschar = Only({WM_SYSCHAR});
    ASSERT_EQ(syschar.size(), 1u);
    EXPECT_EQ(syschar[0].hwnd, a);
}

} // namespace
