#include <cstddef>
#include <cstdint>

#include "platform/media/wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto r = win::media::ParseWave({data, size});
    if (auto* f = std::get_if<win::media::WaveFormat>(&r)) {
        // What the reader hands on must lie inside the input.
        if (f->dataOffset + f->dataSize > size)
            __builtin_trap();
        (void)f->DurationMs();
    }
    if (size >= 12)
        (void)win::media::ClaimedWaveSize(data);
    return 0;
}
