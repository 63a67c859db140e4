// The cashier sheet's page backgrounds: pale paper in the page's tint with a border and,
// low on the right, a faint sign of the payment method, so the painted black labels and
// the fields stay readable over it.
#include <algorithm>
#include <string>

#include "assets/Canvas.h"
#include "assets/recipes/corvel/Art.h"
#include "corvel/casino/casino_layout.h"

namespace corvel_art {

using namespace assets;
namespace L = corvel::layout;

namespace {

struct PageLook {
    int picture;
    Rgb paper;
    Rgb ink; // the border and the sign, drawn faintly
    const char* sign;
};

// Card deposit 2, money order withdrawal 13, card withdrawal 14, cheque withdrawal 15,
// money order deposit 16, wire 17, Western Union and prepaid card 18, MoneyGram 19,
// cheque deposit 20.
constexpr PageLook kLooks[] = {
    {2, {236, 242, 252}, {70, 100, 170}, "CARD"},   {13, {246, 240, 228}, {150, 110, 50}, "M.O."},
    {14, {238, 238, 250}, {90, 90, 170}, "CARD"},   {15, {240, 246, 236}, {70, 130, 70}, "CHEQUE"},
    {16, {250, 244, 232}, {160, 120, 50}, "M.O."},  {17, {234, 244, 246}, {40, 120, 140}, "WIRE"},
    {18, {252, 248, 226}, {170, 140, 30}, "$"},     {19, {248, 236, 236}, {170, 60, 60}, "MG"},
    {20, {238, 246, 240}, {60, 130, 90}, "CHEQUE"},
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

} // namespace

Image RenderCashierPage(int picture)
{
    PageLook look = kLooks[0];
    for (const PageLook& l : kLooks)
        if (l.picture == picture)
            look = l;
    const int w = L::kCashierPage.width, h = L::kCashierPage.height;
    Canvas c(w, h);
    const Stop paper[] = {{0, Mix(look.paper, {255, 255, 255}, 0.5)}, {1, look.paper}};
    c.GradientRect(0, 0, w, h, paper, 2, true);
    // The sign at most two fifths of the page wide.
    const double size = std::min(64.0, 64.0 * w * 0.4 / c.TextWidth(look.sign, Face::SerifBold, 64));
    c.TextCentred(look.sign, w * 0.76, h * 0.78, Face::SerifBold, size, Mix(look.paper, look.ink, 0.12));
    c.StrokeRoundRect(2, 2, w - 4, h - 4, 6, Mix(look.paper, look.ink, 0.45), 2);
    return c.ToImage();
}

} // namespace corvel_art
