// A drawing surface over cairo: shapes, gradients and text in the Liberation and DejaVu
// faces. Drawing is in pixels with (0, 0) at the top-left corner.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/Image.h"

namespace assets {

enum class Face { Sans, SansBold, Serif, SerifBold, Mono, DejaVuSans, DejaVuSansBold };

struct Stop {
    double at;
    Rgb colour;
};

class Canvas {
public:
    Canvas(int width, int height, bool antialias = true);
    explicit Canvas(const Image& start, bool antialias = true);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() { return cr_.get(); }

    void Clear(Rgb c);
    void FillRect(double x, double y, double w, double h, Rgb c);
    void FillRoundRect(double x, double y, double w, double h, double radius, Rgb c);
    void StrokeRoundRect(double x, double y, double w, double h, double radius, Rgb c, double width);
    void FillCircle(double cx, double cy, double r, Rgb c);
    void StrokeCircle(double cx, double cy, double r, Rgb c, double width);
    void Line(double x0, double y0, double x1, double y1, Rgb c, double width);
    // Vertical (angle 90) or horizontal (0) linear gradient over a rectangle.
    void GradientRect(double x, double y, double w, double h, const Stop* stops, int count, bool vertical);
    void RadialGradient(double cx, double cy, double r, Rgb inner, Rgb outer);
    // A closed polygon of n points (xs, ys).
    void FillPolygon(const double* xs, const double* ys, int n, Rgb c);

    // Text with its box centred on (cx, cy).
    void TextCentred(std::string_view text, double cx, double cy, Face face, double size, Rgb c);
    // Text with its baseline starting at (x, y).
    void TextAt(std::string_view text, double x, double y, Face face, double size, Rgb c);
    double TextWidth(std::string_view text, Face face, double size);
    // The largest size from `size` down, in half points, at which the text is no wider than
    // `width`; it stops at `smallest`.
    double FittedSize(std::string_view text, Face face, double size, double width, double smallest = 0.5);

    // `draw` clipped to a rectangle (the path started anew, the state restored after).
    void ClippedTo(double x, double y, double w, double h, const std::function<void()>& draw);

    Image ToImage();

private:
    void SelectFace(Face face, double size);
    void Colour(Rgb c);

    int width_, height_;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
};

// The source colour of a cairo context, at `alpha`.
void SetSource(cairo_t* cr, Rgb c, double alpha = 1);
// An ellipse added to the path as a sub-path of its own.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fails (AssetError naming the Debian package) when a face's font file is missing, so
// fontconfig never silently substitutes another face.
void CheckFonts();

} // namespace assets
