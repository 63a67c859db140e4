/*
 * Exercises PlaySound, sndPlaySound and MessageBeep on the recording device and judges them by
 * return value and sound log. The sounds come from files, global memory blocks, a resource loader
 * and aliases. A new sound replaces the one playing, and that state outlives a single test, so the
 * fixture stops playback before and after each one. Lengths run on the virtual clock: a test
 * advances it and then waits for the matching log entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/media/audio_device.h"
#include "platform/media/tests/media_test_util.h"
#include "platform/win/global_memory.h"

using namespace win;
using namespace win::media;
using namespace media_test;

namespace {

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock::SetVirtual(true);
        // Stopping comes before clearing, so a sound left over from an earlier test cannot put its
        // stop entry into this test's log.
        PlaySound(nullptr, nullptr, 0);
        ClearSoundLog();
        a = dir.Write("a.wav", MakeWave(200));
        b = dir.Write("b.wav", MakeWave(300, 2, 22050, 16));
    }
    void TearDown() override
    {
        PlaySound(nullptr, nullptr, 0);
        // A loader installed by a test captures that test's locals by reference, so it is removed
        // before another test can reach it.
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
    // The total is now 299 ms: past the first sound's 200 and one short of the second's 300, so an
    // end logged here would be wrong for either.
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
    // sndPlaySound takes no SND_FILENAME here but follows the same SND_NOSTOP rule.
    EXPECT_FALSE(sndPlaySound(b.c_str(), SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(CountLog(SoundEvent::SoundReplaced), 0u);
    clock::Advance(200);
    // The end must be logged before the next attempt, since SND_NOSTOP refuses for as long as the
    // player is busy.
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
    // Time enough for five more passes of 200 ms, none of which may be logged after the stop.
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
    // A synchronous call blocks until the sound is over, and the virtual clock moves only when
    // this test advances it, so the call needs its own thread or it would wait forever.
    std::thread player([&] {
        EXPECT_TRUE(PlaySound(half.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
        done = true;
    });
    // The clock must not move before the sound has started; an early advance would shift the end
    // beyond 500 ms from start.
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
    // Forty bytes end inside the data chunk's header: its name at offset 36 is there, its size at
    // offset 40 is not.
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
        // Cleared for each case, because the counts below are exact and refer to one path.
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
    // The log shows that the bad file was turned down without touching the current sound, which
    // still reaches its own end 200 ms after it started.
    EXPECT_EQ(CountLog(SoundEvent::SoundReplaced), 0u);
    clock::Advance(200);
    EXPECT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
}

// A wave copied into a global block of exactly `blockSize` bytes (cut or padded).
HGLOBAL WaveBlock(const std::vector<uint8_t>& wave, size_t blockSize)
{
    // Zero filling supplies the padding when blockSize is larger than the wave, as the copy below
    // stops at the smaller of the two sizes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    std::copy_n(wave.begin(), std::min(wave.size(), blockSize), p);
    return h;
}

// Overwrites four existing bytes in little-endian order, as RIFF stores its sizes: 200000 is
// 0x00030d40 and becomes 40 0d 03 00. The vector is not grown, so at + 4 must lie within it.
void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(PlaySoundTest, MemorySoundIsReadOnlyWithinItsLiveBlock)
{
    auto wave = MakeWave(250);
    // The block holds the whole header but only part of what it claims.
    HGLOBAL cut = WaveBlock(wave, wave.size() - 100);
    HGLOBAL whole = WaveBlock(wave, wave.size());
    EXPECT_FALSE(sndPlaySound(static_cast<LPCSTR>(GlobalLock(cut)), SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(sndPlaySound(static_cast<LPCSTR>(GlobalLock(whole)), SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(SoundLog().back().name, "memory (" + std::to_string(wave.size()) + " bytes)");
    // Memory that no block holds (or a freed block) is refused, whatever its header says.
    EXPECT_FALSE(sndPlaySound(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    // The address is taken while the block is alive and used after the free, so the call has to
    // refuse it by address and not by what it points to.
    auto* freed = static_cast<LPCSTR>(GlobalLock(cut));
    EXPECT_EQ(GlobalFree(cut), nullptr);
    EXPECT_FALSE(sndPlaySound(freed, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    // Of the four calls, only the one given the whole block started a sound.
    EXPECT_EQ(CountLog(SoundEvent::SoundStarted), 1u);
    GlobalFree(whole);
}

TEST_F(PlaySoundTest, ChunkClaimingMoreThanTheBlockPlaysNothing)
{
    // A sound file of 99186 bytes whose data chunk claims 200000: read whole into its
    // block, nothing past the block is touched (the sanitizer build checks that).
    auto wave = MakeWave(8000, 1, 22050, 16);
    // 8000 ms of 16-bit mono at 22050 Hz need 352800 data bytes, so this shortens the file.
    wave.resize(99186);
    // The RIFF size is set to agree with the shortened file, 99186 - 8 = 99178, which leaves the
    // data chunk's claim as the only false one: data starting at 44 and running for 200000 bytes
    // would pass the end.
    Put32At(wave, 4, static_cast<uint32_t>(wave.size() - 8));
    Put32At(wave, 40, 200000);
    HGLOBAL h = WaveBlock(wave, wave.size());
    EXPECT_EQ(GlobalSize(h), 99186u);
    EXPECT_FALSE(sndPlaySound(static_cast<LPCSTR>(GlobalLock(h)), SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(CountLog(SoundEvent::SoundStarted), 0u);
    ASSERT_EQ(CountLog(SoundEvent::SoundFailed), 1u);
    EXPECT_EQ(SoundLog().back().name, "memory (99186 bytes)");
    GlobalFree(h);
}

TEST_F(PlaySoundTest, BlockFreedAfterTheStopLeavesThePlayerSound)
{
    auto wave = MakeWave(300);
    HGLOBAL h = WaveBlock(wave, wave.size());
    ASSERT_TRUE(sndPlaySound(static_cast<LPCSTR>(GlobalLock(h)), SND_MEMORY | SND_ASYNC | SND_LOOP));
    // Memory given to an asynchronous sound must stay valid while it plays, and this one loops, so
    // the stop has to come before the free.
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    // Nothing refers to the freed block: the next sound plays and ends.
    ASSERT_TRUE(sndPlaySound(a.c_str(), SND_ASYNC | SND_NODEFAULT));
    clock::Advance(400);
    EXPECT_TRUE(Eventually([] { return CountLog(SoundEvent::SoundEnded) == 1; }));
    EXPECT_EQ(CountLog(SoundEvent::SoundStopped), 1u);
}

TEST_F(PlaySoundTest, ResourcesComeFromTheLoader)
{
    auto wave = MakeWave(120);
    // A small integer stands in the pointer's place, as MAKEINTRESOURCE does. The loader below
    // therefore compares pointer values and must not read the name as text.
    auto id = reinterpret_cast<LPCSTR>(uintptr_t{489});
    // No loader is installed yet, so even an ID that succeeds later is refused.
    EXPECT_FALSE(PlaySound(id, nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    SetWaveResourceLoader([&](HMODULE, LPCSTR name) -> std::optional<std::vector<uint8_t>> {
        if (name == id)
            return wave;
        return std::nullopt;
    });
    EXPECT_TRUE(PlaySound(id, nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(SoundLog().back().name, "resource #489");
    // SND_ASYNC is absent, but the loader returns nothing for 490, so there is no sound for the
    // call to wait on.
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
    // MessageBeep and the known alias each log a beep; the unknown alias adds none because of
    // SND_NODEFAULT.
    EXPECT_EQ(CountLog(SoundEvent::Beep), 2u);
}

} // namespace
