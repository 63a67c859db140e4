// The server screens' art: the connect and login panel with the waiting figure, the user
// panel, the question box, and a module's lobby picture.
#include <cmath>
#include <numbers>

#include "assets/Cards.h"
#include "assets/recipes/mainclient/Art.h"
#include "lumbra/mainclient/layout.h"

namespace mainclient_art {

namespace L = lumbra::mainclient::layout;

namespace {

// A bevelled panel on the panel colour: navy face, gold rim, a header band.
Image Panel(int w, int h, int header)
{
    Canvas c(w, h);
    c.Clear(kPanelColour);
    c.FillRoundRect(0, 0, w, h, 12, kGoldDark);
    const Stop face[] = {{0, {26, 34, 78}}, {1, {10, 14, 36}}};
    c.FillRoundRect(4, 4, w - 8, h - 8, 9, {10, 14, 36});
    c.ClippedTo(6, 6, w - 12, h - 12, [&] { c.GradientRect(0, 0, w, h, face, 2, true); });
    GoldFrame(c, 0, 0, w, h, 12, 5);
    if (header > 0) {
        const Stop band[] = {{0, {130, 20, 36}}, {1, {70, 8, 20}}};
        c.GradientRect(8, 8, w - 16, header, band, 2, true);
        c.FillRect(8, 8 + header, w - 16, 1.5, kGold);
    }
    return c.ToImage();
}

// One step of the waiting figure: a slot reel turning, cherry, bell, seven, bar.
void Reel(Canvas& c, double x, double y, double w, double h, int frame)
{
    c.FillRoundRect(x, y, w, h, 5, kGoldDark);
    const Stop glass[] = {{0, {170, 170, 160}}, {0.5, {255, 255, 250}}, {1, {170, 170, 160}}};
    c.GradientRect(x + 3, y + 3, w - 6, h - 6, glass, 3, true);
    const double pitch = 26, offset = frame * pitch / 4.0;
    const char* symbols[] = {"7", "\xe2\x99\xa5", "BAR", "\xe2\x99\xa6"};
    const Rgb colours[] = {{200, 16, 32}, {200, 16, 32}, {20, 20, 28}, {40, 80, 190}};
    c.ClippedTo(x + 3, y + 3, w - 6, h - 6, [&] {
        for (int i = -1; i < 5; ++i) {
            const int k = ((i - static_cast<int>(std::floor(offset / pitch))) % 4 + 4) % 4;
            const double cy = y + 8 + i * pitch + std::fmod(offset, pitch);
            c.TextCentred(symbols[k], x + w / 2, cy, k == 2 ? Face::SansBold : Face::DejaVuSansBold,
                          k == 2 ? 10 : 16, colours[k]);
        }
    });
    c.FillRect(x + 2, y + h / 2 - 0.5, 3, 1.5, {200, 16, 32});
    c.FillRect(x + w - 5, y + h / 2 - 0.5, 3, 1.5, {200, 16, 32});
}

} // namespace

Image RenderFigure(int w, int h, int frame)
{
    Canvas c(w, h);
    c.Clear({10, 14, 36});
    Reel(c, 0, 0, w, h, frame);
    return c.ToImage();
}

Image RenderConnectPanel(int w, int h)
{
    Canvas c(Panel(w, h, 0));
    // The figure's place: frame 7 of the figure, as the connect window shows it at rest.
    const L::Point f = L::FigureFrame(7);
    const double fx = f.x - L::kConnectPanel.x, fy = f.y - L::kConnectPanel.y;
    c.FillRoundRect(fx - 4, fy - 4, L::kFigureW + 8, L::kFigureH + 8, 6, {4, 6, 16});
    Image img = c.ToImage();
    img.Paste(RenderFigure(L::kFigureW, L::kFigureH, 7), static_cast<int>(fx), static_cast<int>(fy));
    Canvas out(img);
    assets::DrawSuit(out, assets::Suit::Spades, w - 50, 40, 26, {60, 70, 120});
    assets::DrawSuit(out, assets::Suit::Hearts, w - 28, 40, 26, {110, 30, 50});
    return out.ToImage();
}

Image RenderUserPanel(int w, int h)
{
    Canvas c(Panel(w, h, 30));
    // Field rows: faint guide lines where the labels and entries go.
    for (int y = 92; y < h - 60; y += 25)
        c.FillRect(20, y + 20, w - 40, 1, {36, 46, 96});
    assets::DrawSuit(c, assets::Suit::Diamonds, 30, 24, 16, kGold);
    assets::DrawSuit(c, assets::Suit::Clubs, w - 30, 24, 16, kGold);
    return c.ToImage();
}

Image RenderQuestionBox(int w, int h)
{
    Canvas c(Panel(w, h, 0));
    // A big chip with an exclamation mark at the left, the text well at the right.
    const double cx = 62, cy = 100;
    c.FillCircle(cx + 3, cy + 3, 40, {4, 6, 16});
    c.FillCircle(cx, cy, 40, {196, 24, 28});
    for (int i = 0; i < 8; ++i) {
        cairo_save(c.Cr());
        cairo_translate(c.Cr(), cx, cy);
        cairo_rotate(c.Cr(), i * std::numbers::pi / 4);
        c.FillRect(-5, -39, 10, 10, {245, 245, 240});
        cairo_restore(c.Cr());
    }
    c.StrokeCircle(cx, cy, 26, {245, 245, 240}, 2);
    c.TextCentred("!", cx, cy, Face::SerifBold, 36, {250, 250, 250});
    c.FillRoundRect(120, 13, 262, 240, 6, {4, 6, 16});
    c.StrokeRoundRect(120.5, 13.5, 261, 239, 6, kGoldDark, 1);
    return c.ToImage();
}

} // namespace mainclient_art
