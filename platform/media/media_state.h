// The layer's shared state: the wave channel of PlaySound, the open MCI devices, the
// lock that guards them and the scheduler that ends what plays. One per process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/audio_device.h"
#include "platform/media/mmsystem.h"
#include "platform/media/scheduler.h"
#include "platform/media/wave_reader.h"

namespace win::media {

// A sound that passed the reader: its bytes and what they hold.
struct LoadedWave {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    WaveFormat format;
};

struct WaveChannel {
    uint64_t serial = 0; // changes with every start and stop; waiters and events check it
    bool playing = false;
    bool loop = false;
    std::string name;
    LoadedWave wave;
    uint64_t startMs = 0;
    uint64_t event = 0;
};

enum class MciKind { Sequencer, WaveAudio };
enum class MciMode { Stopped, Playing, Paused };

struct MciDevice {
    MCIDEVICEID id = 0;
    MciKind kind = MciKind::Sequencer;
    std::string alias;   // the name string commands use; the element when no alias
    std::string element; // as the program wrote it; empty for a device without one
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    WaveFormat wave; // waveaudio only
    uint32_t lengthMs = 0;
    MciMode mode = MciMode::Stopped;
    uint32_t positionMs = 0; // while stopped or paused
    uint32_t playFromMs = 0; // while playing: where this play began ...
    uint32_t playToMs = 0;   // ... and where it ends
    uint64_t playStartClock = 0;
    uint64_t serial = 0;
    uint64_t event = 0;
    HWND notifyWindow = nullptr; // a pending notification, null when none
    int voice = 0;               // the device's wave voice
};

// A notification to post once the lock is released.
struct PendingNotify {
    HWND window;
    WPARAM code;
    MCIDEVICEID device;
    std::string element;
};

struct MediaState {
    MediaState();
    ~MediaState();
    // Stops the scheduler and every sound and tune (the program's end); once.
    void End();

    std::mutex m;
    std::condition_variable cv; // any change of the channel or a device
    AudioDevice& device;
    WaveChannel channel;
    std::map<MCIDEVICEID, MciDevice> devices;
    MCIDEVICEID nextDevice = 1;
    bool ended = false;
    // Declared last: its thread is stopped before the rest goes.
    Scheduler scheduler;
};

MediaState& State();

// Posts the collected notifications; called without the lock.
void PostAll(std::vector<PendingNotify>& pending);

} // namespace win::media
