#include "assets/PokerSheet.h"

#include <cmath>
#include <string>

#include "assets/Canvas.h"
#include "lumbra/framework/CardSheet.h"

namespace assets {

namespace {

namespace P = lumbra::poker;

const Rgb kGold{236, 204, 96}, kCream{244, 234, 204};

} // namespace

Image KeyOut(Image img, Rgb key)
{
    for (auto& px : img.argb)
        px = AlphaOf(px) < 128 ? Argb(key) : (px | 0xff000000u);
    return img;
}

Image TurnedCard(const Image& card, int w, int h, double angle, double squash, Rgb key)
{
    Image out(w, h, Argb(key));
    const double c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
            const double u = c * dx + s * dy, v = (-s * dx + c * dy) / squash;
            const int sx = static_cast<int>(std::floor(u + card.width / 2.0));
            const int sy = static_cast<int>(std::floor(v + card.height / 2.0));
            if (sx >= 0 && sy >= 0 && sx < card.width && sy < card.height)
                out.At(x, y) = card.At(sx, sy) | 0xff000000u;
        }
    return out;
}

Image RenderConsoleIcon(const char* word, const char* glyph, bool pressed, int w, int h)
{
    Canvas c(w, h);
    const double cx = w / 2.0, cy = 15 + (pressed ? 1 : 0);
    c.FillCircle(cx, cy + 1.5, 14, {10, 10, 16});
    c.FillCircle(cx, cy, 14, pressed ? Rgb{150, 120, 40} : kGold);
    c.FillCircle(cx, cy, 11, pressed ? Rgb{70, 24, 20} : Rgb{120, 30, 26});
    c.TextCentred(glyph, cx, cy + 1, Face::SansBold, 14, kCream);
    c.TextCentred(word, cx, 38, Face::SansBold, 8, pressed ? kGold : kCream);
    return c.ToImage();
}

void PlacePokerCards(SpriteSheet& sheet, const CardStyle& style, const std::array<Rgb, 2>& backs, Rgb key)
{
    static constexpr Suit kSuitRows[4] = {Suit::Diamonds, Suit::Hearts, Suit::Clubs, Suit::Spades};
    for (int card = 0; card < 52; ++card) {
        const CardId id = CardAt(CardOrder::TwoToAceBySuit, card);
        const P::SheetPoint at = P::FaceSource(card);
        sheet.Place("card " + std::to_string(card), {at.x, at.y, P::kCardW, P::kCardH},
                    RenderCardFace(P::kCardW, P::kCardH, id.rank, kSuitRows[card / 13], style));
    }
    for (int v = 0; v < P::kBackVariants; ++v) {
        CardStyle back = style;
        back.back = backs[static_cast<std::size_t>(v)];
        const Image card = RenderCardBack(P::kCardW, P::kCardH, back);
        sheet.Place("back " + std::to_string(v), {P::kBack[v].x, P::kBack[v].y, P::kCardW, P::kCardH}, card);
        const double angles[3] = {1.25, 0.8, 0.35};
        const double squash[3] = {0.8, 0.9, 1.0};
        for (int f = 0; f < 6; f += 2) {
            const P::SheetRect r = P::DealFrame(f, v);
            sheet.Place("deal frame " + std::to_string(f) + " back " + std::to_string(v),
                        {r.x, r.y, r.w, r.h},
                        TurnedCard(KeyOut(card, key), r.w, r.h, angles[f / 2], squash[f / 2], key));
        }
    }
}

} // namespace assets
