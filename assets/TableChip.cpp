#include "assets/TableChip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "assets/Canvas.h"

namespace assets {
namespace {

Rgb Scale(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

} // namespace

Image RenderTableChip(const ChipColours& k, std::string_view label, int width, int height, int edge,
                      Rgb outside)
{
    // Drawn on transparency, then cut at half alpha onto `outside`: the rim keeps the
    // chip's own colours instead of a blend with the key colour.
    Canvas c(width, height);
    cairo_t* cr = c.Cr();
    const double rx = width / 2.0 - 0.5, ry = (height - edge) / 2.0 - 0.5;
    const double cx = width / 2.0, top = ry + 0.5, bottom = top + edge;

    // The edge band: the lower half of the bottom ellipse joined to the top one, with
    // the spots showing as light stripes round the rim.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, top);
    cairo_line_to(cr, cx - rx, bottom);
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, std::numbers::pi, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + rx, top);
    cairo_close_path(cr);
    SetSource(cr, Scale(k.body, 0.62));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = std::numbers::pi * (0.12 + i * 0.152);
        const double x = cx - rx * std::cos(a);
        c.FillRect(x - 1.2, top, 2.4, ry + edge + 1, Scale(k.spots, 0.85));
    }
    cairo_restore(cr);
    cairo_new_path(cr);

    // The top face: rim, spots, inlay ring and the label.
    EllipsePath(cr, cx, top, rx, ry);
    SetSource(cr, k.body);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4 + std::numbers::pi / 8;
        const double x = cx + std::cos(a) * rx * 0.86, y = top + std::sin(a) * ry * 0.86;
        EllipsePath(cr, x, y, rx * 0.12, ry * 0.16);
        SetSource(cr, k.spots);
        cairo_fill(cr);
    }
    EllipsePath(cr, cx, top, rx * 0.64, ry * 0.64);
    SetSource(cr, Scale(k.body, 1.15));
    cairo_fill_preserve(cr);
    SetSource(cr, k.spots);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    EllipsePath(cr, cx, top, rx, ry);
    SetSource(cr, Scale(k.body, 0.5));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);

    const std::string text(label);
    double size = ry * 1.05;
    while (size > 5 && c.TextWidth(text, Face::SansBold, size) > rx * 1.15)
        size -= 0.25;
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, 1.0, 0.85);
    c.TextCentred(text, 0, 0, Face::SansBold, size, k.text);
    cairo_restore(cr);
    return KeyOut(c.ToImage(), outside);
}

Image RenderTableChip(int value, int width, int height, int edge, Rgb outside)
{
    return RenderTableChip(ChipColoursFor(value), std::to_string(value), width, height, edge, outside);
}

} // namespace assets
