#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/audio_device.h"
#include "platform/media/midi_reader.h"
#include "platform/media/soundfont.h"
#include "platform/media/tests/media_test_util.h"

using namespace win;
using namespace win::media;
using namespace media_test;

namespace {

// Set here as well as in the test's environment: the build's test rule passes only the
// first of its environment entries through to CTest.
const bool kEnvironment = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("WIN_AUDIO", "device", 1);
    return true;
}();

} // namespace

// The real device under SDL's dummy audio driver (this test's environment): it must
// open, take every played WAV format and a MIDI tune without error.
TEST(SdlDevice, PlaysWavesAndMidi)
{
    std::string why;
    auto device = CreateSdlDevice(why);
    ASSERT_TRUE(device) << why;
    EXPECT_STREQ(device->Name(), "sdl");
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    const Case cases[] = {{1, 11025, 8}, {2, 22050, 8}, {1, 22050, 16}, {2, 44100, 16}};
    int voice = 0;
    for (const auto& c : cases) {
        auto bytes = MakeWave(100, c.channels, c.rate, c.bits);
        auto r = ParseWave(bytes);
        ASSERT_TRUE(std::holds_alternative<WaveFormat>(r));
        EXPECT_TRUE(device->StartWave(voice, std::get<WaveFormat>(r), bytes, false, 0)) << c.rate;
        device->PauseWave(voice, true);
        device->PauseWave(voice, false);
        device->StopWave(voice++);
    }
    ASSERT_TRUE(FindSoundFont()) << "no General MIDI soundfont installed";
    EXPECT_TRUE(device->StartMusic(MakeMidi(300), 0));
    device->PauseMusic(true);
    device->PauseMusic(false);
    device->StopMusic();
    device->Beep();
}

// WIN_AUDIO=device in this test's environment: the calls go to SDL.
TEST(SdlDevice, PlaySoundAndMciGoThroughIt)
{
    clock::SetVirtual(true);
    TempDir dir;
    std::string click = dir.Write("click.wav", MakeWave(40, 1, 22050, 16));
    std::string tune = dir.Write("tune.mid", MakeMidi(200));
    EXPECT_STREQ(DeviceName(), "sdl");
    EXPECT_TRUE(PlaySound(click.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
    std::string open = "open \"" + tune + "\" type sequencer alias t";
    ASSERT_EQ(mciSendString(open.c_str(), nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("play t", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(mciSendString("close t", nullptr, 0, nullptr), 0u);
    PlaySound(nullptr, nullptr, 0);
}
