// Black Jack: the sprite sheet (a felt table with its printed arcs, the card faces and
// back, the chips, every button look, the label box, the hand marker and the font), the
// hit map from the button table, its own voices and effects in the common wav folder, the
// window icon and hand cursor, the lobby picture and mod.inf.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "assets/BitmapFont.h"
#include "assets/Bmp.h"
#include "assets/Cards.h"
#include "assets/CasinoSounds.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/TableChip.h"
#include "assets/Text.h"
#include "lumbra/bj/layout.h"

namespace {

using namespace assets;
namespace L = lumbra::bj::layout;

constexpr const char* kFolder = "lumbra/GAMES/bj/";
constexpr const char* kWav = "lumbra/GAMES/wav/";

const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 64};
const Rgb kFelt{22, 112, 58}, kFeltDark{8, 60, 30};
const Rgb kGold{236, 204, 96}, kCream{244, 234, 204};
const Rgb kConsole{58, 28, 14}, kConsoleDark{28, 12, 6};
const Rgb kLeather{40, 20, 12}, kLeatherLight{110, 64, 36};
const Rgb kInk{252, 244, 214};

// The table's printed arcs share one centre above the dealer; the insurance band passes
// through the three insurance spots.
constexpr double kArcX = 318, kArcY = 10;
// The padded rail is a ring round a centre above the table; the console lies outside it.
constexpr double kRailX = 320, kRailY = -60, kRailInner = 430, kRailOuter = 458;

// Where a button row stands on the table.
L::Point ButtonPlace(int row)
{
    const lumbra::ButtonRow& r = L::kButtons[static_cast<size_t>(row)];
    return {r[lumbra::kBtnX], r[lumbra::kBtnY]};
}

Rgb Scale(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Text laid along the lower side of a circle, read left to right, tops toward the centre.
void ArcText(Canvas& c, std::string_view text, double cx, double cy, double r, Face face, double size,
             Rgb colour)
{
    cairo_t* cr = c.Cr();
    std::vector<double> widths;
    double total = 0;
    for (char ch : text) {
        widths.push_back(c.TextWidth(std::string(1, ch), face, size) + size * 0.06);
        total += widths.back();
    }
    double along = -total / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const double t = (along + widths[i] / 2) / r;
        cairo_save(cr);
        cairo_translate(cr, cx + r * std::sin(t), cy + r * std::cos(t));
        cairo_rotate(cr, -t);
        c.TextAt(std::string(1, text[i]), -widths[i] / 2, 0, face, size, colour);
        cairo_restore(cr);
        along += widths[i];
    }
}

void Arc(cairo_t* cr, double cx, double cy, double r, double spread, Rgb colour, double width)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, std::numbers::pi / 2 - spread, std::numbers::pi / 2 + spread);
    SetSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A fine deterministic grain over the felt and the wood.
void Grain(Image& img, const Rect& area, int amount, uint32_t seed)
{
    uint32_t s = seed;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x) {
            s = s * 1664525u + 1013904223u;
            const int d = static_cast<int>((s >> 24) % static_cast<uint32_t>(2 * amount + 1)) - amount;
            const Rgb c = RgbOf(img.At(x, y));
            const auto add = [d](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); };
            img.At(x, y) = Argb({add(c.r), add(c.g), add(c.b)});
        }
}

ButtonStyle ActionStyle(int i)
{
    // Split, Double, Stand, Hit, Deal; New game takes Deal's colours.
    static const Rgb faces[5] = {
        {70, 110, 200}, {226, 140, 40}, {200, 48, 40}, {40, 160, 80}, {220, 184, 70}};
    ButtonStyle s;
    s.face = faces[std::clamp(i, 0, 4)];
    s.text = i == 4 ? Rgb{48, 28, 8} : Rgb{255, 250, 236};
    s.disabledFace = {70, 44, 30};
    s.disabledText = {112, 82, 60};
    s.radius = 7;
    s.fontSize = 11;
    return s;
}
const char* const kActionLabels[5] = {"SPLIT", "DOUBLE", "STAND", "HIT", "DEAL"};

Image NewGameButton(ButtonLook look)
{
    ButtonStyle s = ActionStyle(4);
    Image base = RenderPushButton("", L::kButtonW, L::kButtonH, look, s);
    Canvas c(base);
    const double shift = look == ButtonLook::Pressed ? 1 : 0;
    const Rgb ink = look == ButtonLook::Disabled ? s.disabledText : s.text;
    c.TextCentred("NEW", L::kButtonW / 2.0 + shift, 14 + shift, Face::SansBold, 11, ink);
    c.TextCentred("GAME", L::kButtonW / 2.0 + shift, 28 + shift, Face::SansBold, 11, ink);
    return c.ToImage();
}

enum class Icon { Help, Options, Exit };

// A round console button with its word under it, on transparency.
Image RenderIcon(Icon icon, bool pressed)
{
    Canvas c(L::kIconW, L::kIconH);
    cairo_t* cr = c.Cr();
    const double cx = L::kIconW / 2.0, cy = 16, r = 14.5;
    const double d = pressed ? 1 : 0;
    c.FillCircle(cx, cy + 1, r, {14, 6, 2});
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    const Rgb hi = pressed ? Rgb{150, 120, 50} : Rgb{250, 226, 140},
              lo = pressed ? Rgb{90, 64, 20} : Rgb{150, 110, 30};
    cairo_pattern_add_color_stop_rgb(ring, 0, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
    cairo_pattern_add_color_stop_rgb(ring, 1, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    const Rgb face = pressed ? Rgb{16, 60, 32} : Rgb{24, 96, 50};
    c.FillCircle(cx, cy + d, r - 3, face);
    const Rgb sym = pressed ? Rgb{200, 180, 110} : kCream;
    switch (icon) {
    case Icon::Help:
        c.TextCentred("?", cx, cy + d, Face::SerifBold, 18, sym);
        break;
    case Icon::Options: {
        // A gear: a toothed ring with a hole.
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy + d);
            cairo_rotate(cr, i * std::numbers::pi / 4);
            c.FillRect(-1.6, -8.5, 3.2, 4, sym);
            cairo_restore(cr);
        }
        c.FillCircle(cx, cy + d, 6, sym);
        c.FillCircle(cx, cy + d, 2.6, face);
        break;
    }
    case Icon::Exit:
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + d, 6.5, -std::numbers::pi / 2 + 0.7, 3 * std::numbers::pi / 2 - 0.7);
        SetSource(cr, sym);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        c.Line(cx, cy + d - 9, cx, cy + d - 2, sym, 2.2);
        break;
    }
    const char* word = icon == Icon::Help ? "HELP" : icon == Icon::Options ? "OPTIONS" : "EXIT";
    // The word is drawn without smoothing: at this size smoothed strokes would be cut
    // away where the picture is keyed.
    Canvas text(L::kIconW, 11, false);
    // Bold when it fits, else the plain face, rather than a squeezed bold word.
    Face font = Face::SansBold;
    double size = 8.5;
    while (text.TextWidth(word, font, size) > L::kIconW - 1) {
        size -= 0.25;
        if (size < 7.5 && font == Face::SansBold)
            font = Face::Sans, size = 8.5;
    }
    text.TextCentred(word, cx, 5 + d, font, size, pressed ? Rgb{200, 170, 90} : kGold);
    Image out = c.ToImage();
    out.Paste(text.ToImage(), 0, 32);
    return out;
}

// The chip tray on the dealer's edge: tubes of chips seen from the front.
void DealerTray(Canvas& c)
{
    cairo_t* cr = c.Cr();
    c.FillRoundRect(192, -8, 256, 36, 6, {36, 18, 8});
    c.FillRoundRect(196, -8, 248, 30, 5, {70, 36, 16});
    const int values[] = {500, 100, 25, 5, 1, 1, 5, 25, 100, 500};
    for (int i = 0; i < 10; ++i) {
        const double x = 200 + i * 24.2;
        const ChipColours& k = ChipColoursFor(values[i]);
        for (int j = 0; j < 5; ++j) {
            c.FillRect(x, -2 + j * 4.4, 21, 4, Scale(k.body, j % 2 ? 0.85 : 1.0));
            c.FillRect(x + 4, -2 + j * 4.4, 3, 4, k.spots);
            c.FillRect(x + 14, -2 + j * 4.4, 3, 4, k.spots);
        }
        c.Line(x, 0, x, 22, {20, 10, 4}, 1);
    }
    cairo_new_path(cr);
    SetSource(cr, {255, 255, 255}, 0.12);
    cairo_rectangle(cr, 196, 0, 248, 6);
    cairo_fill(cr);
}

// The shoe at the top right, where every card starts.
void Shoe(Canvas& c)
{
    cairo_t* cr = c.Cr();
    c.FillRoundRect(484, -10, 108, 70, 9, {16, 16, 18});
    c.FillRoundRect(488, -10, 100, 64, 7, {44, 44, 50});
    // The next card's back showing through the mouth.
    c.FillRoundRect(500, 4, 66, 40, 4, {150, 20, 30});
    for (int i = 0; i < 9; ++i)
        c.Line(502 + i * 7.5, 6, 502 + i * 7.5 + 14, 42, {200, 90, 80}, 0.8);
    // The lip in front of it.
    const double xs[] = {490, 586, 580, 496};
    const double ys[] = {30, 30, 58, 58};
    c.FillPolygon(xs, ys, 4, {28, 28, 32});
    c.Line(492, 30.5, 584, 30.5, {120, 120, 130}, 1);
    cairo_new_path(cr);
}

// The discard holder at the top left, clear plastic over the felt.
void DiscardHolder(Canvas& c)
{
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_rectangle(cr, 26, 22, 70, 92);
    SetSource(cr, {255, 255, 255}, 0.08);
    cairo_fill(cr);
    c.StrokeRoundRect(26.5, 22.5, 69, 91, 3, {170, 200, 180}, 1.2);
    c.Line(28, 24, 94, 24, {230, 240, 235}, 1);
}

Image DrawTable()
{
    Canvas c(L::kTable.w, L::kTable.h);
    cairo_t* cr = c.Cr();
    c.Clear(kFeltDark);
    c.RadialGradient(320, 170, 430, {30, 128, 66}, kFeltDark);

    DealerTray(c);
    Shoe(c);
    DiscardHolder(c);

    // The printed arcs.
    ArcText(c, "BLACKJACK PAYS 3 TO 2", kArcX, kArcY, 150, Face::SerifBold, 17, kGold);
    ArcText(c, "Dealer must draw to 16 and stand on all 17s", kArcX, kArcY, 173, Face::Serif, 11.5, kCream);
    Arc(cr, kArcX, kArcY, 204, 0.88, kGold, 2);
    Arc(cr, kArcX, kArcY, 240, 0.82, kGold, 2);
    for (double side : {-1.0, 1.0}) {
        const double a0 = 0.88 * side, a1 = 0.82 * side;
        c.Line(kArcX + 204 * std::sin(a0), kArcY + 204 * std::cos(a0), kArcX + 240 * std::sin(a1),
               kArcY + 240 * std::cos(a1), kGold, 2);
    }
    ArcText(c, "INSURANCE PAYS 2 TO 1", kArcX, kArcY, 227, Face::SansBold, 12.5, kGold);

    // The betting circle.
    EllipsePath(cr, L::kBetCircleCentre.x, L::kBetCircleCentre.y, 31, 21);
    SetSource(cr, kGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    EllipsePath(cr, L::kBetCircleCentre.x, L::kBetCircleCentre.y, 26, 17);
    SetSource(cr, kGold, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);

    // The console beyond the rail: dark wood with a grain.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, L::kTable.w, L::kTable.h);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kRailX, kRailY, kRailOuter, 2 * std::numbers::pi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    const Stop wood[] = {{0, {74, 36, 18}}, {0.5, kConsole}, {1, kConsoleDark}};
    c.GradientRect(0, 200, L::kTable.w, 280, wood, 3, true);
    for (int i = 0; i < 26; ++i) {
        cairo_new_path(cr);
        const double y0 = 250 + i * 9.0;
        for (int x = 0; x <= L::kTable.w; x += 8) {
            const double y = y0 + 2.5 * std::sin(x / 47.0 + i * 1.7) + 1.5 * std::sin(x / 13.0 + i);
            x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        SetSource(cr, {20, 8, 2}, 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // The padded rail: a leather ring, lit from above.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kRailX, kRailY, kRailOuter, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kRailX, kRailY, kRailInner, 2 * std::numbers::pi, 0);
    cairo_pattern_t* rail =
        cairo_pattern_create_radial(kRailX, kRailY, kRailInner, kRailX, kRailY, kRailOuter);
    const auto stop = [rail](double at, Rgb v) {
        cairo_pattern_add_color_stop_rgb(rail, at, v.r / 255.0, v.g / 255.0, v.b / 255.0);
    };
    stop(0, {20, 10, 6});
    stop(0.3, kLeatherLight);
    stop(0.55, kLeather);
    stop(1, {12, 6, 4});
    cairo_set_source(cr, rail);
    cairo_fill(cr);
    cairo_pattern_destroy(rail);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kRailX, kRailY, kRailInner - 1, 0, std::numbers::pi);
    SetSource(cr, kGold, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The chip rack: a slanted tray with a recess under each chip button.
    {
        const L::Point first = ButtonPlace(L::kRowChip1), last = ButtonPlace(L::kRowChip500);
        const double x0 = first.x + 16, y0 = first.y + 12, x1 = last.x + 16, y1 = last.y + 12;
        const double len = std::hypot(x1 - x0, y1 - y0), angle = std::atan2(y1 - y0, x1 - x0);
        cairo_save(cr);
        cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
        cairo_rotate(cr, angle);
        c.FillRoundRect(-len / 2 - 26, -22, len + 52, 44, 12, {18, 8, 4});
        c.FillRoundRect(-len / 2 - 24, -20, len + 48, 40, 11, {90, 50, 24});
        c.StrokeRoundRect(-len / 2 - 24, -20, len + 48, 40, 11, kGold, 1);
        cairo_restore(cr);
        for (int row = L::kRowChip1; row <= L::kRowChip500; ++row) {
            const double x = ButtonPlace(row).x, y = ButtonPlace(row).y;
            EllipsePath(cr, x + 16, y + 12, 17, 12.5);
            SetSource(cr, {34, 16, 8});
            cairo_fill(cr);
            EllipsePath(cr, x + 16, y + 11, 15, 9.5);
            SetSource(cr, {52, 26, 12});
            cairo_fill(cr);
        }
    }

    // The balance plate under the rack.
    c.FillRoundRect(L::kMoneyArea.x - 6, L::kMoneyArea.y - 4, L::kMoneyArea.w + 12, L::kMoneyArea.h + 7, 4,
                    kGold);
    c.FillRoundRect(L::kMoneyArea.x - 5, L::kMoneyArea.y - 3, L::kMoneyArea.w + 10, L::kMoneyArea.h + 5, 3,
                    {8, 8, 10});

    // The button bay and the plates of the buttons while they are off.
    c.FillRoundRect(188, 398, 316, 54, 8, {16, 8, 4});
    c.StrokeRoundRect(188.5, 398.5, 315, 53, 8, {150, 110, 40}, 1);
    return c.ToImage();
}

// What lies on the table picture over the drawing: the grain, the button plates while
// the buttons are off, the icons in their normal look and the status strip.
Image FinishTable(Image table)
{
    Grain(table, {0, 0, L::kTable.w, L::kStatusBarArea.y - 3}, 3, 12345);
    for (int i = 0; i < 5; ++i) {
        const auto& row = L::kButtons[static_cast<size_t>(L::kRowSplit + i)];
        table.Paste(RenderPushButton(kActionLabels[i], L::kButtonW, L::kButtonH, ButtonLook::Disabled,
                                     ActionStyle(i)),
                    row[lumbra::kBtnX], row[lumbra::kBtnY]);
    }
    const std::pair<int, Icon> icons[] = {
        {L::kRowHelp, Icon::Help}, {L::kRowOptions, Icon::Options}, {L::kRowExit, Icon::Exit}};
    for (const auto& [row, icon] : icons)
        table.Paste(RenderIcon(icon, false), ButtonPlace(row).x, ButtonPlace(row).y);
    Canvas c(table);
    c.FillRect(0, L::kStatusBarArea.y - 2, L::kTable.w, L::kTable.h, {8, 8, 10});
    c.Line(0, L::kStatusBarArea.y - 2.5, L::kTable.w, L::kStatusBarArea.y - 2.5, {150, 110, 40}, 1);
    return c.ToImage();
}

Image HandMarkerFrame(int frame)
{
    // An upward arrow turning about its upright axis: squeezed by the cosine, its far side
    // darker.
    const double turn = frame * std::numbers::pi / L::kMarkerFrames;
    const double squeeze = std::max(0.12, std::abs(std::cos(turn)));
    const bool back = std::cos(turn) < 0;
    Canvas c(L::kMarkerSize, L::kMarkerSize);
    const double cx = L::kMarkerSize / 2.0, hw = 8.5 * squeeze, sw = 3.5 * squeeze;
    const double xs[] = {cx, cx + hw, cx + sw, cx + sw, cx - sw, cx - sw, cx - hw};
    const double ys[] = {0.5, 9, 9, 18.5, 18.5, 9, 9};
    c.FillPolygon(xs, ys, 7, {70, 40, 4});
    const double xi[] = {cx,
                         cx + hw - 1.5 * squeeze,
                         cx + sw - 1 * squeeze,
                         cx + sw - 1 * squeeze,
                         cx - sw + 1 * squeeze,
                         cx - sw + 1 * squeeze,
                         cx - hw + 1.5 * squeeze};
    const double yi[] = {2.5, 8, 8, 17.5, 17.5, 8, 8};
    c.FillPolygon(xi, yi, 7, back ? Rgb{190, 150, 50} : Rgb{255, 222, 90});
    return KeyOut(c.ToImage(), kKey);
}

Image LabelBox()
{
    Canvas c(L::kLabelBox.w, L::kLabelBox.h);
    const Stop stops[] = {{0, {40, 36, 60}}, {1, {14, 12, 24}}};
    c.GradientRect(0, 0, L::kLabelBox.w, L::kLabelBox.h, stops, 2, true);
    c.Line(0, 0.5, L::kLabelBox.w, 0.5, kGold, 1);
    c.Line(0, L::kLabelBox.h - 0.5, L::kLabelBox.w, L::kLabelBox.h - 0.5, {120, 96, 40}, 1);
    c.Line(0.5, 0, 0.5, L::kLabelBox.h, kGold, 1);
    return c.ToImage();
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/bj/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{24, 20, 18});
    sheet.Place("table", ToRect(L::kTable), FinishTable(DrawTable()));

    for (int i = 0; i < 5; ++i) {
        const ButtonStyle s = ActionStyle(i);
        sheet.Place(std::string(kActionLabels[i]) + " enabled",
                    {L::kActionEnabled[i].x, L::kActionEnabled[i].y, L::kButtonW, L::kButtonH},
                    RenderPushButton(kActionLabels[i], L::kButtonW, L::kButtonH, ButtonLook::Normal, s));
        sheet.Place(std::string(kActionLabels[i]) + " pressed",
                    {L::kActionPressed[i].x, L::kActionPressed[i].y, L::kButtonW, L::kButtonH},
                    RenderPushButton(kActionLabels[i], L::kButtonW, L::kButtonH, ButtonLook::Pressed, s));
    }
    sheet.Place("new game enabled", {L::kNewGameEnabled.x, L::kNewGameEnabled.y, L::kButtonW, L::kButtonH},
                NewGameButton(ButtonLook::Normal));
    sheet.Place("new game pressed", {L::kNewGamePressed.x, L::kNewGamePressed.y, L::kButtonW, L::kButtonH},
                NewGameButton(ButtonLook::Pressed));
    const std::pair<L::Point, Icon> pressed[] = {
        {L::kExitPressed, Icon::Exit}, {L::kHelpPressed, Icon::Help}, {L::kOptionsPressed, Icon::Options}};
    for (const auto& [at, icon] : pressed)
        sheet.Place("icon pressed " + std::to_string(static_cast<int>(icon)),
                    {at.x, at.y, L::kIconW, L::kIconH}, KeyOut(RenderIcon(icon, true), kKey));

    CardStyle cs;
    cs.outside = kFelt;
    cs.back = {150, 20, 30};
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            // Card tags number the suits diamonds, hearts, clubs, spades.
            static constexpr Suit kSuits[4] = {Suit::Diamonds, Suit::Hearts, Suit::Clubs, Suit::Spades};
            const L::Point at = L::CardSource(L::CardIndex(suit, value));
            sheet.Place("card " + std::to_string(L::CardIndex(suit, value)),
                        {at.x, at.y, L::kCardW, L::kCardH},
                        RenderCardFace(L::kCardW, L::kCardH, value, kSuits[suit], cs));
        }
    sheet.Place("card back", {L::kCardBack.x, L::kCardBack.y, L::kCardW, L::kCardH},
                RenderCardBack(L::kCardW, L::kCardH, cs));

    PlaceTableChips(sheet, L::kChipSource, L::kHalfChipSource, "half", "\u00bd", L::kChipW, L::kChipH,
                    L::kChipStackStep, kKey);

    for (int f = 0; f < L::kMarkerFrames; ++f)
        sheet.Place(
            "marker " + std::to_string(f),
            {L::kMarkerSource.x + L::kMarkerStep * f, L::kMarkerSource.y, L::kMarkerSize, L::kMarkerSize},
            HandMarkerFrame(f));
    sheet.Place("label box", ToRect(L::kLabelBox), LabelBox());

    const auto cells = CellsOf(L::kFont);
    FontStyle fs;
    fs.face = Face::SansBold;
    fs.size = 11;
    fs.ink = kInk;
    fs.shadow = {0, 0, 0};
    fs.withShadow = true;
    fs.baseline = 10;
    RenderBitmapFont(sheet, cells, L::kLineHeight, kFontKey, fs);
    sheet.Check();
    return sheet;
}

Palette BjPalette(const Image& sheet)
{
    PaletteBuilder p = CardTablePalette("blackjack", kKey, kFontKey);
    p.Named("ink", kInk);
    p.Ramp("felt", {4, 44, 20}, {44, 150, 84}, 28);
    p.Ramp("wood", {16, 6, 2}, {120, 70, 40}, 20);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 14);
    p.Ramp("grey", {30, 30, 34}, {220, 220, 224}, 12);
    p.AddPicture(sheet);
    return p.Build();
}

Image SlotPicture()
{
    // The lobby's game slot: a piece of the table with a natural, a chip stack and the name.
    constexpr int w = 256, h = 80;
    Image out = FeltSlotGround(w, h, {34, 134, 70}, kFeltDark, {60, 36, 14}, kKey);
    CardStyle cs;
    cs.outside = {0, 0, 0};
    out.Paste(SlotCard(RenderCardFace(40, 56, 1, Suit::Spades, cs)), 14, 14);
    out.Paste(SlotCard(RenderCardFace(40, 56, 13, Suit::Hearts, cs)), 34, 10);
    for (int i = 0; i < 4; ++i) {
        Image chip = RenderTableChip(i < 2 ? 100 : 25, 28, 21, 4, kKey);
        for (auto& px : chip.argb)
            if (RgbOf(px) == kKey)
                px = 0;
        out.Paste(chip, 84, 44 - 4 * i);
    }
    Canvas t(FillClear(std::move(out), {0, 0, 0}));
    const double size = t.FittedSize("BLACK JACK", Face::SerifBold, 24, 126);
    t.TextAt("BLACK JACK", 122, 41, Face::SerifBold, size, {20, 10, 4});
    t.TextAt("BLACK JACK", 120, 39, Face::SerifBold, size, kGold);
    t.TextCentred("pays 3 to 2", 183, 56, Face::Serif, 12, kCream);
    // The corners stay the key colour (the lobby takes the key from the first pixel).
    return RoundSlotCorners(t.ToImage(), kKey);
}

// The spoken sentences, by file name in the common wav folder.
struct Line {
    const char* file;
    const char* text;
};
// The results, the totals and the tune are the shared recipe's (recipes/casino).
constexpr Line kVoices[] = {
    {"PlaceBet", "Place your bets, please"}, {"Bust", "Bust"},         {"Insuranc", "Insurance?"},
    {"inswins", "Insurance wins"},           {"BJack", "Black jack!"},
};

} // namespace

CASINO_ASSET_RECIPE(bj)
{
    const std::string folder = kFolder, wav = kWav;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = BjPalette(sheet.Picture());
    WriteModuleSheet(ctx, folder + "res/Data.bmp", sheet, palette, kKey, kFontKey, ToRect(L::kTable),
                     {"chip", "marker", "icon"});

    // Hit map: the drawn rows, the two hot-spot areas, and no row 16 (it shares row 9's
    // place and the mouse handling maps 9 to it).
    std::vector<HitButton> hits =
        SizedButtons(std::span<const lumbra::ButtonRow>(L::kButtons), L::kRowNewGame);
    hits.push_back({L::kRowStatusBar, ToRect(L::kStatusBarArea)});
    hits.push_back({L::kRowRebet, ToRect(L::kRebetArea)});
    WriteHitMap(ctx, folder + "res/BtnData.bmp", hits);

    const Image slot = SlotPicture();
    ctx.Picture(folder + "bjslot.bmp", slot,
                SlotPalette("blackjack slot", kKey, "felt", {4, 44, 20}, {44, 150, 84}, 20, slot));
    WriteModInf(
        ctx, folder,
        {"Black Jack", "Black Jack", "Loading Black Jack...", "blackjack", 1, "blackjack", "bjslot.bmp"});

    // Black Jack's own sounds; "button.wav", "chip.wav", the results, the totals (2 to 26)
    // and "casino02.mid" are the shared recipe's (recipes/casino).
    ctx.Sound(wav + "Deal.wav", StockSound("carddeal"));
    for (const Line& v : kVoices)
        ctx.Voice(wav + v.file + ".wav", v.text, DealerVoice());
    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, {28, 120, 64}, "BJ");
}
