/*
 * Drives the MCI command and string interfaces on a virtual clock, so a tune's progress depends on
 * clock::Advance and not on real time. The fixture writes a 1000 ms tune and a 300 ms wave, and
 * its helpers fill the parameter blocks for mciSendCommand. Tests open a device, play it, advance
 * the clock, then look at the status, the recorded notices and the sound log. Expected notices are
 * awaited with Eventually; where none may come, a short real sleep gives a stray one time to show
 * up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/media/tests/media_test_util.h"

using namespace win;
using namespace win::media;
using namespace media_test;

namespace {

// No window is created for this value; it only has to be non-null and come back unchanged in the
// recorded notices.
const HWND kWindow = reinterpret_cast<HWND>(uintptr_t{0x1234});

class MciTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock::SetVirtual(true);
        // Closing a device writes to the sound log, so leftovers are closed before the log is
        // cleared.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        ClearSoundLog();
        tune = dir.Write("casino01.mid", MakeMidi(1000));
        wave = dir.Write("6.DAT", MakeWave(300));
    }
    void TearDown() override { mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0); }

    // The error code is checked here and not returned, so this helper fits only opens that must
    // succeed; tests of refused opens call mciSendCommand themselves.
    MCIDEVICEID Open(const std::string& file, const char* type = "sequencer")
    {
        MCI_OPEN_PARMS open;
        open.lpstrDeviceType = type;
        open.lpstrElementName = file.c_str();
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT,
                                 reinterpret_cast<DWORD_PTR>(&open)),
                  0u);
        return open.wDeviceID;
    }
    // No start and a start of 0 are different requests: only a given value sets MCI_FROM, so
    // Play(id) starts at the current position while Play(id, 0) goes back to the beginning. Both
    // ask for a notice to kWindow.
    MCIERROR Play(MCIDEVICEID id, std::optional<DWORD> from = std::nullopt)
    {
        MCI_PLAY_PARMS play;
        play.dwCallback = reinterpret_cast<DWORD_PTR>(kWindow);
        play.dwFrom = from.value_or(0);
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | (from ? MCI_FROM : 0),
                              reinterpret_cast<DWORD_PTR>(&play));
    }
    DWORD_PTR Status(MCIDEVICEID id, DWORD item)
    {
        MCI_STATUS_PARMS st;
        st.dwItem = item;
        EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)), 0u);
        return st.dwReturn;
    }
    // The generic block holds nothing but the callback, so flags that name further fields, such as
    // MCI_FROM, must not be passed. The callback counts only when the flags include MCI_NOTIFY.
    MCIERROR Simple(MCIDEVICEID id, UINT command, DWORD flags = 0)
    {
        MCI_GENERIC_PARMS p;
        p.dwCallback = reinterpret_cast<DWORD_PTR>(kWindow);
        return mciSendCommand(id, command, flags, reinterpret_cast<DWORD_PTR>(&p));
    }

    TempDir dir;
    NotifyRecorder notices;
    std::string tune, wave;
};

TEST_F(MciTest, PlayNotifiesTheCallbackWindowAtTheEnd)
{
    MCIDEVICEID id = Open(tune);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1000u);
    ASSERT_EQ(Play(id), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);
    clock::Advance(400);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 400u);
    EXPECT_EQ(notices.Count(), 0u);
    // Brings the total to 400 + 600 = 1000 ms, exactly the tune's length, so the end and its
    // notice fall due in this step.
    clock::Advance(600);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 1; }));
    Notice n = notices.Got()[0];
    EXPECT_EQ(n.window, kWindow);
    EXPECT_EQ(n.msg, MM_MCINOTIFY);
    EXPECT_EQ(n.code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(n.device, static_cast<LPARAM>(id));
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
    // After the end the position rests at the length and does not return to 0.
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1000u);
}

TEST_F(MciTest, PauseAndResumeKeepThePosition)
{
    MCIDEVICEID id = Open(tune);
    ASSERT_EQ(Play(id), 0u);
    clock::Advance(300);
    ASSERT_EQ(Simple(id, MCI_PAUSE), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PAUSE);
    // The paused play's notification is aborted (a player that loops on every notice
    // must not start over while paused).
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 1; }));
    EXPECT_EQ(notices.Got()[0].code, MCI_NOTIFY_ABORTED);
    // Far more than the 700 ms left to play: a pause that only delayed the tune would show up as a
    // changed position.
    clock::Advance(5000);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 300u);
    // The first play's notice was used up by the pause, so the resume has to ask for its own.
    ASSERT_EQ(Simple(id, MCI_RESUME, MCI_NOTIFY), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);
    // 300 ms were played before the pause, which leaves 700: after 699 the abort must still be the
    // only notice, and one more millisecond ends the tune.
    clock::Advance(699);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(notices.Count(), 1u);
    clock::Advance(1);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 2; }));
    EXPECT_EQ(notices.Got()[1].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(MciTest, SecondSequencerIsBusyUntilTheFirstCloses)
{
    MCIDEVICEID id = Open(tune);
    MCI_OPEN_PARMS second;
    second.lpstrDeviceType = "sequencer";
    second.lpstrElementName = tune.c_str();
    // Both attempts send the same block, so the close between them is what turns the refusal into
    // a success.
    auto open = [&] {
        return mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                              reinterpret_cast<DWORD_PTR>(&second));
    };
    EXPECT_EQ(open(), MCIERR_SEQ_PORT_INUSE);
    // Wave devices are not held up by it.
    EXPECT_NE(Open(wave, "waveaudio"), 0u);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(open(), 0u);
}

TEST_F(MciTest, NewNotifyRequestSupersedesThePendingOne)
{
    MCIDEVICEID id = Open(tune);
    ASSERT_EQ(Play(id), 0u);
    // The first play's notice is still pending here, so it is answered as superseded without the
    // clock moving.
    ASSERT_EQ(Play(id, 0), 0u);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 1; }));
    EXPECT_EQ(notices.Got()[0].code, MCI_NOTIFY_SUPERSEDED);
    ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, 0), 0u);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 2; }));
    EXPECT_EQ(notices.Got()[1].code, MCI_NOTIFY_ABORTED);
    // Twice the tune's length, so an end still scheduled from either play would add a third
    // notice.
    clock::Advance(2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(notices.Count(), 2u);
}

TEST_F(MciTest, LoopingOnEveryNoticeReplaysFromTheStart)
{
    // What a player that loops its tune does on MM_MCINOTIFY: play again from 0.
    MCIDEVICEID id = Open(tune);
    ASSERT_EQ(Play(id), 0u);
    for (size_t round = 1; round <= 3; ++round) {
        clock::Advance(1000);
        // The wait comes before the replay because a play issued while a notice is pending
        // supersedes it.
        ASSERT_TRUE(Eventually([&] { return notices.Count() == round; }));
        ASSERT_EQ(Play(id, 0), 0u);
    }
    // One play before the loop and three replays make four; the last replay is still running, so
    // only three have ended.
    EXPECT_EQ(CountLog(SoundEvent::MusicPlayed), 4u);
    EXPECT_EQ(CountLog(SoundEvent::MusicEnded), 3u);
}

TEST_F(MciTest, WaveAudioDeviceSeeksAndPlays)
{
    // The file name carries no hint of its kind; the type says it.
    MCIDEVICEID id = Open(wave, "waveaudio");
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 300u);
    MCI_SEEK_PARMS seek;
    ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&seek)), 0u);
    ASSERT_EQ(Simple(id, MCI_PLAY), 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);
    clock::Advance(300);
    ASSERT_TRUE(Eventually([&] { return Status(id, MCI_STATUS_MODE) == MCI_MODE_STOP; }));
    EXPECT_EQ(notices.Count(), 0u); // no MCI_NOTIFY asked
    // 500 lies beyond the 300 ms wave, and the seek is refused rather than clamped to the end.
    seek.dwTo = 500;
    EXPECT_EQ(mciSendCommand(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)), MCIERR_OUTOFRANGE);
}

TEST_F(MciTest, StringCommandsOfThePrograms)
{
    char answer[64];
    std::string open = "open \"" + tune + "\" type sequencer alias music";
    ASSERT_EQ(mciSendString(open.c_str(), answer, sizeof answer, nullptr), 0u);
    // Opening by string answers with the device ID as decimal text; converted back, it is the
    // number that the notice carries.
    auto id = static_cast<MCIDEVICEID>(std::stoul(answer));
    ASSERT_EQ(mciSendString("play music notify", nullptr, 0, kWindow), 0u);
    ASSERT_EQ(mciSendString("status music mode", answer, sizeof answer, nullptr), 0u);
    EXPECT_STREQ(answer, "playing");
    ASSERT_EQ(mciSendString("status music length", answer, sizeof answer, nullptr), 0u);
    EXPECT_STREQ(answer, "1000");
    clock::Advance(1000);
    ASSERT_TRUE(Eventually([&] { return notices.Count() == 1; }));
    EXPECT_EQ(notices.Got()[0].device, static_cast<LPARAM>(id));
    EXPECT_EQ(notices.Got()[0].window, kWindow);
    ASSERT_EQ(mciSendString("close music", nullptr, 0, nullptr), 0u);
    // The alias goes away with its device, so the same query that worked before now names nothing.
    EXPECT_EQ(mciSendString("status music mode", answer, sizeof answer, nullptr), MCIERR_INVALID_DEVICE_NAME);

    std::vector<std::string> kinds = LogKinds();
    std::vector<std::string> expect = {"music opened " + tune, "music played " + tune, "music ended " + tune,
                                       "music notified " + tune, "music closed " + tune};
    EXPECT_EQ(kinds, expect);
}

TEST_F(MciTest, BadCommandsAndFilesReturnErrorsWithTexts)
{
    // A complete 14-byte header that announces 9 tracks with no track behind it, so the file is
    // found but cannot be accepted.
    auto bad = dir.Write("bad.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 9, 1, 0xe0});
    // Three characters and a terminator: enough for the short ID that an open returns, too few for
    // a mode word, which is what makes "status w mode" overflow.
    char small[4];
    struct Case {
        std::string command;
        MCIERROR error;
    };
    // The order matters: the third row opens alias w, the fourth needs it open to be a duplicate,
    // and later rows address it. The first row appends .none to the path of a file that exists,
    // giving one that does not.
    const Case cases[] = {
        {"open \"" + dir.Write("x", {}) + ".none\" type sequencer alias a", MCIERR_FILE_NOT_FOUND},
        {"open \"" + bad + "\" type sequencer alias a", MCIERR_INVALID_FILE},
        {"open \"" + wave + "\" type waveaudio alias w", 0},
        {"open \"" + wave + "\" type waveaudio alias w", MCIERR_DUPLICATE_ALIAS},
        {"open \"" + wave + "\" type cdaudio alias c", MCIERR_INVALID_DEVICE_NAME},
        {"open \"" + wave + "\" alias c", MCIERR_DEVICE_TYPE_REQUIRED},
        {"open \"unclosed type sequencer", MCIERR_NO_CLOSING_QUOTE},
        {"play nobody", MCIERR_INVALID_DEVICE_NAME},
        {"dance w", MCIERR_UNRECOGNIZED_COMMAND},
        {"play w from soon", MCIERR_BAD_INTEGER},
        {"play w sideways", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play w from 9999", MCIERR_OUTOFRANGE},
        {"status w colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status w mode", MCIERR_PARAM_OVERFLOW},
        {"play", MCIERR_MISSING_DEVICE_NAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mciSendString(c.command.c_str(), small, sizeof small, nullptr), c.error) << c.command;
        char text[128];
        // The row with error 0 passes through here too, so success must also have a text.
        EXPECT_TRUE(mciGetErrorString(c.error, text, sizeof text));
        EXPECT_GT(std::strlen(text), 0u) << c.error;
    }
    EXPECT_EQ(mciSendCommand(77, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, 0), MCIERR_NULL_PARAMETER_BLOCK);
    char text[8];
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
    EXPECT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, text, sizeof text));
    // Eight bytes hold seven characters and the terminator.
    EXPECT_EQ(std::strlen(text), 7u); // cut to the buffer
}

TEST_F(MciTest, SequencerReportsItsPort)
{
    MCIDEVICEID id = Open(tune);
    EXPECT_EQ(Status(id, MCI_SEQ_STATUS_PORT), MCI_SEQ_MAPPER);
}

} // namespace
