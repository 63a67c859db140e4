// What renders sound: SDL2_mixer on a real audio device, or the recording device that
// renders nothing. The layer above keeps all timing and state on the layer clock, so
// both behave alike; a device only starts, pauses and stops what it is told.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/media/wave_reader.h"

namespace win::media {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Wave voices are numbered by the caller (0 the PlaySound channel, then one per
    // open waveaudio device). `bytes` is the whole WAV file that `format` describes.
    virtual bool StartWave(int voice, const WaveFormat& format, std::span<const uint8_t> bytes, bool loop,
                           uint32_t fromMs) = 0;
    virtual void PauseWave(int voice, bool pause) = 0;
    virtual void StopWave(int voice) = 0;
    // One tune at a time (the one sequencer). `bytes` is the standard MIDI file.
    virtual bool StartMusic(std::span<const uint8_t> bytes, uint32_t fromMs) = 0;
    virtual void PauseMusic(bool pause) = 0;
    virtual void StopMusic() = 0;
    // The short tone of MessageBeep and of a missing sound without SND_NODEFAULT.
    virtual void Beep() = 0;
    // The program's end: the device is let go; every later call does nothing.
    virtual void Close() {}
};

std::unique_ptr<AudioDevice> CreateRecordingDevice();
// Null when SDL cannot open an audio device; `why` then says so.
std::unique_ptr<AudioDevice> CreateSdlDevice(std::string& why);

// The device in use: chosen on first use from WIN_AUDIO ("record" or "device"); by
// default the recording device under the headless backend (WIN_BACKEND=headless, or
// no display), else SDL, falling back to recording when no audio device opens.
AudioDevice& Device();
// The name of the device in use ("recording" or "sdl").
const char* DeviceName();

} // namespace win::media
