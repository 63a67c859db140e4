#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/media/audio_device.h"
#include "platform/media/tests/media_test_util.h"

using namespace win;
using namespace win::media;
using namespace media_test;

namespace {

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock::SetVirtual(true);
        PlaySound(nullptr, nullptr, 0);
        ClearSoundLog();
        a = dir.Write("a.wav", MakeWave(200));
        b = dir.Write("b.wav", MakeWave(300, 2, 22050, 16));
    }
    void TearDown() override
    {
        PlaySound(nullptr, nullptr, 0);
        SetWaveResourceLoader(nullptr);
        SetMemoryBlockSize(nullptr);
    }
    TempDir dir;
    std::string a, b;
};

TEST_F(PlaySoundTest, RunsOnTheRecordingDeviceUnderTheHeadlessBackend)
{
    EXPECT_STREQ(DeviceName(), "recording");
}

TEST_F(PlaySoundTest, SecondAsyncSoundReplacesTheFirst)
{
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    ASSERT_TRUE(PlaySound(b.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    auto log = SoundLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, SoundEvent::SoundStarted);
    EXPECT_EQ(log[0].name, a);
    EXPECT_EQ(log[1].kind, SoundEvent::SoundReplaced);
    EXPECT_EQ(log[1].name, a);
    EXPECT_EQ(log[2].kind, SoundEvent::SoundStarted);
    EXPECT_EQ(log[2].name, b);
    // The first sound's end never comes; the second's does, at its own length.
    clock::Advance(200);
    clock::Advance(99);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CountLog(SoundEvent::SoundEnded), 0u);
    clock::Advance(1);
    ASSERT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
    EXPECT_EQ(SoundLog().back().name, b);
}

TEST_F(PlaySoundTest, NoStopRefusesWhileOnePlays)
{
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySound(b.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    EXPECT_FALSE(sndPlaySound(b.c_str(), SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(CountLog(SoundEvent::SoundReplaced), 0u);
    clock::Advance(200);
    ASSERT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
    EXPECT_TRUE(PlaySound(b.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
}

TEST_F(PlaySoundTest, LoopsUntilStopped)
{
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
    for (int round = 1; round <= 3; ++round) {
        clock::Advance(200);
        ASSERT_TRUE(Eventually([&] { return CountLog(SoundEvent::SoundLooped) == size_t(round); })) << round;
    }
    ASSERT_TRUE(PlaySound(nullptr, nullptr, 0));
    clock::Advance(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CountLog(SoundEvent::SoundLooped), 3u);
    EXPECT_EQ(CountLog(SoundEvent::SoundStopped), 1u);
    EXPECT_EQ(CountLog(SoundEvent::SoundEnded), 0u);
}

TEST_F(PlaySoundTest, SyncSoundTakesItsLengthOnTheVirtualClock)
{
    auto half = dir.Write("half.wav", MakeWave(500, 1, 22050, 16));
    uint64_t start = clock::NowMs();
    std::atomic<bool> done{false};
    std::thread player([&] {
        EXPECT_TRUE(PlaySound(half.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
        done = true;
    });
    ASSERT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundStarted) == 1; }));
    clock::Advance(499);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done);
    clock::Advance(1);
    player.join();
    EXPECT_TRUE(done);
    auto log = SoundLog();
    ASSERT_EQ(log.back().kind, SoundEvent::SoundEnded);
    EXPECT_EQ(log.back().timeMs - start, 500u);
}

TEST_F(PlaySoundTest, BadFilesFailCleanly)
{
    auto wave = MakeWave(100);
    std::vector<uint8_t> truncated(wave.begin(), wave.begin() + 40);
    std::vector<uint8_t> garbage(64, 0x5a);
    struct Case {
        std::string path;
        const char* what;
    };
    const Case cases[] = {{dir.Write("t.wav", truncated), "truncated"},
                          {dir.Write("g.wav", garbage), "garbage"},
                          {dir.Write("e.wav", {}), "empty"},
                          {a + ".missing", "missing"}};
    for (const auto& c : cases) {
        ClearSoundLog();
        EXPECT_FALSE(PlaySound(c.path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) << c.what;
        EXPECT_EQ(CountLog(SoundEvent::SoundFailed), 1u) << c.what;
        EXPECT_EQ(CountLog(SoundEvent::Beep), 0u) << c.what;
        // Without SND_NODEFAULT the default sound stands in; the call still says it failed.
        EXPECT_FALSE(sndPlaySound(c.path.c_str(), SND_ASYNC)) << c.what;
        EXPECT_EQ(CountLog(SoundEvent::Beep), 1u) << c.what;
    }
}

TEST_F(PlaySoundTest, FailedSoundLeavesThePlayingOneAlone)
{
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySound("nowhere.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(CountLog(SoundEvent::SoundReplaced), 0u);
    clock::Advance(200);
    EXPECT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
}

TEST_F(PlaySoundTest, MemoryBlockIsReadOnlyWithinItsSize)
{
    auto wave = MakeWave(250);
    // The block holds the whole header but only part of what it claims.
    size_t blockSize = wave.size() - 100;
    SetMemoryBlockSize([&](const void* p) -> std::optional<size_t> {
        if (p == wave.data())
            return blockSize;
        return std::nullopt;
    });
    EXPECT_FALSE(
        PlaySound(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    blockSize = wave.size();
    EXPECT_TRUE(
        PlaySound(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    // Without a known block size the header's own size is taken.
    SetMemoryBlockSize(nullptr);
    EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_ASYNC));
    EXPECT_EQ(CountLog(SoundEvent::SoundStarted), 2u);
}

TEST_F(PlaySoundTest, ResourcesComeFromTheLoader)
{
    auto wave = MakeWave(120);
    auto id = reinterpret_cast<LPCSTR>(uintptr_t{489});
    EXPECT_FALSE(PlaySound(id, nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    SetWaveResourceLoader([&](HMODULE, LPCSTR name) -> std::optional<std::vector<uint8_t>> {
        if (name == id)
            return wave;
        return std::nullopt;
    });
    EXPECT_TRUE(PlaySound(id, nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(SoundLog().back().name, "resource #489");
    EXPECT_FALSE(PlaySound(reinterpret_cast<LPCSTR>(uintptr_t{490}), nullptr, SND_RESOURCE | SND_NODEFAULT));
}

TEST_F(PlaySoundTest, PurgeAndBeepsAreLogged)
{
    ASSERT_TRUE(PlaySound(a.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    ASSERT_TRUE(PlaySound("", nullptr, SND_PURGE));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_TRUE(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
    EXPECT_FALSE(PlaySound("NoSuchAlias", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(CountLog(SoundEvent::SoundStopped), 1u);
    EXPECT_EQ(CountLog(SoundEvent::Beep), 2u);
}

} // namespace
