// Roulette: the sprite sheet (the double-zero table in perspective with the layout drawn
// through the layout's own mapping, the wheel at rest, the small picture, the history
// panel, the fields and the normal looks of the buttons; every button look, the 37 wheel
// frames, the 16 small-picture frames, the balls, chips, markers, history digits and the
// font), the hit map (button rows, then every betting spot from the same mapping), a
// pocket map of the wheel frames for the art's test, the module's own sounds and voices,
// the lobby picture and mod.inf.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/CasinoSounds.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/TableChip.h"
#include "assets/Text.h"
#include "lumbra/ro/layout.h"

namespace {

using namespace assets;
namespace L = lumbra::ro::layout;
namespace R = lumbra::ro;

// Draws everything the roulette table shows and writes it as indexed bitmaps, along with the hit
// map, a pocket map, sounds and mod.inf. Drawing goes from Canvas to Image; DrawSheet places the
// images under element names, and the recipe at the end turns the finished sheet into palette
// indexes. Those names carry meaning, because the recipe picks the colour-keyed areas by them. The
// betting layout, the wheel frames and both maps take their geometry from lumbra::ro::layout, so
// the art and the clickable areas move together when it changes.
constexpr const char* kFolder = "lumbra/GAMES/ro/";
constexpr const char* kWav = "lumbra/GAMES/wav/";

// Pixels of this colour are left out when a sprite is drawn, so opaque art must not contain it.
// The helpers below compare with it exactly.
const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 64};
const Rgb kFelt{16, 110, 52}, kFeltDark{4, 44, 20};
const Rgb kWood{92, 46, 18}, kWoodDark{40, 18, 6};
const Rgb kGold{236, 204, 96}, kCream{246, 238, 214}, kLine{240, 240, 230};
const Rgb kRed{196, 22, 28}, kBlack{22, 22, 26}, kGreen{10, 140, 60};
const Rgb kField{8, 24, 14};

Rgb Scale(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Both zeros are sorted out first, so IsRedNumber decides only between red and black for the
// remaining results.
Rgb NumberColour(int result)
{
    if (result == 0 || result == R::kDoubleZero)
        return kGreen;
    return R::IsRedNumber(result) ? kRed : kBlack;
}

// ---- the layout -------------------------------------------------------------------------

// Four layout points mapped onto the screen and filled.
void FillMapped(Canvas& c, const L::GridPoint (&g)[4], Rgb fill)
{
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        // Only the corners go through the mapping and the edges between them are straight on
        // screen. The four points must follow the outline in order, or the polygon crosses itself.
        const L::ScreenPoint p = L::MapLayout(g[i]);
        xs[i] = p.x;
        ys[i] = p.y;
    }
    c.FillPolygon(xs, ys, 4, fill);
}

// The corners are listed going round the rectangle, as FillMapped needs.
void Quad(Canvas& c, double u0, double v0, double u1, double v1, Rgb fill)
{
    FillMapped(c, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, fill);
}

// Both ends are mapped, but the width is in screen pixels, so a line is equally thick at the near
// and far ends of the table.
void GridLine(Canvas& c, double u0, double v0, double u1, double v1, double width = 1.6)
{
    const L::ScreenPoint a = L::MapLayout({u0, v0}), b = L::MapLayout({u1, v1});
    c.Line(a.x, a.y, b.x, b.y, kLine, width);
}

// Only the anchor point follows the perspective. The letters stay upright and keep the given size,
// which is why callers choose a size for each label.
void Label(Canvas& c, const std::string& text, double u, double v, double size, Rgb ink = kLine)
{
    const L::ScreenPoint p = L::MapLayout({u, v});
    c.TextCentred(text, p.x, p.y, Face::SansBold, size, ink);
}

// Reaches 0.75 along u and 0.35 along v from its centre. At (5, -1.5) that is u 4.25 to 5.75 and v
// -1.85 to -1.15, inside the box from 4 to 6 and -2 to -1.
void Diamond(Canvas& c, double u, double v, Rgb fill)
{
    FillMapped(c, {{u - 0.75, v}, {u, v - 0.35}, {u + 0.75, v}, {u, v + 0.35}}, fill);
}

void DrawLayout(Canvas& c)
{
    // A darker felt border around the whole layout.
    Quad(c, -1.15, -2.15, 13.15, 3.15, kFeltDark);
    // In layout units u runs along the number rows and v across the columns. The numbers fill u 0
    // to 12 and v 0 to 3, the zeros lie at u below 0, the column bets at u above 12, and the
    // dozens and even-money boxes at negative v.
    Quad(c, -1, -2, 13, 3, kFelt);
    for (int k = 0; k < R::kLayoutRows; ++k)
        for (int col = 0; col < 3; ++col) {
            // Numbers rise across the columns first, then by row: k = 4 and col = 1 give 14, whose
            // cell covers u 4.08 to 4.92 and v 1.1 to 1.9. The margin leaves felt for the grid
            // lines.
            const int n = 3 * k + col + 1;
            Quad(c, k + 0.08, col + 0.1, k + 0.92, col + 0.9, NumberColour(n));
            Label(c, std::to_string(n), k + 0.5, col + 0.5, n < 10 ? 10 : 9, kCream);
        }
    // The two zeros share the three columns' width, so they meet at v = 1.5 with a gap of 0.16 for
    // the dividing line.
    Quad(c, -0.92, 0.08, -0.08, 1.42, kGreen);
    Quad(c, -0.92, 1.58, -0.08, 2.92, kGreen);
    Label(c, "0", -0.5, 0.75, 11, kCream);
    Label(c, "00", -0.5, 2.25, 11, kCream);
    for (int col = 0; col < 3; ++col)
        Label(c, "2 to 1", 12.5, col + 0.5, 7.5);
    // A dozen spans four rows, which puts the label centres at u = 2, 6 and 10.
    const char* dozens[3] = {"1st 12", "2nd 12", "3rd 12"};
    for (int d = 0; d < 3; ++d)
        Label(c, dozens[d], 4.0 * d + 2, -0.5, 10);
    Label(c, "1-18", 1, -1.5, 9);
    Label(c, "EVEN", 3, -1.5, 9);
    Diamond(c, 5, -1.5, kRed);
    Diamond(c, 7, -1.5, kBlack);
    Label(c, "ODD", 9, -1.5, 9);
    Label(c, "19-36", 11, -1.5, 9);
    // The lines: rows, columns, the bands and the boxes around them.
    for (int u = 0; u <= 12; ++u)
        GridLine(c, u, u % 4 == 0 ? -1 : 0, u, 3);
    // Steps of two rows mark off the six even-money boxes, whose labels and diamonds sit at the
    // odd values of u.
    for (int u = 0; u <= 12; u += 2)
        GridLine(c, u, -2, u, -1);
    // Only the outer two lines run back to u = -1 to frame the zeros. The inner two start at 0,
    // since they would otherwise cut through the green cells.
    for (int v = 0; v <= 3; ++v)
        GridLine(c, v == 0 || v == 3 ? -1 : 0, v, 13, v);
    GridLine(c, 0, -1, 12, -1);
    GridLine(c, 0, -2, 12, -2);
    GridLine(c, 0, -2, 0, 0);
    GridLine(c, 12, -2, 12, 0);
    GridLine(c, 13, 0, 13, 3);
    GridLine(c, -1, 0, -1, 3);
    GridLine(c, -1, 1.5, 0, 1.5, 1.2);
}

// ---- the wheel --------------------------------------------------------------------------

// A frame of the wheel, or the table's own picture of it (dimmed, with the text bands).
Image WheelPicture(double turn, bool table)
{
    Canvas c(L::kWheelW, L::kWheelH);
    cairo_t* cr = c.Cr();
    const Stop panel[] = {{0, Scale(kWood, 1.2)}, {1, kWoodDark}};
    c.GradientRect(0, 0, L::kWheelW, L::kWheelH, panel, 2, true);
    // From here to cairo_restore the origin is the wheel's centre and y is squashed by
    // kWheelSlant, so plain circles and angles come out as the slanted wheel.
    cairo_save(cr);
    cairo_translate(cr, L::kWheelCentreX, L::kWheelCentreY);
    cairo_scale(cr, 1, L::kWheelSlant);
    // Fills the band between two radii. The inner arc runs backwards, so the path encloses the
    // band alone and leaves what is inside r0 untouched.
    auto ring = [&](double r0, double r1, Rgb colour) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r1, 0, 2 * L::kPi);
        cairo_arc_negative(cr, 0, 0, r0, 2 * L::kPi, 0);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_fill(cr);
    };
    ring(L::kWheelRim - 6, L::kWheelRim, {150, 84, 36});
    ring(L::kPocketOuter + 1, L::kWheelRim - 6, {60, 30, 12});
    for (int p = 0; p < R::kResultCount; ++p) {
        // Pocket p is centred on this angle and reaches half a pocket to either side, so at turn 0
        // pocket 0 straddles the positive x axis.
        const double a = turn + p * L::kPocketAngle;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, L::kPocketOuter, a - L::kPocketAngle / 2, a + L::kPocketAngle / 2);
        cairo_arc_negative(cr, 0, 0, L::kPocketInner, a + L::kPocketAngle / 2, a - L::kPocketAngle / 2);
        cairo_close_path(cr);
        const Rgb col = NumberColour(L::kPocketNumbers[static_cast<std::size_t>(p)]);
        cairo_set_source_rgb(cr, col.r / 255.0, col.g / 255.0, col.b / 255.0);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgb(cr, kGold.r / 255.0, kGold.g / 255.0, kGold.b / 255.0);
    for (int p = 0; p < R::kResultCount; ++p) {
        // The half step puts the frets on the borders between pockets. They collect in one path,
        // which the single stroke after the loop draws.
        const double a = turn + (p + 0.5) * L::kPocketAngle;
        cairo_move_to(cr, L::kPocketInner * std::cos(a), L::kPocketInner * std::sin(a));
        cairo_line_to(cr, L::kPocketOuter * std::cos(a), L::kPocketOuter * std::sin(a));
    }
    cairo_stroke(cr);
    // The cone and its turret, turning with the wheel.
    cairo_pattern_t* cone = cairo_pattern_create_radial(-8, -8, 2, 0, 0, L::kPocketInner);
    // The light stop belongs to a small circle off centre, up and to the left. It does not depend
    // on turn, so the highlight stays in place while the arms rotate.
    cairo_pattern_add_color_stop_rgb(cone, 0, 0.95, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgb(cone, 1, 0.45, 0.25, 0.08);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, L::kPocketInner, 0, 2 * L::kPi);
    cairo_set_source(cr, cone);
    cairo_fill(cr);
    // Cairo's context holds its own reference to the source, so this releases only the one made
    // here.
    cairo_pattern_destroy(cone);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.85, 0.8, 0.7);
    for (int i = 0; i < 4; ++i) {
        const double a = turn + i * L::kPi / 2;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 20 * std::cos(a), 20 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 5, 0, 2 * L::kPi);
    cairo_set_source_rgb(cr, 0.9, 0.88, 0.8);
    cairo_fill(cr);
    // Back to picture pixels: the dimming, the text bands and the border below are not measured
    // from the wheel's centre and must not be squashed.
    cairo_restore(cr);
    if (table) {
        // At rest on the table: dimmed, with the three text lines over it.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        // Paints over everything drawn so far. The bands and the gold border come later and so
        // keep their full colours.
        cairo_paint(cr);
        // The fields are in table coordinates, so kWheelAt is subtracted. The width is chosen so
        // that a band ends at the picture's right edge: a field 20 in from the left starts at 17
        // and is kWheelW - 17 wide.
        for (const L::Rect& f : {L::kTotalField, L::kResultField, L::kWinField})
            c.FillRoundRect(f.x - L::kWheelAt.x - 3, f.y - L::kWheelAt.y - 1,
                            L::kWheelW - (f.x - L::kWheelAt.x) + 3, f.h + 2, 3, kField);
    }
    c.StrokeRoundRect(0.5, 0.5, L::kWheelW - 1, L::kWheelH - 1, 4, kGold, 1);
    return c.ToImage();
}

// The small picture: the wheel from above, frame i turned by i sixteenths.
Image IdlePicture(int frame)
{
    Canvas c(L::kIdleW, L::kIdleH);
    cairo_t* cr = c.Cr();
    c.Clear(kFeltDark);
    c.FillCircle(52, 58, 47, {150, 84, 36});
    c.FillCircle(52, 58, 42, {60, 30, 12});
    // The division by 3 spreads the whole run of frames over a third of a turn. With 16 frames one
    // step is 7.5 degrees.
    const double turn = frame * 2 * L::kPi / L::kIdleFrames / 3;
    for (int p = 0; p < R::kResultCount; ++p) {
        const double a = turn + p * L::kPocketAngle;
        cairo_new_path(cr);
        // Unlike WheelPicture this uses no slant, so the pockets form a true ring from radius 24
        // to 33 around (52, 58).
        cairo_arc(cr, 52, 58, 33, a - L::kPocketAngle / 2, a + L::kPocketAngle / 2);
        cairo_arc_negative(cr, 52, 58, 24, a + L::kPocketAngle / 2, a - L::kPocketAngle / 2);
        cairo_close_path(cr);
        const Rgb col = NumberColour(L::kPocketNumbers[static_cast<std::size_t>(p)]);
        cairo_set_source_rgb(cr, col.r / 255.0, col.g / 255.0, col.b / 255.0);
        cairo_fill(cr);
    }
    c.FillCircle(52, 58, 24, {200, 160, 70});
    for (int i = 0; i < 4; ++i) {
        const double a = turn + i * L::kPi / 2;
        c.Line(52, 58, 52 + 16 * std::cos(a), 58 + 16 * std::sin(a), {240, 230, 200}, 2.5);
    }
    c.FillCircle(52, 58, 4, {250, 246, 230});
    return c.ToImage();
}

Image Ball(int size, double radius)
{
    Canvas c(size, size);
    c.Clear(kKey);
    const double m = size / 2.0;
    c.FillCircle(m, m, radius, {150, 150, 160});
    c.FillCircle(m - 0.5, m - 0.5, radius - 1, {250, 250, 252});
    // Antialiasing has mixed the grey rim with the magenta key. A half-covered pixel is about
    // {202, 75, 207} and goes back to the key below, while one three-quarters covered has red near
    // 176 and stays. The ball's own greys have green of 150 or more, so they are never matched.
    Image img = c.ToImage();
    // The edge kept hard against the key.
    for (auto& px : img.argb)
        if (RgbOf(px).g < 120 && RgbOf(px).r > 200)
            px = Argb(kKey);
    return img;
}

// ---- sprites ----------------------------------------------------------------------------

Image RoundIcon(const char* label, bool pressed, Rgb face, Rgb outside)
{
    Canvas c(L::kIconW, L::kIconH);
    c.Clear(outside);
    // A pressed icon sits 2 pixels lower and loses its shadow, which makes it look pushed in.
    const double dy = pressed ? 2 : 0;
    if (!pressed)
        c.FillRoundRect(2, 6, 31, 35, 8, {10, 10, 20});
    c.FillRoundRect(1, 2 + dy, 31, 35, 8, pressed ? Scale(face, 0.7) : face);
    c.StrokeRoundRect(1.5, 2.5 + dy, 30, 34, 8, kGold, 1);
    // The second character tells a single sign from a word: "?" ends there and gets size 18, while
    // "OPT" and "QUIT" get 9. A label therefore needs at least one character.
    c.TextCentred(label, 16.5, 20 + dy, Face::SansBold, label[1] ? 9 : 18, {255, 255, 255});
    return c.ToImage();
}

// One icon in both its looks: at is its place on the table, where DrawTable paints the normal
// look, and pressed is the place on the sheet where DrawSheet puts the other.
struct Icon {
    L::Point at, pressed;
    const char* label;
    Rgb face;
};
const Icon kIcons[] = {{L::kHelpAt, L::kHelpPressed, "?", {40, 80, 170}},
                       {L::kOptionsAt, L::kOptionsPressed, "OPT", {40, 80, 170}},
                       {L::kQuitAt, L::kQuitPressed, "QUIT", {170, 30, 30}}};

Image ChipButton(int i, bool pressed)
{
    // Two pixels smaller than the button each way and pasted at (1, 1), which leaves a one-pixel
    // margin of key all round.
    Image chip = RenderTableChip(L::kChipValues[i], L::kChipButtonW - 2, L::kChipButtonH - 2, 4, kKey);
    Canvas c(L::kChipButtonW, L::kChipButtonH);
    c.Clear(kKey);
    Image out = c.ToImage();
    // Both looks cover the same pixels: a keyed look drawn over the other hides it.
    out.Paste(chip, 1, 1);
    out = KeyOut(std::move(out), kKey);
    // Key pixels are passed over, because darkening them would give {178, 0, 178}, which is no
    // longer the key and would be drawn as a visible frame.
    if (pressed)
        for (auto& px : out.argb)
            if (RgbOf(px) != kKey)
                px = Argb(Scale(RgbOf(px), 0.7));
    return out;
}

Image SelectMarker()
{
    Canvas c(L::kSelectMarker.w, L::kSelectMarker.h);
    c.Clear(kKey);
    // An arrow from the bottom left pointing up and right, at the chip it marks.
    const double xs[] = {23, 12, 15, 3, 1, 12, 9};
    const double ys[] = {1, 4, 8, 20, 18, 6, 12};
    c.FillPolygon(xs, ys, 7, kGold);
    return KeyOut(c.ToImage(), kKey);
}

Image WinMarker()
{
    Canvas c(L::kWinMarker.w, L::kWinMarker.h);
    c.Clear(kKey);
    // Painted from back to front: the body, the head over its top, the base over its foot and the
    // head's outline last.
    c.FillRoundRect(4, 8, 8, 20, 2, {230, 230, 236});
    c.FillCircle(8, 6, 5.5, {250, 250, 255});
    c.FillRoundRect(1, 26, 14, 5, 2, kGold);
    c.StrokeCircle(8, 6, 5.5, {120, 120, 130}, 1);
    return KeyOut(c.ToImage(), kKey);
}

// The history digits, 5 x 9, drawn from a 5 x 7 pixel pattern.
constexpr const char* kDigitRows[10][7] = {
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
};

// Every pixel is either pure ink or pure key, so no blended edges arise. The pattern starts one
// row down, which leaves the top row clear. The pattern table has ten entries, so d must be 0 to
// 9.
Image Digit(int d, Rgb ink)
{
    Image img(L::kGlyphW, L::kGlyphH, Argb(kKey));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (kDigitRows[d][y][x] == '#')
                img.At(x, y + 1) = Argb(ink);
    return img;
}

Image DrawTable()
{
    Canvas c(L::kTableW, L::kTableH);
    c.RadialGradient(330, 250, 420, Scale(kFelt, 1.25), kFeltDark);
    c.FillRect(0, 462, L::kTableW, 18, {0, 0, 0});
    DrawLayout(c);
    // The pile's tray.
    c.FillCircle(L::kPileAt.x, L::kPileAt.y, 13, Scale(kFeltDark, 0.8));
    c.StrokeCircle(L::kPileAt.x, L::kPileAt.y, 13, kGold, 1);
    // The history panel and the money field.
    c.FillRoundRect(L::kHistoryArea.x - 3, L::kHistoryArea.y - 3, L::kHistoryArea.w + 6,
                    L::kHistoryArea.h + 6, 3, kGold);
    c.FillRect(L::kHistoryArea.x, L::kHistoryArea.y, L::kHistoryArea.w, L::kHistoryArea.h, kCream);
    c.FillRoundRect(L::kMoneyField.x - 3, L::kMoneyField.y - 2, L::kMoneyField.w + 6, L::kMoneyField.h + 4, 3,
                    kField);
    c.TextAt("BALANCE", L::kMoneyField.x, L::kMoneyField.y - 5, Face::SansBold, 8, kGold);
    // The dark copy goes first, 2 pixels right and down, so that it shows as a shadow behind the
    // gold one.
    c.TextCentred("ROULETTE", 300, 28, Face::SerifBold, 26, Scale(kGold, 0.5));
    c.TextCentred("ROULETTE", 298, 26, Face::SerifBold, 26, kGold);
    Image table = c.ToImage();
    // Uses the same turn as wheel frame 0, so the resting picture and the first frame have their
    // pockets in the same places.
    table.Paste(WheelPicture(L::FrameTurn(0), true), L::kWheelAt.x, L::kWheelAt.y);
    table.Paste(IdlePicture(0), L::kIdleArea.x, L::kIdleArea.y);
    // The chips on the table are darkened to 0.45; the full-strength looks are separate sprites on
    // the sheet. Key pixels are neither darkened nor copied, so the felt stays visible around the
    // round chips.
    for (int i = 0; i < 5; ++i) {
        Image dim = ChipButton(i, false);
        for (auto& px : dim.argb)
            if (RgbOf(px) != kKey)
                px = Argb(Scale(RgbOf(px), 0.45));
        const L::Point at = L::kChipButtonAt[i];
        for (int y = 0; y < dim.height; ++y)
            for (int x = 0; x < dim.width; ++x)
                if (RgbOf(dim.At(x, y)) != kKey)
                    table.At(at.x + x, at.y + y) = dim.At(x, y);
    }
    for (const Icon& i : kIcons) {
        // Takes the table's colour near the icon's corner before the icon covers it, then uses it
        // outside the rounded corners so that they blend in.
        const Rgb under = RgbOf(table.At(i.at.x + 1, i.at.y + 1));
        table.Paste(RoundIcon(i.label, false, i.face, under), i.at.x, i.at.y);
    }
    return table;
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/ro/res/r_data.bmp", L::kSheetW, L::kSheetH, Rgb{20, 20, 24});
    sheet.Place("table", ToRect(L::kTable), DrawTable());
    for (int i = 0; i < 5; ++i) {
        const L::Point e = L::kChipButtonLook[i];
        // The recipe finds keyed areas by how these names begin. A sprite with key pixels under a
        // name it does not recognise would be left out of its keyed list.
        sheet.Place("chip button " + std::to_string(i), {e.x, e.y, L::kChipButtonW, L::kChipButtonH},
                    ChipButton(i, false));
        sheet.Place("chip button pressed " + std::to_string(i),
                    {e.x, L::kChipButtonPressedY, L::kChipButtonW, L::kChipButtonH}, ChipButton(i, true));
        const L::Point s = L::kChipSprite[i];
        sheet.Place("chip " + std::to_string(i), {s.x, s.y, L::kChipW, L::kChipH},
                    RenderTableChip(L::kChipValues[i], L::kChipW, L::kChipH, L::kChipStep, kKey));
    }
    // Pressed icons are drawn on the key instead of a sampled table colour, as they are laid over
    // the table later.
    for (const Icon& i : kIcons)
        sheet.Place(std::string("icon pressed ") + i.label, {i.pressed.x, i.pressed.y, L::kIconW, L::kIconH},
                    KeyOut(RoundIcon(i.label, true, i.face, kKey), kKey));
    for (int f = 0; f < L::kWheelFrames; ++f)
        sheet.Place("wheel " + std::to_string(f), ToRect(L::WheelFrame(f)),
                    WheelPicture(L::FrameTurn(f), false));
    // These frames are opaque and named "small 0", "small 1" and so on. Only the longer prefix
    // "small ball" counts as keyed, so the two kinds stay apart.
    for (int f = 0; f < L::kIdleFrames; ++f)
        sheet.Place("small " + std::to_string(f), ToRect(L::IdleFrame(f)), IdlePicture(f));
    sheet.Place("ball", ToRect(L::kBall), Ball(L::kBall.w, 4.5));
    sheet.Place("small ball", ToRect(L::kSmallBall), Ball(L::kSmallBall.w, 3));
    sheet.Place("win marker", ToRect(L::kWinMarker), WinMarker());
    sheet.Place("select marker", ToRect(L::kSelectMarker), SelectMarker());
    // The order must match the values of L::DigitInk, because the loop index is cast to that type
    // to find the place on the sheet.
    const Rgb inks[3] = {kBlack, kRed, kGreen};
    for (int ink = 0; ink < 3; ++ink)
        for (int d = 0; d < 10; ++d) {
            const L::Point at = L::DigitSource(d, static_cast<L::DigitInk>(ink));
            sheet.Place("digit " + std::to_string(ink) + std::to_string(d),
                        {at.x, at.y, L::kGlyphW, L::kGlyphH}, Digit(d, inks[ink]));
        }
    RenderFittedFont(sheet, CellsOf(L::kFont), L::kLineHeight, kFontKey,
                     {.ink = kCream, .edge = {150, 130, 96}});
    sheet.Check();
    return sheet;
}

Palette RoPalette(const Image& sheet)
{
    // Flat colours are entered by name and the ramps serve the shaded areas. Before the picture is
    // added the requests come to 98 entries: 2 keys, 8 named colours and ramps of 28, 20, 16, 14
    // and 10. An 8-bit bitmap can index 256.
    PaletteBuilder p("roulette");
    p.Key("sprite key", kKey);
    p.Key("font key", kFontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("red", kRed);
    p.Named("number black", kBlack);
    p.Named("green", kGreen);
    p.Named("cream", kCream);
    p.Named("line", kLine);
    p.Named("field", kField);
    p.Ramp("felt", {2, 30, 12}, {40, 160, 80}, 28);
    p.Ramp("wood", {20, 8, 2}, {170, 100, 50}, 20);
    p.Ramp("gold", {90, 64, 16}, {255, 236, 150}, 16);
    p.Ramp("grey", {30, 30, 34}, {230, 230, 236}, 14);
    p.Ramp("reds", {60, 4, 6}, {240, 70, 70}, 10);
    p.AddPicture(sheet);
    return p.Build();
}

// The pocket of every pixel of the wheel frames (pocket + 1, 0 off the ring), the frames
// one under the other: the art's test reads where the resting ball lies.
IndexedImage PocketMap()
{
    IndexedImage map(L::kWheelW, L::kWheelH * L::kWheelFrames);
    // Frame f starts at row f * kWheelH. Points are taken at pixel centres, hence the 0.5, and the
    // added 1 keeps pocket 0 distinct from the 0 that means no pocket.
    for (int f = 0; f < L::kWheelFrames; ++f)
        for (int y = 0; y < L::kWheelH; ++y)
            for (int x = 0; x < L::kWheelW; ++x)
                map.At(x, L::kWheelH * f + y) = static_cast<uint8_t>(L::PocketAt(f, {x + 0.5, y + 0.5}) + 1);
    return map;
}

// The hit map: the button rows' areas, then every spot of the layout; each spot's own
// point and the pixels right and below it carry its id.
IndexedImage RouletteHitMap()
{
    std::vector<HitButton> hits;
    // A row whose area has no width gets no hit area.
    for (int row = 1; row < L::kButtonRows; ++row) {
        const L::Rect a = L::RowArea(row);
        if (a.w > 0)
            hits.push_back({row, ToRect(a)});
    }
    IndexedImage map = RenderHitMap(hits);
    // Spots fill only pixels that no button has claimed. The map is half the screen's size, so a
    // map pixel stands for a 2 by 2 block and is tested at its middle: map (10, 20) asks about
    // screen point (21, 41).
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.At(x, y) == 0)
                map.At(x, y) = static_cast<uint8_t>(L::SpotAt({2.0 * x + 1, 2.0 * y + 1}));
    // Written last and without a check for 0, so a spot's own point answers with its id even where
    // the sampling above chose a neighbour. A point at (301, 205) lands on map (150, 102). Ids are
    // stored in one byte and must not exceed 255.
    for (int id = R::kFirstSpot; id <= R::kLastSpot; ++id) {
        const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
        map.At(p.x / 2, p.y / 2) = static_cast<uint8_t>(id);
    }
    return map;
}

Image SlotPicture()
{
    constexpr int w = 256, h = 80;
    Image out = PlainSlotGround(w, h, kWood, kFeltDark, kGold, kKey);
    Image wheel = WheelPicture(L::FrameTurn(5), false);
    // Halves the wheel by taking every second pixel in both directions, without averaging. Integer
    // division keeps 2 * x and 2 * y inside the source even for odd sizes.
    Image small(wheel.width / 2, wheel.height / 2);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.At(x, y) = wheel.At(2 * x, 2 * y);
    out.Paste(small, 14, 11);
    Canvas t(out);
    const double size = t.FittedSize("ROULETTE", Face::SerifBold, 24, 150);
    t.TextCentred("ROULETTE", 170, 36, Face::SerifBold, size, kGold);
    t.TextCentred("0 and 00", 170, 58, Face::Sans, 11, kCream);
    return RoundSlotCorners(t.ToImage(), kKey);
}

// The ball rolling round the rim: a low rumble with a soft tick, looped while it runs.
Samples RollSound()
{
    Synth s(1.2, 7);
    s.Noise(0, 1.2, 900, 0.35, {0.05, 0.1, 0.9, 0.05});
    // The ticks start 0.1 s apart from 0 to 1.1 s, so when the 1.2 s sound repeats, the next one
    // falls on the same beat.
    for (int i = 0; i < 12; ++i)
        s.Tone(0.1 * i, 0.03, Wave::Triangle, 2200, 1800, 0.08, {0.001, 0.02, 0.0, 0.01});
    return s.Take(0.7);
}

// The ball hopping over the frets into its pocket.
Samples BounceSound()
{
    Synth s(0.7, 11);
    // The gaps shrink from 0.16 to 0.05 s as the ball settles. The hops also get lower and softer,
    // from 2600 and 0.5 for the first to 1850 and 0.2 for the last.
    const double at[] = {0, 0.16, 0.29, 0.39, 0.46, 0.51};
    for (int i = 0; i < 6; ++i) {
        s.Tone(at[i], 0.05, Wave::Sine, 2600 - 150 * i, 1500, 0.5 - 0.06 * i, {0.001, 0.03, 0.0, 0.02});
        s.Noise(at[i], 0.03, 5000, 0.2, {0.001, 0.02, 0.0, 0.01});
    }
    return s.Take(0.85);
}

} // namespace

CASINO_ASSET_RECIPE(ro)
{
    const std::string folder = kFolder, wav = kWav;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = RoPalette(sheet.Picture());
    const int key = NearestIndex(palette, kKey);
    const int fontKey = NearestIndex(palette, kFontKey);
    // The whole sheet is converted plainly first; the table alone is then converted again with
    // dithering for its smooth gradients. Both key indexes are reserved there, so that dithering
    // does not put see-through pixels into the opaque table.
    IndexedImage indexed = Quantise(sheet.Picture(), palette);
    const IndexedImage table = Quantise(sheet.Picture().Crop(ToRect(L::kTable)), palette,
                                        {.dither = true, .transparentIndex = -1, .reserved = {key, fontKey}});
    // Copied back without an offset, which relies on kTable lying at the sheet's top left corner.
    for (int y = 0; y < table.height; ++y)
        for (int x = 0; x < table.width; ++x)
            indexed.At(x, y) = table.At(x, y);
    std::vector<Rect> keyed, fontCells;
    // Sorts the placed elements by name into areas that may hold the sprite key and areas that may
    // hold the font key. The table, the wheel frames and the small pictures fall into neither
    // list.
    for (const auto& r : sheet.Regions()) {
        const std::string& e = r.element;
        // rfind with position 0 tests for a prefix. The markers are searched for anywhere in the
        // name because the word comes last in "win marker" and "select marker".
        if (e.rfind("chip", 0) == 0 || e.rfind("icon", 0) == 0 || e.rfind("ball", 0) == 0 ||
            e.rfind("small ball", 0) == 0 || e.find("marker") != std::string::npos ||
            e.rfind("digit", 0) == 0)
            keyed.push_back(r.rect);
        if (e.rfind("glyph", 0) == 0)
            fontCells.push_back(r.rect);
    }
    CheckIndexUse(sheet.Name(), indexed, key, keyed);
    CheckIndexUse(sheet.Name(), indexed, fontKey, fontCells);
    ctx.Write(folder + "res/r_data.bmp", WriteBmp8(indexed, palette));
    // In this file and the next the pixel values are ids rather than colours, so both use the hit
    // map palette instead of the sheet's.
    ctx.Write(folder + "res/r_button.bmp", WriteBmp8(RouletteHitMap(), HitMapPalette()));
    ctx.Write(folder + "res/r_pockets.bmp", WriteBmp8(PocketMap(), HitMapPalette()));

    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, kGreen, "RO");

    const Image slot = SlotPicture();
    ctx.Picture(folder + "roslot.bmp", slot,
                SlotPalette("roulette slot", kKey, "felt", {2, 30, 12}, {40, 160, 80}, 16, slot));
    // The picture named here has to match the file name written just above.
    WriteModInf(ctx, folder,
                {"Roulette", "Roulette", "Loading Roulette...", "roulette", 5, "roulette", "roslot.bmp"});

    // The table's own effects and the announcer's words; the numbers 1 to 36, button,
    // chip, PlyWins and casino02.mid are the shared recipe's.
    ctx.Sound(wav + "roll2.wav", RollSound());
    ctx.Sound(wav + "bounce2.wav", BounceSound());
    ctx.Voice(wav + "TMax500.wav", "The table maximum is five hundred dollars", DealerVoice());
    ctx.Voice(wav + "yourmax.wav", "That is your maximum", DealerVoice());
    // Pairs of file name and spoken text. They differ for "duzero", which is why the text is not
    // derived from the name.
    const std::pair<const char*, const char*> words[] = {{"zero", "zero"}, {"duzero", "double zero"},
                                                         {"red", "red"},   {"black", "black"},
                                                         {"odd", "odd"},   {"even", "even"}};
    for (const auto& [file, text] : words)
        ctx.Voice(wav + file + ".wav", text, DealerVoice());
}
