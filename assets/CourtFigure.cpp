#include "assets/CourtFigure.h"

#include <cmath>
#include <numbers>

namespace assets {

namespace {

// The figure is drawn on a grid 30 units wide; a half is `half` units high (about 28
// on a table card), the head near its top, the shoulders reaching its lower edge.
constexpr double kGrid = 30;

constexpr Rgb kGold{232, 184, 36};
constexpr Rgb kSkin{246, 206, 168};
constexpr Rgb kOutline{60, 36, 24};
constexpr Rgb kBlue{36, 72, 168};
constexpr Rgb kWhite{250, 250, 250};
constexpr Rgb kSteel{200, 206, 214};

// Fills the current path and outlines it thinly, so shapes stay apart when small.
void FillOutlined(cairo_t* cr, Rgb fill, double outline = 0.5)
{
    SetSource(cr, fill);
    cairo_fill_preserve(cr);
    SetSource(cr, kOutline);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill)
{
    EllipsePath(cr, cx, cy, rx, ry);
    FillOutlined(cr, fill);
}

void Polygon(cairo_t* cr, std::initializer_list<double> points, Rgb fill)
{
    const double* p = points.begin();
    cairo_move_to(cr, p[0], p[1]);
    for (size_t i = 2; i + 1 < points.size(); i += 2)
        cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
    FillOutlined(cr, fill);
}

void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour, double width)
{
    SetSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Shoulders and robe from the neck down to the half's edge, narrowing towards the
// middle of the card so the two halves meet at a waist: the left side in the suit's
// colour, the right side in blue, parted by a gold front edge.
void Robe(cairo_t* cr, double half, double neckY, double spread, Rgb robe, Rgb trim)
{
    const double m = kGrid / 2;
    for (int side = 0; side < 2; ++side) {
        const double s = side ? 1 : -1;
        cairo_move_to(cr, m, neckY);
        cairo_curve_to(cr, m + s * (spread - 2), neckY, m + s * (spread + 1), neckY + 2, m + s * (spread + 1),
                       neckY + 5);
        cairo_curve_to(cr, m + s * (spread + 1), half - 3, m + s * (spread - 3), half, m + s * (spread - 3.5),
                       half + 1);
        cairo_line_to(cr, m, half + 1);
        cairo_close_path(cr);
        FillOutlined(cr, side ? kBlue : robe);
    }
    Stroke(cr, m, neckY + 1.5, m, half + 1, trim, 1.6);
}

// The heads are drawn a little larger than the grid they were laid out on: the face
// is what tells the figures apart.
void LargerHead(cairo_t* cr, double headY)
{
    cairo_translate(cr, kGrid / 2, headY);
    cairo_scale(cr, 1.15, 1.15);
    cairo_translate(cr, -kGrid / 2, -headY);
}

void Eyes(cairo_t* cr, double headY, double gap)
{
    SetSource(cr, kOutline);
    for (const double x : {kGrid / 2 - gap, kGrid / 2 + gap}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, headY - 0.6, 0.65, 0, 2 * std::numbers::pi);
    }
    cairo_fill(cr);
}

void KingHalf(cairo_t* cr, double half, Rgb ink)
{
    const double m = kGrid / 2, headY = 11.5;
    Robe(cr, half, 17.5, 10, ink, kGold);
    // The ermine collar: white with black tails.
    cairo_move_to(cr, m - 8.5, 19.5);
    cairo_curve_to(cr, m - 6, 16.8, m + 6, 16.8, m + 8.5, 19.5);
    cairo_line_to(cr, m + 7.5, 21.2);
    cairo_curve_to(cr, m + 5, 19, m - 5, 19, m - 7.5, 21.2);
    cairo_close_path(cr);
    FillOutlined(cr, kWhite, 0.4);
    SetSource(cr, Rgb{20, 20, 20});
    for (const double x : {m - 5.5, m, m + 5.5})
        cairo_rectangle(cr, x - 0.5, 18.6, 1, 1.2);
    cairo_fill(cr);
    // Sword held upright at his side.
    Stroke(cr, 25, 3, 25, 16, kSteel, 1.6);
    Stroke(cr, 22.6, 16.2, 27.4, 16.2, kGold, 1.4);
    Stroke(cr, 25, 16.5, 25, 19.5, kOutline, 1.2);
    // Head, white beard over the chin, eyes.
    LargerHead(cr, headY);
    Ellipse(cr, m, headY, 4.3, 4.6, kSkin);
    cairo_move_to(cr, m - 4.3, headY + 0.3);
    cairo_curve_to(cr, m - 4.2, headY + 6, m - 1.5, headY + 8.6, m, headY + 9.2);
    cairo_curve_to(cr, m + 1.5, headY + 8.6, m + 4.2, headY + 6, m + 4.3, headY + 0.3);
    cairo_curve_to(cr, m + 2.5, headY + 2.2, m - 2.5, headY + 2.2, m - 4.3, headY + 0.3);
    cairo_close_path(cr);
    FillOutlined(cr, kWhite, 0.45);
    Stroke(cr, m - 1.2, headY + 2.9, m + 1.2, headY + 2.9, kOutline, 0.6);
    Eyes(cr, headY, 1.6);
    // The crown: a tall gold band with three points and a red stone.
    Polygon(cr,
            {m - 5, headY - 2.6, m - 5.4, headY - 9.8, m - 2.6, headY - 6.2, m, headY - 10.8, m + 2.6,
             headY - 6.2, m + 5.4, headY - 9.8, m + 5, headY - 2.6},
            kGold);
    Ellipse(cr, m, headY - 4.4, 1.1, 1.1, Rgb{210, 20, 40});
}

void QueenHalf(cairo_t* cr, double half, Rgb ink)
{
    const double m = kGrid / 2, headY = 11.5;
    // Long hair behind the head, falling to the shoulders.
    cairo_move_to(cr, m - 4.8, headY - 2);
    cairo_curve_to(cr, m - 7.5, headY + 3, m - 7.5, headY + 8, m - 6.2, headY + 10.5);
    cairo_line_to(cr, m + 6.2, headY + 10.5);
    cairo_curve_to(cr, m + 7.5, headY + 8, m + 7.5, headY + 3, m + 4.8, headY - 2);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb{176, 108, 30}, 0.45);
    Robe(cr, half, 19.5, 9, ink, kGold);
    // A low, rounded neckline in blue with a gold necklace.
    cairo_move_to(cr, m - 5, 19.8);
    cairo_curve_to(cr, m - 4, 24, m + 4, 24, m + 5, 19.8);
    cairo_close_path(cr);
    FillOutlined(cr, kWhite, 0.4);
    cairo_move_to(cr, m - 3.4, 20.4);
    cairo_curve_to(cr, m - 2.4, 22.6, m + 2.4, 22.6, m + 3.4, 20.4);
    SetSource(cr, kGold);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // A flower held up at her side.
    Stroke(cr, 24.5, 11, 23.5, 20, Rgb{30, 130, 50}, 1.0);
    SetSource(cr, Rgb{220, 30, 60});
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * std::numbers::pi / 5;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 24.5 + 1.5 * std::sin(a), 9.5 - 1.5 * std::cos(a), 1.2, 0, 2 * std::numbers::pi);
    }
    cairo_fill(cr);
    Ellipse(cr, 24.5, 9.5, 0.8, 0.8, kGold);
    // Face, hair parted over the brow, eyes and red lips.
    LargerHead(cr, headY);
    Ellipse(cr, m, headY + 0.3, 3.7, 4.5, kSkin);
    cairo_move_to(cr, m - 4.4, headY);
    cairo_curve_to(cr, m - 4.2, headY - 5, m + 4.2, headY - 5, m + 4.4, headY);
    cairo_curve_to(cr, m + 2.5, headY - 2.8, m + 0.5, headY - 3, m, headY - 2.2);
    cairo_curve_to(cr, m - 0.5, headY - 3, m - 2.5, headY - 2.8, m - 4.4, headY);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb{176, 108, 30}, 0.4);
    Eyes(cr, headY + 0.6, 1.4);
    Ellipse(cr, m, headY + 3.2, 1.0, 0.5, Rgb{210, 20, 40});
    // The tiara: a low gold band with round tips.
    cairo_rectangle(cr, m - 3.8, headY - 5.4, 7.6, 1.6);
    FillOutlined(cr, kGold, 0.4);
    for (const double x : {m - 3, m, m + 3})
        Ellipse(cr, x, headY - 6.3, 0.9, 0.9, kGold);
}

void JackHalf(cairo_t* cr, double half, Rgb ink)
{
    const double m = kGrid / 2, headY = 12;
    // Halberd: a long staff with an axe blade at the top.
    Stroke(cr, 25, 2, 25, half + 1, Rgb{120, 72, 30}, 1.1);
    Polygon(cr, {25, 3, 28.2, 2.2, 28.6, 6.4, 25, 6}, kSteel);
    Robe(cr, half, 18, 9.5, ink, kGold);
    // A tunic striped in blue and gold.
    for (const double x : {m - 5, m + 5})
        Stroke(cr, x, 20.5, x + (x < m ? -1 : 1), half, kGold, 1.2);
    // Head with short hair, a young face with no beard.
    LargerHead(cr, headY);
    Ellipse(cr, m, headY, 4, 4.5, kSkin);
    cairo_move_to(cr, m - 4.1, headY + 0.6);
    cairo_curve_to(cr, m - 4.4, headY - 3.5, m + 4.4, headY - 3.5, m + 4.1, headY + 0.6);
    cairo_curve_to(cr, m + 3, headY - 1.4, m - 3, headY - 1.4, m - 4.1, headY + 0.6);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb{110, 60, 20}, 0.4);
    Eyes(cr, headY + 0.6, 1.5);
    Stroke(cr, m - 1, headY + 2.8, m + 1, headY + 2.8, Rgb{180, 40, 40}, 0.7);
    // The cap: a flat beret tilted over the brow, and a long feather.
    EllipsePath(cr, m - 0.8, headY - 4, 6.2, 2.1);
    FillOutlined(cr, kBlue, 0.45);
    cairo_move_to(cr, m + 3, headY - 4.6);
    cairo_curve_to(cr, m + 5, headY - 8.5, m + 7.5, headY - 10, m + 9.5, headY - 10.4);
    SetSource(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetSource(cr, kGold);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

} // namespace

void DrawCourtFigure(Canvas& c, int rank, Suit suit, const CardStyle& style)
{
    const double w = c.Width(), h = c.Height();
    const bool red = suit == Suit::Diamonds || suit == Suit::Hearts;
    const Rgb ink = red ? style.red : style.black;
    // The frame: clear of the corner index at the left and of its mirror at the right.
    const double fx = w * 0.22, fy = h * 0.11, fw = w * 0.56, fh = h * 0.78;
    const double unit = fw / kGrid, half = fh / 2 / unit;
    cairo_t* cr = c.Cr();
    c.FillRect(fx, fy, fw, fh, Rgb{250, 236, 190});
    for (int turn = 0; turn < 2; ++turn) {
        cairo_save(cr);
        if (turn) {
            cairo_translate(cr, w, h);
            cairo_rotate(cr, std::numbers::pi);
        }
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, unit, unit);
        cairo_rectangle(cr, 0, 0, kGrid, half);
        cairo_clip(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (rank == 13)
            KingHalf(cr, half, ink);
        else if (rank == 12)
            QueenHalf(cr, half, ink);
        else
            JackHalf(cr, half, ink);
        cairo_restore(cr);
        // The suit in the figure's top corner, opposite the held sword, flower or halberd.
        const double sx = fx + fw * 0.15, sy = fy + fh * 0.09, size = fw * 0.2;
        DrawSuit(c, suit, turn ? w - sx : sx, turn ? h - sy : sy, size, ink, turn == 1);
    }
    c.Line(fx, fy + fh / 2, fx + fw, fy + fh / 2, ink, 0.6);
    cairo_set_line_width(cr, 1.0);
    SetSource(cr, ink);
    cairo_rectangle(cr, fx + 0.5, fy + 0.5, fw - 1, fh - 1);
    cairo_stroke(cr);
}

} // namespace assets
