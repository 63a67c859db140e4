#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/headless/headless.h"
#include "platform/win/dc_registry.h"
#include "platform/win/paint.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

struct PaintTest : ::testing::Test {
    void SetUp() override
    {
        Log().clear();
        Hook() = nullptr;
        Pump();
    }
    void TearDown() override { Hook() = nullptr; }
};

TEST_F(PaintTest, UpdateRectangleEraseAndValidation)
{
    HWND w = MakeTop("p", WS_POPUP, 0, 0, 100, 80);
    ShowWindow(w, SW_SHOW);
    Pump();
    Surface* s = GetWindowSurface(w);
    std::fill(s->pixels.begin(), s->pixels.end(), 0u);
    RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    RECT seen{};
    BOOL erase = FALSE;
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h != w || m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        seen = ps.rcPaint;
        erase = ps.fErase;
        auto info = GetWindowDcInfo(dc);
        EXPECT_TRUE(info && info->hwnd == w && info->paint);
        EndPaint(h, &ps);
        EXPECT_FALSE(GetWindowDcInfo(dc));
        return true;
    };
    Pump();
    RECT want{10, 10, 60, 40};
    EXPECT_TRUE(EqualRect(&seen, &want));
    // The class brush (COLOR_WINDOW) erased the update area; fErase says it is done.
    EXPECT_FALSE(erase);
    EXPECT_EQ(s->Row(15)[15], 0xFFFFFFu);
    EXPECT_EQ(s->Row(5)[5], 0u);
    EXPECT_TRUE(s->dirty);
    // Validated parts do not come back; a hidden window is not painted.
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    EXPECT_EQ(Pump(), std::vector<UINT>{});
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_EQ(Pump(), std::vector<UINT>{});
    // UpdateWindow paints at once, without the queue.
    ShowWindow(w, SW_SHOWNA);
    Log().clear();
    UpdateWindow(w);
    EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
    DestroyWindow(w);
}

// What a painting procedure invalidates while it paints (the room of a scroll bar it hid)
// is erased and painted next; a procedure that never calls BeginPaint is not asked again.
TEST_F(PaintTest, WhatAPaintInvalidatesIsPaintedNext)
{
    HWND w = MakeTop("p", WS_POPUP, 0, 0, 100, 80);
    ShowWindow(w, SW_SHOW);
    Pump();
    Surface* s = GetWindowSurface(w);
    std::fill(s->pixels.begin(), s->pixels.end(), 0u);
    int paints = 0;
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h != w || m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        RECT strip{84, 0, 100, 80};
        if (++paints == 1)
            InvalidateRect(h, &strip, TRUE);
        EndPaint(h, &ps);
        return true;
    };
    InvalidateRect(w, nullptr, FALSE);
    Pump();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(s->Row(40)[95], 0xFFFFFFu); // the strip, erased by the class brush
    EXPECT_EQ(s->Row(40)[50], 0u);
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) { return h == w && m == WM_PAINT; };
    InvalidateRect(w, nullptr, FALSE);
    Log().clear();
    Pump();
    EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
    DestroyWindow(w);
}

// A DC kept from GetDC reaches the whole client area after the window grows, as one taken
// anew does; the erase through it covers the new size.
TEST_F(PaintTest, AKeptClientDcFollowsTheWindowsSize)
{
    HWND w = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    Pump();
    HDC kept = GetDC(w);
    SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    HDC fresh = GetDC(w);
    for (HDC dc : {kept, fresh}) {
        auto info = GetWindowDcInfo(dc);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->clip.right, 300);
        EXPECT_EQ(info->clip.bottom, 200);
        WindowDcTarget t;
        ASSERT_TRUE(FindWindowDc(dc, &t));
        EXPECT_TRUE(IsRectEmpty(&t.clip)) << "the registry's empty clip is the whole surface";
    }
    ReleaseDC(w, fresh);
    ReleaseDC(w, kept);
    DestroyWindow(w);
}

TEST_F(PaintTest, ADcGivesBackWhatItsDrawingDidNotMarkAndNoMore)
{
    HWND w = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    Pump();
    TakeWindowTreeDirty(w);
    // Drawing that marks where it drew (as the drawing library does), shown before the DC
    // goes back: the release adds nothing.
    HDC dc = GetDC(w);
    GetWindowSurface(w)->MarkDirty(RECT{10, 10, 20, 20});
    const DirtyArea shown = TakeWindowTreeDirty(w);
    ASSERT_EQ(shown.Rects().size(), 1u);
    ReleaseDC(w, dc);
    EXPECT_FALSE(TakeWindowTreeDirty(w));
    // Drawing that marks nothing: what the DC could reach is shown again.
    dc = GetDC(w);
    GetWindowSurface(w)->Row(5)[5] = 0xFF0000;
    ReleaseDC(w, dc);
    EXPECT_TRUE(TakeWindowTreeDirty(w).Whole());
    DestroyWindow(w);
}

TEST_F(PaintTest, ChildrenComposeOverTheirParent)
{
    HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    HWND child = MakeChild(top, 1, 10, 10, 5, 5);
    Pump();
    GetWindowSurface(top)->Row(0)[0] = 0x111111;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            GetWindowSurface(child)->Row(y)[x] = 0x00FF00;
    Surface shot = headless::Snapshot(top);
    ASSERT_EQ(shot.width, 40);
    EXPECT_EQ(shot.Row(0)[0], 0x111111u);
    EXPECT_EQ(shot.Row(12)[12], 0x00FF00u);
    EXPECT_EQ(shot.Row(16)[16], 0xFFFFFFu);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(headless::Snapshot(top).Row(12)[12], 0xFFFFFFu);
    DestroyWindow(top);
}

TEST_F(PaintTest, MouseInputHitsChildrenAndFollowsCapture)
{
    HWND top = MakeTop("p", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    HWND child = MakeChild(top, 1, 50, 20, 30, 30);
    Pump();
    Log().clear();
    headless::Click(top, 60, 25);
    headless::Click(top, 5, 5);
    Pump();
    auto downs = Only({WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(downs[1].hwnd, top);
    auto cursors = Only({WM_SETCURSOR});
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(LOWORD(cursors[0].lParam), HTCLIENT);
    // Captured, the child hears the pointer everywhere, in its own coordinates.
    SetCapture(child);
    Log().clear();
    headless::MouseMove(100 + 5, 100 + 5);
    headless::MouseMove(100 + 6, 100 + 5); // moves coalesce
    Pump();
    auto moves = Only({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -44);
    ReleaseCapture();
    // A quick second press on a CS_DBLCLKS window is a double click.
    Log().clear();
    headless::Click(top, 5, 5);
    headless::Click(top, 5, 5);
    Pump();
    EXPECT_EQ(Only({WM_LBUTTONDBLCLK}).size(), 1u);
    DestroyWindow(top);
}

} // namespace
