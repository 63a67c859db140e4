// The slot machine: the sprite sheet (the cabinet face with its reel windows, the pay
// glass drawn from the pay table, the tray, the lever at rest, the printed buttons and the
// bill slots; every button look, the 22 stop pictures and 66 spin frames drawn from the
// reel strip, the payout frames, the lever's poses, the coin and the font), the hit map,
// the machine's own sounds, the lobby picture and mod.inf.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/Text.h"
#include "lumbra/sl/layout.h"
#include "lumbra/sl/server/SlotPayTable.h"

namespace {

using namespace assets;
namespace L = lumbra::sl::layout;
namespace S = lumbra::sl;

constexpr const char* kFolder = "lumbra/GAMES/sl/";
constexpr const char* kWav = "lumbra/GAMES/wav/";

// The two keys are reserved for transparent ground, the first around sprites and the second around
// the font's glyphs. A picture that used either colour as paint would clash with that meaning.
const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 64};
const Rgb kCabinet{120, 14, 24}, kCabinetDark{40, 4, 10}, kCabinetLight{190, 40, 44};
const Rgb kGold{240, 196, 64}, kGoldDark{130, 90, 20}, kChrome{210, 212, 222}, kChromeDark{86, 88, 100};
const Rgb kReelPaper{250, 246, 232}, kReelShade{150, 140, 120}, kInk{255, 244, 210};
const Rgb kCherry{214, 20, 36}, kLeaf{40, 150, 50}, kBarInk{20, 24, 60}, kSeven{220, 24, 30};
const Rgb kGlass{12, 16, 60};

// Blends each channel from a (t = 0) to b (t = 1) and rounds to the nearest value: 40 mixed
// towards 0 at 0.35 gives 26. The difference is taken as int, so b may be darker than a. Keep t
// within 0 to 1, or the result can fall outside a byte.
Rgb Mix(Rgb a, Rgb b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// ---- The reel symbols ------------------------------------------------------------------

// Symbol 1 to 6 (cherry, bar, double bar, triple bar, seven, star) centred at (cx, cy),
// `scale` 1 on the reels (about 50 x 32).
void DrawSymbol(Canvas& c, int symbol, double cx, double cy, double scale)
{
    // All offsets and sizes are multiplied by the scale, so the same drawing serves the reels at
    // 1, the pay glass at 0.5 and the lobby picture at 0.8. Thin outlines keep a width of 1.
    const double s = scale;
    switch (symbol) {
    case 1: {
        c.Line(cx - 8 * s, cy + 4 * s, cx + 1 * s, cy - 12 * s, kLeaf, 2 * s);
        c.Line(cx + 9 * s, cy + 6 * s, cx + 1 * s, cy - 12 * s, kLeaf, 2 * s);
        const double lx[] = {cx + 1 * s, cx + 12 * s, cx + 4 * s};
        const double ly[] = {cy - 12 * s, cy - 15 * s, cy - 8 * s};
        c.FillPolygon(lx, ly, 3, kLeaf);
        for (const auto& [x, y] : {std::pair{cx - 9 * s, cy + 7 * s}, std::pair{cx + 9 * s, cy + 9 * s}}) {
            c.FillCircle(x, y, 8 * s, kCherry);
            c.StrokeCircle(x, y, 8 * s, {110, 0, 10}, 1);
            c.FillCircle(x - 3 * s, y - 3 * s, 2.2 * s, {255, 200, 200});
        }
        break;
    }
    case 2:
    case 3:
    case 4: {
        const int bars = symbol - 1;
        // More bars means thinner bars, so the stack stays within the symbol's height. At scale 1
        // a single bar is 14 high, a double 11 + 2 + 11 = 24 and a triple 3 * 9 + 2 * 2 = 31. The
        // triple starts at cy - 15.5 and its bars follow at steps of 11.
        const double h = (bars == 1 ? 14 : bars == 2 ? 11 : 9) * s, gap = 2 * s;
        const double total = bars * h + (bars - 1) * gap;
        for (int i = 0; i < bars; ++i) {
            const double y = cy - total / 2 + i * (h + gap);
            c.FillRoundRect(cx - 23 * s, y, 46 * s, h, 2.5 * s, kBarInk);
            c.StrokeRoundRect(cx - 23 * s + 0.5, y + 0.5, 46 * s - 1, h - 1, 2.5 * s, kGold, 1);
            c.TextCentred("BAR", cx, y + h / 2 + 0.5, Face::SansBold, h * 0.8, {255, 255, 255});
        }
        break;
    }
    case 5:
        // The dark copy goes down first, shifted right and down, so that the red seven over it
        // leaves only a shadow edge.
        c.TextCentred("7", cx + 1.5 * s, cy + 1.5 * s, Face::SerifBold, 36 * s, {90, 0, 0});
        c.TextCentred("7", cx, cy, Face::SerifBold, 36 * s, kSeven);
        break;
    case 6: {
        double xs[10], ys[10];
        // Ten corners lie 36 degrees apart, alternating between radius 17 and 7.5. The first angle
        // is -90 degrees, which is straight up because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 7.5 : 17) * s;
            xs[i] = cx + r * std::cos(a);
            ys[i] = cy + 1 * s + r * std::sin(a);
        }
        c.FillPolygon(xs, ys, 10, kGoldDark);
        // The corners are pulled in towards the same centre, (cx, cy + 1 * s), and reused for the
        // bright star. An outer corner goes from radius 17 to 14.62, and the dark star drawn
        // before stays visible as a rim.
        for (int i = 0; i < 10; ++i) {
            xs[i] = cx + (xs[i] - cx) * 0.86;
            ys[i] = cy + 1 * s + (ys[i] - cy - 1 * s) * 0.86;
        }
        c.FillPolygon(xs, ys, 10, {255, 214, 60});
        c.FillCircle(cx - 3 * s, cy - 3 * s, 2.5 * s, {255, 250, 210});
        break;
    }
    // Any other number, including the blank 0, draws nothing.
    default:
        break;
    }
}

// The reel window at `u` pixels along the strip (stop s's centre lies at 22 s; stop s + 1
// stands above stop s): the paper, the symbols in reach and the cylinder's shade.
Image ReelAt(double u)
{
    Canvas c(L::kReelW, L::kReelH);
    const Stop paper[] = {{0, kReelShade}, {0.22, kReelPaper}, {0.78, kReelPaper}, {1, kReelShade}};
    c.GradientRect(0, 0, L::kReelW, L::kReelH, paper, 4, true);
    // floor rather than a plain cast keeps the stop index right for a negative u as well. Four
    // stops on each side of it are tried, and the ones out of reach are dropped by the test on y.
    const int centre = static_cast<int>(std::floor(u / L::kStopPitch));
    for (int k = centre - 4; k <= centre + 4; ++k) {
        // The remainder of a negative k is negative in C++, so the stop count is added before the
        // second remainder. With 22 stops, k = -1 becomes 21 and k = 22 becomes 0, which closes
        // the strip into a ring.
        const int stop = ((k % S::kSlotStops) + S::kSlotStops) % S::kSlotStops;
        const int symbol = S::SlotReelStrip[static_cast<size_t>(stop)];
        // A larger k gives a smaller y, so later stops stand higher. At u = 22 stop 1 lies on the
        // middle of the window and stop 2 lies 22 pixels above it; as u grows, the symbols move
        // down.
        const double y = L::kReelH / 2.0 - (L::kStopPitch * k - u);
        // A blank stop has symbol 0 and leaves bare paper. The margin of one cell beyond each edge
        // keeps symbols whose centre is outside the window but whose edge still shows; the canvas
        // cuts off the rest.
        if (symbol != 0 && y > -L::kSymbolCellH && y < L::kReelH + L::kSymbolCellH)
            DrawSymbol(c, symbol, L::kReelW / 2.0, y, 1.0);
    }
    // The shade is painted after the symbols so that it darkens them along with the paper, fading
    // out over 16 pixels from the top and bottom edges. The pay line marks come later still and
    // keep their full colour.
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_pattern_t* top = cairo_pattern_create_linear(0, 0, 0, 16);
    cairo_pattern_add_color_stop_rgba(top, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(top, 1, 0, 0, 0, 0);
    cairo_set_source(cr, top);
    cairo_rectangle(cr, 0, 0, L::kReelW, 16);
    cairo_fill(cr);
    // The cairo context holds its own reference to its source pattern, so ours can be released
    // here; leaving it out would leak one pattern per picture.
    cairo_pattern_destroy(top);
    cairo_pattern_t* bottom = cairo_pattern_create_linear(0, L::kReelH - 16, 0, L::kReelH);
    cairo_pattern_add_color_stop_rgba(bottom, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(bottom, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, bottom);
    cairo_rectangle(cr, 0, L::kReelH - 16, L::kReelW, 16);
    cairo_fill(cr);
    cairo_pattern_destroy(bottom);
    cairo_restore(cr);
    // The pay line.
    c.Line(0, L::kReelH / 2.0, 3, L::kReelH / 2.0, {200, 0, 0}, 2);
    c.Line(L::kReelW - 3, L::kReelH / 2.0, L::kReelW, L::kReelH / 2.0, {200, 0, 0}, 2);
    return c.ToImage();
}

// A spin frame: the strip between its stop and the next, blurred as it moves.
Image SpinFrame(int f)
{
    constexpr int kSamples = 6;
    // With 3 frames per stop and a pitch of 22, frame 1 starts at u = 7.33 and frame 3 at 22,
    // exactly on stop 1. The last frames reach past the final stop, where ReelAt wraps round to
    // stop 0.
    const double u = L::kStopPitch * f / static_cast<double>(L::kFramesPerStop);
    // The vector starts zeroed and holds sums as double, so nothing is rounded until the average
    // is taken.
    std::vector<std::array<double, 3>> sum(static_cast<size_t>(L::kReelW * L::kReelH));
    for (int i = 0; i < kSamples; ++i) {
        // Six views are taken 22 / 3 / 6 = 1.22 pixels apart, starting at the frame's own
        // position. The sixth stops one step short of the next frame's start, so consecutive
        // frames blur over adjoining stretches of the strip. The divisor 3.0 has to agree with
        // kFramesPerStop for that to hold.
        const Image img = ReelAt(u + i * (L::kStopPitch / 3.0) / kSamples);
        for (size_t p = 0; p < sum.size(); ++p) {
            const Rgb c = RgbOf(img.argb[p]);
            sum[p][0] += c.r;
            sum[p][1] += c.g;
            sum[p][2] += c.b;
        }
    }
    Image out(L::kReelW, L::kReelH);
    // Each sum is at most 6 * 255, so the average fits a byte; its fraction is cut off.
    for (size_t p = 0; p < sum.size(); ++p)
        out.argb[p] =
            Argb({static_cast<uint8_t>(sum[p][0] / kSamples), static_cast<uint8_t>(sum[p][1] / kSamples),
                  static_cast<uint8_t>(sum[p][2] / kSamples)});
    return out;
}

// ---- Buttons, bills, plates ------------------------------------------------------------

ButtonStyle SlotStyle(Rgb face)
{
    return {.face = face,
            .text = {40, 10, 0},
            .disabledFace = {96, 60, 62},
            .disabledText = {60, 36, 38},
            .fontSize = 9};
}

// The face and the sheet's button looks are both drawn from this table, so a label or colour
// changed here changes in both places.
const PushRow kPushRows[] = {{S::kRowCashOut, "CASH OUT", {250, 150, 50}},
                             {S::kRowBetOne, "BET ONE", {250, 214, 70}},
                             {S::kRowSpin, "SPIN", {100, 220, 100}}};

// Bet 3 coins: a round red push button (on a transparent ground).
Image BetThreeButton(ButtonLook look)
{
    Canvas c(53, 53);
    const bool off = look == ButtonLook::Disabled, down = look == ButtonLook::Pressed;
    const Rgb face = off ? Rgb{100, 50, 54} : down ? Rgb{170, 20, 20} : Rgb{236, 40, 36};
    // The dark disc stays put while the cap moves from y = 26 to 27.5 when pressed, and the
    // lettering moves down by the same 1.5. The corners stay clear; for the sheet, DrawSheet
    // passes the picture through FillClear with the sprite key.
    c.FillCircle(26.5, 27.5, 25, {30, 4, 6});
    c.FillCircle(26.5, down ? 27.5 : 26, 23, face);
    c.StrokeCircle(26.5, down ? 27.5 : 26, 23, off ? Rgb{80, 60, 60} : kChrome, 1.5);
    const double y = down ? 28.5 : 27;
    const Rgb ink = off ? Rgb{70, 40, 40} : Rgb{255, 250, 230};
    c.TextCentred("BET", 26.5, y - 6, Face::SansBold, 10, ink);
    c.TextCentred("3", 26.5, y + 7, Face::SansBold, 15, ink);
    return c.ToImage();
}

// A bill in its slot: dim on the face, bright when it can be put in, pushed in when pressed.
Image BillLook(int dollars, ButtonLook look)
{
    Canvas c(32, 24);
    const bool lit = look != ButtonLook::Disabled;
    // Pressing moves the note and its text down by 3 but not the slot around them.
    const double dy = look == ButtonLook::Pressed ? 3 : 0;
    c.FillRoundRect(0, 0, 32, 24, 3, {22, 10, 12});
    c.FillRect(2, 2 + dy, 28, 17, lit ? Rgb{150, 214, 140} : Rgb{62, 70, 58});
    c.StrokeRoundRect(2.5, 2.5 + dy, 27, 16, 1, lit ? Rgb{30, 100, 40} : Rgb{40, 46, 38}, 1);
    c.TextCentred("$" + std::to_string(dollars), 16, 11 + dy, Face::SansBold, dollars >= 100 ? 7.5 : 9,
                  lit ? Rgb{12, 60, 16} : Rgb{90, 100, 86});
    // The slot's lip is painted last so that it covers the note. A pressed note spans y = 5 to 22,
    // and the lip from 20 to 23 hides its lower end, which makes it look pushed in.
    c.FillRect(2, 20, 28, 3, {10, 4, 6});
    return c.ToImage();
}

// A round icon of Help, Options or Quit.
Image Icon(const char* label, bool pressed, Rgb face)
{
    Canvas c(35, 43);
    const double dy = pressed ? 2 : 0;
    // Only the raised icon has a shadow; the pressed one moves down 2 pixels towards where the
    // shadow would be and is darkened by 35 percent.
    if (!pressed)
        c.FillCircle(17.5, 24, 16, {20, 4, 6});
    c.FillCircle(17.5, 21.5 + dy, 16, pressed ? Mix(face, {0, 0, 0}, 0.35) : face);
    c.StrokeCircle(17.5, 21.5 + dy, 16, kGold, 1.5);
    // label[1] is the closing zero of a one-character label, so "?" is set at 18 and "OPT" at 8.5.
    // The label needs at least one character for this read to stay inside the string.
    c.TextCentred(label, 17.5, 22 + dy, Face::SansBold, label[1] ? 8.5 : 18, {255, 255, 255});
    return c.ToImage();
}

// A machine plate ($0.25, $1, $5): dim on the face, lit for the machine in use.
void DrawPlate(Canvas& c, const char* label, bool lit)
{
    c.FillCircle(27, 27, 26, lit ? kGold : Rgb{70, 30, 30});
    c.FillCircle(27, 27, 22, lit ? Rgb{255, 236, 140} : Rgb{96, 44, 44});
    c.StrokeCircle(27, 27, 22, lit ? kGoldDark : Rgb{60, 20, 20}, 1.5);
    // label[2] is the closing zero of a two-character label: "$1" is set at 16 and "25c" at 13.
    // Labels shorter than two characters must not be passed.
    c.TextCentred(label, 27, 28, Face::SansBold, label[2] ? 13 : 16,
                  lit ? Rgb{140, 20, 10} : Rgb{150, 90, 80});
}

// The order follows the three machine rows counted up from kRowMachine025, because the same index
// picks both the label and the row.
constexpr const char* kPlateLabels[3] = {"25c", "$1", "$5"};

// ---- The lever -------------------------------------------------------------------------

constexpr int kLeverSceneH = L::kLeverArm.h + L::kLeverBase.h; // 250
// The rod and the hub turn about this point; it is measured from the scene's top left corner, not
// the screen's.
constexpr double kPivotX = 14.5, kPivotY = 212;                // in the scene

// The lever's pose p (0 at rest, 4 pulled) over the face's own pixels of the scene (the arm
// and base rectangles, 59 x 250 from (490, 213)).
Image LeverScene(const Image& under, int pose)
{
    // The canvas starts from the face's pixels, so the area around the lever shows the cabinet and
    // a pose can be laid over the previous one without a key.
    Canvas c(under);
    const double t = pose / 4.0;
    // The housing: a chrome block with the hub.
    c.FillRoundRect(1, 188, 27, 58, 5, kChromeDark);
    c.FillRoundRect(3, 190, 23, 54, 4, {150, 152, 166});
    c.FillCircle(kPivotX, kPivotY, 9, {60, 60, 72});
    // The knob moves in a straight line and grows on the way, as if coming towards the player.
    // Pose 0 puts it at (34, 20) with radius 12, pose 2 at (29, 95) with 15 and pose 4 at (24,
    // 170) with 18. The rod thickens from 5 to 7 alongside.
    const double knobX = 34 - 10 * t, knobY = 20 + 150 * t, knobR = 12 + 6 * t;
    const double rod = 5 + 2 * t;
    c.Line(kPivotX, kPivotY, knobX, knobY, {110, 112, 124}, rod + 2);
    c.Line(kPivotX, kPivotY, knobX, knobY, kChrome, rod);
    c.Line(kPivotX - 1, kPivotY, knobX - 1.5, knobY, {250, 250, 255}, 1.2);
    // The hub turns with the rod.
    const double a = -M_PI / 2 + t * 1.3;
    c.FillCircle(kPivotX, kPivotY, 6, {190, 192, 204});
    c.Line(kPivotX, kPivotY, kPivotX + 5 * std::cos(a), kPivotY + 5 * std::sin(a), {40, 40, 50}, 2);
    // The knob is drawn after the rod and hub so that it covers the rod's end.
    c.FillCircle(knobX, knobY, knobR, {150, 0, 10});
    c.FillCircle(knobX - 0.5, knobY - 0.5, knobR - 2, {230, 30, 30});
    c.FillCircle(knobX - knobR * 0.35, knobY - knobR * 0.35, knobR * 0.3, {255, 190, 180});
    return c.ToImage();
}

// ---- The face --------------------------------------------------------------------------

std::string Coins(int32_t v)
{
    return std::to_string(v);
}

// The amounts come from SlotPayTable, but the symbols beside them are chosen by line number in the
// code below. Reordering the table's lines without changing those branches would print amounts
// next to the wrong combination.
void DrawPayGlass(Canvas& c)
{
    const L::Rect g = L::kPayGlass;
    c.FillRoundRect(g.x - 4, g.y - 4, g.w + 8, g.h + 8, 8, kGoldDark);
    c.FillRoundRect(g.x, g.y, g.w, g.h, 6, kGlass);
    c.StrokeRoundRect(g.x + 2.5, g.y + 2.5, g.w - 5, g.h - 5, 5, kGold, 1);
    c.TextCentred("PAYS", g.x + g.w / 2.0, g.y + 14, Face::SerifBold, 14, kGold);
    const double colX[3] = {g.x + 128.0, g.x + 160.0, g.x + 195.0};
    const char* heads[3] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i)
        c.TextCentred(heads[i], colX[i], g.y + 31, Face::SansBold, 8, kInk);
    c.TextAt("COINS", g.x + 10, g.y + 34, Face::SansBold, 8, kInk);
    const double rowH = 22.5;
    for (int line = 0; line < S::kSlotPayLines; ++line) {
        const double cy = g.y + 50 + rowH * line;
        if (line % 2 == 0)
            c.FillRect(g.x + 6, cy - rowH / 2, g.w - 12, rowH, {22, 28, 84});
        if (line < 6) {
            const int symbol = 6 - line;
            for (int k = 0; k < 3; ++k)
                DrawSymbol(c, symbol, g.x + 22 + 33 * k, cy, 0.5);
        } else if (line == 6) {
            // This line stands for a mix of bars, shown by a single and a double one after the
            // word.
            c.TextAt("ANY", g.x + 8, cy + 3.5, Face::SansBold, 9, kInk);
            DrawSymbol(c, 2, g.x + 56, cy, 0.5);
            DrawSymbol(c, 3, g.x + 86, cy, 0.5);
        } else {
            for (int k = 0; k < (line == 7 ? 2 : 1); ++k)
                DrawSymbol(c, 1, g.x + 22 + 33 * k, cy, 0.5);
        }
        // The table's second index is the number of coins less one, so index 0 falls under the
        // heading "1".
        for (int coins = 0; coins < 3; ++coins)
            c.TextCentred(Coins(S::SlotPayTable[static_cast<size_t>(line)][static_cast<size_t>(coins)]),
                          colX[coins], cy + 0.5, Face::SansBold, 9, {255, 226, 90});
    }
}

// Paints the cabinet from back to front on one canvas, then pastes the controls in as separate
// pictures. The lever is left out, because DrawSheet still needs the bare pixels behind it.
Image DrawFace()
{
    Canvas c(640, 480);
    const Stop cabinet[] = {{0, kCabinetLight}, {0.5, kCabinet}, {1, kCabinetDark}};
    c.GradientRect(0, 0, 640, 480, cabinet, 3, true);
    c.StrokeRoundRect(3, 3, 634, 458, 14, kGoldDark, 3);
    c.StrokeRoundRect(5.5, 5.5, 629, 453, 12, kGold, 1);
    // The marquee and the coin entry on the left.
    const Stop marquee[] = {{0, {255, 220, 90}}, {1, {170, 110, 20}}};
    c.GradientRect(16, 14, 208, 70, marquee, 2, true);
    c.StrokeRoundRect(16.5, 14.5, 207, 69, 6, {90, 40, 0}, 2);
    for (int i = 0; i < 16; ++i)
        c.FillCircle(24 + i * 12.8, 19, 2, i % 2 ? Rgb{255, 255, 230} : kCherry);
    c.TextCentred("LUCKY", 121, 40, Face::SerifBold, 20, {120, 10, 10});
    c.TextCentred("SEVENS", 121, 66, Face::SerifBold, 22, {120, 10, 10});
    c.FillRoundRect(L::kCoinInArea.x - 4, L::kCoinInArea.y - 4, L::kCoinInArea.w + 8, L::kCoinInArea.h + 14,
                    8, {30, 6, 10});
    c.TextCentred("INSERT COIN", 158, 124, Face::SansBold, 10, kGold);
    c.FillRoundRect(144, 203, 86, 14, 4, kChromeDark);
    c.FillRoundRect(150, 208, 74, 5, 2, {0, 0, 0});
    DrawPayGlass(c);
    // The reel panel: three windows with chrome frames and the pay line between them.
    c.FillRoundRect(193, 252, 251, 109, 8, {20, 4, 8});
    c.StrokeRoundRect(193.5, 252.5, 250, 108, 8, kGold, 1.5);
    // Each window gets a frame 3 pixels wide outside its own rectangle, so a reel picture of
    // kReelW by kReelH can be laid in without touching the chrome.
    for (const L::Point& r : L::kReels) {
        c.FillRect(r.x - 3, r.y - 3, L::kReelW + 6, L::kReelH + 6, kChrome);
        c.FillRect(r.x - 1, r.y - 1, L::kReelW + 2, L::kReelH + 2, kChromeDark);
    }
    // The marks sit at the panel's middle, 252 + 109 / 2 = 306.5, one on each side of the windows.
    c.Line(196, 306.5, 204, 306.5, {230, 0, 0}, 2);
    c.Line(433, 306.5, 441, 306.5, {230, 0, 0}, 2);
    // The displays.
    struct Label {
        L::Rect field;
        const char* text;
    };
    const Label labels[] = {{L::kWinField, "WIN"}, {L::kCreditField, "CREDIT"}, {L::kBetField, "BET"}};
    for (const Label& l : labels) {
        c.FillRect(l.field.x - 2, l.field.y - 2, l.field.w + 4, l.field.h + 4, {0, 0, 0});
        c.StrokeRoundRect(l.field.x - 2.5, l.field.y - 2.5, l.field.w + 5, l.field.h + 5, 2, kGoldDark, 1);
        // The caption's width is measured first so that its right end stands 6 pixels left of the
        // field, whatever the word's length.
        const double w = c.TextWidth(l.text, Face::SansBold, 8);
        c.TextAt(l.text, l.field.x - 6 - w, l.field.y + 10, Face::SansBold, 8, kGold);
    }
    c.FillRect(L::kMoneyField.x - 2, L::kMoneyField.y - 2, L::kMoneyField.w + 4, L::kMoneyField.h + 4,
               {0, 0, 0});
    c.StrokeRoundRect(L::kMoneyField.x - 2.5, L::kMoneyField.y - 2.5, L::kMoneyField.w + 5,
                      L::kMoneyField.h + 5, 2, kGoldDark, 1);
    c.TextAt("BALANCE", L::kMoneyField.x, L::kMoneyField.y - 5, Face::SansBold, 8, kGold);
    c.TextAt("BILLS", 14, 328, Face::SansBold, 8, kGold);
    // The button deck, the tray and the status strip.
    c.FillRoundRect(160, 398, 324, 62, 8, {36, 6, 12});
    c.FillRoundRect(L::kTray.x - 5, L::kTray.y - 4, L::kTray.w + 10, L::kTray.h + 10, 5, kChromeDark);
    c.FillRect(L::kTray.x, L::kTray.y, L::kTray.w, L::kTray.h, {16, 14, 18});
    c.FillRect(0, 464, 640, 16, {0, 0, 0});
    // The canvas is turned into an image here; from now on parts are cropped from and pasted into
    // the image, and further drawing on the canvas would not reach the face.
    Image face = c.ToImage();
    for (int i = 0; i < 3; ++i) {
        const Rect r = ButtonRect(L::kButtons, S::kRowMachine025 + i);
        // Each plate is drawn over a crop of its own place, so the corners outside the round plate
        // keep the cabinet's gradient. The machine rows have to be consecutive for the + i to
        // work.
        Canvas plate(face.Crop(r));
        DrawPlate(plate, kPlateLabels[i], false);
        face.Paste(plate.ToImage(), r.x, r.y);
    }
    // Bills and bet buttons are painted in their disabled look, so the bare face shows a machine
    // that takes no input; the enabled and pressed looks lie elsewhere on the sheet. The five bill
    // rows are consecutive from kRowInsert1.
    for (int i = 0; i < 5; ++i) {
        const Rect r = ButtonRect(L::kButtons, L::kRowInsert1 + i);
        face.Paste(BillLook(L::kBillValues[i], ButtonLook::Disabled), r.x, r.y);
    }
    for (const PushRow& p : kPushRows) {
        const Rect r = ButtonRect(L::kButtons, p.row);
        face.Paste(RenderPushButton(p.label, r.w, r.h, ButtonLook::Disabled, SlotStyle(p.face)), r.x, r.y);
    }
    const Rect bet3 = ButtonRect(L::kButtons, S::kRowBetThree);
    face.Paste(BetThreeButton(ButtonLook::Disabled), bet3.x, bet3.y);
    const std::pair<int, const char*> icons[] = {
        {S::kRowHelp, "?"}, {S::kRowOptions, "OPT"}, {S::kRowQuit, "QUIT"}};
    for (const auto& [row, label] : icons) {
        const Rect r = ButtonRect(L::kButtons, row);
        // The colour is chosen by row here and by the label's first letter for the pressed icons
        // in DrawSheet. Change both together, or an icon will change colour when pressed.
        face.Paste(Icon(label, false, row == S::kRowQuit ? Rgb{170, 30, 30} : Rgb{40, 80, 170}), r.x, r.y);
    }
    return face;
}

// The lever scene's rectangle on the face.
Rect LeverRect()
{
    // The height covers the arm with the base straight below it, so one crop serves both parts as
    // long as they share their left edge.
    return {L::kLeverArm.x, L::kLeverArm.y, L::kLeverArm.w, kLeverSceneH};
}

// Payout frame k: a coin falling into the tray and landing on the pile.
Image PayoutFrame(const Image& tray, int k)
{
    Canvas c(tray);
    // The pile goes down before the falling coin, so the coin passes in front of it.
    for (int i = 0; i < 5; ++i)
        c.FillCircle(8 + i * 8.5, 22, 5, i % 2 ? kGoldDark : kGold);
    // The coin drops 3.2 pixels per frame and sways by one pixel: frame 0 has it at (24, -4), with
    // just its lower edge inside the picture, and frame 5 at (26, 12). From frame 5 on it also
    // carries a glint.
    const double y = -4 + k * 3.2, x = 25 + (k % 2 ? 1 : -1);
    c.FillCircle(x, y, 6.5, {255, 214, 80});
    c.StrokeCircle(x, y, 6.5, kGoldDark, 1);
    if (k >= 5)
        c.FillCircle(x + 3, y - 2, 1.5, {255, 255, 230});
    return c.ToImage();
}

// The ground around the coin is left clear and then filled with the sprite key, so the coin can be
// drawn over anything.
Image CoinSprite()
{
    Canvas c(L::kCoin.w, L::kCoin.h);
    c.FillCircle(16, 16, 14, {232, 184, 44});
    c.StrokeCircle(16, 16, 14, {130, 90, 10}, 1.5);
    c.StrokeCircle(16, 16, 10, {255, 232, 140}, 1);
    c.TextCentred("7", 16, 17, Face::SerifBold, 14, {150, 20, 10});
    return FillClear(c.ToImage(), kKey);
}

// Builds the face first, because the lever, payout and plate pictures are cut from it, then places
// each picture at its position from the layout. The entry names matter beyond error messages: the
// recipe below selects keyed entries by them.
SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/sl/res/s_data.bmp", L::kSheetW, L::kSheetH, Rgb{20, 6, 10});
    Image face = DrawFace();
    const Rect lever = LeverRect();
    // The crop has to be taken before the resting lever is pasted on the next line. Otherwise each
    // pose would be drawn over a lever at rest and show two knobs.
    const Image under = face.Crop(lever);
    face.Paste(LeverScene(under, 0), lever.x, lever.y);
    sheet.Place("face", ToRect(L::kFace), face);

    // PushRow::row indexes kButtons directly, so the row numbers must match that array's order.
    for (const PushRow& p : kPushRows)
        PlacePushButtonLooks(sheet, p.label, L::kButtons[static_cast<size_t>(p.row)], SlotStyle(p.face));
    // The lambda is called for a look and returns the round button with its clear corners turned
    // into the key.
    PlaceButtonLooks(sheet, "BET 3", L::kButtons[S::kRowBetThree],
                     [](ButtonLook look) { return FillClear(BetThreeButton(look), kKey); });
    for (int i = 0; i < 5; ++i) {
        sheet.Place("bill enabled $" + std::to_string(L::kBillValues[i]),
                    {L::kBillEnabled[i].x, L::kBillEnabled[i].y, 32, 24},
                    FillClear(BillLook(L::kBillValues[i], ButtonLook::Normal), kKey));
        sheet.Place("bill pressed $" + std::to_string(L::kBillValues[i]),
                    {L::kBillPressed[i].x, L::kBillPressed[i].y, 32, 24},
                    FillClear(BillLook(L::kBillValues[i], ButtonLook::Pressed), kKey));
    }
    const std::pair<L::Point, const char*> pressed[] = {
        {L::kHelpPressed, "?"}, {L::kOptionsPressed, "OPT"}, {L::kQuitPressed, "QUIT"}};
    for (const auto& [at, label] : pressed)
        sheet.Place(
            std::string("icon pressed ") + label, {at.x, at.y, 35, 43},
            FillClear(Icon(label, true, label[0] == 'Q' ? Rgb{170, 30, 30} : Rgb{40, 80, 170}), kKey));
    sheet.Place("coin", ToRect(L::kCoin), CoinSprite());

    // A position of kStopPitch * s puts stop s exactly on the pay line, so these are the sharp
    // pictures for a reel at rest, without the blur of SpinFrame.
    for (int s = 0; s < S::kSlotStops; ++s) {
        const L::Point at = L::StopPicture(s);
        sheet.Place("stop " + std::to_string(s), {at.x, at.y, L::kReelW, L::kReelH},
                    ReelAt(static_cast<double>(L::kStopPitch * s)));
    }
    for (int f = 0; f < L::kSpinFrames; ++f) {
        const L::Point at = L::SpinFrame(f);
        sheet.Place("spin " + std::to_string(f), {at.x, at.y, L::kReelW, L::kReelH}, SpinFrame(f));
    }
    // The tray is cut from the finished face, so the payout frames replace the tray without a
    // visible edge.
    const Image tray = face.Crop(ToRect(L::kTray));
    for (int k = 0; k < L::kPayoutFrames; ++k) {
        const L::Point at = L::PayoutFrame(k);
        sheet.Place("payout " + std::to_string(k), {at.x, at.y, L::kTray.w, L::kTray.h},
                    PayoutFrame(tray, k));
    }
    for (int i = 0; i < 3; ++i) {
        const Rect r = ButtonRect(L::kButtons, S::kRowMachine025 + i);
        // The $5 plate is drawn keyed, the others over the face's own pixels.
        Canvas plate = i == 2 ? Canvas(L::kMachineSize, L::kMachineSize) : Canvas(face.Crop(r));
        DrawPlate(plate, kPlateLabels[i], true);
        const Image img = i == 2 ? FillClear(plate.ToImage(), kKey) : plate.ToImage();
        sheet.Place(std::string("machine marked ") + kPlateLabels[i],
                    {L::kMachineMarked[i].x, L::kMachineMarked[i].y, L::kMachineSize, L::kMachineSize}, img);
    }
    // Each pose is drawn as one scene and then cut in two, so the rod lines up across the joint.
    // The arm is the top kLeverArm.h rows and the base starts right under it in the scene; on the
    // sheet the base lies kLeverBaseBelow under the arm's top.
    for (int pose = 0; pose < L::kLeverPoses; ++pose) {
        const Image scene = LeverScene(under, pose);
        const int y = L::kLeverFrameY[pose];
        sheet.Place("lever arm " + std::to_string(pose), {L::kLeverSheetX, y, L::kLeverArm.w, L::kLeverArm.h},
                    scene.Crop({0, 0, L::kLeverArm.w, L::kLeverArm.h}));
        sheet.Place("lever base " + std::to_string(pose),
                    {L::kLeverSheetX, y + L::kLeverBaseBelow, L::kLeverBase.w, L::kLeverBase.h},
                    scene.Crop({0, L::kLeverArm.h, L::kLeverBase.w, L::kLeverBase.h}));
    }

    // The ink and edge colours are the two ends of the "font" ramp in SlotPalette, which gives the
    // glyphs' edges matching steps. Change them together.
    RenderFittedFont(sheet, CellsOf(L::kFont), L::kLineHeight, kFontKey,
                     {.ink = {255, 196, 60}, .edge = {170, 110, 20}});
    // This comes after the last entry so that the check covers the complete sheet.
    sheet.Check();
    return sheet;
}

// Asks for the keys and the machine's main colours before adding the pictures. The ramps give the
// gradients and soft edges steps to land on: 86 in all, with 20 for the cabinet. The pictures are
// passed by pointer and stay the caller's, so they must outlive the call.
Palette SlotPalette(const std::string& name, const std::vector<const Image*>& pictures)
{
    PaletteBuilder p(name);
    p.Key("sprite key", kKey);
    p.Key("font key", kFontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("reel paper", kReelPaper);
    p.Named("cherry", kCherry);
    p.Named("leaf", kLeaf);
    p.Named("bar ink", kBarInk);
    p.Named("glass", kGlass);
    p.Ramp("cabinet", kCabinetDark, kCabinetLight, 20);
    p.Ramp("gold", {90, 60, 10}, {255, 240, 170}, 18);
    p.Ramp("chrome", {40, 42, 52}, {240, 242, 250}, 16);
    p.Ramp("paper", {60, 52, 40}, kReelPaper, 16);
    p.Ramp("red", {80, 0, 6}, {255, 120, 110}, 12);
    p.Ramp("font", {170, 110, 20}, {255, 196, 60}, 4);
    for (const Image* picture : pictures)
        p.AddPicture(*picture);
    return p.Build();
}

// Draws the lobby tile on its own, without the machine's sheet, and finishes by rounding its
// corners with the sprite key.
Image LobbyPicture()
{
    // The lobby's game slot: three reels showing sevens under the name.
    constexpr int w = 256, h = 80;
    Canvas c(w, h);
    c.Clear(kKey);
    const Stop back[] = {{0, kCabinetLight}, {1, kCabinetDark}};
    c.GradientRect(0, 0, w, h, back, 2, true);
    c.StrokeRoundRect(2.5, 2.5, w - 5, h - 5, 8, kGold, 2);
    // The reels stand 36 apart and are 32 wide and 52 high, so each seven's centre is 16 to the
    // right of its reel's left edge and 26 below its top: (28, 40) for the first.
    for (int i = 0; i < 3; ++i) {
        c.FillRoundRect(12 + 36 * i, 14, 32, 52, 3, kReelPaper);
        DrawSymbol(c, 5, 28 + 36 * i, 40, 0.8);
    }
    // The size is fitted to a width of 110, starting from 24, so the name stays clear of the reels
    // whatever the font's widths.
    const double size = c.FittedSize("SLOTS", Face::SerifBold, 24, 110);
    c.TextCentred("SLOTS", 190, 36, Face::SerifBold, size, kGold);
    c.TextCentred("Three reels", 190, 58, Face::Sans, 11, kInk);
    return RoundSlotCorners(c.ToImage(), kKey);
}

// ---- Sounds ----------------------------------------------------------------------------

// The reels turning: twenty ratchet ticks over a hum, a whole second that loops cleanly.
Samples SpinLoop()
{
    Synth s(1.0, 71);
    // Twenty ticks at 0.05 seconds fill the second exactly. The last starts at 0.95, so the first
    // tick of the next round follows after the same gap and the rhythm does not stumble.
    for (int i = 0; i < 20; ++i) {
        s.Tone(i * 0.05, 0.018, Wave::Square, 820, 640, 0.25, {0.0005, 0.012, 0, 0.004});
        s.Noise(i * 0.05, 0.012, 4200, 0.18, {0.0005, 0.008, 0, 0.002});
    }
    // 98 Hz makes 98 whole waves in one second, so the hum ends where it began. A length or pitch
    // that broke a wave off would click at each repeat.
    s.Tone(0, 1.0, Wave::Triangle, 98, 98, 0.1, {0.0, 1.0, 1.0, 0.0});
    return s.Take(0.7);
}

// A reel caught by its brake.
Samples ReelCatch(double pitch)
{
    Synth s(0.3, 73);
    // The pitch factor scales both ends of the falling tone, 200 to 95 Hz at 1.0; the noise burst
    // stays the same.
    s.Tone(0, 0.22, Wave::Sine, 200 * pitch, 95 * pitch, 1.0, {0.001, 0.16, 0, 0.04});
    s.Noise(0, 0.04, 2800, 0.7, {0.0005, 0.025, 0, 0.006});
    return s.Take();
}

// The last reel: the catch and a short chime.
Samples LastReel()
{
    Synth s(0.7, 79);
    s.Tone(0, 0.22, Wave::Sine, 180, 90, 0.9, {0.001, 0.16, 0, 0.04});
    s.Noise(0, 0.04, 2800, 0.6, {0.0005, 0.025, 0, 0.006});
    // The chime starts at 0.08 seconds, while the thump, which lasts until 0.22, is still
    // sounding, so the two are heard as one event.
    s.Bell(0.08, 1318.5, 0.35, 0.55);
    return s.Take();
}

// A slot machine's chunky push button.
Samples SlotButton()
{
    Synth s(0.12, 83);
    // A short falling tone gives the button its body and the noise burst of 12 milliseconds its
    // click; both start at 0.
    s.Tone(0, 0.08, Wave::Square, 330, 220, 0.35, {0.001, 0.05, 0, 0.02});
    s.Noise(0, 0.012, 5000, 0.5, {0.0005, 0.01, 0, 0.002});
    return s.Take(0.7);
}

// The lever: a long ratchet downwards and the spring back.
Samples LeverPull()
{
    Synth s(0.9, 89);
    // The last of the twelve ticks starts at 0.02 + 11 * 0.035 = 0.405 and is over by 0.417, so
    // the ratchet has ended before the spring begins at 0.45. The spring's tone rises and ends at
    // 0.8, inside the 0.9 seconds.
    for (int i = 0; i < 12; ++i)
        s.Noise(0.02 + i * 0.035, 0.012, 3500, 0.4, {0.0005, 0.01, 0, 0.002});
    s.Tone(0.45, 0.35, Wave::Sine, 160, 420, 0.5, {0.005, 0.25, 0, 0.08});
    s.Noise(0.45, 0.05, 1500, 0.5, {0.001, 0.04, 0, 0.01});
    return s.Take();
}

} // namespace

// Draws the sheet before making its palette, because the palette is built from the sheet's pixels.
// The hit map uses the same layout as the face, so the places that react stay on the buttons that
// are drawn.
CASINO_ASSET_RECIPE(sl)
{
    const std::string folder = kFolder, wav = kWav;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = SlotPalette("slots", {&sheet.Picture()});
    WriteModuleSheet(ctx, folder + "res/s_data.bmp", sheet, palette, kKey, kFontKey,
                     [](const std::string& e) {
                         // Picks the entries whose ground DrawSheet filled with the sprite key;
                         // rfind with position 0 tests for a prefix. The names are matched as
                         // text, so renaming an entry or adding a keyed one there means changing
                         // this list too.
                         return e.rfind("bill", 0) == 0 || e.rfind("icon", 0) == 0 || e == "coin" ||
                                e.rfind("BET 3", 0) == 0 || e == "machine marked $5";
                     });

    // Hit map: rows 1 to 15 and 17 over their rectangles, the lever over its arm and base.
    std::vector<HitButton> hits;
    for (int row = 1; row < L::kButtonRows; ++row) {
        const L::HitAreas a = L::HitAreasOf(row);
        // A row may have a second rectangle, as the lever does; width 0 marks one that is not
        // used. Both are entered under the same row number, so either one triggers the same
        // action.
        for (const L::Rect& r : {a.first, a.second})
            if (r.w > 0)
                hits.push_back({row, ToRect(r)});
    }
    WriteHitMap(ctx, folder + "res/s_button.bmp", hits);

    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, kCabinet, "7");

    const Image lobby = LobbyPicture();
    // The lobby picture gets a palette built from its own pixels alone, apart from the sheet's.
    // Its file name has to match the one given to WriteModInf below.
    ctx.Picture(folder + "slslot.bmp", lobby, SlotPalette("slots lobby", {&lobby}));
    WriteModInf(
        ctx, folder,
        {"Slot machine", "Slot Machine", "Loading the slot machine...", "slots", 6, "slots", "slslot.bmp"});

    // The machine's own sounds; button, CoinIn (Coinin.wav), CashOut (cashout.wav) and
    // casino03.mid are shared with other programs and written by the shared recipe.
    ctx.Sound(wav + "slotspin.wav", SpinLoop());
    ctx.Sound(wav + "spinstop.wav", ReelCatch(1.0));
    ctx.Sound(wav + "slotstop.wav", LastReel());
    ctx.Sound(wav + "slotbutt.wav", SlotButton());
    ctx.Sound(wav + "lever.wav", LeverPull());
}
