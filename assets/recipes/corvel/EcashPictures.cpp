// The Ecash window's face and button, and the request dialog's spinning card.
#include <algorithm>
#include <cmath>

#include "assets/Canvas.h"
#include "assets/recipes/corvel/Art.h"
#include "corvel/casino/casino_layout.h"

namespace corvel_art {

using namespace assets;
namespace L = corvel::layout;

namespace {
const Rgb kGold{214, 172, 70}, kGoldLight{255, 226, 140}, kInk{250, 244, 220};
} // namespace

// The labels take their places from kEcashButtons, so moving an entry there moves its text too.
// Headings and the two gold lines stand at fixed heights (104 and 368) and stay put if the layout
// changes.
Image RenderEcashFace()
{
    const int w = L::kEcashFace.width, h = L::kEcashFace.height;
    Canvas c(w, h);
    const Stop ground[] = {{0, {20, 40, 86}}, {1, {6, 14, 38}}};
    c.GradientRect(0, 0, w, h, ground, 2, true);
    c.StrokeRoundRect(5, 5, w - 10, h - 10, 12, kGold, 3);
    c.TextCentred("CORVEL", w / 2.0, 40, Face::SerifBold, 30, kGoldLight);
    c.TextCentred("E C A S H", w / 2.0, 78, Face::SansBold, 24, kGold);
    c.Line(40, 104, w - 40, 104, kGold, 2);
    c.TextCentred("Your casino account", w / 2.0, 120, Face::Serif, 13, {200, 200, 220});
    c.Line(40, 368, w - 40, 368, kGold, 2);
    const int bh = L::kEcashButtonFrame.height;
    for (const L::EcashButtonPlace& b : L::kEcashButtons) {
        const double x = b.at.x + L::kEcashButtonFrame.width + L::kEcashLabelGap;
        c.TextAt(b.label, x, b.at.y + bh / 2.0 + 5, Face::SansBold, 14, kInk);
    }
    return c.ToImage();
}

Image RenderEcashButton()
{
    const int w = L::kEcashButtonFrame.width, h = L::kEcashButtonFrame.height;
    Canvas c(w * 3, h);
    c.Clear({6, 14, 38});
    for (int f = 0; f < 3; ++f) {
        const double cx = f * w + w / 2.0, cy = h / 2.0, r = w / 2.0 - 2;
        const Rgb rim = f == 0 ? Rgb{110, 110, 120} : kGoldLight;
        const Rgb inner = f == 0 ? Rgb{70, 70, 80} : f == 1 ? Rgb{190, 30, 40} : Rgb{120, 14, 20};
        c.FillCircle(cx, cy, r, rim);
        // Pressed, the inner disc and the sign move 1.5 pixels right and down while the rim stays.
        // The disc is 4 pixels smaller in radius than the rim, so the diagonal shift of about 2.1
        // keeps it inside.
        const double d = f == 2 ? 1.5 : 0;
        c.FillCircle(cx + d, cy + d, r - 4, inner);
        c.FillCircle(cx + d - 4, cy + d - 5, r / 3, f == 0 ? Rgb{100, 100, 110} : Rgb{230, 80, 80});
        c.StrokeCircle(cx + d, cy + d, r - 4, f == 0 ? Rgb{60, 60, 66} : kGold, 1.5);
        c.TextCentred("$", cx + d, cy + d, Face::SansBold, 16, f == 0 ? Rgb{150, 150, 150} : kInk);
    }
    return c.ToImage();
}

// With 30 frames each step is 12 degrees: frames 0 to 7 show the front, 8 to 22 the back, 23 to 29
// the front again. Frame 30 would equal frame 0, so the strip loops without a jump.
Image RenderCardSpin()
{
    const int w = L::kEcashSpriteFrame.width, h = L::kEcashSpriteFrame.height;
    Canvas c(w * L::kEcashSpriteFrames, h);
    c.Clear({0, 0, 0});
    for (int f = 0; f < L::kEcashSpriteFrames; ++f) {
        // A card turning about its upright axis: its width follows the cosine.
        const double turn = std::cos(f * 2 * 3.14159265358979 / L::kEcashSpriteFrames);
        // The card is at most w - 4 wide, which keeps it off the neighbouring frames, and at least
        // 2, so it never vanishes near edge on.
        const double cw = std::max(2.0, std::fabs(turn) * (w - 4)), cx = f * w + w / 2.0;
        const bool front = turn >= 0;
        c.FillRoundRect(cx - cw / 2, 3, cw, h - 6, 3, front ? Rgb{30, 60, 160} : Rgb{200, 200, 210});
        // A card of 12 pixels or less stays plain. Above that the lettering shrinks with it: 16
        // pixels wide gives size 5, and from 28.8 on it stays at 9.
        if (cw > 12) {
            if (front) {
                c.FillRect(cx - cw / 2, h / 2.0 + 2, cw, 4, kGold);
                c.TextCentred("VISA", cx, h / 2.0 - 4, Face::SansBold, std::min(9.0, cw / 3.2), kInk);
            } else {
                c.FillRect(cx - cw / 2, 7, cw, 5, {20, 20, 24});
            }
        }
    }
    return c.ToImage();
}

} // namespace corvel_art
