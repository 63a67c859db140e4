/*
 * Draws the entrance, interior, farewell, practice offer and lobby pictures, the key button and
 * the pen cursor. Each render function fills a canvas of its own and returns it as an image; they
 * share nothing but the colour constants, so they can be called in any order. Pictures with
 * several frames are strips in which frame f starts at x = f * w, except the mode plate, whose two
 * frames are stacked. Within a picture later shapes cover earlier ones, so the order of the
 * drawing calls is the layering.
 */
#include <cmath>
#include <string>

#include "assets/Canvas.h"
#include "assets/recipes/corvel/Art.h"
#include "corvel/casino/GameKinds.h"
#include "corvel/casino/casino_layout.h"

namespace corvel_art {

using namespace assets;
namespace L = corvel::layout;

namespace {

const Rgb kGold{214, 172, 70}, kGoldLight{255, 226, 140}, kWine{110, 18, 34}, kNight{10, 14, 40};
const Rgb kSeeThrough{255, 0, 255};

// The glowing opening fills r exactly. The frame is drawn outside it, 8 pixels at the sides and 14
// above but none below, so the door stands level with the bottom of r.
void Door(Canvas& c, const L::Rect& r)
{
    const double x = r.left, y = r.top, w = r.Width(), h = r.Height();
    c.FillRoundRect(x - 8, y - 14, w + 16, h + 14, 10, kGold);
    c.FillRoundRect(x - 4, y - 10, w + 8, h + 10, 8, {120, 80, 24});
    const Stop glow[] = {{0, {255, 236, 170}}, {1, {200, 120, 40}}};
    c.GradientRect(x, y, w, h, glow, 2, true);
    c.Line(x + w / 2, y, x + w / 2, y + h, {90, 50, 14}, 3);
    for (double px : {x + w / 2 - 10, x + w / 2 + 10})
        c.FillCircle(px, y + h * 0.55, 3.5, kGold);
    c.TextCentred("ENTER", x + w / 2, y - 3, Face::SansBold, 10, {60, 30, 6});
}

} // namespace

// The scenery is drawn at fixed coordinates for 640 by 480, while the door, the report board and
// the key's plaque follow the layout. Moving one of those in the layout does not move the steps or
// the building with it.
Image RenderEntrance()
{
    Canvas c(L::kEntrance.width, L::kEntrance.height);
    const Stop sky[] = {{0, {4, 6, 24}}, {0.6, kNight}, {1, {50, 36, 70}}};
    c.GradientRect(0, 0, 640, 480, sky, 3, true);
    // Multiplying and wrapping scatters the stars without a random source, so each run gives the
    // same picture. Star 5 lands at x = 685 % 640 = 45, y = 355 % 150 = 55, with radius 1.4. The
    // building and the sign later cover some of them.
    for (int i = 0; i < 60; ++i)
        c.FillCircle((i * 137) % 640, (i * 71) % 150, (i % 3) * 0.4 + 0.6, {230, 230, 255});
    // The building.
    const Stop wall[] = {{0, {120, 30, 46}}, {1, {60, 10, 22}}};
    c.GradientRect(60, 120, 520, 330, wall, 2, true);
    c.FillRect(40, 100, 560, 24, kGold);
    c.FillRect(52, 92, 536, 10, kGoldLight);
    // Columns and windows share the 96 pixel step: a column covers 80 to 96, its window 104 to
    // 168, and the next column starts at 176. Change the step in both loops or the 8 pixel gaps
    // are lost.
    for (int col = 0; col < 6; ++col) {
        const double x = 80 + col * 96;
        c.FillRect(x, 130, 16, 320, {170, 120, 60});
        c.FillRect(x + 3, 130, 4, 320, {230, 190, 120});
    }
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            c.FillRoundRect(104 + col * 96, 150 + row * 60, 64, 36, 6,
                            Rgb{255, 214, static_cast<uint8_t>(120 - row * 30)});
    // The sign.
    c.FillRoundRect(150, 20, 340, 64, 14, kWine);
    c.StrokeRoundRect(150, 20, 340, 64, 14, kGoldLight, 4);
    c.TextCentred("CORVEL RUDUDA", 320, 52, Face::SerifBold, 34, kGoldLight);
    // Steps and street.
    c.FillRect(0, 450, 640, 30, {40, 40, 48});
    // Each step is 16 pixels wider on both sides than the one above, and the last ends at 450,
    // where the street begins. They come before the door so that it stands in front of them.
    c.FillRect(200, 384, 200, 10, {150, 140, 130});
    c.FillRect(184, 394, 232, 10, {130, 120, 110});
    c.FillRect(168, 404, 264, 46, {110, 100, 92});
    Door(c, L::kDoorRect);
    // The report board.
    const L::Rect b = L::kReportRect;
    // The wood is inset from the layout's rectangle and the paper by 6 more on every side. The
    // three texts hang at fixed distances from the top, so a much lower rectangle would push them
    // off the paper.
    c.FillRect(b.left + 10, b.top + 4, b.Width() - 20, b.Height() - 8, {60, 36, 16});
    c.FillRect(b.left + 16, b.top + 10, b.Width() - 32, b.Height() - 20, {236, 226, 196});
    c.TextCentred("BUG REPORT", (b.left + b.right) / 2.0, b.top + 34, Face::SansBold, 20, kWine);
    c.TextCentred("and suggestions", (b.left + b.right) / 2.0, b.top + 60, Face::Serif, 15, {40, 30, 20});
    c.TextCentred("click here", (b.left + b.right) / 2.0, b.top + 80, Face::Serif, 12, {90, 70, 50});
    // The key's plaque.
    c.FillRoundRect(L::kKeyButton.x - 4, L::kKeyButton.y - 4, L::kKeyButtonFrame.width + 8,
                    L::kKeyButtonFrame.height + 8, 6, {70, 50, 30});
    return c.ToImage();
}

Image RenderKeyButton()
{
    const int w = L::kKeyButtonFrame.width, h = L::kKeyButtonFrame.height;
    Canvas c(w * 3, h);
    for (int f = 0; f < 3; ++f) {
        const double x = f * w;
        const Rgb face = f == 0 ? Rgb{120, 116, 110} : f == 1 ? Rgb{150, 100, 40} : Rgb{100, 64, 24};
        const Rgb metal = f == 0 ? Rgb{170, 170, 170} : f == 1 ? kGoldLight : kGold;
        c.FillRoundRect(x, 0, w, h, 8, face);
        c.StrokeRoundRect(x + 1.5, 1.5, w - 3, h - 3, 7, f == 2 ? Rgb{60, 40, 16} : metal, 2);
        // Only the key moves when pressed; the face and rim keep their place and change colour.
        // The key is drawn in fixed pixels, reaching about 46 across with the shift, so a narrower
        // frame would let it run into the next one.
        const double d = f == 2 ? 2 : 0;
        c.StrokeCircle(x + 16 + d, 20 + d, 8, metal, 4);
        c.Line(x + 23 + d, 25 + d, x + 42 + d, 40 + d, metal, 4);
        c.Line(x + 35 + d, 34 + d, x + 31 + d, 39 + d, metal, 3);
        c.Line(x + 40 + d, 38 + d, x + 36 + d, 43 + d, metal, 3);
    }
    return c.ToImage();
}

Image RenderInterior()
{
    Canvas c(L::kInterior.width, L::kInterior.height);
    const Stop wall[] = {{0, {70, 14, 28}}, {1, {130, 40, 50}}};
    c.GradientRect(0, 0, 640, 300, wall, 2, true);
    const Stop carpet[] = {{0, {30, 20, 70}}, {1, {12, 8, 36}}};
    c.GradientRect(0, 300, 640, 180, carpet, 2, true);
    // Odd rows are shifted by half the 40 pixel spacing, so the last dot of such a row is centred
    // on the right edge and half cut off. The lowest row ends at 402, clear of the band at 420.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 4; ++j)
            c.FillCircle(20 + i * 40 + (j % 2) * 20, 320 + j * 26, 4, {90, 60, 140});
    for (int col = 0; col < 5; ++col) {
        const double x = 40 + col * 140;
        c.FillRect(x, 40, 24, 260, {200, 160, 90});
        c.FillRect(x + 5, 40, 5, 260, {250, 220, 150});
    }
    for (int l = 0; l < 3; ++l) {
        const double cx = 180 + l * 140;
        c.Line(cx, 0, cx, 50, kGold, 2);
        c.FillCircle(cx, 62, 18, kGold);
        c.FillCircle(cx, 62, 13, kGoldLight);
        c.FillCircle(cx, 62, 7, {255, 250, 220});
    }
    c.FillRect(0, 420, 640, 60, {40, 20, 16});
    c.FillRect(0, 420, 640, 4, kGold);
    // Drawn after the columns because it runs across the middle one.
    c.TextCentred("Corvel Rududa", 320, 140, Face::SerifBold, 30, kGoldLight);
    return c.ToImage();
}

// The border and the centring follow the layout's size, but the text heights are fixed, so the
// picture has to stay taller than the last line at 260.
Image RenderFarewell()
{
    Canvas c(L::kFarewell.width, L::kFarewell.height);
    const Stop sky[] = {{0, {60, 12, 30}}, {1, {10, 6, 30}}};
    c.GradientRect(0, 0, L::kFarewell.width, L::kFarewell.height, sky, 2, true);
    c.StrokeRoundRect(12, 12, L::kFarewell.width - 24, L::kFarewell.height - 24, 16, kGold, 3);
    c.TextCentred("Thank you for visiting", L::kFarewell.width / 2.0, 70, Face::SerifBold, 26, kGoldLight);
    c.TextCentred("Corvel Rududa", L::kFarewell.width / 2.0, 110, Face::SerifBold, 34, kGold);
    c.TextCentred("Come back soon!", L::kFarewell.width / 2.0, 260, Face::Serif, 20, {230, 220, 200});
    return c.ToImage();
}

// Both card outlines use the ace's height; the jack's own y is not read, so the two places must be
// level in the layout.
Image RenderOfferTable()
{
    Canvas c(L::kOffer.width, L::kOffer.height);
    const Stop felt[] = {{0, {20, 120, 56}}, {1, {8, 70, 30}}};
    c.GradientRect(0, 0, L::kOffer.width, L::kOffer.height, felt, 2, true);
    c.StrokeRoundRect(3, 3, L::kOffer.width - 6, L::kOffer.height - 6, 10, kGold, 3);
    c.TextAt("Welcome to", 20, 40, Face::SerifBold, 20, kGoldLight);
    c.TextAt("Corvel Rududa", 20, 72, Face::SerifBold, 26, kGoldLight);
    // The places of the two cards (drawn 5 pixels in: the picture stands at (5, 5)).
    for (int x : {L::kOfferAceAt.x - 5, L::kOfferJackAt.x - 5})
        c.StrokeRoundRect(x, L::kOfferAceAt.y - 5, L::kOfferCard.width, L::kOfferCard.height, 4,
                          {200, 230, 200}, 1);
    return c.ToImage();
}

Image RenderTurningCard(bool ace)
{
    const int w = L::kOfferCard.width, h = L::kOfferCard.height;
    Canvas c(w * L::kOfferCardFrames, h);
    // This green is close to the middle of the offer table's felt gradient, so the area around a
    // narrowed card blends with the table.
    c.Clear({14, 96, 44});
    for (int f = 0; f < L::kOfferCardFrames; ++f) {
        // Frames 0 and 1 the back narrowing, 2 edge on, 3 and 4 the face widening.
        const double scale = std::abs(f - 2) / 2.0;
        // The scale runs 1, 0.5, 0, 0.5, 1 over the five frames. Frame 2 would have no width, so
        // it gets 2 pixels, in the colour of the back because the face starts at frame 3.
        const double cw = std::max(2.0, w * scale), x = f * w + (w - cw) / 2;
        const bool face = f > 2;
        c.FillRoundRect(x, 0, cw, h, 4, face ? Rgb{250, 250, 245} : Rgb{30, 40, 140});
        // The inner border is 6 pixels narrower than the card; without this test the edge-on frame
        // would ask for a width of -4.
        if (!face && cw > 6)
            c.StrokeRoundRect(x + 3, 3, cw - 6, h - 6, 3, {200, 200, 255}, 1);
        // Frame 3 is a blank half-width face, as the letter and suit are sized for the full card.
        if (face && f == 4) {
            c.TextCentred(ace ? "A" : "J", f * w + w / 2.0, h / 2.0 - 6, Face::SerifBold, 20, {20, 20, 20});
            c.TextCentred(ace ? "\u2660" : "\u2665", f * w + w / 2.0, h / 2.0 + 12, Face::DejaVuSans, 16,
                          ace ? Rgb{20, 20, 20} : Rgb{200, 20, 20});
        }
    }
    return c.ToImage();
}

// Both frames have the word at the same spot in another colour, so it flashes without moving. They
// are written out one by one: a higher frame count in the layout would leave the added frames
// plain green.
Image RenderOfferWord()
{
    const int w = L::kOfferWord.width, h = L::kOfferWord.height;
    Canvas c(w * L::kOfferWordFrames, h);
    c.Clear({14, 96, 44});
    c.TextCentred("BLACK JACK!", w / 2.0, h / 2.0, Face::SansBold, 17, kGoldLight);
    c.TextCentred("BLACK JACK!", w + w / 2.0, h / 2.0, Face::SansBold, 17, {255, 80, 60});
    return c.ToImage();
}

Image RenderCloseButton()
{
    const int w = L::kCloseFrame.width, h = L::kCloseFrame.height;
    Canvas c(w * 3, h);
    for (int f = 0; f < 3; ++f) {
        const double x = f * w, d = f == 2 ? 1 : 0;
        c.FillRoundRect(x, 0, w, h, 5, f == 2 ? Rgb{90, 14, 26} : kWine);
        c.StrokeRoundRect(x + 1, 1, w - 2, h - 2, 4, f == 0 ? Rgb{120, 110, 100} : kGoldLight, 2);
        // The cross runs from (14, 6) to (26, 18) in each frame, so its middle is (20, 12)
        // whatever the frame's size. Pressed, it moves one pixel.
        c.Line(x + 14 + d, 6 + d, x + 26 + d, 18 + d, kGoldLight, 3);
        c.Line(x + 26 + d, 6 + d, x + 14 + d, 18 + d, kGoldLight, 3);
    }
    return c.ToImage();
}

// The word is set at size 20 and not fitted to the frame, so a long one would spill into the
// neighbouring frames.
Image RenderDoor(const char* word)
{
    const int w = L::kDoorFrame.width, h = L::kDoorFrame.height;
    Canvas c(w * 3, h);
    for (int f = 0; f < 3; ++f) {
        const double x = f * w, d = f == 2 ? 2 : 0;
        const Stop dark[] = {{0, {70, 40, 20}}, {1, {40, 20, 10}}};
        const Stop lit[] = {{0, {255, 226, 140}}, {1, {200, 130, 40}}};
        // Either array goes in with the count 2, so both must keep two stops. Lit and pressed
        // share one look and differ only in the word's 2 pixel shift.
        c.GradientRect(x, 0, w, h, f == 0 ? dark : lit, 2, true);
        c.StrokeRoundRect(x + 2, 2, w - 4, h - 4, 6, f == 0 ? kGold : Rgb{120, 60, 10}, 3);
        c.TextCentred(word, x + w / 2.0 + d, h / 2.0 + d, Face::SerifBold, 20,
                      f == 0 ? kGoldLight : Rgb{70, 20, 10});
    }
    return c.ToImage();
}

Image RenderPlates(int look)
{
    const int w = L::kPlate.width, h = L::kPlate.height;
    Canvas c(w * L::kPlateFrames, h);
    // Kinds count from 1 but frames from 0, so kind k is at x = (k - 1) * w: kind 1 at 0, kind 3
    // at 2 * w.
    for (int k = 1; k <= L::kPlateFrames; ++k) {
        const double x = (k - 1) * w;
        const Rgb face = look == 0 ? Rgb{40, 24, 60} : look == 1 ? Rgb{214, 172, 70} : Rgb{150, 110, 40};
        const Rgb ink = look == 0 ? kGoldLight : Rgb{40, 20, 10};
        c.FillRect(x, 0, w, h, face);
        c.StrokeRoundRect(x + 1, 1, w - 2, h - 2, 3, look == 0 ? kGold : Rgb{90, 50, 10}, 1);
        c.TextCentred(corvel::KindName(k), x + w / 2.0 + (look == 2 ? 1 : 0), h / 2.0, Face::SansBold, 11,
                      ink);
    }
    return c.ToImage();
}

// Practice is the upper frame at y = 0 and online the lower at y = h.
Image RenderModePlate()
{
    const int w = L::kModePlate.width, h = L::kModePlate.height;
    Canvas c(w, h * 2);
    const char* words[2] = {"PRACTICE MODE", "ON-LINE CASINO"};
    for (int f = 0; f < 2; ++f) {
        c.FillRoundRect(0, f * h, w, h, 8, f == 0 ? Rgb{20, 70, 40} : kWine);
        c.StrokeRoundRect(1, f * h + 1, w - 2, h - 2, 7, kGoldLight, 2);
        c.TextCentred(words[f], w / 2.0, f * h + h / 2.0, Face::SerifBold, 15, kGoldLight);
    }
    return c.ToImage();
}

// The order is the reverse of the mode plate's: real money is frame 0 and play money frame 1, so
// one index cannot serve both pictures.
Image RenderModeSign()
{
    const int w = L::kModeSignFrame.width, h = L::kModeSignFrame.height;
    Canvas c(w * 2, h);
    const char* words[2] = {"REAL MONEY", "PLAY MONEY"};
    for (int f = 0; f < 2; ++f) {
        c.FillRoundRect(f * w, 0, w, h, 5, {16, 16, 30});
        c.TextCentred(words[f], f * w + w / 2.0, h / 2.0, Face::SansBold, 10,
                      f == 0 ? Rgb{255, 90, 70} : Rgb{120, 230, 120});
    }
    return c.ToImage();
}

Image RenderPenCursor()
{
    Canvas c(32, 32, false);
    // The surround has to stay exactly this magenta; an outline mixed with it would leave pixels
    // belonging to neither the pen nor the surround.
    c.Clear(kSeeThrough);
    // The black shape is drawn first and a slightly smaller white one over it, which leaves a
    // black outline. Each x pairs with the y at the same index, and the first pair, (0, 0), is the
    // tip.
    const double xs[] = {0, 6, 26, 30, 30, 10}, ys[] = {0, 12, 30, 30, 26, 6};
    c.FillPolygon(xs, ys, 6, {0, 0, 0});
    const double xi[] = {2, 7, 26, 28, 28, 9}, yi[] = {2, 10, 28, 28, 26, 7};
    c.FillPolygon(xi, yi, 6, {255, 255, 255});
    // Blackens the point again where the white shape, starting at (2, 2), has covered it.
    c.Line(1, 1, 5, 5, {0, 0, 0}, 2);
    return c.ToImage();
}

} // namespace corvel_art
