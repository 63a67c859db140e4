// Feeds arbitrary files to the FLC player: open, start and step through a few loops.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "corvel/vetrel/FlcPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFlcPlayer p;
    p.SetPainter(
        [](win::HDC, int, int, const CFlcPlayer::BitmapInfo&, std::span<const uint8_t>, int, int) {});
    if (!p.OpenMemory(nullptr, std::vector<uint8_t>(data, data + size), 0, 0))
        return 0;
    p.Start(nullptr);
    for (int i = 0; i < 64 && p.IsPlaying(); ++i)
        p.Step(nullptr);
    p.Redraw(nullptr);
    return 0;
}
