/*
 * Wraps a cairo image surface and its context for drawing shapes and text, and converts between
 * the program's straight-alpha images and cairo's premultiplied pixels. Drawing methods set the
 * source colour themselves and leave it set, along with line width and font, so code that draws
 * through Cr() must set what it needs. Transforms and clips made through Cr() apply to the methods
 * too, which lets callers scale or turn whole drawings. ToImage copies the result out at the end.
 */
#include "assets/Canvas.h"

#include <filesystem>
#include <numbers>
#include <string>

#include "assets/Error.h"

namespace assets {
namespace {

struct FaceInfo {
    Face face;
    const char* family;
    bool bold;
    bool italic;
    const char* file;
    const char* package;
};

// InfoOf searches by face, so the order is free except for the first entry, which is its fallback.
const FaceInfo kFaces[] = {
    {Face::Sans, "Liberation Sans", false, false,
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "fonts-liberation2"},
    {Face::SansBold, "Liberation Sans", true, false,
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "fonts-liberation2"},
    {Face::Serif, "Liberation Serif", false, false,
     "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "fonts-liberation2"},
    {Face::SerifBold, "Liberation Serif", true, false,
     "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf", "fonts-liberation2"},
    {Face::Mono, "Liberation Mono", false, false,
     "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "fonts-liberation2"},
    {Face::DejaVuSans, "DejaVu Sans", false, false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "fonts-dejavu-core"},
    {Face::DejaVuSansBold, "DejaVu Sans", true, false, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "fonts-dejavu-core"},
};

const FaceInfo& InfoOf(Face f)
{
    for (const auto& i : kFaces)
        if (i.face == f)
            return i;
    return kFaces[0];
}

} // namespace

void SetSource(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Draws a unit circle under a scaled transform. The path is not part of the state that cairo
// saves, so it outlives the restore, and a later stroke gets an even line width instead of one
// stretched by rx and ry. Both radii must be non-zero, since cairo refuses a zero scale and puts
// the context in an error state.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

void CheckFonts()
{
    for (const auto& i : kFaces)
        if (!std::filesystem::exists(i.file))
            throw AssetError(std::string("font file ") + i.file + " is missing: install the Debian package " +
                             i.package + " (scripts/install-deps)");
}

// Members are initialised in declaration order, and cr_ is created from surface_, so surface_ must
// stay declared before it.
Canvas::Canvas(int width, int height, bool antialias)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy),
      cr_(cairo_create(surface_.get()), cairo_destroy)
{
    // Shapes and text have separate antialiasing settings in cairo; both must be off for a picture
    // of pure colours.
    if (!antialias)
        cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    // Rounds glyph metrics to whole device pixels, which affects the advances that TextWidth
    // reports.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr_.get(), fo);
    cairo_font_options_destroy(fo);
}

Canvas::Canvas(const Image& start, bool antialias) : Canvas(start.width, start.height, antialias)
{
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(surface_.get());
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < height_; ++y) {
        // Rows are found by cairo's stride, which may be larger than four bytes times the width.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = start.At(x, y);
            const uint32_t a = AlphaOf(p);
            // Cairo stores colour multiplied by alpha. A channel of 200 at alpha 128 becomes
            // (25600 + 127) / 255 = 100; at alpha 255 the value is unchanged.
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) | pre(p & 0xff);
        }
    }
    cairo_surface_mark_dirty(surface_.get());
}

void Canvas::Colour(Rgb c)
{
    cairo_set_source_rgb(Cr(), c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void Canvas::Clear(Rgb c)
{
    cairo_save(Cr());
    // SOURCE replaces the pixels, alpha included, where the default operator would blend. The save
    // and restore keep the caller's operator and source colour.
    cairo_set_operator(Cr(), CAIRO_OPERATOR_SOURCE);
    Colour(c);
    cairo_paint(Cr());
    cairo_restore(Cr());
}

void Canvas::FillRect(double x, double y, double w, double h, Rgb c)
{
    Colour(c);
    cairo_rectangle(Cr(), x, y, w, h);
    cairo_fill(Cr());
}

// Four quarter arcs, clockwise from the top right; cairo joins the end of one to the start of the
// next with a straight line, which makes the sides. The radius should be at most half the shorter
// side, or the arcs overlap.
static void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void Canvas::FillRoundRect(double x, double y, double w, double h, double radius, Rgb c)
{
    Colour(c);
    RoundRectPath(Cr(), x, y, w, h, radius);
    cairo_fill(Cr());
}

// The line is centred on the path, half of it on either side: a 1-pixel outline fills whole pixels
// when its edges lie at .5 coordinates.
void Canvas::StrokeRoundRect(double x, double y, double w, double h, double radius, Rgb c, double width)
{
    Colour(c);
    cairo_set_line_width(Cr(), width);
    RoundRectPath(Cr(), x, y, w, h, radius);
    cairo_stroke(Cr());
}

void Canvas::FillCircle(double cx, double cy, double r, Rgb c)
{
    Colour(c);
    cairo_new_sub_path(Cr());
    cairo_arc(Cr(), cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_fill(Cr());
}

void Canvas::StrokeCircle(double cx, double cy, double r, Rgb c, double width)
{
    Colour(c);
    cairo_set_line_width(Cr(), width);
    cairo_new_sub_path(Cr());
    cairo_arc(Cr(), cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_stroke(Cr());
}

void Canvas::Line(double x0, double y0, double x1, double y1, Rgb c, double width)
{
    Colour(c);
    cairo_set_line_width(Cr(), width);
    cairo_move_to(Cr(), x0, y0);
    cairo_line_to(Cr(), x1, y1);
    cairo_stroke(Cr());
}

void Canvas::GradientRect(double x, double y, double w, double h, const Stop* stops, int count, bool vertical)
{
    cairo_pattern_t* p =
        vertical ? cairo_pattern_create_linear(x, y, x, y + h) : cairo_pattern_create_linear(x, y, x + w, y);
    // Stop positions run from 0 to 1 along the gradient's axis, not in pixels.
    for (int i = 0; i < count; ++i)
        cairo_pattern_add_color_stop_rgb(p, stops[i].at, stops[i].colour.r / 255.0, stops[i].colour.g / 255.0,
                                         stops[i].colour.b / 255.0);
    cairo_set_source(Cr(), p);
    cairo_rectangle(Cr(), x, y, w, h);
    cairo_fill(Cr());
    // The context holds its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(p);
}

// Paints the whole clip area, not just the circle: beyond `r` cairo carries on with the outer
// colour.
void Canvas::RadialGradient(double cx, double cy, double r, Rgb inner, Rgb outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, inner.r / 255.0, inner.g / 255.0, inner.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, outer.r / 255.0, outer.g / 255.0, outer.b / 255.0);
    cairo_set_source(Cr(), p);
    cairo_paint(Cr());
    cairo_pattern_destroy(p);
}

void Canvas::FillPolygon(const double* xs, const double* ys, int n, Rgb c)
{
    // Fewer than three points enclose no area.
    if (n < 3)
        return;
    Colour(c);
    cairo_move_to(Cr(), xs[0], ys[0]);
    for (int i = 1; i < n; ++i)
        cairo_line_to(Cr(), xs[i], ys[i]);
    cairo_close_path(Cr());
    cairo_fill(Cr());
}

void Canvas::SelectFace(Face face, double size)
{
    const FaceInfo& i = InfoOf(face);
    cairo_select_font_face(Cr(), i.family, i.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           i.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Cr(), size);
}

void Canvas::TextCentred(std::string_view text, double cx, double cy, Face face, double size, Rgb c)
{
    // Cairo wants a zero-terminated string, which a string_view does not promise.
    const std::string s(text);
    SelectFace(face, size);
    cairo_text_extents_t e;
    cairo_text_extents(Cr(), s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(Cr(), &fe);
    // Font-wide ascent and descent set the baseline, not this text's own height. With ascent 9,
    // descent 2 and size 10 it lies 3 pixels below cy.
    Colour(c);
    // Centred on the advance and on the cap height, so labels of different letters line up.
    cairo_move_to(Cr(), cx - e.x_advance / 2, cy + (fe.ascent - fe.descent) / 2 - size * 0.05);
    cairo_show_text(Cr(), s.c_str());
}

void Canvas::TextAt(std::string_view text, double x, double y, Face face, double size, Rgb c)
{
    const std::string s(text);
    SelectFace(face, size);
    Colour(c);
    cairo_move_to(Cr(), x, y);
    cairo_show_text(Cr(), s.c_str());
}

// Returns the advance, not the inked width, so trailing spaces count. The face and size stay
// selected afterwards.
double Canvas::TextWidth(std::string_view text, Face face, double size)
{
    const std::string s(text);
    SelectFace(face, size);
    cairo_text_extents_t e;
    cairo_text_extents(Cr(), s.c_str(), &e);
    return e.x_advance;
}

double Canvas::FittedSize(std::string_view text, Face face, double size, double width, double smallest)
{
    // If 11 and 10.5 are too wide and 10 fits, 10 is returned. A starting size not above
    // `smallest` comes back unmeasured.
    while (size > smallest && TextWidth(text, face, size) > width)
        size -= 0.5;
    return size;
}

void Canvas::ClippedTo(double x, double y, double w, double h, const std::function<void()>& draw)
{
    cairo_t* cr = Cr();
    cairo_save(cr);
    // A leftover path would otherwise become part of the clip. The new clip can only narrow one
    // already in force.
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

Image Canvas::ToImage()
{
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Fully transparent pixels hold no colour to recover, and the division below needs a
            // non-zero alpha.
            if (a == 0) {
                out.At(x, y) = 0;
                continue;
            }
            // Undoes the premultiplication with rounding. The stored 100 at alpha 128 gives (25500
            // + 64) / 128 = 199, so a translucent 200 can come back one lower, while opaque pixels
            // return exactly.
            const auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            out.At(x, y) =
                (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
        }
    }
    return out;
}

} // namespace assets
