/*
 * Feeds each fuzzer input to ParseMidi and ignores the parse result.
 */
#include <cstddef>
#include <cstdint>

#include "platform/media/midi_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)win::media::ParseMidi({data, size});
    return 0;
}
