// 1000 (games/thousand): every bitmap resource by its id (the table, the menu, title and
// About screens, the notes, the buttons and prompts, the 24 cards normal and lit with
// their back, the two digit sets), the two cursors, the cue waves and the three sound
// files of the program's folder. Each picture is sized to the place its code draws it
// and to the rectangle that clears it (games/thousand/thousand_layout.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Canvas.h"
#include "assets/Cards.h"
#include "assets/Elements.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Synth.h"
#include "assets/recipes/thousand/Pictures.h"
#include "games/thousand/ResourceFiles.h"
#include "games/thousand/thousand_layout.h"

namespace {

using namespace assets;
namespace L = thousand::layout;
namespace P = thousand::layout::pic;
using thousand::recipe::PlannedPicture;

const Rgb kFelt{20, 104, 56}, kFeltDark{8, 58, 30}, kFeltLine{150, 200, 150};
const Rgb kWood{96, 54, 24}, kWoodLight{156, 98, 48};
const Rgb kPaper{246, 238, 212}, kPaperEdge{120, 86, 40}, kInk{40, 28, 16};
const Rgb kGold{236, 200, 90}, kGoldLight{255, 236, 150};
const Rgb kRed{170, 24, 30}, kNight{16, 20, 44}, kNightLight{40, 52, 104};
// Background of the arrow cursor; the arrow itself must not use this colour.
const Rgb kSeeThrough{255, 0, 255};

// Blends from a at t = 0 to b at t = 1, channel by channel: 200 towards 100 at 0.25 gives 175.
// Keep t within 0 to 1, or the result may leave the range of a byte and wrap in the cast.
Rgb Mix(Rgb a, Rgb b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// For words that have to fit a given width: size is what the caller would like, and FittedSize
// settles the size drawn.
void Centred(Canvas& c, std::string_view text, double cx, double cy, Face face, double size, double width,
             Rgb ink)
{
    c.TextCentred(text, cx, cy, face, c.FittedSize(text, face, size, width, 6), ink);
}

// A card-table felt with the places the game lays its cards in.
void Felt(Canvas& c)
{
    c.Clear(kFeltDark);
    c.RadialGradient(320, 230, 460, kFelt, kFeltDark);
}

void Place(Canvas& c, double x, double y, double w, double h)
{
    // The half pixel shift puts a one pixel stroke on pixel centres, so it fills one sharp row or
    // column instead of smearing over two. The - 1 keeps the far edges inside the box.
    c.StrokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 6, Mix(kFelt, kFeltLine, 0.35), 1);
}

// A note on paper: a rounded card with its lines of text.
Image Note(int w, int h, const std::vector<std::string>& lines, int reserveRight = 0, Rgb face = kPaper,
           Rgb ink = kInk)
{
    Canvas c(w, h);
    // The ground shows at the rounded corners. The bitmaps are written with 24 bits and so carry
    // no transparency, which is why the corners need a table colour.
    c.Clear(kFeltDark);
    c.FillRoundRect(0, 0, w, h, 8, Mix(face, kPaperEdge, 0.6));
    c.FillRoundRect(2, 2, w - 4, h - 4, 7, face);
    // Lines are 18 pixels apart unless the height forces them closer. The max keeps an empty list
    // from dividing by zero, which matters because the marriage question asks for a note without
    // lines.
    const double line = std::min(18.0, (h - 8.0) / std::max<size_t>(1, lines.size()));
    // Centre of the first line, chosen so that the block sits in the middle: two lines in 84
    // pixels start at 42 - 9 = 33 and the second is at 51. The count becomes a double before the -
    // 1, so an empty list does not wrap around.
    double y = h / 2.0 - line * (static_cast<double>(lines.size()) - 1) / 2;
    for (const std::string& s : lines) {
        // The reserved strip moves the centre left by half its width, and the 10 leaves 5 pixels
        // of margin on either side.
        Centred(c, s, (w - reserveRight) / 2.0, y, Face::SansBold, line * 0.8, w - reserveRight - 10, ink);
        y += line;
    }
    return c.ToImage();
}

// A painted button of the panel, normal or lit.
Image Button(int w, int h, std::string_view label, bool lit, bool grey = false)
{
    // Grey wins over lit for the colours and the look, but a lit button would still get its red
    // frame below. The plan does not set both on one picture.
    ButtonStyle style;
    style.face = grey ? Rgb{128, 120, 104} : lit ? kGoldLight : Rgb{200, 150, 60};
    style.text = grey ? Rgb{84, 80, 72} : kInk;
    style.radius = 7;
    Image img = RenderPushButton(label, w, h, grey ? ButtonLook::Disabled : ButtonLook::Normal, style);
    if (lit) {
        Canvas c(img);
        // Inset by 1 so that the 2 pixel stroke reaches the picture's edge without being cut off.
        c.StrokeRoundRect(1, 1, w - 2, h - 2, 7, kRed, 2);
        return c.ToImage();
    }
    return img;
}

// A menu entry: an upright plaque whose word reads from the bottom up, or the arrow.
Image MenuEntry(int w, int h, std::string_view word, bool lit)
{
    Canvas c(w, h);
    const Rgb face = lit ? kGoldLight : kNightLight;
    c.Clear(kNight);
    c.FillRoundRect(0, 0, w, h, 5, lit ? kGold : Mix(kNightLight, kNight, 0.4));
    c.FillRoundRect(2, 2, w - 4, h - 4, 4, face);
    const Rgb ink = lit ? kRed : kGoldLight;
    if (word.empty()) {
        // A triangle pointing down, 3 pixels in from the edges.
        const double xs[] = {3, w - 3.0, w / 2.0}, ys[] = {3, 3, h - 3.0};
        c.FillPolygon(xs, ys, 3, ink);
        return c.ToImage();
    }
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // Moving the origin to the middle before turning lets the word be centred at 0, 0. After the
    // quarter turn text runs up the plaque, so the plaque's width limits the letter size and its
    // height, less 8, is the room for the word.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -std::numbers::pi / 2);
    Centred(c, word, 0, 0, Face::SansBold, w * 0.7, h - 8, ink);
    cairo_restore(cr);
    return c.ToImage();
}

// A prompt of the strip: words on the strip's dark ground.
Image Prompt(int w, int h, std::string_view text)
{
    Canvas c(w, h);
    // The same plain colour Table() fills the prompt strip with, so the edges of the picture do
    // not show on it.
    c.Clear(kWood);
    Centred(c, text, w / 2.0, h / 2.0, Face::SerifBold, h * 0.8, w - 4, kGoldLight);
    return c.ToImage();
}

// The suit order shared by the trump pictures, the marriage signs and the cards. Expects 0 to 3;
// the index is not checked.
Suit AssetSuit(int suit)
{
    constexpr std::array<Suit, 4> kSuits{Suit::Hearts, Suit::Diamonds, Suit::Clubs, Suit::Spades};
    return kSuits[static_cast<size_t>(suit)];
}

Image SuitSymbol(int w, int h, int suit, Rgb ground, bool framed)
{
    Canvas c(w, h);
    c.Clear(ground);
    // The trump picture gets a paper card with an edge, leaving the ground at its corners. The
    // marriage sign is unframed on paper colour and so blends into the note under it.
    if (framed) {
        c.FillRoundRect(0, 0, w, h, 4, kPaperEdge);
        c.FillRoundRect(1, 1, w - 2, h - 2, 4, kPaper);
    }
    // Relies on AssetSuit putting hearts and diamonds first.
    const Rgb ink = suit <= 1 ? kRed : kInk;
    DrawSuit(c, AssetSuit(suit), w / 2.0, h / 2.0, std::min(w, h) * 0.7, ink);
    return c.ToImage();
}

// A speech bubble with its tail toward its player.
Image Bubble(int w, int h, bool tailDown)
{
    Canvas c(w, h);
    c.Clear(kFeltDark);
    c.RadialGradient(w / 2.0, h / 2.0, w, kFelt, kFeltDark);
    // Ten pixels of the height are left for the tail, below the body or above it.
    const double body = h - 10;
    const double top = tailDown ? 0 : 10;
    c.FillRoundRect(1, top, w - 2, body, 12, Rgb{250, 250, 244});
    const double tx = w * 0.25;
    const double xs[] = {tx, tx + 12, tx + 2};
    // The tail starts one pixel inside the body so that no seam shows. With h = 60 and the tail
    // down, the body ends at 50, the tail's base is at 49 and its tip at 59.
    const double ys[] = {tailDown ? body - 1 : top + 1, tailDown ? body - 1 : top + 1,
                         tailDown ? h - 1.0 : 0.0};
    c.FillPolygon(xs, ys, 3, Rgb{250, 250, 244});
    return c.ToImage();
}

// A digit glyph: dark ink on pure white, drawn without smoothing so that no pixel of
// the glyph is white and every white pixel is background.
Image Glyph(std::string_view text, Rgb ink, Face face = Face::SansBold)
{
    Canvas c(L::kDigitWidth, L::kDigitHeight, false);
    c.Clear(Rgb{255, 255, 255});
    c.TextCentred(text, L::kDigitWidth / 2.0, L::kDigitHeight / 2.0, face, 17, ink);
    return c.ToImage();
}

// Stands for the plan's x. Two thick lines on the same unsmoothed white ground as Glyph, so white
// still means background.
Image CrossGlyph(Rgb ink)
{
    Canvas c(L::kDigitWidth, L::kDigitHeight, false);
    c.Clear(Rgb{255, 255, 255});
    c.Line(2, 5, 11, 15, ink, 2.5);
    c.Line(11, 5, 2, 15, ink, 2.5);
    return c.ToImage();
}

// Stands for the plan's minus: a bar 9 wide and 3 high, under the same rule about white.
Image DashGlyph(Rgb ink)
{
    Canvas c(L::kDigitWidth, L::kDigitHeight, false);
    c.Clear(Rgb{255, 255, 255});
    c.FillRect(2, 9, 9, 3, ink);
    return c.ToImage();
}

// The ordinary cursor: an arrow whose tip is the top left pixel, magenta around it.
Image ArrowCursor()
{
    Canvas c(32, 32, false);
    c.Clear(kSeeThrough);
    // The black shape goes down first and the smaller white one inside it, which leaves a black
    // outline.
    const double xs[] = {0, 0, 4, 7, 10, 7, 12}, ys[] = {0, 17, 13, 20, 19, 12, 12};
    c.FillPolygon(xs, ys, 7, Rgb{0, 0, 0});
    const double xi[] = {1, 1, 4, 7.5, 8.5, 5.5, 9.5}, yi[] = {2.5, 14.5, 11, 18, 17.5, 11, 11};
    c.FillPolygon(xi, yi, 7, Rgb{255, 255, 255});
    Image img = c.ToImage();
    // The centre of this pixel lies exactly on the arrow's diagonal edge, so the fill may leave it
    // out. Setting it by hand makes sure that the tip is there.
    img.At(0, 0) = 0xFF000000u;
    return img;
}

// --- The screens ---------------------------------------------------------------------

Image Table()
{
    Canvas c(L::kScreenWidth, L::kScreenHeight);
    Felt(c);
    const int cardW = L::kCardWidth, cardH = L::kCardHeight;
    // The talon, the computers' hands, the human's hand and the trick.
    auto hand = [&](int holder, int cards) {
        L::Pos s = L::kHandStart[static_cast<size_t>(holder)];
        int step = L::kHandStep[static_cast<size_t>(holder)];
        // Wide enough for the fanned cards: every card but the last shows one step, the last its
        // full width. With a step of 20 and a card 71 wide, seven cards give 20 * 6 + 71 + 4 =
        // 195. The added 4 makes up for the shift to the left.
        Place(c, s.x - 4, s.y - 4, step * (cards - 1) + cardW + 4, cardH + 4);
    };
    hand(0, 3);
    hand(1, 7);
    hand(2, 7);
    hand(3, 10);
    for (L::Pos p : L::kTableCardAt)
        Place(c, p.x - 4, p.y - 4, cardW + 4, cardH + 4);
    // The bottom rail: the menu button, the deal number, the trump and the prompt strip.
    const Stop rail[] = {{0, kWoodLight}, {0.4, kWood}, {1, Mix(kWood, Rgb{0, 0, 0}, 0.5)}};
    // Painted before the things that stand on the rail, since it would cover them otherwise.
    c.GradientRect(0, 440, L::kScreenWidth, 40, rail, 3, true);
    const L::Box& m = L::kMenuButtonBox;
    c.FillRoundRect(m.x + 2, m.y + 2, 76, 28, 6, Mix(kWood, Rgb{0, 0, 0}, 0.3));
    // The resting menu button is part of the table; the gold one is a picture of its own.
    c.TextCentred("Menu", m.x + 40, m.y + 16, Face::SerifBold, 15, kGold);
    const L::Box& d = L::kDealNumberBox;
    c.FillRoundRect(d.x, d.y, d.w, d.h, 4, kPaper);
    c.TextCentred("Deal", d.x - 16, d.y + 12, Face::Sans, 11, kGold);
    const L::Box& t = L::kTrumpBox;
    c.StrokeRoundRect(t.x + 0.5, t.y + 0.5, t.w - 3, t.h - 1, 4, kGold, 1);
    const L::Box& p = L::kPromptBox;
    // Runs to the bottom of the screen instead of using p.h, the same extent that the plan clears
    // behind a prompt.
    c.FillRect(p.x, p.y, p.w, L::kScreenHeight - p.y, kWood);
    c.StrokeRoundRect(p.x + 0.5, p.y + 0.5, p.w - 1, L::kScreenHeight - p.y - 1, 4, kWoodLight, 1);
    c.TextCentred("Player 1", 120, 10, Face::SansBold, 11, kGoldLight);
    c.TextCentred("Player 2", 530, 10, Face::SansBold, 11, kGoldLight);
    return c.ToImage();
}

Image Title()
{
    Canvas c(L::kScreenWidth, L::kScreenHeight);
    Felt(c);
    // A darker copy, 2 pixels right and 4 down, goes first and becomes the shadow of the gold
    // title.
    c.TextCentred("1000", 322, 182, Face::SerifBold, 150, Mix(kFeltDark, Rgb{0, 0, 0}, 0.5));
    c.TextCentred("1000", 320, 178, Face::SerifBold, 150, kGold);
    c.TextCentred("Thousand: you against two computer players", 320, 300, Face::SerifBold, 20, kPaper);
    // The four aces below the title.
    Image on = c.ToImage();
    for (int s = 0; s < 4; ++s) {
        CardStyle style;
        style.outside = kFelt;
        // Rank 1 is the ace. The cards start at x = 170, 246, 322 and 398.
        on.Paste(RenderCardFace(L::kCardWidth, L::kCardHeight, 1, AssetSuit(s), style), 170 + 76 * s, 340);
    }
    return on;
}

Image MenuScreen()
{
    Canvas c(L::kScreenWidth, L::kScreenHeight);
    c.Clear(kNight);
    c.RadialGradient(320, 200, 420, kNightLight, kNight);
    c.TextCentred("1000", 320, 60, Face::SerifBold, 56, kGold);
    c.TextCentred("Choose", 320, 420, Face::SerifBold, 20, kPaper);
    for (const L::MenuEntry& e : L::kMenu) {
        // A frame 4 pixels wider than the entry on each side. The edges are inclusive, so the size
        // is the difference plus 1 plus 8: an entry 40 wide gets a frame of 48.
        c.FillRoundRect(e.at.x - 4, e.at.y - 4, e.area.x1 - e.area.x0 + 9, e.area.y1 - e.area.y0 + 9, 7,
                        Mix(kNight, kGold, 0.25));
    }
    return c.ToImage();
}

// Both looks share one drawing routine and differ just inside the link box. The recipe crops the
// lit link out of the lit screen, so it matches the normal screen pixel for pixel.
Image AboutScreen(bool lit)
{
    Canvas c(L::kScreenWidth, L::kScreenHeight);
    c.Clear(kNight);
    c.RadialGradient(320, 200, 420, kNightLight, kNight);
    c.TextCentred("1000", 320, 90, Face::SerifBold, 64, kGold);
    c.TextCentred("The card game Thousand", 320, 170, Face::SerifBold, 24, kPaper);
    c.TextCentred("One player against two computer players,", 320, 220, Face::Sans, 16, kPaper);
    c.TextCentred("24 cards, bidding, marriages and tricks;", 320, 244, Face::Sans, 16, kPaper);
    c.TextCentred("the first above 999 points wins.", 320, 268, Face::Sans, 16, kPaper);
    c.TextCentred("Click anywhere to return to the menu.", 320, 430, Face::Sans, 14, kGoldLight);
    const L::Box& b = L::kAboutLinkBox;
    c.FillRect(b.x, b.y, b.w, b.h, lit ? kGoldLight : kNight);
    const Rgb ink = lit ? kRed : Rgb{130, 170, 255};
    Centred(c, "The game's web page", b.x + b.w / 2.0, b.y + b.h / 2.0, Face::Sans, 14, b.w - 4, ink);
    c.Line(b.x + 8, b.y + b.h - 2.5, b.x + b.w - 8, b.y + b.h - 2.5, ink, 1);
    return c.ToImage();
}

Image ScoreSheet(int w, int h)
{
    Canvas c(w, h);
    c.Clear(kFeltDark);
    // A thin edge: the human's totals start 3 pixels inside the sheet.
    c.FillRoundRect(0, 0, w, h, 8, kPaperEdge);
    c.FillRoundRect(1.5, 1.5, w - 3, h - 3, 7, kPaper);
    const double x0 = L::kScoreSheetAt.x;
    c.TextCentred("Score", w / 2.0, 22, Face::SerifBold, 22, kInk);
    constexpr std::array<const char*, 3> heads{"You", "Player 1", "Player 2"};
    for (size_t i = 0; i < 3; ++i) {
        const L::ScoreColumn& col = L::kScoreColumns[i];
        // Window pixels of the column's dash, less the client offset and the sheet's x.
        double cx = col.dash - 2 - x0 + L::kDigitWidth / 2.0;
        c.TextCentred(heads[i], cx, 80, Face::SansBold, 13, kRed);
    }
    c.Line(14, 98, w - 14, 98, kPaperEdge, 1.5);
    // Starts at 1 because the lines go between rows, not above the first.
    for (int r = 1; r < L::kScoreMaxRows; ++r) {
        // Window to sheet coordinates as for the headings, then one pixel above the row. With a
        // first row at 162, a sheet at y = 60 and a step of 16, the first line is at 162 - 2 - 60
        // + 16 - 1 = 115.
        double y = L::kScoreFirstRowY - 2 - L::kScoreSheetAt.y + r * L::kScoreRowStep - 1;
        c.Line(20, y, w - 20, y, Mix(kPaper, kPaperEdge, 0.3), 1);
    }
    return c.ToImage();
}

// Drawn without buttons, which are separate pictures placed over it.
Image Panel()
{
    const L::Box& b = L::kPanelBox;
    Canvas c(b.w, b.h);
    c.Clear(kFeltDark);
    c.FillRoundRect(0, 0, b.w, b.h, 14, kWood);
    c.FillRoundRect(5, 5, b.w - 10, b.h - 10, 11, kPaper);
    return c.ToImage();
}

// A card face normal or lit; the lit one on warm paper with a gold edge.
Image Card(int card, bool lit)
{
    // Ranks in the order the card numbers use: nine, jack, queen, king, ten, ace. Cards run suit
    // by suit in sixes, so card 10 has suit 10 / 6 = 1 and rank index 10 % 6 = 4, the ten of
    // diamonds. Valid numbers are 0 to 23.
    constexpr std::array<int, 6> kRanks{9, 11, 12, 13, 10, 1};
    CardStyle style;
    style.outside = kFelt;
    if (lit) {
        style.paper = Rgb{255, 236, 150};
        style.edge = Rgb{200, 120, 0};
    }
    return RenderCardFace(L::kCardWidth, L::kCardHeight, kRanks[static_cast<size_t>(card % 6)],
                          AssetSuit(card / 6), style);
}

// --- Sounds ----------------------------------------------------------------------------

Samples Blip(double f0, double f1, double length, Wave wave = Wave::Sine)
{
    // A little longer than the tone, so the sound does not stop right at the end of the buffer.
    Synth s(length + 0.05);
    s.Tone(0, length, wave, f0, f1, 0.7, Envelope{0.003, length * 0.6, 0.2, 0.03});
    return s.Take();
}

Samples Chord(std::initializer_list<double> fs, double length, double spread)
{
    // Notes start spread seconds apart and overlap. Three notes of 0.18 s with a spread of 0.05 s
    // end at 0.28 s, within a buffer of 0.43 s.
    Synth s(length + spread * static_cast<double>(fs.size()) + 0.1);
    double at = 0;
    for (double f : fs) {
        s.Tone(at, length, Wave::Triangle, f, f, 0.4, Envelope{0.005, 0.1, 0.5, 0.1});
        at += spread;
    }
    return s.Take();
}

} // namespace

// Walks the plan, draws each entry according to its kind and writes it under its resource id, then
// adds the cursors, the cues and the sounds of the program folder. Sizes come from the plan, so a
// change of layout reaches the pictures through it.
CASINO_ASSET_RECIPE(thousand)
{
    using thousand::recipe::Plan;
    const std::string folder = "games/thousand/";
    const std::string res = folder + thousand::kResourceFolder + "/";
    auto bitmap = [&](int id, const Image& img) {
        ctx.Write(res + thousand::BitmapFile(id), WriteBmp24(img));
    };

    for (const PlannedPicture& p : Plan()) {
        const int w = p.w, h = p.h;
        Image img;
        // There is no default case, so a new kind needs its own branch, or a default Image gets
        // written under its id.
        switch (p.kind) {
        case PlannedPicture::Screen:
            // The About screen is the fallback, so a further screen in the plan needs a test of
            // its own here.
            img = p.picture == P::Table        ? Table()
                  : p.picture == P::Title      ? Title()
                  : p.picture == P::MenuScreen ? MenuScreen()
                                               : AboutScreen(false);
            break;
        case PlannedPicture::AboutLink:
            img = AboutScreen(true).Crop(ToRect(L::kAboutLinkBox));
            break;
        case PlannedPicture::MenuEntry:
            img = MenuEntry(w, h, p.text, p.lit);
            break;
        case PlannedPicture::MenuButton: {
            Canvas c(w, h);
            c.Clear(kWood);
            c.FillRoundRect(2, 2, w - 4, h - 4, 6, kGold);
            c.TextCentred("Menu", w / 2.0, h / 2.0, Face::SerifBold, 15, kRed);
            img = c.ToImage();
            break;
        }
        case PlannedPicture::Note:
            img = Note(w, h, p.lines, p.reserveRight);
            break;
        case PlannedPicture::Bubble:
            // The third bubble has its tail at the top, the other two at the bottom.
            img = Bubble(w, h, p.picture != P::Bubble[2]);
            break;
        case PlannedPicture::Question: {
            Image base = Note(w, h, {});
            // Layout boxes are client pixels, so taking off the question's own position gives the
            // place inside the picture: a button at x = 230 in a question at 200 lands at 30. The
            // lit copies are later drawn at the same boxes and must cover these exactly.
            base.Paste(Button(L::kYesBox.w, L::kYesBox.h, "Yes", false), L::kYesBox.x - L::kQuestionAt.x,
                       L::kYesBox.y - L::kQuestionAt.y);
            base.Paste(Button(L::kNoBox.w, L::kNoBox.h, "No", false), L::kNoBox.x - L::kQuestionAt.x,
                       L::kNoBox.y - L::kQuestionAt.y);
            // The canvas is made from the image after the buttons are pasted in, so the words join
            // the finished picture.
            Canvas q(base);
            q.TextCentred("Declare the", w / 2.0, 40, Face::SansBold, 16, kInk);
            q.TextCentred("marriage?", w / 2.0, 62, Face::SansBold, 16, kInk);
            img = q.ToImage();
            break;
        }
        case PlannedPicture::Button:
            img = Button(w, h, p.text, p.lit, p.grey);
            break;
        case PlannedPicture::Panel:
            img = Panel();
            break;
        case PlannedPicture::Prompt:
            img = Prompt(w, h, p.text);
            break;
        case PlannedPicture::Trump:
            img = SuitSymbol(w, h, p.suit, kWood, true);
            break;
        case PlannedPicture::SuitSign:
            img = SuitSymbol(w, h, p.suit, kPaper, false);
            break;
        case PlannedPicture::Sheet:
            img = ScoreSheet(w, h);
            break;
        case PlannedPicture::Card:
            img = Card(p.card, p.lit);
            break;
        case PlannedPicture::Back: {
            CardStyle style;
            style.outside = kFelt;
            img = RenderCardBack(w, h, style);
            break;
        }
        case PlannedPicture::Digit:
            // The markers have to be tested before the glyph case, or they would be set as
            // letters. The serif face goes to the red one and zero, which the plan flags as lit.
            img = p.text == "-" ? DashGlyph(p.ink)
                  : p.text == "x"
                      ? CrossGlyph(p.ink)
                      : Glyph(p.text, p.ink, p.text.size() == 1 && p.lit ? Face::SerifBold : Face::SansBold);
            break;
        }
        bitmap(p.id, img);
    }

    ctx.Write(res + thousand::CursorFile(L::kCursorNormalResource), WriteBmp24(ArrowCursor()));
    ctx.Write(res + thousand::CursorFile(L::kCursorCardResource), WriteBmp24(RenderHandCursor()));

    // The cues 1..9: raise, pass, card, click, blind, marriage, open, surrender, contract.
    const std::array<Samples, 9> cues{
        Blip(520, 780, 0.12),
        Blip(330, 200, 0.18, Wave::Triangle),
        StockSound("cardflip"),
        StockSound("click"),
        Chord({196, 147}, 0.25, 0.08),
        StockSound("bell"),
        Chord({523, 659, 784}, 0.18, 0.05),
        StockSound("lose"),
        Chord({392, 523, 659, 784}, 0.2, 0.07),
    };
    // Cue and resource are matched by position, so the order of the array is fixed by
    // L::kCueResource: index 0 is cue 1.
    for (size_t i = 0; i < cues.size(); ++i)
        ctx.Sound(res + thousand::WaveFile(L::kCueResource[i]), cues[i]);
    // These three go beside the resource folder, not into it, under the names the layout gives.
    ctx.Sound(folder + L::kTitleSoundFile, StockSound("fanfare"));
    ctx.Sound(folder + L::kWinSoundFile, StockSound("win"));
    ctx.Sound(folder + L::kLossSoundFile, StockSound("lose"));
}
