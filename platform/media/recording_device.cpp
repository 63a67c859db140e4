#include "platform/media/audio_device.h"

namespace win::media {
namespace {

// Renders nothing: the layer's log and clock are the whole of what it does.
class RecordingDevice final : public AudioDevice {
public:
    const char* Name() const override { return "recording"; }
    bool StartWave(int, const WaveFormat&, std::span<const uint8_t>, bool, uint32_t) override { return true; }
    void PauseWave(int, bool) override {}
    void StopWave(int) override {}
    bool StartMusic(std::span<const uint8_t>, uint32_t) override { return true; }
    void PauseMusic(bool) override {}
    void StopMusic() override {}
    void Beep() override {}
};

} // namespace

std::unique_ptr<AudioDevice> CreateRecordingDevice()
{
    return std::make_unique<RecordingDevice>();
}

} // namespace win::media
