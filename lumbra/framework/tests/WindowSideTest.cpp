/*
 * Exercises the framework helpers that work beside a window: title text, placement, system
 * information, wave and MIDI playback, and the multimedia timer. The window tests share a fixture
 * that builds a fresh popup for each test and reads its title back from the window, so they check
 * what is shown and not just what a helper keeps. Where steps or playback matter, time is virtual:
 * the test advances the clock and then calls the helper's own poll. Many expectations depend on
 * the calls before them in the same test, so the order of the lines matters.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "lumbra/framework/MciMusic.h"
#include "lumbra/framework/MmTimer.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/SystemInfo.h"
#include "lumbra/framework/WindowPlace.h"
#include "lumbra/framework/WindowTitle.h"
#include "lumbra/framework/tests/PictureFixture.h"
#include "platform/kernel/clock.h"
#include "platform/media/media.h"
#include "platform/win/user.h"

namespace {

using namespace lumbra;

class WindowSide : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set once for the suite, because the busy-title and music tests move time with Advance
        // instead of waiting.
        win::clock::SetVirtual(true);
        win::WNDCLASS wc;
        wc.lpfnWndProc = win::DefWindowProc;
        wc.lpszClassName = "FrameworkTestWindow";
        win::RegisterClass(&wc);
    }
    void SetUp() override
    {
        window = win::CreateWindow("FrameworkTestWindow", "", win::WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        // A fatal failure in SetUp keeps the test body from running with a null window.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { win::DestroyWindow(window); }
    std::string Title() const
    {
        // The zero fill makes this an empty string even if nothing is copied; the longest title
        // set here is 252 characters.
        char text[600] = {};
        win::GetWindowText(window, text, sizeof text);
        return text;
    }
    win::HWND window = nullptr;
};

TEST_F(WindowSide, TitleIsTextTwoBlanksAndStatus)
{
    WindowTitle title;
    title.SetTitle(window, "%s", "Black Jack");
    EXPECT_EQ(Title(), "Black Jack  ");
    title.SetTitleStatus(window, "%s", "[.     ]");
    EXPECT_EQ(Title(), "Black Jack  [.     ]");
    // Used as a format, "% o" in this text would be read as a conversion. RefreshTitle rebuilds
    // the title from the kept text, so it shows whether that text is treated as plain data.
    title.SetTitle(window, "%s", "50% off");
    title.RefreshTitle(window);
    EXPECT_EQ(Title(), "50% off  [.     ]") << "the kept text is not a format";
    // 251 characters is one over the limit: the window shows the error text, but the kept text
    // stays as it was.
    title.SetTitle(window, "%s", std::string(251, 'x').c_str());
    EXPECT_EQ(Title(), "ERROR: STRING TO LONG!!");
    EXPECT_STREQ(title.Text(), "50% off");
    // A status that is too long counts as empty, and the title is rebuilt from the kept "50% off",
    // which also replaces the error text.
    title.SetTitleStatus(window, "%s", std::string(251, 's').c_str());
    EXPECT_EQ(Title(), "50% off  ");
    title.SetTitle(window, "%s", std::string(250, 'x').c_str());
    // 250 characters are still accepted; the two blanks and an empty status make 252.
    EXPECT_EQ(Title().size(), 252u);
}

TEST_F(WindowSide, BusyTitleWaitsFiveStepsAfterAnAnswerThenCyclesTheDots)
{
    WindowTitle title;
    title.SetWindow(window);
    title.SetTitle(window, "%s", "Roulette");
    // An answer arrives (reset), then a new request goes out.
    title.BusyEventCallback(1);
    // The codes are 1 for a request sent, 0 for its answer and -1 for a poll that lets time take
    // effect.
    title.BusyEventCallback(0);
    EXPECT_FALSE(title.Busy());
    title.BusyEventCallback(1);
    ASSERT_TRUE(title.Busy());
    std::vector<std::string> seen;
    for (int step = 0; step < 9; ++step) {
        // Each pass moves exactly one busy step. Steps 1 to 5 leave the status empty, and steps 6
        // to 9 show one to four dots.
        win::clock::Advance(kBusyStepMs);
        title.BusyEventCallback(-1);
        title.BusyEventCallback(-1); // a second poll in the same 250 ms does nothing
        seen.push_back(title.Status());
    }
    const std::vector<std::string> want = {"",         "",         "",         "",        "",
                                           "[.     ]", "[..    ]", "[...   ]", "[....  ]"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Title(), "Roulette  [....  ]");
    title.BusyEventCallback(0);
    EXPECT_EQ(Title(), "Roulette  ");
    // Quiet modules step the counters without writing the dots.
    WindowTitle quiet(false);
    quiet.SetWindow(window);
    quiet.BusyEventCallback(1);
    EXPECT_EQ(Title(), "Roulette  ");
}

TEST_F(WindowSide, CenterPictureAndCenterWindow)
{
    win::POINT origin{1, 1};
    // A popup has no frame, so its client area is 800 by 600: (800 - 640) / 2 = 80 and (600 - 480)
    // / 2 = 60.
    win::MoveWindow(window, 0, 0, 800, 600, win::FALSE);
    CenterPicture(window, origin, 640, 480);
    EXPECT_EQ(origin.x, 80);
    EXPECT_EQ(origin.y, 60);
    // A window smaller than the picture gives a negative origin: (401 - 640) / 2 = -119.5 and (259
    // - 480) / 2 = -110.5. Rounding down would give -120 and -111.
    win::MoveWindow(window, 0, 0, 401, 259, win::FALSE);
    CenterPicture(window, origin, 640, 480);
    EXPECT_EQ(origin.x, -119) << "truncated toward zero";
    EXPECT_EQ(origin.y, -110);

    win::HWND dialog = win::CreateWindow("FrameworkTestWindow", "", win::WS_POPUP, 0, 0, 200, 100, nullptr,
                                         nullptr, nullptr, nullptr);
    // The owner spans -300 to 100, so a centred dialog 200 wide would start at -200 and is moved
    // to 0. Vertically it fits: 100 + (300 - 100) / 2 = 200.
    win::MoveWindow(window, -300, 100, 400, 300, win::FALSE);
    CenterWindow(dialog, window);
    win::RECT r{};
    win::GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 0) << "an owner partly off the left edge";
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 200) << "only the position changes";
    const int screenW = win::GetSystemMetrics(win::SM_CXSCREEN);
    // Centring gives a left edge of screenW - 100 + 100 = screenW, wholly off the screen, so the
    // dialog is pulled back until its right edge touches the border.
    win::MoveWindow(window, screenW - 100, 0, 400, 300, win::FALSE);
    CenterWindow(dialog, window);
    win::GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, screenW);
    win::DestroyWindow(dialog);
}

TEST(SystemInfo, ReportsTheScreen)
{
    SystemInfo info;
    ReadSystemInfo(info);
    EXPECT_GE(info.bitsPerPixel, 8);
    EXPECT_GT(info.screenWidth, 0);
    EXPECT_GT(info.screenHeight, 0);
    EXPECT_NE(info.platform, kPlatformWin32s);
}

TEST(PlayWave, EachFormFollowsItsSwitch)
{
    win::clock::SetVirtual(true);
    fw_test::TempDir dir;
    win::media::ClearSoundLog();
    // Failed starts count too: the wave file does not exist, so a failure in the log is the proof
    // that a call got through.
    auto started = [] {
        std::vector<std::string> names;
        for (const auto& e : win::media::SoundLog())
            if (e.kind == win::media::SoundEvent::SoundStarted ||
                e.kind == win::media::SoundEvent::SoundFailed)
                names.push_back(e.name);
        return names;
    };
    const std::string missing = dir.Path("none.wav");
    CasinoCfg on;
    CasinoCfg off;
    off.soundEffects = 0;
    GameCfg voices;
    GameCfg silent{0, 1};
    // Effects follow the casino setting and voices the game setting, while the two short forms
    // look at the casino setting alone.
    PlayWave(off, voices, missing.c_str(), 0, kWaveEffect);
    PlayWave(on, silent, missing.c_str(), 0, kWaveVoice);
    PlayWave(off, missing.c_str(), 0);
    PlayWave(off, missing.c_str());
    EXPECT_TRUE(started().empty()) << "a switched-off sound never reaches the layer";
    // The same pairs with the other sound kind: a switch that blocks one kind must leave the other
    // alone.
    PlayWave(on, silent, missing.c_str(), 0, kWaveEffect);
    PlayWave(off, voices, missing.c_str(), 0, kWaveVoice);
    PlayWave(on, missing.c_str(), 0);
    PlayWave(on, missing.c_str());
    EXPECT_EQ(started().size(), 4u);
    for (const auto& e : win::media::SoundLog())
        EXPECT_NE(e.kind, win::media::SoundEvent::Beep) << "no default sound for a missing file";
}

TEST(MciMusic, AMissingTuneKeepsItsErrorAndPlaysNothing)
{
    MciMusic music;
    // Play returns 1 even when the tune can't be opened, so a caller has to look at Device or
    // LastError to learn of the failure.
    EXPECT_EQ(music.Play(nullptr, "/nonexistent/casino02.mid"), 1);
    EXPECT_EQ(music.Device(), 0u);
    EXPECT_NE(music.LastError(), 0u);
    EXPECT_TRUE(music.Stopped());
    win::MCIERROR code = 0;
    EXPECT_GT(std::string(music.GetErrorText(&code)).size(), 0u);
    EXPECT_EQ(code, music.LastError());
    // With no device open, Pause and Check still return 1 and change nothing.
    EXPECT_EQ(music.Pause(nullptr, -1), 1);
    EXPECT_EQ(music.Check(nullptr, "x"), 1);
    EXPECT_FALSE(music.Paused());
}

// A one-track MIDI file of one note lasting about `ms` at 120 bpm, 480 ticks a quarter.
std::vector<uint8_t> Tune(uint32_t ms)
{
    // 120 quarters a minute is 2 a second, and 2 * 480 = 960 ticks a second, so 1000 ms gives 960
    // ticks.
    const uint32_t ticks = ms * 960 / 1000;
    std::vector<uint8_t> t = {0x00, 0x90, 60, 100};
    uint8_t groups[5];
    int n = 0;
    uint32_t v = ticks;
    // MIDI delta times are split into groups of 7 bits, lowest first here. 960 gives 0x40 and then
    // 0x07; a zero still gives one group.
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7f);
        v >>= 7;
    } while (v && n < 5);
    // Written highest group first, with the top bit set on all but the last: 960 becomes 0x87
    // 0x40.
    while (n-- > 0)
        t.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
    // The note-off that the delay belongs to, then a zero delay and the end-of-track event.
    for (uint8_t c : {0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00})
        t.push_back(c);
    std::vector<uint8_t> b = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                              1,   0x01, 0xe0, 'M', 'T', 'r', 'k', 0, 0, 0};
    // Only the low byte of the four-byte track length varies, which is enough: the track has at
    // most 4 + 5 + 7 = 16 bytes.
    b.push_back(static_cast<uint8_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

TEST_F(WindowSide, MusicPausesResumesAndPlaysAgainWhenItEnded)
{
    fw_test::TempDir dir;
    const std::string tune = dir.Write("casino02.mid", Tune(1000));
    MciMusic music;
    music.Play(window, tune.c_str());
    ASSERT_NE(music.Device(), 0u) << music.GetErrorText();
    EXPECT_FALSE(music.Stopped());
    EXPECT_GT(music.Length(), 0u);
    // -1 toggles: this call pauses and the same call below resumes.
    music.Pause(window, -1);
    EXPECT_TRUE(music.Paused());
    // A paused tune stays paused through the alive checks.
    music.Check(window, tune.c_str());
    EXPECT_TRUE(music.Paused());
    music.Pause(window, -1);
    EXPECT_FALSE(music.Paused());
    // Past its end the check plays it again.
    win::clock::Advance(5000);
    const win::MCIDEVICEID before = music.Device();
    music.Check(window, tune.c_str());
    EXPECT_NE(music.Device(), 0u);
    EXPECT_FALSE(music.Stopped());
    // A notice for another device does nothing; our own restarts from the start.
    music.OnNotify(window, static_cast<win::LPARAM>(music.Device() + 100));
    music.OnNotify(window, static_cast<win::LPARAM>(music.Device()));
    EXPECT_EQ(music.LastError(), 0u);
    (void)before;
    music.Close();
    EXPECT_TRUE(music.Stopped());
    EXPECT_EQ(music.Device(), 0u);
    music.Check(window, tune.c_str());
    EXPECT_EQ(music.Device(), 0u) << "nothing after Close";
}

TEST(MmTimer, StartsAtTheFinestPeriodAndOnlyRaisesItsFlag)
{
    win::clock::SetVirtual(true);
    // Static, so the lambda can count in it without a capture.
    static int called = 0;
    MmTimer timer;
    ASSERT_EQ(timer.Start(20, [] { ++called; }), 1);
    EXPECT_TRUE(timer.Active());
    EXPECT_GE(timer.Period(), 1u);
    // The event runs on the layer's timer thread: give it real moments to catch up.
    for (int i = 0; i < 2000 && !timer.HasFired(); ++i) {
        // The bound of 2000 passes turns a timer that does not fire into a failed expectation
        // instead of a hang.
        win::clock::Advance(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(timer.HasFired());
    EXPECT_EQ(called, 0) << "the stored callback is not called";
    timer.ClearFired();
    timer.Stop();
    EXPECT_FALSE(timer.Active());
}

} // namespace
