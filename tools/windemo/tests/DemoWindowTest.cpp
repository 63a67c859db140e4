// The demo window headless: what it draws (two faces, the palette picture at 1x and 2x,
// a mark where it is clicked) and what it plays (a click per press, the tune looped).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/kernel/clock.h"
#include "platform/media/media.h"
#include "platform/win/user.h"
#include "tools/windemo/DemoWindow.h"

using namespace win;
using media::SoundEvent;

namespace {

void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

size_t Count(SoundEvent kind, const std::string& name = "")
{
    size_t n = 0;
    for (const auto& e : media::SoundLog())
        if (e.kind == kind && e.name.find(name) != std::string::npos)
            ++n;
    return n;
}

// Pumps until the log holds `want` entries of a kind; the devices work on their threads.
bool PumpUntil(SoundEvent kind, size_t want)
{
    for (int i = 0; i < 400; ++i) {
        Pump();
        if (Count(kind) >= want)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Pixels in the box that are not the window's grey background.
int Inked(const Surface& s, RECT box)
{
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (s.Row(y)[x] != 0xC0C0C0u)
                ++n;
    return n;
}

TEST(DemoWindow, DrawsTextAndPictureClicksAndLoopsItsTune)
{
    clock::SetVirtual(true);
    media::ClearSoundLog();
    HWND w = windemo::CreateDemoWindow(nullptr, WINDEMO_DIR);
    ASSERT_TRUE(w);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    Pump();
    EXPECT_EQ(Count(SoundEvent::MusicOpened, "tune.mid"), 1u);
    EXPECT_EQ(Count(SoundEvent::MusicPlayed), 1u);

    Surface s = headless::Snapshot(w);
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 480);
    EXPECT_GT(Inked(s, RECT{24, 20, 300, 60}), 300) << "the sans title";
    EXPECT_GT(Inked(s, RECT{24, 70, 500, 100}), 300) << "the serif line";
    // The sun (entry 127) in the middle of the picture, at 1x and at 2x.
    EXPECT_EQ(s.Row(150 + 40)[24 + 64], 0xFFCF67u);
    EXPECT_EQ(s.Row(150 + 80)[200 + 128], 0xFFCF67u);
    // Top-left of the sky (entry 0) and of the sea (entry 128): bottom-up rows kept.
    EXPECT_EQ(s.Row(150)[24], 0xFF5028u);
    EXPECT_EQ(s.Row(150 + 48)[24], 0x0A2878u);

    headless::Click(w, 500, 400);
    headless::Click(w, 560, 300, input::Button::Right);
    Pump();
    EXPECT_EQ(Count(SoundEvent::SoundStarted, "click.wav"), 2u);
    s = headless::Snapshot(w);
    EXPECT_EQ(s.Row(400)[500], 0xE04040u) << "filled mark";
    EXPECT_EQ(s.Row(300)[560], 0xC0C0C0u) << "a framed mark is hollow";
    EXPECT_EQ(s.Row(281)[560], 0x40B040u);

    // The tune is four seconds long; at its end it starts again.
    clock::Advance(4100);
    EXPECT_TRUE(PumpUntil(SoundEvent::MusicPlayed, 2));
    EXPECT_EQ(Count(SoundEvent::MusicEnded), 1u);
    clock::Advance(4100);
    EXPECT_TRUE(PumpUntil(SoundEvent::MusicPlayed, 3));

    DestroyWindow(w);
    Pump();
    EXPECT_EQ(Count(SoundEvent::MusicClosed), 1u);
}

} // namespace
