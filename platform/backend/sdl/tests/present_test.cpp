// What the SDL backend sends to a real window (on a private Xvfb): only the rectangles
// drawing changed, and the window still shows the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/tests/private_x.h"
#include "platform/gdi/gdi.h"
#include "platform/win/backend.h"
#include "platform/win/nonclient.h"
#include "platform/win/tests/window_test_util.h"
#include "platform/win/window_tree.h"

using namespace win;

namespace {

// A window manager's late configure events may send the whole picture again after a
// test's own uploads; the tests look at what went first.

// Dispatches for a while, then shows what is still due, so a test's own drawing is
// all the next present sends.
void PumpFor(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wintest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    GdiFlush();
}

std::string Text(const std::vector<RECT>& rs)
{
    std::string t;
    for (const RECT& r : rs)
        t += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
             "," + std::to_string(r.bottom) + ") ";
    return t;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Fill(HWND w, RECT r, COLORREF c)
{
    HDC dc = GetDC(w);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
}

class SdlPresent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Outlives the layer: SDL closes its display at exit before the server goes.
        static sdltest::PrivateX x;
        up_ = x.Start();
        if (up_) {
            setenv("DISPLAY", x.Display().c_str(), 1);
            setenv("WIN_BACKEND", "sdl", 1);
        }
    }
    void SetUp() override
    {
        if (!up_)
            GTEST_SKIP() << "Xvfb is not installed or would not start; the SDL backend is not tested here";
        w_ = wintest::MakeTop("present", WS_OVERLAPPEDWINDOW, 40, 40, 208, 177);
        ASSERT_TRUE(w_);
        ASSERT_STREQ(CurrentBackend().Name(), "sdl");
        ShowWindow(w_, SW_SHOW);
        PumpFor(100);
        sdl::TakeUploads(w_);
    }
    void TearDown() override
    {
        if (w_)
            DestroyWindow(w_);
        PumpFor(20);
    }
    static bool up_;
    HWND w_ = nullptr;
};
bool SdlPresent::up_ = false;

TEST_F(SdlPresent, UploadsOnlyWhatWasDrawnAndKeepsTheRest)
{
    RECT client{};
    GetClientRect(w_, &client);
    Fill(w_, client, RGB(0, 0, 255));
    GdiFlush();
    auto up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 1u) << Text(up);
    EXPECT_TRUE(Same(up[0], client));

    // Two apart: two uploads, each just its rectangle (in one present, or in two when
    // 16 ms went by between them).
    Fill(w_, RECT{10, 20, 30, 25}, RGB(255, 0, 0));
    Fill(w_, RECT{100, 100, 104, 140}, RGB(0, 255, 0));
    GdiFlush();
    up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 2u) << Text(up);
    EXPECT_TRUE(Same(up[0], RECT{10, 20, 30, 25})) << Text(up);
    EXPECT_TRUE(Same(up[1], RECT{100, 100, 104, 140})) << Text(up);
    EXPECT_EQ(sdl::PresentedPixel(w_, 15, 22), std::optional<uint32_t>(0xFF0000u));
    EXPECT_EQ(sdl::PresentedPixel(w_, 101, 139), std::optional<uint32_t>(0x00FF00u));
    EXPECT_EQ(sdl::PresentedPixel(w_, 50, 50), std::optional<uint32_t>(0x0000FFu)) << "left as it was";

    // Drawing outside WM_PAINT shows on Sleep too, without the message loop.
    Fill(w_, RECT{60, 60, 61, 61}, RGB(255, 255, 0));
    Sleep(1);
    up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 1u) << Text(up);
    EXPECT_TRUE(Same(up[0], RECT{60, 60, 61, 61}));
    EXPECT_EQ(sdl::PresentedPixel(w_, 60, 60), std::optional<uint32_t>(0xFFFF00u));
}

TEST_F(SdlPresent, AChildsDrawingIsUploadedWhereTheChildSits)
{
    HWND child = CreateWindowEx(0, wintest::RecordingClass(), "", WS_CHILD | WS_VISIBLE, 50, 60, 40, 30, w_,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    PumpFor(50);
    sdl::TakeUploads(w_);
    Fill(child, RECT{1, 2, 6, 5}, RGB(255, 0, 255));
    GdiFlush();
    auto up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 1u) << Text(up);
    const RECT got = up[0];
    EXPECT_TRUE(Same(got, RECT{51, 62, 56, 65}))
        << got.left << "," << got.top << " " << got.right << "," << got.bottom;
    EXPECT_EQ(sdl::PresentedPixel(w_, 52, 63), std::optional<uint32_t>(0xFF00FFu));
}

TEST_F(SdlPresent, ASurfaceMarkedDirtyWithoutARectangleIsSentWhole)
{
    Surface* s = GetWindowSurface(w_);
    ASSERT_TRUE(s);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            s->Row(y)[x] = y < 50 ? 0xFF0000 : 0x0000FF;
    s->dirty = true;
    PumpFor(50);
    auto up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 1u) << Text(up);
    EXPECT_TRUE(Same(up[0], RECT{0, 0, s->width, s->height}));
    EXPECT_EQ(sdl::PresentedPixel(w_, 10, 10), std::optional<uint32_t>(0xFF0000u));
    EXPECT_EQ(sdl::PresentedPixel(w_, 10, 100), std::optional<uint32_t>(0x0000FFu));
}

uint32_t gStripColour = 0x123456;

TEST_F(SdlPresent, AMenuBarStripIsShownAboveTheClientPicture)
{
    detail::MenuBarHooks hooks;
    hooks.draw = [](HWND, Surface& strip) {
        std::fill(strip.pixels.begin(), strip.pixels.end(), gStripColour);
    };
    detail::SetMenuBarHooks(hooks);
    // The layer does not look into the menu; any handle gives the window a bar.
    SetMenu(w_, reinterpret_cast<HMENU>(uintptr_t{0x77}));
    RECT client{};
    GetClientRect(w_, &client);
    Fill(w_, client, RGB(0, 0, 255));
    PumpFor(50);
    EXPECT_EQ(sdl::PresentedPixel(w_, 5, -5), std::optional<uint32_t>(0x123456u));
    EXPECT_EQ(sdl::PresentedPixel(w_, 5, 5), std::optional<uint32_t>(0x0000FFu));
    // A bar drawn anew goes up by itself, in client pixels above row 0.
    sdl::TakeUploads(w_);
    gStripColour = 0x00FF00;
    detail::InvalidateMenuBar(w_);
    PumpFor(50);
    auto up = sdl::TakeUploads(w_);
    ASSERT_GE(up.size(), 1u) << Text(up);
    EXPECT_TRUE(Same(up[0], RECT{0, -detail::kMenuBarHeight, client.right, 0})) << Text(up);
    EXPECT_EQ(sdl::PresentedPixel(w_, 5, -5), std::optional<uint32_t>(0x00FF00u));
    SetMenu(w_, nullptr);
    detail::SetMenuBarHooks({});
}

} // namespace
