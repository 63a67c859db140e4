#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/media/audio_device.h"
#include "platform/kernel/process_end.h"

namespace win::media {
namespace {

bool WantsRecording()
{
    if (const char* a = std::getenv("WIN_AUDIO"); a && *a)
        return std::strcmp(a, "record") == 0;
    if (const char* b = std::getenv("WIN_BACKEND"); b && std::strcmp(b, "headless") == 0)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}

std::unique_ptr<AudioDevice> Choose()
{
    if (WantsRecording())
        return CreateRecordingDevice();
    std::string why;
    if (auto d = CreateSdlDevice(why))
        return d;
    std::fprintf(stderr, "media: no audio device (%s); sounds are recorded only\n", why.c_str());
    return CreateRecordingDevice();
}

} // namespace

AudioDevice& Device()
{
    // The program's end closes the device (later calls find it closed); a process
    // without the program's entry closes it at exit.
    static std::unique_ptr<AudioDevice> device = [] {
        auto d = Choose();
        detail::AtProcessEnd([p = d.get()] { p->Close(); });
        return d;
    }();
    return *device;
}

const char* DeviceName()
{
    return Device().Name();
}

} // namespace win::media
