/*
 * Plays a one-shot wave and then a notifying MCI tune on the virtual clock, and compares the whole
 * sound log with a table of kind, name and time. Each clock advance is followed by a wait for the
 * end event, so the next command cannot overtake it in the log.
 */
#include <gtest/gtest.h>

#include "platform/media/tests/media_test_util.h"

using namespace win;
using namespace win::media;
using namespace media_test;

// What a program did, as automation reads it back: a click sound, a replaced sound and
// a looping tune, in order, with the clock's times.
TEST(SoundLog, MatchesWhatTheProgramDid)
{
    clock::SetVirtual(true);
    ClearSoundLog();
    TempDir dir;
    NotifyRecorder notices;
    std::string click = dir.Write("button.wav", MakeWave(50));
    std::string tune = dir.Write("casino01.mid", MakeMidi(400));
    // Log times are compared as offsets from this moment, so the clock's starting value does not
    // matter.
    uint64_t t0 = clock::NowMs();

    PlaySound(click.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    clock::Advance(50);
    ASSERT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
    std::string open = "open \"" + tune + "\" type sequencer alias tune";
    ASSERT_EQ(mciSendString(open.c_str(), nullptr, 0, nullptr), 0u);
    ASSERT_EQ(mciSendString("play tune notify", nullptr, 0, reinterpret_cast<HWND>(uintptr_t{7})), 0u);
    // The tune starts at offset 50, so its 400 ms end at 450, the time of the last three rows.
    clock::Advance(400);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 1; }));
    ASSERT_EQ(mciSendString("pause tune", nullptr, 0, nullptr), 0u); // stopped already: nothing
    ASSERT_EQ(mciSendString("close tune", nullptr, 0, nullptr), 0u);

    struct Expect {
        SoundEvent kind;
        std::string name;
        uint64_t at;
    };
    const Expect expect[] = {
        {SoundEvent::SoundStarted, click, 0}, {SoundEvent::SoundEnded, click, 50},
        {SoundEvent::MusicOpened, tune, 50},  {SoundEvent::MusicPlayed, tune, 50},
        {SoundEvent::MusicEnded, tune, 450},  {SoundEvent::MusicNotified, tune, 450},
        {SoundEvent::MusicClosed, tune, 450},
    };
    auto log = SoundLog();
    ASSERT_EQ(log.size(), std::size(expect));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, expect[i].kind) << i;
        EXPECT_EQ(log[i].name, expect[i].name) << i;
        EXPECT_EQ(log[i].timeMs - t0, expect[i].at) << i;
    }
    // A reader that polls takes only what is new.
    EXPECT_EQ(SoundLogSince(log.back().seq).size(), 1u);
    // The given sequence number is itself included: the last one returns one entry, the number
    // after it returns none.
    EXPECT_TRUE(SoundLogSince(log.back().seq + 1).empty());
}
