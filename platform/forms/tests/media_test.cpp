// The multimedia control over the recording audio device: its commands in the sound
// log, its mode while playing, and a device whose file is missing staying silent.
#include <gtest/gtest.h>

#include "platform/forms/mmcontrol.h"
#include "platform/media/tests/media_test_util.h"

using namespace forms;
using namespace win::media;

namespace {

// Each test runs on virtual time and begins with an empty sound log, so counts over the log start
// from nothing.
class FormsMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::clock::SetVirtual(true);
        ClearSoundLog();
    }
    // Flattens each entry to its event name and bare file name, such as "music opened 6.DAT", so
    // the expected lines do not depend on where the temporary directory lies.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> out;
        for (const auto& e : SoundLog())
            out.push_back(std::string(SoundEventName(e.kind)) + " " +
                          std::filesystem::path(e.name).filename().string());
        return out;
    }
    media_test::TempDir dir;
};

TEST_F(FormsMediaTest, CommandsInTheSoundLogAndTheModeWhilePlaying)
{
    std::string wave = dir.Write("6.DAT", media_test::MakeWave(300));
    MMControl mm;
    // Closing before anything was opened must leave the mode at not open.
    mm.Command("close");
    EXPECT_EQ(mm.Mode(), MMControl::kModeNotOpen);
    mm.SetDeviceType("waveaudio");
    mm.SetFileName(wave);
    mm.Command("Open");
    ASSERT_TRUE(mm.IsOpen()) << mm.Error();
    EXPECT_EQ(mm.Mode(), MMControl::kModeStop);
    mm.Command("prev");
    mm.Command("Play");
    EXPECT_EQ(mm.Mode(), MMControl::kModePlay);
    win::clock::Advance(400);
    // Polls rather than reading the mode once, so the stop may show a little after Advance
    // returns.
    ASSERT_TRUE(media_test::Eventually([&] { return mm.Mode() == MMControl::kModeStop; }));
    // Back to the start and again.
    mm.Command("PREV");
    mm.Command("play");
    EXPECT_EQ(mm.Mode(), MMControl::kModePlay);
    mm.Command("stop");
    EXPECT_EQ(mm.Mode(), MMControl::kModeStop);
    mm.Command("close");
    EXPECT_FALSE(mm.IsOpen());
    auto log = Log();
    auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(count("music opened 6.DAT"), 1);
    EXPECT_EQ(count("music closed 6.DAT"), 1);
    // Play was sent twice, so two entries are the least allowed; opening and closing must each
    // appear exactly once.
    EXPECT_GE(count("music played 6.DAT"), 2);
}

TEST_F(FormsMediaTest, AMissingOrBrokenFileLeavesTheDeviceSilent)
{
    std::string broken = dir.Write("1.DAT", {'M', 'T', 'h', 'd', 0, 0});
    // Three ways to fail: an empty file, a MIDI header cut off after six bytes, and a path that
    // does not exist.
    for (const std::string& file : {dir.Write("0.DAT", {}), broken, std::string("/no/such/5.DAT")}) {
        MMControl mm;
        mm.SetDeviceType("sequencer");
        mm.SetFileName(file);
        mm.Command("open");
        EXPECT_FALSE(mm.IsOpen()) << file;
        EXPECT_NE(mm.Error(), 0u);
        mm.Command("prev");
        mm.Command("play");
        EXPECT_EQ(mm.Mode(), MMControl::kModeNotOpen);
    }
    MMControl mm;
    mm.Command("eject");
    EXPECT_NE(mm.Error(), 0u);
    // The log spans all three files and the eject, so one played entry from any of them fails
    // here.
    for (const auto& e : SoundLog())
        EXPECT_NE(e.kind, SoundEvent::MusicPlayed) << e.name;
}

} // namespace
