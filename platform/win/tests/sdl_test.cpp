// The SDL backend against a private X server (Xvfb) on a free display number.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/tests/private_x.h"
#include "platform/win/backend.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;

namespace {

using sdltest::PrivateX;

// Pumps repeatedly for the given time, since a single pass could miss what the X server delivers
// later. The steady clock keeps the length unaffected by changes to the system time.
void PumpFor(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wintest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(SdlBackendTest, OpensDrawsAndClosesAWindow)
{
    // Outlives the layer: SDL closes its display at exit before the server goes.
    static PrivateX x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb is not installed or would not start; the SDL backend is not tested here";
    // Both are set before the first window is made; the check of Name() below confirms the choice
    // took effect.
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("WIN_BACKEND", "sdl", 1);
    HWND w = wintest::MakeTop("SDL test", WS_OVERLAPPEDWINDOW, 50, 50, 208, 177);
    ASSERT_TRUE(w);
    ASSERT_STREQ(CurrentBackend().Name(), "sdl");
    ShowWindow(w, SW_SHOW);
    PumpFor(100);
    Surface* s = GetWindowSurface(w);
    // The outer width of 208 less a 4-pixel frame on each side leaves 200.
    ASSERT_EQ(s->width, 200);
    for (int y = 0; y < s->height; ++y)
        for (int i = 0; i < s->width; ++i)
            s->Row(y)[i] = y < 50 ? 0xFF0000 : 0x0000FF;
    // Writing through Row() marks nothing by itself, so the surface is flagged by hand to be
    // presented.
    s->dirty = true;
    PumpFor(100);
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 10), std::optional<uint32_t>(0xFF0000u));
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 100), std::optional<uint32_t>(0x0000FFu));
    DestroyWindow(w);
    PumpFor(50);
    // Once the window is destroyed there is no pixel to read back.
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 10), std::nullopt);
}

} // namespace
