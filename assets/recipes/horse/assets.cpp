// Hoofrun (games/horse): the eight horses in four gallop frames each, the brick tile,
// the wager column, the start button, the lane erase tile and the icon in res/; the seven
// sounds beside the program, each of exactly the size the program reads; the help page.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "assets/Bmp.h"
#include "assets/Canvas.h"
#include "assets/Recipe.h"
#include "assets/Synth.h"
#include "assets/Text.h"
#include "assets/Wav.h"
#include "games/horse/HorseTables.h"
#include "games/horse/horse_layout.h"

namespace {

using namespace assets;
namespace L = horse::layout;

constexpr const char* kFolder = "games/horse/";
constexpr const char* kRes = "games/horse/res/";

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kKey{255, 0, 255};
// The horses' colours, horse 1 to 8.
constexpr std::array<Rgb, 8> kCoats{{{46, 168, 64},
                                     {118, 52, 160},
                                     {204, 44, 40},
                                     {232, 204, 48},
                                     {44, 86, 206},
                                     {142, 142, 146},
                                     {236, 226, 192},
                                     {168, 100, 222}}};

Rgb Shade(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

void Picture(Context& ctx, int number, Canvas& c)
{
    ctx.Write(std::string(kRes) + "BITMAP_" + std::to_string(number) + ".bmp", WriteBmp24(c.ToImage()));
}

void Ellipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour)
{
    EllipsePath(c.Cr(), cx, cy, rx, ry);
    SetSource(c.Cr(), colour);
    cairo_fill(c.Cr());
}

// A leg from its hip, swung by `angle` (radians from straight down), bent at the knee.
void Leg(Canvas& c, double x, double y, double angle, double bend, Rgb colour)
{
    double kx = x + std::sin(angle) * 5, ky = y + std::cos(angle) * 5;
    double fx = kx + std::sin(angle + bend) * 5, fy = ky + std::cos(angle + bend) * 5;
    c.Line(x, y, kx, ky, colour, 2.2);
    c.Line(kx, ky, fx, fy, colour, 1.8);
}

// A horse running to the right with its jockey, on the black track; frame 1..4.
void DrawHorse(Canvas& c, Rgb coat, int frame)
{
    c.Clear(kBlack);
    const double swing[4] = {0.7, 0.25, -0.35, 0.1};
    const double s = swing[frame - 1];
    const Rgb dark = Shade(coat, 0.7);
    // Far legs first, in the darker shade.
    Leg(c, 25, 16, s - 0.3, -0.5, dark);
    Leg(c, 11, 16, -s + 0.2, 0.6, dark);
    // Tail, body, neck and head.
    c.Line(6, 12, 1, 14 + frame % 2 * 3, dark, 2);
    Ellipse(c, 17, 13.5, 10.5, 5, coat);
    const double nx[] = {23, 29, 32, 27};
    const double ny[] = {10, 3, 6, 15};
    c.FillPolygon(nx, ny, 4, coat);
    Ellipse(c, 31.5, 6.5, 3.2, 2.2, coat);
    c.FillCircle(32, 5.5, 0.7, kBlack);
    // Near legs.
    Leg(c, 24, 16, s, -0.4, coat);
    Leg(c, 12, 16, -s, 0.5, coat);
    // The jockey: white silks and a cap in the horse's colour.
    Ellipse(c, 17, 6, 3, 2.5, kWhite);
    c.FillCircle(19.5, 2.8, 1.9, Shade(coat, 1.15));
}

// Three courses of bricks a tile, joints at 0, 22, 0: with every other row of tiles
// shifted by 22 the bond runs on without a break.
void DrawBrickTile(Canvas& c)
{
    const Rgb mortar{96, 88, 82};
    const Rgb bricks[] = {{156, 62, 42}, {142, 54, 38}, {166, 72, 48}, {150, 58, 44}};
    c.Clear(mortar);
    const int tops[] = {0, 13, 26}, heights[] = {13, 13, 12};
    for (int course = 0; course < 3; ++course) {
        int joint = course == 1 ? L::kTileShift : 0;
        for (int b = 0; b < 3; ++b) {
            double x0 = joint + (b - 1) * L::kTileW + 1, x1 = joint + b * L::kTileW;
            c.FillRect(x0, tops[course] + 1, x1 - x0, heights[course] - 1, bricks[(course + b) % 4]);
        }
    }
}

// A chip of the wager column: a rounded face with its label fitted to the width.
void Chip(Canvas& c, int top, int band, Rgb face, const std::string& label)
{
    c.FillRoundRect(1, top + 1, L::kWagerColumnW - 2, band - 2, 4, face);
    c.StrokeRoundRect(1.5, top + 1.5, L::kWagerColumnW - 3, band - 3, 4, kWhite, 1);
    double size = std::min(9.0, 19.0 / c.TextWidth(label, Face::SansBold, 1));
    c.TextCentred(label, L::kWagerColumnW / 2.0, top + band / 2.0, Face::SansBold, size, kWhite);
}

void DrawWagerColumns(Context& ctx)
{
    Canvas upper(L::kWagerColumnW, L::kWagerUpperH);
    upper.Clear(kBlack);
    const std::pair<const char*, Rgb> amounts[] = {{"$5", {196, 40, 40}},     {"$10", {40, 80, 196}},
                                                   {"$50", {30, 140, 60}},    {"$100", {40, 40, 40}},
                                                   {"$1000", {128, 40, 150}}, {"Other", {214, 120, 20}}};
    for (int i = 0; i < 6; ++i)
        Chip(upper, i * L::kWagerBand, L::kWagerBand, amounts[i].second, amounts[i].first);
    Picture(ctx, L::kBitmapWagerUpper, upper);

    Canvas lower(L::kWagerColumnW, L::kWagerLowerH);
    lower.Clear(kBlack);
    const std::pair<const char*, Rgb> kinds[] = {
        {"Win", {190, 150, 20}}, {"Place", {120, 124, 134}}, {"Show", {150, 90, 40}}};
    for (int i = 0; i < 3; ++i)
        Chip(lower, i * L::kWagerBand, L::kWagerBand, kinds[i].second, kinds[i].first);
    Picture(ctx, L::kBitmapWagerLower, lower);
}

void DrawStartButton(Context& ctx)
{
    Canvas c(L::kStartButtonW, L::kStartButtonH);
    c.Clear(kBlack);
    c.FillRoundRect(1, 1, L::kStartButtonW - 2, L::kStartButtonH - 2, 5, Rgb{30, 150, 50});
    c.StrokeRoundRect(1.5, 1.5, L::kStartButtonW - 3, L::kStartButtonH - 3, 5, Rgb{210, 240, 200}, 1);
    const char* letters[] = {"S", "T", "A", "R", "T"};
    for (int i = 0; i < 5; ++i)
        c.TextCentred(letters[i], L::kStartButtonW / 2.0, 9 + i * 11.5, Face::SansBold, 10, kWhite);
    Picture(ctx, L::kBitmapStart, c);
}

void DrawIcon(Context& ctx)
{
    Canvas c(32, 32, false);
    c.Clear(kKey);
    c.FillCircle(16, 16, 15, Rgb{30, 120, 50});
    // A horse's head looking left.
    const double hx[] = {22, 24, 20, 9, 6, 8, 14, 16, 18};
    const double hy[] = {28, 10, 4, 12, 17, 19, 16, 22, 28};
    c.FillPolygon(hx, hy, 9, Rgb{236, 226, 192});
    c.FillCircle(15, 11, 1.3, kBlack);
    ctx.Write(std::string(kRes) + "ICON_1.bmp", WriteBmp24(c.ToImage()));
}

// Samples of the room a sound's file leaves after its 44-byte header.
size_t Room(horse::HorseSound sound)
{
    return (static_cast<size_t>(L::kSoundFiles[static_cast<size_t>(sound)].bytes) - 44) / 2;
}

// Speech sped up (by resampling) when it would not fit.
Samples Fit(Samples s, size_t room)
{
    if (s.size() > room)
        s = Resample(s, static_cast<int>(s.size()), static_cast<int>(room));
    return s;
}

void Mix(Samples& into, const Samples& add, size_t at, float gain)
{
    for (size_t i = 0; i < add.size() && at + i < into.size(); ++i)
        into[at + i] += add[i] * gain;
}

void WriteSound(Context& ctx, horse::HorseSound sound, const Samples& s)
{
    const L::SoundFileEntry& e = L::kSoundFiles[static_cast<size_t>(sound)];
    ctx.Write(std::string(kFolder) + e.file, WriteWavOfSize(s, 16, static_cast<size_t>(e.bytes)));
}

// A bugle call on the open notes of the horn (G4 C5 E5 G5), well inside its file.
Samples BugleCall(size_t room)
{
    double seconds = static_cast<double>(room) / kSampleRate;
    Synth s(seconds, 11);
    const double g4 = 392.0, c5 = 523.25, e5 = 659.25, g5 = 783.99;
    const struct {
        double at, length, f;
    } notes[] = {{0.00, 0.14, g4}, {0.16, 0.14, c5}, {0.32, 0.14, e5}, {0.48, 0.30, g5}, {0.82, 0.14, e5},
                 {0.98, 0.14, g5}, {1.14, 0.14, e5}, {1.30, 0.14, c5}, {1.46, 0.50, g5}};
    for (const auto& n : notes) {
        Envelope env{0.02, 0.06, 0.75, 0.06};
        s.Tone(n.at, n.length, Wave::Saw, n.f, n.f, 0.35, env);
        s.Tone(n.at, n.length, Wave::Square, n.f * 2, n.f * 2, 0.08, env);
    }
    return s.Take(0.85);
}

// Hoof beats of a gallop, four to a stride; every beat has died away before the end, so
// the loop joins without a click.
Samples GallopLoop(size_t room)
{
    double seconds = static_cast<double>(room) / kSampleRate;
    Synth s(seconds, 23);
    const int strides = 3;
    const double stride = seconds / strides;
    const double beats[] = {0.0, 0.11, 0.22, 0.30};
    for (int k = 0; k < strides; ++k)
        for (double b : beats) {
            double at = k * stride + b * stride / 0.45;
            s.Noise(at, 0.07, 700, 0.8, Envelope{0.002, 0.05, 0.0, 0.015});
            s.Tone(at, 0.06, Wave::Sine, 110, 60, 0.5, Envelope{0.002, 0.05, 0.0, 0.01});
        }
    Samples out = s.Take(0.8);
    // The last milliseconds fade to silence.
    const size_t fade = 200;
    for (size_t i = 0; i < fade && i < out.size(); ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    out[0] = 0;
    return out;
}

Samples Fanfare(size_t room)
{
    double seconds = static_cast<double>(room) / kSampleRate;
    Synth s(seconds, 5);
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.08, seconds - i * 0.08 - 0.05, Wave::Saw, chord[i], chord[i], 0.18,
               Envelope{0.02, 0.2, 0.6, 0.2});
    return s.Take(0.5);
}

Samples StartingBell(size_t room)
{
    double seconds = static_cast<double>(room) / kSampleRate;
    Synth s(seconds, 3);
    for (int i = 0; i < 6; ++i)
        s.Bell(i * 0.16, 1318.5, 0.6, 0.5);
    return s.Take(0.85);
}

VoiceOptions Announcer()
{
    VoiceOptions v;
    v.speed = 175;
    v.pitch = 40;
    return v;
}

} // namespace

CASINO_ASSET_RECIPE(horse)
{
    using horse::HorseSound;
    for (int h = 1; h <= 8; ++h) {
        for (int frame = 1; frame <= 4; ++frame) {
            Canvas c(L::kHorseW, L::kHorseH);
            DrawHorse(c, kCoats[static_cast<size_t>(h - 1)], frame);
            Picture(ctx, L::HorseFrameBitmap(h, frame), c);
        }
    }
    Canvas tile(L::kTileW, L::kTileH, false);
    DrawBrickTile(tile);
    Picture(ctx, L::kBitmapTile, tile);
    DrawWagerColumns(ctx);
    DrawStartButton(ctx);
    Canvas erase(L::kHorseW, L::kHorseH);
    erase.Clear(kBlack);
    Picture(ctx, L::kBitmapErase, erase);
    DrawIcon(ctx);

    WriteSound(ctx, HorseSound::Val1, BugleCall(Room(HorseSound::Val1)));
    WriteSound(ctx, HorseSound::Gallops, GallopLoop(Room(HorseSound::Gallops)));
    const VoiceOptions voice = Announcer();
    Samples million = Fanfare(Room(HorseSound::Million));
    Mix(million, Fit(ctx.Spoken("A new millionaire!", voice), million.size()), 0, 0.7f);
    WriteSound(ctx, HorseSound::Million, million);
    WriteSound(ctx, HorseSound::StrtGate, StartingBell(Room(HorseSound::StrtGate)));
    WriteSound(ctx, HorseSound::TheyOff, Fit(ctx.Spoken("They're off!", voice), Room(HorseSound::TheyOff)));
    WriteSound(ctx, HorseSound::Inquiry, Fit(ctx.Spoken("Inquiry!", voice), Room(HorseSound::Inquiry)));
    WriteSound(ctx, HorseSound::Official, Fit(ctx.Spoken("Official!", voice), Room(HorseSound::Official)));

    ctx.WriteText(std::string(kFolder) + "horse.hlp", MarkdownToHtml(ctx.Source("horse/help.md"), "Hoofrun"));
}
