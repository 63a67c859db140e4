/*
 * Draws pieces of a casino table's screen through cairo, from chips and buttons to the felt
 * itself. Each renderer paints on canvases of its own from back to front and returns an image, so
 * calls share no state beyond the constant chip colours. Highlights and shadows come mostly from
 * scaling one base colour. Button drawing also feeds sprite sheets, where a layout row gives the
 * size and position of each look.
 */
#include "assets/Elements.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace assets {
namespace {

// The first entry doubles as the fallback for values not listed here.
const ChipColours kChips[] = {
    {1, {236, 236, 228}, {40, 80, 190}, {30, 30, 30}},
    {5, {196, 24, 28}, {245, 245, 240}, {250, 250, 250}},
    {25, {24, 140, 60}, {245, 245, 240}, {250, 250, 250}},
    {100, {28, 28, 32}, {230, 200, 60}, {250, 250, 250}},
    {500, {110, 40, 150}, {245, 220, 120}, {250, 250, 250}},
    {1000, {236, 120, 20}, {40, 40, 40}, {20, 20, 20}},
};

// Scales each channel by `f`: below 1 darkens, above 1 lightens. The clamp keeps the conversion to
// a byte in range, so 200 at 1.3 gives 255, not 260. A zero channel stays zero at any factor.
Rgb Shade(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Only whole thousands are shortened: 1000 becomes "1K", while 1500 stays "1500".
std::string ValueText(int value)
{
    if (value >= 1000 && value % 1000 == 0)
        return std::to_string(value / 1000) + "K";
    return std::to_string(value);
}

} // namespace

// The reference points into the constant table, so it stays valid. An unknown value gets the first
// entry's colours, though RenderChip still prints the value it was given.
const ChipColours& ChipColoursFor(int value)
{
    for (const auto& c : kChips)
        if (c.value == value)
            return c;
    return kChips[0];
}

Image RenderChip(int value, int size, Rgb outside)
{
    const ChipColours& k = ChipColoursFor(value);
    Canvas c(size, size);
    c.Clear(outside);
    const double r = size / 2.0 - 0.5, cx = size / 2.0, cy = size / 2.0;
    c.FillCircle(cx, cy, r, Shade(k.body, 0.7));
    // Smaller and shifted half a pixel up and left, so the dark disc below shows as a rim, thicker
    // at the lower right.
    c.FillCircle(cx - 0.5, cy - 0.5, r - 1, k.body);
    // Edge spots: six blocks around the rim.
    cairo_t* cr = c.Cr();
    // Each block is drawn at the top of the rim in a frame turned by `i` times 60 degrees. Save
    // and restore keep the turns from adding up. At size 40, `r` is 19.5 and a block reaches from
    // 18.5 to about 13 units from the centre.
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        cairo_save(cr);
        cairo_translate(cr, cx - 0.5, cy - 0.5);
        cairo_rotate(cr, a);
        c.FillRect(-r * 0.14, -(r - 1), r * 0.28, r * 0.28, k.spots);
        cairo_restore(cr);
    }
    c.StrokeCircle(cx - 0.5, cy - 0.5, r * 0.62, k.spots, std::max(0.8, size / 24.0));
    const std::string t = ValueText(value);
    // Three or more characters get smaller type: at size 40, "25" is set at 14.4 and "100" at
    // 11.2.
    const double fs = size * (t.size() > 2 ? 0.28 : 0.36);
    c.TextCentred(t, cx - 0.5, cy - 0.5, Face::SansBold, fs, k.text);
    return c.ToImage();
}

Image RenderChipEdge(int value, int width, int height, Rgb outside)
{
    const ChipColours& k = ChipColoursFor(value);
    Canvas c(width, height);
    c.Clear(outside);
    // The marks below start at 10, 34, 58 and 82 percent of the width and are 8 percent wide,
    // which leaves equal margins at both ends.
    c.FillRoundRect(0.5, 0.5, width - 1, height - 1, height / 2.5, k.body);
    for (int i = 0; i < 4; ++i)
        c.FillRect(width * (0.1 + i * 0.24), 1, width * 0.08, height - 2, k.spots);
    c.Line(1, height - 1.0, width - 1, height - 1.0, Shade(k.body, 0.6), 1);
    return c.ToImage();
}

Image RenderPushButton(std::string_view label, int width, int height, ButtonLook look,
                       const ButtonStyle& style)
{
    Canvas c(width, height);
    const bool off = look == ButtonLook::Disabled, down = look == ButtonLook::Pressed;
    const Rgb face = off ? style.disabledFace : down ? Shade(style.face, 0.8) : style.face;
    c.Clear(Shade(face, 0.45));
    // A pressed button reverses the light, darker at the top and lighter at the bottom. Its face
    // is already darkened: a channel of 200 becomes 160, and the stops are then 136, 160 and 176.
    const Stop stops[] = {
        {0, Shade(face, down ? 0.85 : 1.25)}, {0.5, face}, {1, Shade(face, down ? 1.1 : 0.7)}};
    const double inset = 1.5;
    c.FillRoundRect(0, 0, width, height, style.radius, Shade(face, 0.45));
    // The inset leaves the dark shape beneath visible as a border round the gradient.
    c.ClippedTo(inset, inset, width - 2 * inset, height - 2 * inset,
                [&] { c.GradientRect(0, 0, width, height, stops, 3, true); });
    c.StrokeRoundRect(0.5, 0.5, width - 1, height - 1, style.radius, Shade(face, 0.4), 1);
    // Without a positive font size the text takes half the height, at most 16: a height of 24
    // gives 12, a height of 40 gives 16. The label is then fitted to the width less 6.
    const double fs = style.fontSize > 0 ? style.fontSize : std::min(height * 0.5, 16.0);
    const double size = c.FittedSize(label, style.font, fs, width - 6, 6);
    const double shift = down ? 1 : 0;
    // The light copy goes first, slightly down and right, so the label lies over it; a disabled
    // button has none.
    if (!off)
        c.TextCentred(label, width / 2.0 + shift + 0.7, height / 2.0 + shift + 0.7, style.font, size,
                      Shade(face, 1.5));
    c.TextCentred(label, width / 2.0 + shift, height / 2.0 + shift, style.font, size,
                  off ? style.disabledText : style.text);
    return c.ToImage();
}

// Both looks share the row's one width and height and differ only in position. `draw` is called
// once for each, before this returns.
void PlaceButtonLooks(SpriteSheet& sheet, const std::string& name, const lumbra::ButtonRow& row,
                      const std::function<Image(ButtonLook)>& draw)
{
    const int w = row[lumbra::kBtnWidth], h = row[lumbra::kBtnHeight];
    sheet.Place(name + " enabled", {row[lumbra::kBtnEnabledX], row[lumbra::kBtnEnabledY], w, h},
                draw(ButtonLook::Normal));
    sheet.Place(name + " pressed", {row[lumbra::kBtnPressedX], row[lumbra::kBtnPressedY], w, h},
                draw(ButtonLook::Pressed));
}

// The label serves both as the text on the button and as the start of its sprite names.
void PlacePushButtonLooks(SpriteSheet& sheet, const std::string& label, const lumbra::ButtonRow& row,
                          const ButtonStyle& style)
{
    PlaceButtonLooks(sheet, label, row, [&](ButtonLook look) {
        return RenderPushButton(label, row[lumbra::kBtnWidth], row[lumbra::kBtnHeight], look, style);
    });
}

Image RenderFeltTable(int width, int height, const std::vector<std::string>& legend, int betBoxes,
                      const FeltStyle& style)
{
    Canvas c(width, height);
    c.Clear(style.feltDark);
    c.RadialGradient(width / 2.0, height * 0.45, std::max(width, height) * 0.7, style.felt, style.feltDark);
    // The padded rail along the dealer's side.
    const Stop rail[] = {{0, style.railLight}, {0.6, style.rail}, {1, Shade(style.rail, 0.5)}};
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, width, 0);
    cairo_line_to(cr, width, style.railWidth);
    cairo_curve_to(cr, width * 0.75, style.railWidth + 10, width * 0.25, style.railWidth + 10, 0,
                   style.railWidth);
    cairo_close_path(cr);
    // The clip bounds the gradient to the curved rail; the restore below lifts it, or the bet
    // boxes and legend would be cut off too.
    cairo_clip(cr);
    c.GradientRect(0, 0, width, style.railWidth + 12, rail, 3, true);
    cairo_restore(cr);
    // The printed arc of bet boxes.
    const double cx = width / 2.0, cy = -height * 0.35, radius = height * 1.0;
    for (int i = 0; i < betBoxes; ++i) {
        const double spread = std::numbers::pi * 0.42;
        // Boxes run from left to right, each in the middle of its equal share of the spread. Three
        // boxes stand at about 115, 90 and 65 degrees, 90 being straight down. With no boxes the
        // loop, and so the division, is never reached.
        const double a = std::numbers::pi / 2 + spread / 2 - spread * (i + 0.5) / betBoxes;
        const double bx = cx + radius * std::cos(a), by = cy + radius * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        // Turns the box along the arc; one at the middle stays level.
        cairo_rotate(cr, a - std::numbers::pi / 2);
        c.StrokeRoundRect(-24, -17, 48, 34, 6, style.print, 2);
        cairo_restore(cr);
    }
    // Starts afresh, as cairo_arc would otherwise add a line from a leftover current point to the
    // arc's start.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, style.print.r / 255.0, style.print.g / 255.0, style.print.b / 255.0);
    cairo_arc(cr, cx, cy, radius * 0.78, std::numbers::pi * 0.28, std::numbers::pi * 0.72);
    cairo_stroke(cr);
    for (size_t i = 0; i < legend.size(); ++i)
        c.TextCentred(legend[i], cx, height * 0.36 + i * 24.0, i == 0 ? Face::SerifBold : Face::Serif,
                      i == 0 ? 22 : 16, style.print);
    return c.ToImage();
}

Image RenderPanel(int width, int height, Rgb face, Rgb border, int bevel)
{
    Canvas c(width, height);
    c.Clear(border);
    // Whatever this leaves uncovered, `bevel` pixels on each side, remains as the border.
    c.FillRect(bevel, bevel, width - 2 * bevel, height - 2 * bevel, face);
    c.Line(bevel, bevel + 0.5, width - bevel, bevel + 0.5, Shade(face, 1.3), 1);
    c.Line(bevel, height - bevel - 0.5, width - bevel, height - bevel - 0.5, Shade(face, 0.7), 1);
    return c.ToImage();
}

Image RenderFrame(int width, int height, Rgb colour, int thickness, Rgb inside)
{
    Canvas c(width, height);
    c.Clear(inside);
    const double t = thickness;
    // A stroke straddles its path, so the path is inset by half the thickness: at 4 it runs at 2
    // and covers 0 to 4.
    c.StrokeRoundRect(t / 2, t / 2, width - t, height - t, t, colour, t);
    c.StrokeRoundRect(t / 2, t / 2, width - t, height - t, t, Shade(colour, 1.4), 1);
    return c.ToImage();
}

Image RenderArrow(int size, ArrowDirection direction, Rgb colour, Rgb outside)
{
    Canvas c(size, size);
    c.Clear(outside);
    cairo_t* cr = c.Cr();
    cairo_translate(cr, size / 2.0, size / 2.0);
    // Indexed by the direction's numeric value, so the order must match the enum: left, right, up,
    // down. The polygon below points right, and positive angles turn clockwise because y grows
    // downwards.
    const double turn[] = {std::numbers::pi, 0, -std::numbers::pi / 2, std::numbers::pi / 2};
    cairo_rotate(cr, turn[static_cast<int>(direction)]);
    const double s = size / 2.0 - 1;
    const double xs[] = {-s, 0, 0, s, 0, 0, -s};
    const double ys[] = {-s * 0.35, -s * 0.35, -s, 0, s, s * 0.35, s * 0.35};
    c.FillPolygon(xs, ys, 7, colour);
    return c.ToImage();
}

// Each frame gets a new canvas, so nothing drawn in one carries into the next. Frame `f` lands at
// `f` times the frame's size along the strip: three frames 32 wide start at 0, 32 and 64.
Image RenderFrameStrip(int frameWidth, int frameHeight, int frames, bool vertical,
                       const std::function<void(Canvas&, int)>& draw)
{
    Image strip(vertical ? frameWidth : frameWidth * frames, vertical ? frameHeight * frames : frameHeight);
    for (int f = 0; f < frames; ++f) {
        Canvas c(frameWidth, frameHeight);
        draw(c, f);
        strip.Paste(Opaque(c.ToImage()), vertical ? 0 : f * frameWidth, vertical ? f * frameHeight : 0);
    }
    return strip;
}

} // namespace assets
