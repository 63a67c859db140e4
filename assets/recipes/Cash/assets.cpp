// The cashier: res\Data.bmp (the 400x259 window picture, the chosen looks of the deposit
// and withdrawal tiles, the menu buttons, the bitmap font, the wait screen's panel and the
// eight frames of its spinning coin), res\BGround.bmp (the order dialog's background) on
// the same palette, the window icon and hand cursor, and mod.inf. The button sound is the
// main client's.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "assets/Bmp.h"
#include "assets/Canvas.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/ModuleFiles.h"
#include "assets/Palette.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Text.h"
#include "lumbra/Cash/layout.h"

namespace {

using namespace assets;
namespace L = lumbra::cash::layout;

constexpr const char* kFolder = "lumbra/GAMES/Cash/";

// The buttons' key is the picture's outer line (its pixel (0, 0)); the font's key lies only
// in the glyph cells.
const Rgb kButtonKey{104, 80, 28};
const Rgb kFontKey{0, 0, 64};
const Rgb kNavy{10, 30, 48}, kNavyDark{4, 12, 22}, kNavyLight{26, 64, 92};
const Rgb kGold{226, 190, 92}, kGoldDark{120, 90, 30};
const Rgb kInk{250, 240, 210};
const Rgb kInset{2, 8, 16};

const lumbra::ButtonRow& Row(int row)
{
    return L::kButtons[static_cast<std::size_t>(row)];
}

void Inset(Canvas& c, const L::Rect& r)
{
    c.FillRect(r.x, r.y, r.w, r.h, kInset);
    c.StrokeRoundRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1, 2, kGoldDark, 1);
}

// A choice tile at (ox, oy): the coin going in (deposit) or out (withdrawal) and its word.
void DrawTile(Canvas& c, double ox, double oy, bool deposit, bool chosen)
{
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    const Rgb face = chosen ? Rgb{70, 52, 14} : kNavyLight;
    // The explanation's box overlaps the area's last rows: the tile ends above it.
    const double h = L::kChoiceH - 9;
    c.FillRoundRect(2, 2, L::kChoiceW - 4, h, 9, face);
    c.StrokeRoundRect(2.5, 2.5, L::kChoiceW - 5, h - 1, 9, chosen ? Rgb{255, 226, 130} : kGoldDark,
                      chosen ? 3 : 1.5);
    // The safe's slot and the coin above or below it.
    const double cx = L::kChoiceW / 2.0;
    c.FillRoundRect(cx - 24, 34, 48, 6, 3, kNavyDark);
    const double coinY = deposit ? 20 : 52;
    c.FillCircle(cx, coinY, 11, chosen ? Rgb{255, 220, 110} : kGold);
    c.StrokeCircle(cx, coinY, 8, kGoldDark, 1.5);
    c.TextCentred("$", cx, coinY + 0.5, Face::SansBold, 12, kGoldDark);
    const double ax = cx + 24, ay0 = deposit ? 12 : 42, ay1 = deposit ? 30 : 60;
    c.Line(ax, ay0, ax, ay1, kInk, 2);
    const double tip = deposit ? ay1 : ay0, back = deposit ? -5 : 5;
    c.Line(ax - 4, tip + back, ax, tip, kInk, 2);
    c.Line(ax + 4, tip + back, ax, tip, kInk, 2);
    c.TextCentred(deposit ? "DEPOSIT" : "WITHDRAW", cx, deposit ? 58 : 17, Face::SansBold, 11,
                  chosen ? Rgb{255, 236, 160} : kInk);
    cairo_restore(cr);
}

// The chosen look, drawn keyed over the tile: the key around its rounded corners.
Image ChosenTile(bool deposit)
{
    Canvas c(L::kChoiceW, L::kChoiceH);
    c.Clear(kButtonKey);
    DrawTile(c, 0, 0, deposit, true);
    return c.ToImage();
}

ButtonStyle MenuStyle()
{
    return {.face = {210, 172, 70}, .text = {30, 18, 4}};
}

void DrawWindowPicture(Canvas& c)
{
    const Stop bg[] = {{0, kNavyLight}, {0.45, kNavy}, {1, kNavyDark}};
    c.GradientRect(0, 0, L::kPictureW, L::kPictureH, bg, 3, true);
    // The outer line is the buttons' key; a gold frame inside it.
    c.FillRect(0, 0, L::kPictureW, 1, kButtonKey);
    c.FillRect(0, L::kPictureH - 1, L::kPictureW, 1, kButtonKey);
    c.FillRect(0, 0, 1, L::kPictureH, kButtonKey);
    c.FillRect(L::kPictureW - 1, 0, 1, L::kPictureH, kButtonKey);
    c.StrokeRoundRect(3.5, 3.5, L::kPictureW - 7, L::kPictureH - 7, 6, kGold, 1.5);

    c.TextAt("CASHIER", 18, 40, Face::SerifBold, 26, kGold);
    c.TextAt("Lumbra Rududa", 20, 54, Face::Sans, 9, kInk);
    c.TextAt("Player", 141, 70, Face::SansBold, 9, kGold);
    c.TextAt("Balance", 272, 70, Face::SansBold, 9, kGold);
    Inset(c, {L::kNameArea.x - 2, L::kNameArea.y - 1, L::kNameArea.w + 3, L::kNameArea.h + 2});
    Inset(c, {L::kBalanceArea.x - 2, L::kBalanceArea.y - 1, L::kBalanceArea.w - 1, L::kBalanceArea.h + 2});

    for (int row : {3, 4})
        DrawTile(c, Row(row)[lumbra::kBtnX], Row(row)[lumbra::kBtnY], row == 3, false);
    Inset(c, L::kExplanationArea);
    c.TextAt("Choose, then press CONFIRM", 40, 250, Face::Sans, 8, kGoldDark);

    // The button column: recessed slots where the buttons stand when they are offered.
    for (int row : {2, 6, 7}) {
        const auto& r = Row(row);
        c.FillRoundRect(r[lumbra::kBtnX] - 1, r[lumbra::kBtnY] - 1, r[lumbra::kBtnWidth] + 2,
                        r[lumbra::kBtnHeight] + 2, 5, kNavyDark);
    }
    // A stack of chips above them.
    for (int i = 0; i < 5; ++i) {
        const double y = 138 - 9 * i;
        c.FillRoundRect(312, y, 46, 9, 4, i % 2 ? Rgb{170, 30, 40} : Rgb{230, 230, 220});
        c.StrokeRoundRect(312.5, y + 0.5, 45, 8, 4, kNavyDark, 1);
    }
    c.FillCircle(335, 96, 13, kGold);
    c.TextCentred("$", 335, 96.5, Face::SerifBold, 15, kGoldDark);
}

// The wait screen's panel: a framed board with the message area on the left and the
// coin's window on the right.
Image Panel()
{
    Canvas c(L::kPanelW, L::kPanelH);
    const Stop bg[] = {{0, {18, 46, 70}}, {1, {6, 18, 30}}};
    c.GradientRect(0, 0, L::kPanelW, L::kPanelH, bg, 2, true);
    c.StrokeRoundRect(4.5, 4.5, L::kPanelW - 9, L::kPanelH - 9, 8, kGold, 2);
    const int tx = L::kPanelTextArea.x - L::kPanelAt.x, ty = L::kPanelTextArea.y - L::kPanelAt.y;
    c.FillRect(tx, ty, L::kPanelTextArea.w, L::kPanelTextArea.h, kInset);
    const int ax = L::kAnimationAt.x - L::kPanelAt.x, ay = L::kAnimationAt.y - L::kPanelAt.y;
    c.FillRect(ax - 3, ay - 3, L::kAnimationSize + 6, L::kAnimationSize + 6, kGoldDark);
    c.FillRect(ax, ay, L::kAnimationSize, L::kAnimationSize, kInset);
    return c.ToImage();
}

// Frame n of the coin turning about its upright axis, on the coin window's ground.
Image CoinFrame(int n)
{
    Canvas c(L::kAnimationSize, L::kAnimationSize);
    c.Clear(kInset);
    const double turn = std::cos(n * M_PI / L::kAnimationFrames);
    const double w = std::max(2.0, 17 * std::fabs(turn));
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, L::kAnimationSize / 2.0, L::kAnimationSize / 2.0);
    cairo_scale(cr, w / 17.0, 1.0);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    cairo_restore(cr);
    const Rgb face = turn >= 0 ? kGold : Rgb{200, 160, 70};
    cairo_set_source_rgb(cr, face.r / 255.0, face.g / 255.0, face.b / 255.0);
    cairo_fill(cr);
    if (w > 8)
        c.TextCentred("$", L::kAnimationSize / 2.0, L::kAnimationSize / 2.0 + 0.5, Face::SerifBold,
                      18 * w / 17, kGoldDark);
    return c.ToImage();
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("cashier", L::kSheetW, L::kSheetH, kNavyDark);
    {
        Canvas c(L::kPictureW, L::kPictureH);
        DrawWindowPicture(c);
        sheet.Place("window", {0, 0, L::kPictureW, L::kPictureH}, c.ToImage());
    }
    sheet.Place("deposit chosen",
                {Row(3)[lumbra::kBtnPressedX], Row(3)[lumbra::kBtnPressedY], L::kChoiceW, L::kChoiceH},
                ChosenTile(true));
    sheet.Place("withdraw chosen",
                {Row(4)[lumbra::kBtnPressedX], Row(4)[lumbra::kBtnPressedY], L::kChoiceW, L::kChoiceH},
                ChosenTile(false));
    const struct {
        int row;
        const char* label;
    } buttons[] = {{2, "VIEW LOG"}, {6, "CONFIRM"}, {7, "LEAVE"}, {9, "CONTINUE"}};
    for (const auto& b : buttons)
        PlacePushButtonLooks(sheet, b.label, Row(b.row), MenuStyle());
    // Continue's disabled look lies on the panel and is never drawn.
    sheet.Place("panel", {L::kPanelSource.x, L::kPanelSource.y, L::kPanelW, L::kPanelH}, Panel());
    for (int n = 0; n < L::kAnimationFrames; ++n) {
        const L::Point at = L::AnimationFrame(n);
        sheet.Place("coin " + std::to_string(n), {at.x, at.y, L::kAnimationSize, L::kAnimationSize},
                    CoinFrame(n));
    }
    RenderFittedFont(sheet, CellsOf(L::kFont), L::kLineHeight, kFontKey,
                     {.size = 10.5, .ink = kInk, .edge = {170, 160, 130}});
    sheet.Check();
    return sheet;
}

// The order dialog's ground: the title, the user and balance labels beside the places the
// dialog writes them, and the panel of the payment type's texts.
Image Background()
{
    Canvas c(L::kBackgroundW, L::kBackgroundH);
    const Stop bg[] = {{0, kNavyLight}, {0.5, kNavy}, {1, kNavyDark}};
    c.GradientRect(0, 0, L::kBackgroundW, L::kBackgroundH, bg, 3, true);
    c.TextAt("CASHIER", 20, 44, Face::SerifBold, 24, kGold);
    c.TextAt("User:", 22, L::kSummaryName.y + 11, Face::SansBold, 9, kGold);
    c.TextAt("Balance:", 22, L::kSummaryBalance.y + 11, Face::SansBold, 9, kGold);
    const L::Rect& p = L::kSummaryPanel;
    c.FillRoundRect(p.x - 6, p.y - 6, p.w + 12, p.h + 12, 6, {8, 22, 36});
    c.StrokeRoundRect(p.x - 5.5, p.y - 5.5, p.w + 11, p.h + 11, 6, kGoldDark, 1.5);
    return c.ToImage();
}

Palette CashierPalette(const Image& sheet, const Image& background)
{
    PaletteBuilder p("cashier");
    p.Key("button key", kButtonKey);
    p.Key("font key", kFontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("ink", kInk);
    p.Named("inset", kInset);
    p.Named("gold", kGold);
    p.Named("gold dark", kGoldDark);
    p.Ramp("navy", kNavyDark, {40, 90, 130}, 28);
    p.Ramp("gold ramp", {70, 50, 10}, {255, 236, 160}, 20);
    p.Ramp("grey", {30, 30, 34}, {230, 230, 234}, 16);
    p.AddPicture(sheet);
    p.AddPicture(background);
    return p.Build();
}

// Quantised (the sheet plain, so its areas keep one index each) without the keys, which then stand exactly
// where their colour was drawn.
IndexedImage QuantiseKeyed(const Image& picture, const Palette& palette, int key, int fontKey, bool dither)
{
    IndexedImage out =
        Quantise(picture, palette, {.dither = dither, .transparentIndex = -1, .reserved = {key, fontKey}});
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = RgbOf(picture.At(x, y));
            if (c == kButtonKey)
                out.At(x, y) = static_cast<uint8_t>(key);
            else if (c == kFontKey)
                out.At(x, y) = static_cast<uint8_t>(fontKey);
        }
    return out;
}

} // namespace

CASINO_ASSET_RECIPE(Cash)
{
    const std::string folder = kFolder;
    SpriteSheet sheet = DrawSheet();
    const Image background = Background();
    const Palette palette = CashierPalette(sheet.Picture(), background);
    const int key = NearestIndex(palette, kButtonKey);
    const int fontKey = NearestIndex(palette, kFontKey);
    ctx.Write(folder + "res/Data.bmp",
              WriteBmp8(QuantiseKeyed(sheet.Picture(), palette, key, fontKey, false), palette));
    ctx.Write(folder + "res/BGround.bmp",
              WriteBmp8(QuantiseKeyed(background, palette, key, fontKey, true), palette));
    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, {200, 160, 60}, "$");
    WriteModInf(ctx, folder, {"The cashier", "Cashier", "Loading the cashier...", "cashier.exe", 9, "CASH"});
}
