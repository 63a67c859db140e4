/*
 * Checks the order in which windows hear of activation and focus changes, and which window holds
 * activation, focus and mouse capture afterwards. The tests read the message log of the window
 * test utilities and clear it just before the action of interest, so that setup messages do not
 * count. For activation, ExpectSteps compares the filtered log with a written-out sequence.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

struct Step {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
};

// WM_ACTIVATE keeps only its low word: the high word carries the minimized state and would upset a
// comparison with plain WA_ACTIVE or WA_INACTIVE.
std::vector<Step> ActivationSteps()
{
    std::vector<Step> out;
    for (auto& s : Only({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}))
        out.push_back({s.hwnd, s.msg, s.msg == WM_ACTIVATE ? LOWORD(s.wParam) : s.wParam});
    return out;
}

void ExpectSteps(const std::vector<Step>& want)
{
    auto got = ActivationSteps();
    // Fatal, so the loop below never indexes past a shorter log; it leaves this helper only, and
    // the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, want[i].hwnd) << i;
        EXPECT_EQ(got[i].msg, want[i].msg) << i;
        // For the focus messages wParam is the other window's handle, which the expected lists
        // write as 0, so it is not compared.
        if (want[i].msg != WM_SETFOCUS && want[i].msg != WM_KILLFOCUS) {
            EXPECT_EQ(got[i].wParam, want[i].wParam) << i;
        }
    }
}

TEST(ActivationTest, OrderWithinTheProcessAndBetweenPrograms)
{
    Log().clear();
    HWND a = MakeTop("a");
    HWND b = MakeTop("b", WS_OVERLAPPEDWINDOW, 600, 100); // stays hidden: it still hears WM_ACTIVATEAPP
    Log().clear();
    ShowWindow(a, SW_SHOW);
    ExpectSteps({{a, WM_ACTIVATEAPP, TRUE},
                 {b, WM_ACTIVATEAPP, TRUE},
                 {a, WM_NCACTIVATE, TRUE},
                 {a, WM_ACTIVATE, WA_ACTIVE},
                 {a, WM_SETFOCUS, 0}});
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);

    // SW_SHOWNA shows b without activating it, which leaves the whole switch to
    // SetForegroundWindow.
    ShowWindow(b, SW_SHOWNA);
    Log().clear();
    SetForegroundWindow(b);
    // Between two windows of one program no WM_ACTIVATEAPP is sent, and the old window hears
    // everything before the new one.
    ExpectSteps({{a, WM_NCACTIVATE, FALSE},
                 {a, WM_ACTIVATE, WA_INACTIVE},
                 {a, WM_KILLFOCUS, 0},
                 {b, WM_NCACTIVATE, TRUE},
                 {b, WM_ACTIVATE, WA_ACTIVE},
                 {b, WM_SETFOCUS, 0}});

    Log().clear();
    headless::Deactivate();
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    ExpectSteps({{b, WM_NCACTIVATE, FALSE},
                 {b, WM_ACTIVATE, WA_INACTIVE},
                 {b, WM_KILLFOCUS, 0},
                 {b, WM_ACTIVATEAPP, FALSE},
                 {a, WM_ACTIVATEAPP, FALSE}});

    // A click on an inactive window activates it, and hiding the active one passes
    // activation on.
    Log().clear();
    headless::Click(a, 5, 5);
    EXPECT_EQ(GetActiveWindow(), a);
    auto act = Only({WM_ACTIVATE});
    ASSERT_FALSE(act.empty());
    EXPECT_EQ(LOWORD(act.back().wParam), WA_CLICKACTIVE);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), b);
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    DestroyWindow(a);
}

TEST(ActivationTest, FocusAndCapture)
{
    Log().clear();
    HWND top = MakeTop();
    ShowWindow(top, SW_SHOW);
    HWND c1 = MakeChild(top, 1, 0, 0, 20, 20);
    HWND c2 = MakeChild(top, 2, 30, 0, 20, 20);
    Log().clear();
    // SetFocus returns the previous holder: top got the focus when it was shown, then c1 has it.
    EXPECT_EQ(SetFocus(c1), top);
    EXPECT_EQ(SetFocus(c2), c1);
    auto f = Only({WM_KILLFOCUS, WM_SETFOCUS});
    // Two changes give two messages each; entries 2 and 3 belong to the move from c1 to c2, each
    // naming the other window in wParam.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[2].hwnd, c1);
    EXPECT_EQ(f[2].wParam, reinterpret_cast<WPARAM>(c2));
    EXPECT_EQ(f[3].hwnd, c2);
    EXPECT_EQ(f[3].wParam, reinterpret_cast<WPARAM>(c1));
    // Disabling the focused window takes the focus away.
    EnableWindow(c2, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetCapture(c1), nullptr);
    EXPECT_EQ(GetCapture(), c1);
    Log().clear();
    SetCapture(top);
    ASSERT_EQ(Only({WM_CAPTURECHANGED}).size(), 1u);
    EXPECT_EQ(Only({WM_CAPTURECHANGED})[0].hwnd, c1);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(top);
}

} // namespace
