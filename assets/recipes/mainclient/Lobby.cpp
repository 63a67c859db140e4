// The lobby: a casino room with the name marquee, five game-slot frames sweeping down
// from the right, the cashier cabinet on the left, the player's board on the right and
// the status bar along the bottom.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/recipes/mainclient/Art.h"
#include "lumbra/mainclient/layout.h"

namespace mainclient_art {

namespace L = lumbra::mainclient::layout;
using assets::SetSource;

// Blends channel by channel: t = 0 gives a and t = 1 gives b. Keep t within 0 to 1, since the
// result is not clamped before it is narrowed to a byte. Halfway from 200 to 255 is 227.5, which
// rounds to 228.
Rgb Mix(Rgb a, Rgb b, double t)
{
    const auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Factors below 1 darken and factors above 1 lighten. Each channel is clamped and truncated by
// itself, so strong lightening shifts the hue: {190, 28, 32} at 1.7 becomes {255, 47, 54}.
Rgb Shade(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

void GoldFrame(Canvas& c, double x, double y, double w, double h, double radius, double width)
{
    c.StrokeRoundRect(x + width / 2, y + width / 2, w - width, h - width, radius, kGoldDark, width);
    c.StrokeRoundRect(x + width / 2, y + width / 2, w - width, h - width, radius, kGold, width * 0.6);
    c.StrokeRoundRect(x + width * 0.3, y + width * 0.3, w - width * 0.6, h - width * 0.6, radius, kGoldLight,
                      std::max(0.6, width * 0.15));
}

namespace {

// Back wall: wine-red velvet with a faint diamond damask; the ceiling's lamps glow on it.
void Wall(Canvas& c)
{
    const Stop wall[] = {{0, {34, 3, 10}}, {0.45, {86, 12, 28}}, {1, {60, 8, 20}}};
    c.GradientRect(0, 0, 640, 300, wall, 3, true);
    cairo_t* cr = c.Cr();
    // Visible rows are staggered by half the 28-pixel step: y = 8 and y = 64 give even quotients
    // and start at x = 14, while y = 36 and y = 92 give odd ones and start at 0. The row at -20
    // lies wholly above the picture.
    for (int y = -20; y < 300; y += 28)
        for (int x = (y / 28) % 2 ? 0 : 14; x < 660; x += 28) {
            const double xs[] = {x + 0.0, x + 7.0, x + 0.0, x - 7.0};
            const double ys[] = {y - 9.0, y + 0.0, y + 9.0, y + 0.0};
            cairo_move_to(cr, xs[0], ys[0]);
            for (int i = 1; i < 4; ++i)
                cairo_line_to(cr, xs[i], ys[i]);
            cairo_close_path(cr);
            SetSource(cr, {150, 40, 60}, 0.16);
            cairo_fill(cr);
        }
    // Each lamp is centred on the top edge, so half of its disc shows. The alpha reaches 0 at
    // radius 140, which is also the reach of the rectangle, so no box edge appears where glows
    // overlap.
    for (double lx : {200.0, 420.0, 600.0}) {
        cairo_pattern_t* p = cairo_pattern_create_radial(lx, 0, 0, lx, 0, 140);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.5, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.5, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, lx - 140, 0, 280, 140);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A gold picture rail where the wall meets the floor.
    c.FillRect(0, 296, 640, 5, kGoldDark);
    // The gold leaves one dark row above it and two below. The band also fills row 300, which
    // neither the wall (ending at 300) nor the carpet (starting at 301) paints.
    c.FillRect(0, 297, 640, 2, kGold);
}

// The floor: royal-blue carpet with a gold lattice, seen slightly from above.
void Carpet(Canvas& c)
{
    const Stop floor[] = {{0, {14, 16, 54}}, {1, {30, 36, 104}}};
    c.GradientRect(0, 301, 640, 161, floor, 2, true);
    cairo_t* cr = c.Cr();
    // The clip holds the lattice and the dots to the carpet. The matching restore at the end must
    // stay, or whatever is drawn next on this canvas would be cut to the same area.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 301, 640, 161);
    cairo_clip(cr);
    // Each top point sends one line to the right and one to the left, crossing into diamonds. A
    // line drifts 161 * 0.9 = 144.9 pixels sideways, so the starts run well past both sides, from
    // -480 to 960, to leave no bare corners.
    for (int i = -12; i <= 24; ++i) {
        const double x = i * 40.0;
        SetSource(cr, {200, 160, 70}, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x, 301);
        cairo_line_to(cr, x + 161 * 0.9, 462);
        cairo_move_to(cr, x, 301);
        cairo_line_to(cr, x - 161 * 0.9, 462);
        cairo_stroke(cr);
    }
    for (int row = 0; row < 5; ++row)
        for (int i = -2; i < 18; ++i) {
            // Odd rows are shifted by half a step and each row drifts 16 further right. Row 3
            // moves by 20 + 48 = 68, so starting at i = -2 puts its first dot at x = -12 and
            // leaves no gap at the left.
            const double y = 321 + row * 36.2, x = i * 40.0 + (row % 2 ? 20 : 0) + row * 16;
            c.FillCircle(x, y, 2.2, {170, 30, 40});
        }
    cairo_restore(cr);
}

// Light bulbs round a sign, every other one lit along the way round.
void Bulbs(Canvas& c, double x, double y, double w, double h, double step)
{
    const auto bulb = [&](double bx, double by, int n) {
        const bool lit = n % 2 == 0;
        c.FillCircle(bx, by, 3.2, lit ? Rgb{255, 248, 200} : Rgb{170, 120, 40});
        if (lit)
            c.FillCircle(bx - 0.8, by - 0.8, 1.2, {255, 255, 255});
    };
    // The sides are divided into whole steps close to the wanted spacing. For the marquee, 276 /
    // 13.9 rounds to 20 and 104 / 13.9 to 7, giving real gaps of 13.8 and about 14.9.
    const int across = static_cast<int>(w / step + 0.5), down = static_cast<int>(h / step + 0.5);
    for (int i = 0; i <= across; ++i) {
        bulb(x + i * w / across, y, i);
        // The bottom row is numbered from right to left, so the count runs clockwise round the
        // sign. A full turn has 2 * (across + down) bulbs, an even number, so lit and unlit still
        // alternate where the ring closes.
        bulb(x + w - i * w / across, y + h, across + down + i);
    }
    // The corners belong to the rows above, so the sides run from 1 to down - 1; including the
    // ends would draw corner bulbs twice.
    for (int i = 1; i < down; ++i) {
        bulb(x + w, y + i * h / down, across + i);
        bulb(x, y + h - i * h / down, 2 * across + down + i);
    }
}

void Marquee(Canvas& c)
{
    const double x = 16, y = 12, w = 300, h = 128;
    c.FillRoundRect(x + 4, y + 5, w, h, 14, {20, 2, 6});
    const Stop face[] = {{0, {150, 16, 34}}, {1, {70, 6, 18}}};
    cairo_save(c.Cr());
    // cairo_save does not set the current path aside, so any leftover path is dropped explicitly
    // before the fill.
    cairo_new_path(c.Cr());
    c.FillRoundRect(x, y, w, h, 14, {70, 6, 18});
    cairo_restore(c.Cr());
    // The gradient stops 8 pixels in, while the gold frame covers the outer 6; the flat fill
    // underneath shows in the strip between them.
    c.ClippedTo(x + 8, y + 8, w - 16, h - 16, [&] { c.GradientRect(x, y, w, h, face, 2, true); });
    GoldFrame(c, x, y, w, h, 14, 6);
    Bulbs(c, x + 12, y + 12, w - 24, h - 24, 13.9);
    // The name in gold with a dark drop shadow, and the line under it, all inside the
    // ring of bulbs (their centres 12 pixels in from the frame, 3 pixels round).
    for (const auto& [text, cy, size] :
         {std::tuple{"LUMBRA", y + 42.0, 36.0}, std::tuple{"RUDUDA", y + 78.0, 36.0}}) {
        c.TextCentred(text, x + w / 2 + 2, cy + 2, Face::SerifBold, size, {30, 2, 6});
        c.TextCentred(text, x + w / 2, cy, Face::SerifBold, size, kGold);
        // Offset up and left, then mostly covered by the next gold copy, this leaves just a fine
        // lit edge.
        c.TextCentred(text, x + w / 2 - 0.6, cy - 0.8, Face::SerifBold, size, kGoldLight);
        c.TextCentred(text, x + w / 2, cy, Face::SerifBold, size, kGold);
    }
    c.TextCentred("\xe2\x99\xa0 \xe2\x99\xa5 CASINO \xe2\x99\xa6 \xe2\x99\xa3", x + w / 2, y + 102,
                  Face::DejaVuSansBold, 10, kGoldLight);
}

// The empty slot: dark felt, the four suits faint, framed by the slot's pillars and rails.
void SlotFrame(Canvas& c, int slot)
{
    const L::Point p = L::kSlotPictures[static_cast<size_t>(slot)];
    const L::ButtonRow& row = L::kLobbyButtons[static_cast<size_t>(L::kRowFirstSlot + slot)];
    // The pillars fill what the slot's button row has beyond its picture on either side, so their
    // widths follow from the layout. RenderSlotHighlight takes such widths as its left and right.
    const int left = p.x - row.x, right = row.x + row.w - (p.x + L::kSlotPictureW);
    const double x = p.x, y = p.y, w = L::kSlotPictureW, h = L::kSlotPictureH;
    c.FillRect(x - left + 3, y + 3, w + left + right, h + 2, {12, 2, 4});
    const Stop felt[] = {{0, {10, 70, 36}}, {1, {4, 36, 18}}};
    c.GradientRect(x, y, w, h, felt, 2, true);
    c.FillRect(x, y, w, 3, {2, 20, 10});
    // The half-pixel offset centres a one-pixel stroke on a row or column of pixels, which keeps
    // it sharp instead of smeared over two. The other thin outlines here do the same.
    c.StrokeRoundRect(x + 6.5, y + 6.5, w - 13, h - 13, 6, {60, 120, 70}, 1);
    const char* suits[] = {"\xe2\x99\xa0", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3"};
    for (int i = 0; i < 4; ++i)
        c.TextCentred(suits[i], x + w / 2 - 54 + i * 36, y + h / 2 - 6, Face::DejaVuSans, 20,
                      i == 1 || i == 2 ? Rgb{90, 100, 56} : Rgb{40, 100, 60});
    c.TextCentred("OPEN TABLE", x + w / 2, y + h / 2 + 18, Face::SansBold, 10, {50, 110, 66});
    // Rails: thin gold lines above and below (the slots nearly touch), pillars at the sides.
    c.FillRect(x - left, y - 2, w + left + right, 2, kGold);
    c.FillRect(x - left, y + h, w + left + right, 2, kGoldDark);
    const Stop pillar[] = {{0, kGoldDark}, {0.4, kGoldLight}, {1, kGoldDark}};
    // The pillars come after the rails and are 2 pixels taller at each end, so they cover the
    // rails' ends and close the corners.
    c.GradientRect(x - left, y - 2, left, h + 4, pillar, 3, false);
    c.GradientRect(x + w, y - 2, right, h + 4, pillar, 3, false);
}

void Cabinet(Canvas& c)
{
    const double x = 28, y = 150, w = 94, h = 304;
    c.FillRoundRect(x + 4, y + 4, w, h, 10, {18, 4, 6});
    const Stop wood[] = {{0, {70, 34, 14}}, {0.5, {124, 66, 30}}, {1, {64, 30, 12}}};
    c.ClippedTo(x + 3, y + 3, w - 6, h - 6, [&] { c.GradientRect(x, y, w, h, wood, 3, false); });
    GoldFrame(c, x, y, w, h, 10, 4);
    // Three panels of 92 at a pitch of 101 begin at 157.5, 258.5 and 359.5; the last ends at
    // 451.5, just inside the cabinet's bottom at 454.
    for (int i = 0; i < 3; ++i)
        c.StrokeRoundRect(x + 9.5, y + 7.5 + i * 101, w - 19, 92, 6, {50, 22, 8}, 1);
}

void Board(Canvas& c)
{
    const double x = 506, y = 304, w = 128, h = 152;
    c.FillRoundRect(x + 4, y + 4, w, h, 10, {10, 4, 20});
    c.FillRoundRect(x, y, w, h, 10, {36, 20, 40});
    const Stop felt[] = {{0, {40, 14, 44}}, {1, {20, 6, 26}}};
    c.ClippedTo(x + 4, y + 4, w - 8, h - 8, [&] { c.GradientRect(x, y, w, h, felt, 2, true); });
    GoldFrame(c, x, y, w, h, 10, 4);
    const auto label = [&](const char* text, L::Point t, int width) {
        c.TextAt(text, t.x, t.y - 3, Face::SansBold, 9, kGold);
        // The dark box surrounds the layout's text area with a margin of 4 at the sides and 2
        // above and below, so it follows the layout when the text place moves.
        c.FillRoundRect(t.x - 4, t.y - 2, width + 8, L::kFontLineHeight + 4, 3, {6, 2, 8});
        c.StrokeRoundRect(t.x - 3.5, t.y - 1.5, width + 7, L::kFontLineHeight + 3, 3, kGoldDark, 1);
    };
    label("PLAYER", L::kNameText, L::kNameWidth);
    label("BALANCE", L::kBalanceText, L::kBalanceWidth);
}

void StatusBar(Canvas& c)
{
    const Stop bar[] = {{0, {44, 30, 20}}, {1, {16, 10, 6}}};
    c.GradientRect(0, 462, 640, 18, bar, 2, true);
    c.FillRect(0, 461, 640, 1, kGoldDark);
    c.FillRect(0, 462, 640, 1, kGold);
    const auto inset = [&](L::Point t, int width, int height) {
        c.FillRect(t.x - 2, t.y - 1, width + 4, height + 1, {4, 2, 2});
        // A light line along the bottom of the dark field makes it look sunk into the bar.
        c.FillRect(t.x - 2, t.y + height, width + 4, 1, {90, 70, 40});
    };
    inset(L::kStatusText, L::kStatusWidth, L::kStatusHeight);
    inset(L::kModeText, L::kModeWidth, L::kModeHeight);
    c.TextAt("MODE", 540, 477, Face::SansBold, 9, kGold);
}

// The web sign's place (row 13, never enabled): a little chip stack on the carpet.
void ChipStack(Canvas& c)
{
    const Rgb bodies[] = {{28, 28, 32}, {196, 24, 28}, {24, 140, 60}, {110, 40, 150}};
    for (int i = 0; i < 6; ++i) {
        // The stack is drawn from the bottom up, each chip 4 pixels higher and over the one
        // before, from 438 to 418.
        const double cy = 438 - i * 4.0;
        const Rgb b = bodies[i % 4];
        c.FillCircle(474, cy + 1, 15, Shade(b, 0.5));
        cairo_save(c.Cr());
        cairo_translate(c.Cr(), 474, cy);
        // The scale flattens the radius of 15 to a half-height of 6.75, giving the view from
        // above. It has to be undone for each chip, or the next would be moved and flattened on
        // top of this one.
        cairo_scale(c.Cr(), 1, 0.45);
        c.FillCircle(0, 0, 15, b);
        c.StrokeCircle(0, 0, 11, {240, 240, 230}, 1.6);
        cairo_restore(c.Cr());
    }
}

// A sweeping gold rail behind the slots, from the ceiling at the right to the floor.
void Rail(Canvas& c)
{
    cairo_t* cr = c.Cr();
    cairo_move_to(cr, 640, 50);
    cairo_curve_to(cr, 560, 250, 420, 380, 140, 470);
    SetSource(cr, {20, 4, 8}, 0.8);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_move_to(cr, 640, 46);
    cairo_curve_to(cr, 560, 246, 420, 376, 140, 466);
    SetSource(cr, kGoldDark);
    cairo_set_line_width(cr, 10);
    // The preserving strokes keep the curve for the next, narrower colour: 10, 5, then 1.5 wide.
    // The last is a plain stroke, which clears the path so that it cannot join a later shape.
    cairo_stroke_preserve(cr);
    SetSource(cr, kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetSource(cr, kGoldLight);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Merges the image into a full copy of the canvas and paints that copy back at the origin. It
// therefore needs c without a leftover transform or clip, and anything meant to lie underneath
// must be drawn already. Fractions in x and y are cut off.
void PasteAt(Canvas& c, const Image& img, double x, double y)
{
    Image base = c.ToImage();
    base.Paste(img, static_cast<int>(x), static_cast<int>(y));
    Canvas copy(base);
    cairo_set_source_surface(c.Cr(), cairo_get_target(copy.Cr()), 0, 0);
    cairo_paint(c.Cr());
}

} // namespace

// Painted from back to front, so the order of calls is the stacking order: the rail has to precede
// the slots that hide parts of it, and the status bar covers the rail's lower end. The buttons go
// on last, at the place and size of their layout rows, through the same RenderLobbyButton that
// makes the pressed looks.
Image RenderLobby()
{
    Canvas c(640, 480);
    Wall(c);
    Carpet(c);
    Rail(c);
    Marquee(c);
    Cabinet(c);
    Board(c);
    ChipStack(c);
    for (int s = 0; s < L::kVisibleSlots; ++s)
        SlotFrame(c, s);
    StatusBar(c);
    const struct {
        LobbyButton which;
        int row;
    } buttons[] = {{LobbyButton::Help, L::kRowHelp},         {LobbyButton::Options, L::kRowOptions},
                   {LobbyButton::Exit, L::kRowExit},         {LobbyButton::Cashier, L::kRowCashier},
                   {LobbyButton::UserInfo, L::kRowUserInfo}, {LobbyButton::News, L::kRowNews}};
    for (const auto& b : buttons) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<size_t>(b.row)];
        PasteAt(c, RenderLobbyButton(b.which, r.w, r.h, false), r.x, r.y);
    }
    return c.ToImage();
}

// ---- button looks ----------------------------------------------------------------------

namespace {

// Draws a button's sign round (cx, cy), with its measures scaled by r. RenderLobbyButton calls it
// twice, first for a shadow and then for the sign itself, so it must draw the same shape for any
// ink.
void Symbol(Canvas& c, LobbyButton which, double cx, double cy, double r, Rgb ink)
{
    cairo_t* cr = c.Cr();
    switch (which) {
    case LobbyButton::Help:
        c.TextCentred("?", cx, cy, Face::SerifBold, r * 1.5, ink);
        break;
    case LobbyButton::Options: {
        const int teeth = 8;
        for (int i = 0; i < teeth; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * 2 * std::numbers::pi / teeth);
            // A tooth reaches from 0.72 r down to 0.42 r, inside the hub's radius of 0.5 r, so no
            // gap opens between them. The hole in the hub is a darker disc, not a real opening.
            c.FillRect(-r * 0.16, -r * 0.72, r * 0.32, r * 0.3, ink);
            cairo_restore(cr);
        }
        c.FillCircle(cx, cy, r * 0.5, ink);
        c.FillCircle(cx, cy, r * 0.2, Shade(ink, 0.3));
        break;
    }
    case LobbyButton::Exit:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // With y pointing down, angles grow clockwise and the top is at 1.5 pi. The arc runs from
        // -0.32 pi to 1.32 pi and so leaves its gap at the top, where the upright stroke passes
        // through.
        cairo_arc(cr, cx, cy + r * 0.05, r * 0.5, -std::numbers::pi * 0.32, std::numbers::pi * 1.32);
        SetSource(cr, ink);
        cairo_set_line_width(cr, r * 0.2);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - r * 0.65);
        cairo_line_to(cr, cx, cy - r * 0.05);
        cairo_stroke(cr);
        break;
    case LobbyButton::Cashier:
        c.TextCentred("$", cx, cy, Face::SerifBold, r * 1.45, ink);
        break;
    case LobbyButton::UserInfo:
        c.FillCircle(cx, cy - r * 0.3, r * 0.28, ink);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + r * 0.42);
        cairo_scale(cr, 1, 0.62);
        // From pi to 2 pi is the upper half of the circle. The points are fixed under the
        // flattened scale as they are added, so restoring before the fill keeps the shape, and
        // closing the path draws the straight base.
        cairo_arc(cr, 0, 0, r * 0.52, std::numbers::pi, 2 * std::numbers::pi);
        cairo_restore(cr);
        cairo_close_path(cr);
        SetSource(cr, ink);
        cairo_fill(cr);
        break;
    case LobbyButton::News: {
        const double w = r * 1.1, h = r * 1.0;
        c.FillRect(cx - w / 2, cy - h / 2, w, h, ink);
        const Rgb line = Shade(ink, 0.35);
        c.FillRect(cx - w / 2 + 2, cy - h / 2 + 2, w - 4, h * 0.22, line);
        for (int i = 0; i < 3; ++i)
            c.FillRect(cx - w / 2 + 2, cy - h / 2 + h * (0.42 + i * 0.18), w - 4, 1.2, line);
        break;
    }
    }
}

// Each button's face colour and label, in LobbyButton's order.
struct ButtonArt {
    Rgb face;
    const char* label;
};
// ArtOf indexes this table with the enum's value, unchecked, so a new LobbyButton needs its entry
// at the same position.
constexpr ButtonArt kButtonArt[] = {{{40, 80, 190}, "HELP"},      {{30, 130, 70}, "SETUP"},
                                    {{190, 28, 32}, "EXIT"},      {{24, 130, 60}, "CASHIER"},
                                    {{36, 76, 170}, "USER INFO"}, {{170, 40, 40}, "NEWS"}};

const ButtonArt& ArtOf(LobbyButton which)
{
    return kButtonArt[static_cast<size_t>(which)];
}

} // namespace

Image RenderLobbyButton(LobbyButton which, int w, int h, bool pressed)
{
    Canvas c(w, h);
    const bool big =
        which == LobbyButton::Cashier || which == LobbyButton::UserInfo || which == LobbyButton::News;
    const double labelH = big ? 14 : 10;
    // The medallion fits the room above the label plate. A big 60 by 60 button leaves 46, so r =
    // 22 and cy = 23: the disc spans 1 to 45 and the plate starts at 46. The height must exceed
    // the label's by more than 2 for a positive radius.
    const double r = std::min(w, static_cast<int>(h - labelH)) / 2.0 - 1;
    const double cx = w / 2.0, cy = r + 1;
    const double push = pressed ? 1 : 0;
    const Rgb face = ArtOf(which).face;
    // A gold-rimmed medallion: rim, then the face lit from the top left (from below when
    // pressed in), then the symbol.
    c.FillCircle(cx, cy, r, kGoldDark);
    c.FillCircle(cx, cy, r - 1, pressed ? kGold : kGoldLight);
    // Slightly smaller and moved down and right, this disc leaves a light crescent at the top
    // left. When pressed, both discs are the same gold and the crescent disappears.
    c.FillCircle(cx + 0.6, cy + 0.6, r - 1.6, kGold);
    cairo_t* cr = c.Cr();
    // The minus signs matter: the pressed factor of -0.2 puts the bright centre below and to the
    // right, while 0.35 and 0.4 put it above and to the left.
    cairo_pattern_t* p = cairo_pattern_create_radial(
        cx - r * (pressed ? -0.2 : 0.35), cy - r * (pressed ? -0.2 : 0.4), r * 0.1, cx, cy, r * 1.1);
    const Rgb hi = Shade(face, pressed ? 0.9 : 1.7), lo = Shade(face, pressed ? 0.35 : 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
    cairo_set_source(cr, p);
    // The face stops 4 or 3 pixels short of r, which leaves the gold rim visible.
    cairo_arc(cr, cx, cy, r - (big ? 4 : 3), 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Symbol(c, which, cx + push + 0.8, cy + push + 0.8, r * 0.8, Shade(face, 0.25));
    Symbol(c, which, cx + push, cy + push, r * 0.8, pressed ? Rgb{255, 250, 200} : kInk);
    // The label on a small plate below.
    const double ly = h - labelH;
    c.FillRoundRect(1, ly, w - 2, labelH - 1, 3, pressed ? Rgb{60, 8, 16} : Rgb{24, 4, 8});
    c.StrokeRoundRect(1.5, ly + 0.5, w - 3, labelH - 2, 3, pressed ? kGoldLight : kGoldDark, 1);
    const double size = c.FittedSize(ArtOf(which).label, Face::SansBold, big ? 9 : 7, w - 5, 5);
    c.TextCentred(ArtOf(which).label, cx + push, ly + labelH / 2 - 0.5 + push, Face::SansBold, size,
                  pressed ? kGoldLight : kGold);
    return c.ToImage();
}

Image RenderSlotHighlight(int w, int h, int left, int right)
{
    Canvas c(w, h);
    const Stop lit[] = {{0, {255, 200, 60}}, {0.5, {255, 255, 230}}, {1, {255, 200, 60}}};
    // The pillars take the full height; the glow below starts half a pixel inside them on both
    // sides, so it never paints over them.
    c.GradientRect(0, 0, left, h, lit, 3, false);
    c.GradientRect(w - right, 0, right, h, lit, 3, false);
    // Inside the pillars a thin glow, seen when the slot has no picture.
    c.StrokeRoundRect(left + 1.5, 1.5, w - left - right - 3, h - 3, 4, {255, 230, 120}, 2);
    return c.ToImage();
}

Image RenderScrollTab(int w, int h, bool pressed)
{
    Canvas c(w, h);
    // Pressed, the brighter end moves from the top to the bottom.
    const Stop face[] = {{0, pressed ? kGold : kGoldLight}, {1, pressed ? kGoldLight : kGoldDark}};
    c.FillRoundRect(0, 0, w, h, h / 2.0, kGoldDark);
    c.ClippedTo(1, 1, w - 2, h - 2, [&] {
        cairo_new_path(c.Cr());
        c.FillRoundRect(1, 1, w - 2, h - 2, (h - 2) / 2.0, kGold);
    });
    cairo_save(c.Cr());
    cairo_new_path(c.Cr());
    // Cairo joins the second half circle to the first with a straight line, which forms the top
    // edge, and closing the path forms the bottom one. This needs w of at least h. The radius is
    // 1.5 short of the full tab, so the rim stays outside the gradient.
    cairo_arc(c.Cr(), h / 2.0, h / 2.0, h / 2.0 - 1.5, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cairo_arc(c.Cr(), w - h / 2.0, h / 2.0, h / 2.0 - 1.5, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_close_path(c.Cr());
    cairo_clip(c.Cr());
    c.GradientRect(0, 0, w, h, face, 2, true);
    cairo_restore(c.Cr());
    const double push = pressed ? 1 : 0;
    c.TextCentred("MORE GAMES", w / 2.0 + push, h / 2.0 + push, Face::SansBold, 8, {60, 20, 6});
    return c.ToImage();
}

Image RenderScrollArrow(int size, bool up, int frame)
{
    Canvas c(size, size);
    // The chevron bobs in the direction it points and brightens at the far end.
    const double phase = std::sin(frame * 2 * std::numbers::pi / L::kArrowFrames);
    const double bob = phase * 2.5 * (up ? -1 : 1);
    const Rgb body = Mix({200, 130, 20}, {255, 250, 200}, (phase + 1) / 2);
    const double s = size, m = s / 2;
    const double tip = up ? 3 + bob : s - 3 + bob, base = up ? s - 5 + bob : 5 + bob;
    // The outline goes from the tip round the right wing, down the shaft and back up the left. The
    // wings sit 8 behind the tip and the shaft is 8 wide; its length comes to size - 16, so the
    // size must be larger than 16.
    const double xs[] = {m, s - 2, m + 4, m + 4, m - 4, m - 4, 2};
    const double mid = up ? tip + 8 : tip - 8;
    const double ys[] = {tip, mid, mid, base, base, mid, mid};
    double shadowY[7];
    double shadowX[7];
    for (int i = 0; i < 7; ++i) {
        shadowX[i] = xs[i] + 1;
        shadowY[i] = ys[i] + 1;
    }
    c.FillPolygon(shadowX, shadowY, 7, {40, 10, 4});
    c.FillPolygon(xs, ys, 7, body);
    return c.ToImage();
}

} // namespace mainclient_art
