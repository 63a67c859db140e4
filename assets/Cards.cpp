/*
 * Draws playing cards as vector shapes scaled to the requested size, and maps cards to their
 * places in a 52-card strip. The renderers each make a canvas, lay down the card base, draw the
 * motif over it and return the image; the base clears the canvas, so it must come first. Suit
 * symbols are unit-sized paths that DrawSuit places, scales and fills. CardAt and IndexOf hold the
 * same two card orders in opposite directions and must change together.
 */
#include "assets/Cards.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "assets/CourtFigure.h"

namespace assets {
namespace {

// Indexed by rank, 1 for the ace to 13 for the king; the empty entry fills index 0.
const char* const kRankText[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

bool IsRed(Suit s)
{
    return s == Suit::Diamonds || s == Suit::Hearts;
}

void HeartPath(cairo_t* cr)
{
    // Unit box: x -0.5..0.5, y -0.5..0.5, point at the bottom.
    cairo_move_to(cr, 0, 0.5);
    cairo_curve_to(cr, -0.15, 0.3, -0.5, 0.1, -0.5, -0.17);
    cairo_curve_to(cr, -0.5, -0.45, -0.1, -0.55, 0, -0.28);
    cairo_curve_to(cr, 0.1, -0.55, 0.5, -0.45, 0.5, -0.17);
    cairo_curve_to(cr, 0.5, 0.1, 0.15, 0.3, 0, 0.5);
    cairo_close_path(cr);
}

void SpadePath(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.15, -0.25, 0.5, -0.05, 0.5, 0.17);
    cairo_curve_to(cr, 0.5, 0.4, 0.15, 0.42, 0.04, 0.25);
    cairo_line_to(cr, 0.14, 0.5);
    cairo_line_to(cr, -0.14, 0.5);
    cairo_line_to(cr, -0.04, 0.25);
    cairo_curve_to(cr, -0.15, 0.42, -0.5, 0.4, -0.5, 0.17);
    cairo_curve_to(cr, -0.5, -0.05, -0.15, -0.25, 0, -0.5);
    cairo_close_path(cr);
}

// Three circles and a stem, filled as one path. They all run clockwise, so under cairo's default
// winding rule the overlaps stay solid; a stem drawn the other way round would cut holes where it
// meets the side circles.
void ClubPath(cairo_t* cr)
{
    const double pi2 = 2 * std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.25, 0.22, 0, pi2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.26, 0.08, 0.22, 0, pi2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.26, 0.08, 0.22, 0, pi2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.06, 0.0);
    cairo_line_to(cr, 0.06, 0.0);
    cairo_line_to(cr, 0.15, 0.5);
    cairo_line_to(cr, -0.15, 0.5);
    cairo_close_path(cr);
}

void DiamondPath(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.5);
    cairo_line_to(cr, 0.38, 0);
    cairo_line_to(cr, 0, 0.5);
    cairo_line_to(cr, -0.38, 0);
    cairo_close_path(cr);
}

// Pip centres in the pip area, column (0 left, 1 middle, 2 right) and row 0..1.
struct Pip {
    int column;
    double row;
};

// Indexed by rank and built once, on the first call. Court cards have no layout here, and the
// clamp keeps odd ranks inside the table: below 0 gives no pips, above 10 gives the ten.
const std::vector<Pip>& PipsOf(int rank)
{
    static const std::vector<Pip> layouts[11] = {
        {},
        {{1, 0.5}},
        {{1, 0}, {1, 1}},
        {{1, 0}, {1, 0.5}, {1, 1}},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 0}, {0, 1 / 3.0}, {2, 1 / 3.0}, {1, 0.5}, {0, 2 / 3.0}, {2, 2 / 3.0}, {0, 1}, {2, 1}},
        {{0, 0},
         {2, 0},
         {1, 1 / 6.0},
         {0, 1 / 3.0},
         {2, 1 / 3.0},
         {0, 2 / 3.0},
         {2, 2 / 3.0},
         {1, 5 / 6.0},
         {0, 1},
         {2, 1}},
    };
    return layouts[std::clamp(rank, 0, 10)];
}

void CardBase(Canvas& c, const CardStyle& s, Rgb face)
{
    const double w = c.Width(), h = c.Height();
    const double r = std::max(2.0, w / 14);
    c.Clear(s.outside);
    // The half-pixel inset puts the 1-pixel edge exactly on the outermost pixels instead of
    // smearing it over two.
    c.FillRoundRect(0.5, 0.5, w - 1, h - 1, r, face);
    c.StrokeRoundRect(0.5, 0.5, w - 1, h - 1, r, s.edge, 1.0);
}

void Corners(Canvas& c, int rank, Suit suit, const CardStyle& s)
{
    const double w = c.Width(), h = c.Height();
    const Rgb ink = IsRed(suit) ? s.red : s.black;
    const double size = std::max(8.0, h * 0.16);
    const double cx = std::max(5.5, w * 0.12);
    // The second pass draws the same corner turned about the card's centre: moving to (w, h) and
    // rotating by half a turn sends (x, y) to (w - x, h - y).
    for (int flip = 0; flip < 2; ++flip) {
        cairo_save(c.Cr());
        if (flip) {
            cairo_translate(c.Cr(), w, h);
            cairo_rotate(c.Cr(), std::numbers::pi);
        }
        const std::string text = kRankText[rank];
        // Only "10" has two characters; it is set at 80% to fit the narrow corner.
        double tsize = text.size() > 1 ? size * 0.8 : size;
        c.TextCentred(text, cx, size * 0.55 + 1, Face::SansBold, tsize, ink);
        DrawSuit(c, suit, cx, size * 1.4 + 1, size * 0.7, ink);
        cairo_restore(c.Cr());
    }
}

} // namespace

// Builds the path in a unit box around the origin, so `size` is the symbol's full height and must
// not be zero. The flip turns it about its own centre because it comes after the translation. The
// fill follows the restore, which keeps the finished path but drops the transform; the colour
// stays set in the context.
void DrawSuit(Canvas& c, Suit suit, double cx, double cy, double size, Rgb colour, bool flipped)
{
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (flipped)
        cairo_rotate(cr, std::numbers::pi);
    cairo_scale(cr, size, size);
    switch (suit) {
    case Suit::Clubs:
        ClubPath(cr);
        break;
    case Suit::Diamonds:
        DiamondPath(cr);
        break;
    case Suit::Hearts:
        HeartPath(cr);
        break;
    case Suit::Spades:
        SpadePath(cr);
        break;
    }
    cairo_restore(cr);
    SetSource(cr, colour);
    cairo_fill(cr);
}

// Rank must be 1 to 13, as Corners looks it up in kRankText. The corners are drawn last, so they
// lie over any court figure that reaches them.
Image RenderCardFace(int width, int height, int rank, Suit suit, const CardStyle& style)
{
    Canvas c(width, height);
    CardBase(c, style, style.paper);
    const Rgb ink = IsRed(suit) ? style.red : style.black;
    if (rank >= 11) {
        DrawCourtFigure(c, rank, suit, style);
    } else if (rank == 1) {
        DrawSuit(c, suit, width / 2.0, height / 2.0, std::min(width, height) * 0.42, ink);
    } else {
        const double left = width * 0.32, right = width * 0.68, top = height * 0.2, bottom = height * 0.8;
        const double pip = std::min(width * 0.2, height * 0.15);
        for (const Pip& p : PipsOf(rank)) {
            const double x = p.column == 0 ? left : p.column == 1 ? width / 2.0 : right;
            // On a card 100 high the pip area runs from 20 to 80, so row 1/3 lies at 40.
            const double y = top + (bottom - top) * p.row;
            // Pips below the middle stand on their heads; the small margin keeps those at row 0.5
            // upright.
            DrawSuit(c, suit, x, y, pip, ink, p.row > 0.5 + 1e-9);
        }
    }
    Corners(c, rank, suit, style);
    return c.ToImage();
}

Image RenderCardBack(int width, int height, const CardStyle& style)
{
    Canvas c(width, height);
    CardBase(c, style, style.paper);
    const double m = std::max(2.0, width / 14.0);
    const double iw = width - 2 * m, ih = height - 2 * m;
    c.FillRoundRect(m, m, iw, ih, m / 2, style.back);
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // Keeps the lattice one pixel inside the coloured panel, as the lines below run far past it.
    cairo_rectangle(cr, m + 1, m + 1, iw - 2, ih - 2);
    cairo_clip(cr);
    const double step = std::max(4.0, width / 8.0);
    SetSource(cr, style.backPattern);
    cairo_set_line_width(cr, std::max(0.7, width / 70.0));
    // Each step adds a falling and a rising 45-degree line. Starting `ih` to the left of the panel
    // lets slants that begin outside still cover its left side; the clip cuts off the excess.
    for (double d = -ih; d < iw + ih; d += step) {
        cairo_move_to(cr, m + d, m);
        cairo_line_to(cr, m + d + ih, m + ih);
        cairo_move_to(cr, m + d, m + ih);
        cairo_line_to(cr, m + d + ih, m);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // A plain disc hides the lattice behind the spade, so it must be drawn between the two.
    c.FillCircle(width / 2.0, height / 2.0, std::min(iw, ih) * 0.22, style.back);
    c.StrokeCircle(width / 2.0, height / 2.0, std::min(iw, ih) * 0.22, style.backPattern, 1.2);
    DrawSuit(c, Suit::Spades, width / 2.0, height / 2.0, std::min(iw, ih) * 0.25, style.backPattern);
    return c.ToImage();
}

Image RenderJoker(int width, int height, const CardStyle& style)
{
    Canvas c(width, height);
    CardBase(c, style, style.paper);
    const double size = height * 0.12;
    const char* word = "JOKER";
    // Stacks the letters down the left side, one letter size apart: at height 100 their centres
    // lie at 14, 26, 38, 50 and 62.
    for (int i = 0; i < 5; ++i)
        c.TextCentred(std::string(1, word[i]), width * 0.14, height * 0.14 + i * size, Face::SansBold, size,
                      style.red);
    // A jester's three-pointed cap with bells.
    const double mx = width * 0.58, my = height * 0.55, r = width * 0.18;
    // From the left base point up to a tip, down to the middle, up to the other tip and down to
    // the right base. The tips rise 2.2 r above the base and the middle only 0.8 r; the bells use
    // the tips' coordinates and must move with them.
    const double xs[] = {mx - r * 1.4, mx - r * 1.2, mx, mx + r * 1.2, mx + r * 1.4};
    const double ys[] = {my, my - r * 2.2, my - r * 0.8, my - r * 2.2, my};
    c.FillPolygon(xs, ys, 5, style.red);
    c.FillCircle(mx - r * 1.2, my - r * 2.2, r * 0.25, Rgb{230, 180, 30});
    c.FillCircle(mx + r * 1.2, my - r * 2.2, r * 0.25, Rgb{230, 180, 30});
    // Drawn after the cap, so the face covers the middle of its lower edge.
    c.FillCircle(mx, my + r * 0.6, r * 0.9, Rgb{240, 200, 160});
    c.StrokeCircle(mx, my + r * 0.6, r * 0.9, style.black, 0.8);
    return c.ToImage();
}

// Out-of-range indexes are clamped to the first or last card. The casts rely on the Suit values
// running from 0 to 3 in strip order.
CardId CardAt(CardOrder order, int index)
{
    index = std::clamp(index, 0, 51);
    switch (order) {
    case CardOrder::AceToKingPerRow:
        return {index % 13 + 1, static_cast<Suit>(index / 13)};
    case CardOrder::TwoToAceBySuit:
        // The ace closes its suit: index 12 is the first suit's ace, index 13 the second suit's
        // two.
        return {index % 13 == 12 ? 1 : index % 13 + 2, static_cast<Suit>(index / 13)};
    }
    return {1, Suit::Clubs};
}

// The inverse of CardAt for ranks 1 to 13. With aces last, the second suit's ace is 13 + 12 = 25,
// and CardAt(25) leads back to it.
int IndexOf(CardOrder order, CardId card)
{
    const int s = static_cast<int>(card.suit) * 13;
    switch (order) {
    case CardOrder::AceToKingPerRow:
        return s + card.rank - 1;
    case CardOrder::TwoToAceBySuit:
        return s + (card.rank == 1 ? 12 : card.rank - 2);
    }
    return 0;
}

PaletteBuilder CardTablePalette(const std::string& program, Rgb spriteKey, Rgb fontKey)
{
    // The card colours come from a default CardStyle, so colours changed in another style are not
    // named here.
    const CardStyle cards;
    PaletteBuilder p(program);
    p.Key("sprite key", spriteKey);
    p.Key("font key", fontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("card paper", cards.paper);
    p.Named("card red", cards.red);
    p.Named("card black", cards.black);
    return p;
}

} // namespace assets
