// The meeting point of the window side of painting and the drawing layer: the calls
// that hand out a window's HDC (GetDC, GetWindowDC, BeginPaint) register it here with
// the window's retained surface, where the DC's (0, 0) lies on that surface and the
// clip rectangle; the drawing layer looks the HDC up and draws. The drawing layer
// also takes its memory and printer DC handles from the same handle space.
#pragma once

#include <functional>

#include "platform/kernel/types.h"
#include "platform/win/surface.h"

namespace win {

struct WindowDcTarget {
    HWND hwnd = nullptr;
    Surface* surface = nullptr; // the window's client-area surface
    // Where the DC's (0, 0) lies in surface pixels. A client DC has (0, 0); a window DC
    // of a window with a 2-pixel client edge has (-2, -2).
    POINT origin{};
    // Clip rectangle in surface pixels (BeginPaint: the update rectangle). Empty
    // (left == right) means the whole surface.
    RECT clip{};
    bool fromBeginPaint = false;
    // The surface's count of marks when the DC was handed out (DirtyArea::Marks).
    uint64_t marksAtGet = 0;
};

// A fresh HDC value that no other DC uses.
HDC NewDcHandle();

// Called by GetDC, GetWindowDC and BeginPaint; returns the HDC to hand out.
HDC RegisterWindowDc(const WindowDcTarget& info);
// Called by ReleaseDC and EndPaint. Returns false for an HDC that is not a window DC.
bool UnregisterWindowDc(HDC hdc);
// Drops every DC of a window that is going away (the listener hears of each).
void UnregisterWindowDcsOf(HWND hwnd);
// The window DC's record, or false when hdc is not a registered window DC.
bool FindWindowDc(HDC hdc, WindowDcTarget* out);
// Updates the clip of a registered window DC (a window that moved or was resized).
void SetWindowDcClip(HDC hdc, const RECT& clip);

// The drawing layer keeps state per HDC (selected objects, colours, mapping mode) and
// drops it when the DC is given back.
void SetDcReleaseListener(std::function<void(HDC)> listener);

// Presentation: the backend installs the function that shows dirty surfaces now.
// PresentNow runs it at once (GdiFlush, Sleep, blocking waits); NoteWindowDrawing runs
// it when drawing into a window went on for 16 ms of the layer's clock without one.
void SetPresentHook(std::function<void()> hook);
void PresentNow();
void NoteWindowDrawing();

} // namespace win
