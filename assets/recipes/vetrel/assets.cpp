// vetrel's files under corvel/ of the run-time tree, beside the casino's: the table, its
// button, digits, ball, chips and marker in one palette with both animations (the wheel
// and the number ring), the icon and the hand cursor, the chip and ball sounds and the
// croupier's voices. The alphabet res/r_alph.bmp and the help file are the casino's.
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/CasinoSounds.h"
#include "assets/Flc.h"
#include "assets/ModuleFiles.h"
#include "assets/Palette.h"
#include "assets/Recipe.h"
#include "assets/Text.h"
#include "assets/recipes/vetrel/Art.h"
#include "corvel/vetrel/Resources.h"
#include "corvel/vetrel/vetrel_layout.h"

namespace {

using namespace assets;
namespace L = vetrel::layout;

const std::string kRoot = "corvel/";

std::string Tree(const char* programPath)
{
    return kRoot + TreeSlashes(programPath);
}

// The pictures share one palette; entry 0 is pure black, the masked pictures' see-through
// colour. No other entry has a channel at 0: the masks are built byte by byte, so such a
// channel of a drawn pixel would let the background through.
Palette TablePalette(const std::vector<const Image*>& pictures)
{
    PaletteBuilder b("vetrel");
    b.Key("mask black", {0, 0, 0});
    for (const Image* p : pictures)
        b.AddPicture(*p);
    Palette palette = b.Build();
    for (int i = 1; i < palette.used; ++i) {
        Rgb& c = palette.colours[static_cast<size_t>(i)];
        c = {std::max<uint8_t>(c.r, 1), std::max<uint8_t>(c.g, 1), std::max<uint8_t>(c.b, 1)};
    }
    return palette;
}

QuantiseOptions Opaque(bool dither)
{
    QuantiseOptions o;
    o.dither = dither;
    o.reserved = {0};
    return o;
}

QuantiseOptions Masked()
{
    QuantiseOptions o;
    o.transparentIndex = 0;
    o.reserved = {0};
    return o;
}

// A short ball run: a rumble with the ball's clicks slowing down.
Samples BallRoll()
{
    Synth s(2.6, 23);
    s.Noise(0, 2.6, 900, 0.5, {0.2, 2.2, 0, 0.2});
    double t = 0.05, step = 0.05;
    while (t < 2.4) {
        s.Tone(t, 0.03, Wave::Sine, 2400, 2200, 0.5, {0.0005, 0.02, 0, 0.01});
        t += step;
        step *= 1.06;
    }
    return s.Take();
}

Samples Chip()
{
    Samples s = StockSound("chipdrop");
    s.resize(std::min<size_t>(s.size(), 22050 * 12 / 100)); // under 150 ms: played once per chip
    return s;
}

struct Spoken {
    std::string file;
    std::string text;
};

std::vector<Spoken> Voices()
{
    std::vector<Spoken> v;
    for (int n = 0; n <= 36; ++n)
        v.push_back({"f" + std::to_string(n), n == 0 ? "zero" : std::to_string(n)});
    v.push_back({"f37", "double zero"});
    v.push_back({"f96", "red, even"});
    v.push_back({"f97", "red, odd"});
    v.push_back({"f98", "black, even"});
    v.push_back({"f99", "black, odd"});
    v.push_back({"fbjbet", "Place your bets."});
    v.push_back({"fbetmax", "Maximum bet."});
    v.push_back({"fbjpwin", "You win!"});
    return v;
}

} // namespace

CASINO_ASSET_RECIPE(vetrel)
{
    using namespace vetrel_art;
    const Image table = RenderTable();
    const Image button = RenderSpinButton();
    const Image digits = RenderDigits();
    const Image ball = RenderBall();
    const Image trayChips = RenderChips(L::kTrayChip.width, L::kTrayChip.height);
    const Image placedChips = RenderChips(L::kPlacedChip.width, L::kPlacedChip.height);
    const Image marker = RenderMarker();
    std::vector<Image> wheel, ring;
    for (int i = 0; i + 1 < L::kWheelFrames; ++i)
        wheel.push_back(RenderWheel(i));
    for (int number : L::kWheelOrder)
        ring.push_back(RenderRing(number));
    std::vector<const Image*> all{&table, &button, &digits, &ball, &trayChips, &placedChips, &marker};
    for (const Image& f : wheel)
        all.push_back(&f);
    for (const Image& f : ring)
        all.push_back(&f);
    const Palette palette = TablePalette(all);

    ctx.Picture(Tree(L::kBackgroundFile), table, palette, Opaque(true));
    ctx.Picture(Tree(L::kButtonFile), button, palette, Opaque(false));
    ctx.Picture(Tree(L::kDigitsFile), digits, palette, Masked());
    ctx.Picture(Tree(L::kBallFile), ball, palette, Masked());
    ctx.Picture(Tree(L::kTrayChipsFile), trayChips, palette, Masked());
    ctx.Picture(Tree(L::kPlacedChipsFile), placedChips, palette, Masked());
    ctx.Picture(Tree(L::kMarkerFile), marker, palette, Masked());

    // The animations' last frames repeat their first: the player rewinds on reaching the
    // last frame, so that frame is never seen for long.
    auto flc = [&](const std::vector<Image>& frames, const char* file) {
        std::vector<IndexedImage> indexed;
        for (const Image& f : frames)
            indexed.push_back(Quantise(f, palette, Opaque(false)));
        indexed.push_back(indexed.front());
        ctx.Write(Tree(file), WriteFlc(indexed, palette));
    };
    flc(wheel, L::kWheelFlcFile);
    flc(ring, L::kRingFlcFile);

    ctx.Write(Tree(vetrel::res::kIconFile), WriteBmp24(RenderModuleIcon({20, 110, 50}, "R")));
    ctx.Write(Tree(vetrel::res::kCursorFile), WriteBmp24(RenderHandCursor()));

    ctx.Sound(kRoot + "wav/chip.wav", Chip());
    ctx.Sound(kRoot + "wav/roll2.wav", BallRoll());
    VoiceOptions voice = DealerVoice();
    voice.speed = 175; // every word under 1.5 s: they play while the table waits
    for (const Spoken& s : Voices())
        ctx.Voice(kRoot + "voices/" + s.file + ".wav", s.text, voice);
}
