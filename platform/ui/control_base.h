// The part of a control's window procedure that every control shares, written once. A
// control names its per-window state and its message handler; ControlProc gives it:
//   - the state, made (default-constructed) on WM_NCCREATE before the handler sees that
//     message, and destroyed on WM_NCDESTROY (which the handler never sees: what the
//     control owns goes in the state's destructor);
//   - WM_SETFONT and WM_GETFONT (ControlFont gives the font to draw with), with an optional
//     hook for controls that hand the font on to windows of their own;
//   - WM_ERASEBKGND answered 1: a control fills its whole client area in WM_PAINT;
//   - WM_GETDLGCODE answered from the class when the answer is fixed, else asked of the
//     handler;
//   - every message before the state exists (or after it is gone) to DefWindowProc.
// The handler gets every other message with the window's state; it passes what it does not
// take to DefWindowProc (WM_NCCREATE included, unless it answers that itself).
//
//   struct KnobState { int turn = 0; };
//   LRESULT KnobHandle(HWND hwnd, KnobState& s, UINT msg, WPARAM wParam, LPARAM lParam);
//   constexpr ControlClass<KnobState> kKnob{.handle = KnobHandle, .dlgCode = DLGC_WANTARROWS};
//   LRESULT KnobProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc(kKnob, h, m, w, l); }
//   ... RegisterControlClass("KNOB", KnobProc);
//
// Helpers of the control reach a window's state with StateOf<KnobState>(hwnd).
#pragma once

#include "platform/ui/control_common.h"

namespace win::ui {

// The states of every window of one control class (beside the windows: see ControlStore).
template <class State> ControlStore<State>& ControlStates()
{
    static ControlStore<State> states;
    return states;
}

// The state of a window of the class whose state is State; null when it has none.
template <class State> State* StateOf(HWND hwnd)
{
    return ControlStates<State>().Get(hwnd);
}

// A dlgCode that leaves WM_GETDLGCODE to the handler (no DLGC_ answer is negative).
inline constexpr LRESULT kDlgCodeOfHandler = -1;

template <class State> struct ControlClass {
    LRESULT (*handle)(HWND hwnd, State& state, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
    // The WM_GETDLGCODE answer when it never changes.
    LRESULT dlgCode = kDlgCodeOfHandler;
    // After WM_SETFONT is taken (a control with an inner window passes the font on).
    void (*fontSet)(HWND hwnd, State& state, WPARAM wParam, LPARAM lParam) = nullptr;
};

template <class State>
LRESULT ControlProc(const ControlClass<State>& cls, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        ControlStates<State>().Make(hwnd);
    State* s = StateOf<State>(hwnd);
    LRESULT result = 0;
    if (HandleFontMessage(hwnd, msg, wParam, lParam, &result)) {
        if (msg == WM_SETFONT && s && cls.fontSet)
            cls.fontSet(hwnd, *s, wParam, lParam);
        return result;
    }
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        ControlStates<State>().Erase(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        if (cls.dlgCode != kDlgCodeOfHandler)
            return cls.dlgCode;
        break;
    default:
        break;
    }
    return cls.handle(hwnd, *s, msg, wParam, lParam);
}

// Registers a control class (double clicks, global, no background brush: the control
// paints its own).
void RegisterControlClass(const char* name, WNDPROC proc, LPCSTR cursor = IDC_ARROW);

} // namespace win::ui
