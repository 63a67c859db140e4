// The intro: the casino's name over a fan of cards and chips, and the choice between
// playing at the casino server (ONLINE) and playing for fun (OFFLINE).
#include <cmath>
#include <numbers>

#include "assets/Cards.h"
#include "assets/Elements.h"
#include "assets/recipes/mainclient/Art.h"
#include "lumbra/mainclient/layout.h"

namespace mainclient_art {

namespace L = lumbra::mainclient::layout;

namespace {

// The drop shadow stays put while the body slides by push. At rest the body ends 2 pixels short of
// the right edge and 3 short of the bottom; pressed, it moves 1.5 towards the shadow and still
// stays inside w by h, so both looks cover the same place.
void Button(Canvas& c, double x, double y, double w, double h, const char* label, Rgb face, bool pressed)
{
    const double push = pressed ? 1.5 : 0;
    c.FillRoundRect(x + 2, y + 3, w - 2, h - 3, 9, {14, 2, 4});
    c.FillRoundRect(x + push, y + push, w - 2, h - 3, 9, kGoldDark);
    // Pressing swaps the light: the top goes from 1.6 times the face colour to 0.7, and the bottom
    // from 0.55 to 1.2, so the button reads as sunk.
    const Stop grad[] = {
        {0, Shade(face, pressed ? 0.7 : 1.6)}, {0.5, face}, {1, Shade(face, pressed ? 1.2 : 0.55)}};
    c.FillRoundRect(x + push + 2, y + push + 2, w - 6, h - 7, 7, face);
    c.ClippedTo(x + push + 3, y + push + 3, w - 8, h - 9,
                [&] { c.GradientRect(x, y + push + 2, w, h - 7, grad, 3, true); });
    c.StrokeRoundRect(x + push + 1, y + push + 1, w - 4, h - 5, 8, pressed ? kGoldLight : kGold, 1.5);
    c.TextCentred(label, x + w / 2 + push - 1 + 1, y + h / 2 + push - 1 + 1, Face::SansBold, 13, {20, 4, 4});
    c.TextCentred(label, x + w / 2 + push - 1, y + h / 2 + push - 1, Face::SansBold, 13,
                  pressed ? Rgb{255, 255, 220} : kInk);
}

void CardFan(Canvas& c)
{
    assets::CardStyle style;
    // A marker colour for the area outside the card. The loop below compares pixels with the same
    // value, 0x010203, ignoring alpha, and clears them, so the two must change together or the
    // corners show up in the fan.
    style.outside = {1, 2, 3};
    const int cw = 60, ch = 84;
    const int ranks[] = {1, 13, 12, 11, 10};
    for (int i = 0; i < 5; ++i) {
        Image face = assets::RenderCardFace(cw, ch, ranks[i], assets::Suit::Spades, style);
        for (auto& px : face.argb)
            if ((px & 0xffffff) == 0x010203)
                px = 0;
        Canvas card(face);
        cairo_t* cr = c.Cr();
        cairo_save(cr);
        // Cairo applies the last transform first: the card is shifted so that its bottom edge lies
        // 40 above the origin, turned, then moved to the shared pivot at (130, 250). The middle
        // card stands upright and its neighbours lean 0.22 radians further each, the first one to
        // the left.
        cairo_translate(cr, 130, 250);
        cairo_rotate(cr, (i - 2) * 0.22);
        cairo_translate(cr, -cw / 2.0, -ch - 40);
        // Drawn under the same transform, the shadow turns with its card and shows one pixel
        // beyond the right and bottom edges (3 + 58 = 61 against 60).
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_new_path(cr);
        cairo_rectangle(cr, 3, 3, cw - 2, ch - 2);
        cairo_fill(cr);
        cairo_set_source_surface(cr, cairo_get_target(card.Cr()), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const int values[] = {100, 25, 5, 500};
    for (int i = 0; i < 4; ++i) {
        // Black serves as the marker here, so pure black inside the chip's own drawing turns
        // transparent too.
        Image chip = assets::RenderChip(values[i], 36, {0, 0, 0});
        for (auto& px : chip.argb)
            if ((px & 0xffffff) == 0)
                px = 0;
        Canvas ci(chip);
        cairo_set_source_surface(c.Cr(), cairo_get_target(ci.Cr()), 40 + i * 44, 246 - (i % 2) * 8);
        cairo_paint(c.Cr());
    }
}

} // namespace

Image RenderIntro(bool pressedOnline, bool pressedOffline)
{
    Canvas c(L::kIntroW, L::kIntroH);
    const Stop velvet[] = {{0, {110, 16, 34}}, {0.6, {60, 8, 20}}, {1, {30, 4, 10}}};
    c.GradientRect(0, 0, L::kIntroW, L::kIntroH, velvet, 3, true);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(130, 170, 10, 130, 170, 170);
    // Both stops share one colour and differ in alpha alone, so the glow fades out without a
    // visible edge; past the outer radius the paint adds nothing.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.45, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.45, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    GoldFrame(c, 2, 2, L::kIntroW - 4, L::kIntroH - 4, 12, 6);
    c.TextCentred("LUMBRA RUDUDA", L::kIntroW / 2.0 + 2, 40, Face::SerifBold, 34, {20, 2, 6});
    c.TextCentred("LUMBRA RUDUDA", L::kIntroW / 2.0, 38, Face::SerifBold, 34, kGold);
    // The light copy sits slightly up and left, and the gold copy after it covers the rest,
    // leaving a thin highlight on the letters' edges.
    c.TextCentred("LUMBRA RUDUDA", L::kIntroW / 2.0 - 0.5, 37.3, Face::SerifBold, 34, kGoldLight);
    c.TextCentred("LUMBRA RUDUDA", L::kIntroW / 2.0, 38, Face::SerifBold, 34, kGold);
    c.FillRect(60, 62, L::kIntroW - 120, 1.5, kGoldDark);
    c.TextCentred("Welcome to the casino", L::kIntroW / 2.0, 76, Face::SerifBold, 13, kInk);
    CardFan(c);
    // Subtracting the origin of kIntroSource turns the layout's button places into coordinates of
    // this picture.
    const double bx = L::kIntroOnline.normal.x - L::kIntroSource.x;
    const double onlineY = L::kIntroOnline.normal.y - L::kIntroSource.y;
    const double offlineY = L::kIntroOffline.normal.y - L::kIntroSource.y;
    c.TextCentred("How do you play?", bx + L::kIntroOnline.w / 2.0, onlineY - 22, Face::SansBold, 10, kGold);
    Button(c, bx, onlineY, L::kIntroOnline.w, L::kIntroOnline.h, "ONLINE", {30, 110, 60}, pressedOnline);
    c.TextCentred("casino server", bx + L::kIntroOnline.w / 2.0, onlineY + L::kIntroOnline.h + 8, Face::Sans,
                  9, kInk);
    const double ox = L::kIntroOffline.normal.x - L::kIntroSource.x;
    Button(c, ox, offlineY, L::kIntroOffline.w, L::kIntroOffline.h, "OFFLINE", {40, 70, 160}, pressedOffline);
    c.TextCentred("play for fun", ox + L::kIntroOffline.w / 2.0, offlineY + L::kIntroOffline.h + 8,
                  Face::Sans, 9, kInk);
    return c.ToImage();
}

} // namespace mainclient_art
