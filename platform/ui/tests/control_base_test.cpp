// A control built on the control base, as a new class library's would be: its state lives
// from WM_NCCREATE to WM_NCDESTROY, and the shared messages are answered for it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/control_base.h"
#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

std::vector<UINT> seen;
int statesGone = 0;
int fontsPassedOn = 0;

struct KnobState {
    ~KnobState() { ++statesGone; }
    bool madeBeforeCreate = false;
};

LRESULT KnobHandle(HWND hwnd, KnobState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    seen.push_back(msg);
    if (msg == WM_NCCREATE)
        s.madeBeforeCreate = true;
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTCHARS;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void KnobFont(HWND, KnobState&, WPARAM, LPARAM)
{
    ++fontsPassedOn;
}

constexpr ui::ControlClass<KnobState> kFixedKnob{.handle = KnobHandle, .dlgCode = DLGC_WANTARROWS};
constexpr ui::ControlClass<KnobState> kAskingKnob{.handle = KnobHandle, .fontSet = KnobFont};

LRESULT FixedKnobProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return ui::ControlProc(kFixedKnob, h, m, w, l);
}
LRESULT AskingKnobProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return ui::ControlProc(kAskingKnob, h, m, w, l);
}

bool Saw(UINT msg)
{
    for (UINT m : seen)
        if (m == msg)
            return true;
    return false;
}

TEST(ControlBase, StateLivesFromNcCreateToNcDestroyAndTheSharedMessagesAreAnswered)
{
    Reset();
    ui::RegisterControlClass("TestFixedKnob", FixedKnobProc);
    ui::RegisterControlClass("TestAskingKnob", AskingKnobProc);
    HWND parent = MakeParent();
    HWND fixed = MakeControl(parent, "TestFixedKnob", "", 0, 1, 0, 0, 40, 40);
    HWND asking = MakeControl(parent, "TestAskingKnob", "", 0, 2, 50, 0, 40, 40);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(asking, nullptr);
    KnobState* state = ui::StateOf<KnobState>(fixed);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->madeBeforeCreate);
    EXPECT_NE(ui::StateOf<KnobState>(asking), state);

    // The class's fixed code, else the handler's own answer.
    EXPECT_EQ(SendMessage(fixed, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    EXPECT_EQ(SendMessage(asking, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
    seen.clear();
    EXPECT_EQ(SendMessage(fixed, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_FALSE(Saw(WM_ERASEBKGND));

    // Fonts are kept per window; the hook of the class that has one hears of the change.
    HFONT font =
        CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                   DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Liberation Sans");
    SendMessage(fixed, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessage(asking, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessage(fixed, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_EQ(ui::ControlFont(asking), font);
    EXPECT_EQ(fontsPassedOn, 1);
    EXPECT_FALSE(Saw(WM_SETFONT));

    // Destroying the window ends its state; the handler never gets WM_NCDESTROY.
    const int goneBefore = statesGone;
    DestroyWindow(fixed);
    EXPECT_EQ(statesGone, goneBefore + 1);
    EXPECT_EQ(ui::StateOf<KnobState>(fixed), nullptr);
    EXPECT_FALSE(Saw(WM_NCDESTROY));
    EXPECT_NE(ui::StateOf<KnobState>(asking), nullptr);
    DestroyWindow(parent);
    EXPECT_EQ(statesGone, goneBefore + 2);
    DeleteObject(font);
    Pump();
    Reset();
}

} // namespace
