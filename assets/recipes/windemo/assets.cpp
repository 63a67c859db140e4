// The platform demo's sounds, beside windemo in tools/: the click of a mouse press and
// a short tune it loops.
#include "assets/Midi.h"
#include "assets/Recipe.h"
#include "assets/Synth.h"

namespace {

using namespace assets;

// Two bars on a music box over a plucked bass, 120 beats a minute: four seconds, ending
// on the bar line so the loop is seamless.
Bytes DemoTune()
{
    constexpr int kDivision = 96, kQuarter = kDivision, kBar = 4 * kQuarter;
    const int melody[8] = {72, 76, 79, 76, 74, 77, 81, 77};
    const int bass[2] = {48, 43};
    MidiTrack conductor, box, low;
    StartConductor(conductor, "Platform demo", 120);
    StartVoice(box, 0, 10);
    StartVoice(low, 1, 45);
    for (int i = 0; i < 8; ++i)
        box.Note(static_cast<uint32_t>(i * kQuarter), kQuarter - 12, 0, melody[i], 80);
    for (int bar = 0; bar < 2; ++bar)
        for (int half = 0; half < 2; ++half)
            low.Note(static_cast<uint32_t>(bar * kBar + half * 2 * kQuarter), 2 * kQuarter - 24, 1,
                     bass[bar] + (half ? 7 : 0), 72);
    return WriteMidi({conductor, box, low}, kDivision, 2 * kBar);
}

} // namespace

CASINO_ASSET_RECIPE(windemo)
{
    ctx.Sound("tools/click.wav", StockSound("click"), 16);
    ctx.Write("tools/tune.mid", DemoTune());
}
