/*
 * Draws the roulette table and its movable pieces in code, taking sizes and positions from the
 * layout header so that pictures and program agree. Each Render function paints its own Canvas
 * from back to front and returns it as an Image; later shapes cover earlier ones, so the order of
 * calls matters. The table is built by the helpers for layout, panel and tray, and then receives
 * the wheel's frame 0 from RenderWheel. Number colours and the wheel order are shared by the
 * pictures, which keeps the table, the wheel and the ring consistent.
 */
#include <cmath>
#include <string>

#include "assets/Canvas.h"
#include "assets/recipes/vetrel/Art.h"
#include "corvel/vetrel/rules/TableSpot.h"
#include "corvel/vetrel/vetrel_layout.h"

namespace vetrel_art {

using namespace assets;
namespace L = vetrel::layout;

namespace {

// kFelt is both the middle of the table's gradient and the fill of the betting cells, so changing
// it moves both together.
const Rgb kFelt{18, 104, 52}, kFeltDark{10, 70, 34}, kLine{236, 232, 214}, kRed{196, 28, 36},
    kBlack{32, 30, 34}, kGreen{20, 150, 70}, kGold{222, 180, 76}, kWood{112, 62, 28}, kWoodDark{70, 36, 14},
    kPanel{14, 22, 54};

// The two zeros are settled first, so for pockets 0..37 IsRed is asked only about 1..36.
Rgb NumberColour(int n)
{
    if (n == 0 || n == vetrel::kDoubleZero)
        return kGreen;
    return vetrel::IsRed(n) ? kRed : kBlack;
}

std::string NumberText(int n)
{
    return n == vetrel::kDoubleZero ? "00" : std::to_string(n);
}

// A quadrilateral of the layout between rows a0..a1 and columns b0..b1.
void Cell(Canvas& c, double a0, double a1, double b0, double b1, Rgb fill)
{
    // The corners go round the outline in order. Swapping two of them would make the polygon cross
    // itself.
    const L::ScreenPoint p[4] = {L::TableToScreen(a0, b0), L::TableToScreen(a1, b0), L::TableToScreen(a1, b1),
                                 L::TableToScreen(a0, b1)};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = p[i].x;
        ys[i] = p[i].y;
    }
    c.FillPolygon(xs, ys, 4, fill);
    // The modulo closes the outline: the last side runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        c.Line(xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], kLine, 1.2);
}

// Only the anchor point goes through the perspective; the letters stay upright and keep the given
// size.
void Label(Canvas& c, double a, double b, const std::string& text, double size, Rgb colour)
{
    const L::ScreenPoint p = L::TableToScreen(a, b);
    c.TextCentred(text, p.x, p.y, Face::SansBold, size, colour);
}

// Positions are in table units: a runs along the twelve rows and b across the three columns.
// Negative values and those past 12 or 3 lie outside the number grid.
void Layout(Canvas& c)
{
    // Numbers: row r holds 3r+1 .. 3r+3, column c of the numbers spans b = c .. c+1.
    for (int n = 1; n <= 36; ++n) {
        // For 17 this gives row 16 / 3 = 5 and column 16 % 3 = 1, so the cell spans a 5..6 and b
        // 1..2.
        const int row = (n - 1) / 3, col = (n - 1) % 3;
        Cell(c, row, row + 1, col, col + 1, kFelt);
        // The middle is found in table units and then projected, because in perspective it need
        // not be the average of the screen corners.
        const L::ScreenPoint m = L::TableToScreen(row + 0.5, col + 0.5);
        c.FillCircle(m.x, m.y, 7.5, NumberColour(n));
        c.TextCentred(std::to_string(n), m.x, m.y, Face::SansBold, 9, kLine);
    }
    // 0 and 00 at the head of the rows.
    Cell(c, -1.4, 0, 0, 1.6, kGreen);
    // The two zeros share the width of three columns as 1.6 and 1.4, and their labels sit at the
    // middles, 0.8 and 2.3.
    Cell(c, -1.4, 0, 1.6, 3, kGreen);
    Label(c, -0.7, 0.8, "0", 15, kLine);
    Label(c, -0.7, 2.3, "00", 15, kLine);
    // The columns' "2 to 1" at the far end.
    for (int col = 0; col < 3; ++col) {
        Cell(c, 12, 13.2, col, col + 1, kFelt);
        Label(c, 12.6, col + 0.5, "2:1", 9, kLine);
    }
    // Dozens and even chances on the near side.
    const char* dozens[3] = {"1st 12", "2nd 12", "3rd 12"};
    for (int k = 0; k < 3; ++k) {
        // Each dozen runs beside its four rows. For k = 1 that is a 4..8, whose rows hold 13 to
        // 24.
        Cell(c, 4 * k, 4 * k + 4, -1.2, 0, kFelt);
        Label(c, 4 * k + 2, -0.6, dozens[k], 11, kLine);
    }
    const char* chances[6] = {"1-18", "EVEN", "", "", "ODD", "19-36"};
    for (int k = 0; k < 6; ++k) {
        Cell(c, 2 * k, 2 * k + 2, -2.4, -1.2, kFelt);
        // The two chances with empty texts are shown as a red and a black diamond, 32 pixels wide
        // and 16 high, in place of a label.
        if (k == 2 || k == 3) {
            const L::ScreenPoint m = L::TableToScreen(2 * k + 1, -1.8);
            const double xs[4] = {m.x - 16.0, double(m.x), m.x + 16.0, double(m.x)};
            const double ys[4] = {double(m.y), m.y - 8.0, double(m.y), m.y + 8.0};
            c.FillPolygon(xs, ys, 4, k == 2 ? kRed : kBlack);
        } else {
            Label(c, 2 * k + 1, -1.8, chances[k], 10, kLine);
        }
    }
}

void Panel(Canvas& c)
{
    const L::Rect p = L::kPanel;
    // The gold plate is 6 pixels larger on each side and is drawn first, so the panel on top
    // leaves it as a frame.
    c.FillRoundRect(p.left - 6, p.top - 6, p.right - p.left + 12, p.bottom - p.top + 12, 6, kGold);
    c.FillRect(p.left, p.top, p.right - p.left, p.bottom - p.top, kPanel);
    // The ticker's line below the text rows.
    c.FillRect(p.left, L::kTickerY - 2, p.right - p.left, 1, {60, 70, 110});
    c.FillRect(p.left, L::kTickerY, p.right - p.left, p.bottom - L::kTickerY, {20, 30, 70});
}

void Tray(Canvas& c)
{
    const L::Rect t = L::kChipTray;
    const double w = t.right - t.left, h = t.bottom - t.top;
    c.FillRoundRect(t.left, t.top, w, h, 10, kWoodDark);
    c.FillRoundRect(t.left + 4, t.top + 4, w - 8, h - 8, 8, kWood);
    // A shallow slot under each stack.
    for (size_t k = 0; k < L::kStackPositions.size(); ++k) {
        // Stack positions count from the tray's corner, so the tray's left and top are added. The
        // slot starts 6 pixels above the chip's foot and is 8 high, so 2 pixels show below it.
        const L::Point s = L::kStackPositions[k];
        c.FillRoundRect(t.left + s.x - 2, t.top + s.y + L::kTrayChip.height - 6, L::kTrayChip.width + 4, 8, 3,
                        {84, 44, 18});
    }
    // The plate of the chip value in hand.
    c.FillRoundRect(L::kHandValue.x - 40, L::kHandValue.y - 3, 96, L::kDigitGlyph.height + 6, 4,
                    {60, 30, 12});
    // kHandValue is already in view coordinates, unlike the stack positions. The word starts 4
    // pixels inside the plate's left edge.
    c.TextAt("CHIP", L::kHandValue.x - 36, L::kHandValue.y + 10, Face::SansBold, 10, kGold);
}

// Painted from the rim inwards, each layer covering the middle of the one before. The turn, in
// radians, moves only the pockets and the spokes; the ellipses look the same in each frame.
void Wheel(Canvas& c, double cx, double cy, double rx, double ry, double turn)
{
    // Bowl and rim.
    cairo_t* cr = c.Cr();
    // A unit circle is scaled into an ellipse. Cairo keeps the path when the state is restored, so
    // the fill still has the stretched shape, while the scale does not build up from call to call.
    auto ellipse = [&](double sx, double sy, Rgb colour) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, sx, sy);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_fill(cr);
    };
    ellipse(rx, ry, kWoodDark);
    ellipse(rx - 5, ry - 3, kWood);
    ellipse(rx - 12, ry - 8, {150, 120, 80});
    // The pockets: 38 wedges between two ellipses.
    const double outX = rx - 16, outY = ry - 11, inX = rx * 0.55, inY = ry * 0.55;
    // One pocket takes 360 / 38, about 9.5 degrees, and ends at the angle where the next begins.
    // The inner sides are straight chords, which the gold cone of the same radii covers
    // afterwards.
    for (int k = 0; k < 38; ++k) {
        const double a0 = turn + 2 * M_PI * k / 38, a1 = turn + 2 * M_PI * (k + 1) / 38;
        const double xs[4] = {cx + outX * std::cos(a0), cx + outX * std::cos(a1), cx + inX * std::cos(a1),
                              cx + inX * std::cos(a0)};
        const double ys[4] = {cy + outY * std::sin(a0), cy + outY * std::sin(a1), cy + inY * std::sin(a1),
                              cy + inY * std::sin(a0)};
        c.FillPolygon(xs, ys, 4, NumberColour(L::kWheelOrder[static_cast<size_t>(k)]));
    }
    // The cone and its turret, turning with the wheel.
    ellipse(inX, inY, kGold);
    ellipse(inX * 0.7, inY * 0.7, {170, 130, 60});
    for (int k = 0; k < 4; ++k) {
        // Four spokes a quarter turn apart, ending at 0.65 of the cone's radius and so within the
        // 0.7 ellipse beneath them.
        const double a = turn + M_PI / 2 * k;
        c.Line(cx, cy, cx + inX * 0.65 * std::cos(a), cy + inY * 0.65 * std::sin(a), {250, 230, 160}, 2.5);
    }
    ellipse(4, 3, {250, 240, 200});
}

} // namespace

Image RenderWheel(int frame)
{
    Canvas c(L::kWheelSize.width, L::kWheelSize.height);
    c.Clear({40, 24, 10});
    // Dividing by one less than the frame count makes frame kWheelFrames - 1 a full turn, which
    // looks like frame 0, so the loop closes without a jump.
    const double turn = 2 * M_PI * frame / (L::kWheelFrames - 1);
    Wheel(c, L::kWheelSize.width / 2.0, L::kWheelSize.height / 2.0, L::kWheelSize.width / 2.0 - 1,
          L::kWheelSize.height / 2.0 - 1, turn);
    return c.ToImage();
}

Image RenderTable()
{
    Canvas c(L::kView.width, L::kView.height);
    const Stop felt[] = {{0, kFeltDark}, {0.5, kFelt}, {1, kFeltDark}};
    c.GradientRect(0, 0, L::kView.width, L::kView.height, felt, 3, true);
    Layout(c);
    // The wheel's bowl: a wooden frame around the wheel's animation.
    const L::Rect w = L::kWheel;
    c.FillRoundRect(w.left, w.top, w.right - w.left, w.bottom - w.top, 18, kWoodDark);
    c.FillRoundRect(w.left + 5, w.top + 5, w.right - w.left - 10, w.bottom - w.top - 10, 14, {40, 24, 10});
    Panel(c);
    Tray(c);
    // The history column and the spin button's corner.
    c.FillRect(L::kHistoryColumn.left, L::kHistoryColumn.top,
               L::kHistoryColumn.right - L::kHistoryColumn.left,
               L::kHistoryColumn.bottom - L::kHistoryColumn.top, {8, 8, 8});
    c.FillRect(L::kSpinButton.x, L::kSpinButton.y, L::kSpinButtonFrame.width, L::kSpinButtonFrame.height,
               {30, 20, 10});
    c.TextCentred("CORVEL", 548, 170, Face::SerifBold, 20, kGold);
    c.TextCentred("ROULETTE", 548, 194, Face::SerifBold, 16, kGold);
    Image table = c.ToImage();
    // The pasted picture is the animation's own frame 0, so the still table and the start of the
    // turn match.
    table.Paste(RenderWheel(0), L::kWheelAt.x, L::kWheelAt.y);
    return table;
}

Image RenderRing(int number)
{
    const int w = L::kRingSize.width, h = L::kRingSize.height;
    Canvas c(w, h);
    c.Clear(kPanel);
    // A number that is not in the wheel order leaves this at 0, and the ring is then centred on
    // the order's first pocket.
    int at = 0;
    for (int k = 0; k < 38; ++k)
        if (L::kWheelOrder[static_cast<size_t>(k)] == number)
            at = k;
    // Five pockets of 36 px, the winning one in the middle, the ring's neighbours beside it.
    const int cell = 36;
    // Seven pockets, three on each side of the winner, span 7 * 36 = 252 pixels; what falls
    // outside the canvas is cut off.
    for (int d = -3; d <= 3; ++d) {
        // Adding 38 keeps the index from going negative: at 1 with d -3 gives 36, and at 37 with d
        // 3 wraps round to 2.
        const int n = L::kWheelOrder[static_cast<size_t>((at + d + 38) % 38)];
        // The left edge of the pocket. For d = 0 it is 18 pixels left of the middle, which centres
        // the winner under the pointer.
        const double x = w / 2.0 + d * cell - cell / 2.0;
        c.FillRoundRect(x + 2, 22, cell - 4, 52, 5, NumberColour(n));
        c.TextCentred(NumberText(n), x + cell / 2.0, 48, Face::SansBold, d == 0 ? 20 : 15, kLine);
    }
    // The pointer over the middle pocket.
    const double xs[3] = {w / 2.0 - 8, w / 2.0 + 8, w / 2.0};
    const double ys[3] = {4, 4, 18};
    c.FillPolygon(xs, ys, 3, kGold);
    // Drawn last so that the frame lies over the pockets. It spans y 20..76, around the winner's
    // 22..74 and below the pointer's tip at 18.
    c.StrokeRoundRect(w / 2.0 - cell / 2.0, 20, cell, 56, 6, kGold, 2.5);
    return c.ToImage();
}

Image RenderSpinButton()
{
    const int w = L::kSpinButtonFrame.width, h = L::kSpinButtonFrame.height;
    Canvas c(3 * w, h);
    const Rgb faces[3] = {{96, 96, 96}, {200, 30, 36}, {130, 16, 20}};
    const Rgb inks[3] = {{150, 150, 150}, {255, 230, 140}, {255, 210, 120}};
    for (int f = 0; f < 3; ++f) {
        // The pressed face moves 2 pixels right and down. Its plate then ends exactly at the
        // frame's edge, so a larger shift would cut it off.
        const double x = f * w, shift = f == 2 ? 2 : 0;
        c.FillRect(x, 0, w, h, {30, 20, 10});
        c.FillRoundRect(x + 2 + shift, 2 + shift, w - 4, h - 4, 6, f == 0 ? Rgb{60, 60, 60} : kGold);
        c.FillRoundRect(x + 4 + shift, 4 + shift, w - 8, h - 8, 5, faces[f]);
        const char* letters = "SPIN";
        // The word is written downwards, one letter each 11 pixels: y 13, 24, 35 and 46, plus the
        // shift when pressed.
        for (int i = 0; i < 4; ++i)
            c.TextCentred(std::string(1, letters[i]), x + w / 2.0 + shift, 13 + 11 * i + shift,
                          Face::SansBold, 11, inks[f]);
    }
    return c.ToImage();
}

Image RenderDigits()
{
    const int w = L::kDigitGlyph.width, h = L::kDigitGlyph.height;
    // The canvas is not cleared to a colour, so only the glyphs are painted. Digit d is centred in
    // the cell starting at d * w, which lets a digit be found by its value.
    Canvas c(w * 10, h);
    for (int d = 0; d < 10; ++d)
        c.TextCentred(std::string(1, static_cast<char>('0' + d)), d * w + w / 2.0, h / 2.0, Face::SansBold,
                      12, kGold);
    return c.ToImage();
}

Image RenderBall()
{
    Canvas c(L::kBall.width, L::kBall.height);
    // The radius stops 0.3 pixels short of the border to leave room for the soft edge. The small
    // highlight sits up and to the left.
    c.FillCircle(L::kBall.width / 2.0, L::kBall.height / 2.0, L::kBall.width / 2.0 - 0.3, {235, 235, 240});
    c.FillCircle(L::kBall.width / 2.0 - 1, L::kBall.height / 2.0 - 1, 1.2, {255, 255, 255});
    return c.ToImage();
}

Image RenderChips(int w, int h)
{
    // The order is that of the chip values, so a chip's index in the strip picks its colour here.
    const Rgb colours[6] = {{236, 236, 236}, {200, 30, 36},  {30, 140, 60},
                            {44, 44, 52},    {120, 50, 150}, {230, 150, 30}};
    Canvas c(6 * w, h);
    cairo_t* cr = c.Cr();
    for (int k = 0; k < 6; ++k) {
        const double cx = k * w + w / 2.0, rx = w / 2.0 - 0.5;
        // The edge below, the face above: a chip seen from above at a slant.
        auto ellipse = [&](double y, double sx, double sy, Rgb col) {
            cairo_save(cr);
            cairo_translate(cr, cx, y);
            cairo_scale(cr, sx, sy);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, col.r / 255.0, col.g / 255.0, col.b / 255.0);
            cairo_fill(cr);
        };
        // Three pixels of height are kept for the thickness and margins. With h = 19, ry is 8: the
        // face covers y 0.5..16.5 and the edge 2.5..18.5.
        const double ry = (h - 3) / 2.0;
        // The rim is the face colour at three fifths plus 4, so 236 becomes 145. Even 255 gives
        // only 157, which fits in a byte.
        const Rgb edge{static_cast<uint8_t>(colours[k].r * 3 / 5 + 4),
                       static_cast<uint8_t>(colours[k].g * 3 / 5 + 4),
                       static_cast<uint8_t>(colours[k].b * 3 / 5 + 4)};
        ellipse(ry + 2.5, rx, ry, edge);
        // Fills the straight sides between the lower and upper ellipses, which would otherwise
        // show notches at the left and right.
        c.FillRect(cx - rx, ry, 2 * rx, 2.5, edge);
        ellipse(ry + 0.5, rx, ry, colours[k]);
        // The light ellipse and the smaller coloured one after it leave a ring between 0.62 and
        // 0.45 of the radius.
        ellipse(ry + 0.5, rx * 0.62, ry * 0.62, {250, 250, 246});
        ellipse(ry + 0.5, rx * 0.45, ry * 0.45, colours[k]);
    }
    return c.ToImage();
}

Image RenderMarker()
{
    const int w = L::kMarker.width, h = L::kMarker.height;
    Canvas c(w, h);
    c.FillRoundRect(3, 10, w - 6, h - 11, 4, {180, 180, 190});
    // The disc is painted after the body and overlaps its top. The gold centre is 3 pixels smaller
    // in radius, which leaves a pale rim; the width must exceed 12 for it to appear.
    c.FillCircle(w / 2.0, 8, w / 2.0 - 3, {250, 250, 255});
    c.FillCircle(w / 2.0, 8, w / 2.0 - 6, kGold);
    return c.ToImage();
}

} // namespace vetrel_art
