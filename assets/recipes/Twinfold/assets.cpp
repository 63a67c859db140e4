// Twinfold (games/Twinfold): the 52 faces and the back at the slots' size, the title
// picture, the board's background, the high-score form's background and the icon in
// res\; the six sounds and five tunes in data\ ("0.DAT" .. "10.DAT"); the help page.
#include <array>
#include <cairo.h>
#include <string>

#include "assets/Bmp.h"
#include "assets/Canvas.h"
#include "assets/Cards.h"
#include "assets/Recipe.h"
#include "assets/Synth.h"
#include "assets/Text.h"
#include "assets/Wav.h"
#include "assets/recipes/Twinfold/Tunes.h"
#include "games/Twinfold/twinfold_layout.h"

namespace {

using namespace assets;
namespace L = ::twinfold::layout;

constexpr const char* kFolder = "games/Twinfold/";
const std::string kRes = std::string(kFolder) + L::kResFolder + "/";
const std::string kData = std::string(kFolder) + L::kDataFolder + "/";

const Rgb kFelt{18, 92, 52}, kFeltDark{8, 52, 30}, kGold{222, 184, 84}, kPanel{24, 20, 44},
    kWhite{255, 255, 255};
const Rgb kKey{255, 0, 255};

CardStyle Style()
{
    CardStyle s;
    s.outside = kFelt;
    s.back = {32, 48, 140};
    s.backPattern = {200, 210, 255};
    return s;
}

void Write(Context& ctx, const std::string& file, Canvas& c)
{
    ctx.Write(kRes + file, WriteBmp24(c.ToImage()));
}

// The felt board with the twenty places marked, and the panel on the right for the
// score, the time bar, the buttons and the deck.
void Ground(Context& ctx)
{
    Canvas c(L::kFormW, L::kFormH);
    c.Clear(kPanel);
    const int boardW = L::kSlotLeft.back() + L::kSlotW + L::kSlotLeft.front();
    c.RadialGradient(boardW / 2.0, L::kFormH / 2.0, L::kFormH * 0.75, kFelt, kFeltDark);
    c.FillRect(boardW, 0, L::kFormW - boardW, L::kFormH, kPanel);
    c.Line(boardW + 1.5, 0, boardW + 1.5, L::kFormH, kGold, 3);
    for (int k = 0; k < L::kSlots; ++k) {
        win::POINT p = L::Coordinate(k);
        c.StrokeRoundRect(p.x + 0.5, p.y + 0.5, L::kSlotW - 1, L::kSlotH - 1, 5, {40, 120, 76}, 1);
    }
    // A frame round the deck's place and thin rules between the panel's groups.
    c.StrokeRoundRect(L::kDeck.x - 4.5, L::kDeck.y - 4.5, L::kSlotW + 9, L::kSlotH + 9, 6, kGold, 1);
    for (int y : {76, 164})
        c.Line(boardW + 20, y, L::kFormW - 20, y, {70, 62, 110}, 1);
    c.StrokeRoundRect(1.5, 1.5, L::kFormW - 3, L::kFormH - 3, 4, kGold, 2);
    Write(ctx, L::kGroundFile, c);
}

// The title: the name over the felt, a pair of cards on each side, and the way to start.
void Title(Context& ctx)
{
    Canvas c(L::kTitleW, L::kTitleH);
    c.RadialGradient(L::kFormW / 2.0, L::kTitleH * 0.45, L::kTitleW * 0.7, {30, 110, 64}, {4, 24, 14});
    c.StrokeRoundRect(8.5, 8.5, L::kFormW - 17, L::kTitleH - 17, 10, kGold, 3);
    c.StrokeRoundRect(15.5, 15.5, L::kFormW - 31, L::kTitleH - 31, 8, {150, 120, 50}, 1);
    Image out = c.ToImage();
    CardStyle style = Style();
    style.outside = {20, 80, 44};
    // Two touching pairs: queens on the left, sevens on the right.
    const struct {
        int rank;
        Suit suit;
        int x, y;
    } cards[] = {{12, Suit::Hearts, 34, 166},
                 {12, Suit::Spades, 72, 196},
                 {7, Suit::Diamonds, 489, 166},
                 {7, Suit::Clubs, 527, 196}};
    for (const auto& k : cards)
        out.Paste(RenderCardFace(L::kSlotW, L::kSlotH, k.rank, k.suit, style), k.x, k.y);
    Canvas t(out);
    t.TextCentred("TWINFOLD", L::kFormW / 2.0 + 3, 118, Face::SerifBold, 76, {0, 0, 0});
    t.TextCentred("TWINFOLD", L::kFormW / 2.0, 115, Face::SerifBold, 76, kGold);
    t.TextCentred("pairs against the clock", L::kFormW / 2.0, 180, Face::Serif, 24, kWhite);
    t.TextCentred("Take two touching cards of one rank.", L::kFormW / 2.0, 250, Face::Sans, 14, kWhite);
    t.TextCentred("Clear the board and the deck", L::kFormW / 2.0, 274, Face::Sans, 14, kWhite);
    t.TextCentred("before the time runs out.", L::kFormW / 2.0, 296, Face::Sans, 14, kWhite);
    t.TextCentred("Options, New Game to start", L::kFormW / 2.0, 350, Face::SansBold, 18, {255, 220, 120});
    Write(ctx, L::kTitleFile, t);
}

void Record(Context& ctx)
{
    Canvas c(L::kRecordW, L::kRecordH);
    const Stop stops[] = {{0, {30, 30, 90}}, {0.5, {10, 10, 40}}, {1, {30, 30, 90}}};
    c.GradientRect(0, 0, L::kRecordW, L::kRecordH, stops, 3, true);
    const int f = L::kRecordFrame;
    c.StrokeRoundRect(f + 3.5, f + 3.5, L::kRecordW - 2 * f - 7, L::kRecordH - 2 * f - 7, 6, kGold, 1);
    Write(ctx, L::kRecordFile, c);
}

void Icon(Context& ctx)
{
    Canvas c(32, 32);
    c.Clear(kKey);
    c.FillRoundRect(3, 5, 17, 24, 3, {250, 248, 240});
    c.StrokeRoundRect(3.5, 5.5, 16, 23, 3, {60, 60, 60}, 1);
    c.FillRoundRect(12, 2, 17, 24, 3, {250, 248, 240});
    c.StrokeRoundRect(12.5, 2.5, 16, 23, 3, {60, 60, 60}, 1);
    DrawSuit(c, Suit::Hearts, 20.5, 14, 10, {200, 16, 32});
    ctx.Write(kRes + L::kIconFile, WriteBmp24(c.ToImage()));
}

// A pair taken: two short rising notes.
Samples PairTaken()
{
    Synth s(0.32, 7);
    Envelope e{0.004, 0.08, 0.3, 0.06};
    s.Tone(0.0, 0.12, Wave::Triangle, 660, 700, 0.6, e);
    s.Tone(0.1, 0.2, Wave::Triangle, 990, 1060, 0.6, e);
    return s.Take();
}

// The game lost: a falling phrase of three notes.
Samples Lost()
{
    Synth s(1.3, 9);
    Envelope e{0.01, 0.2, 0.5, 0.2};
    const double notes[] = {392, 330, 262};
    for (int i = 0; i < 3; ++i)
        s.Tone(i * 0.32, i == 2 ? 0.8 : 0.3, Wave::Saw, notes[i], notes[i] * (i == 2 ? 0.94 : 1.0), 0.5, e);
    return s.Take();
}

} // namespace

CASINO_ASSET_RECIPE(Twinfold)
{
    CardStyle style = Style();
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 13; ++rank)
            ctx.Write(
                kRes + L::FaceFile(suit * 13 + rank),
                WriteBmp24(RenderCardFace(L::kSlotW, L::kSlotH, rank + 1, static_cast<Suit>(suit), style)));
    ctx.Write(kRes + L::kBackFile, WriteBmp24(RenderCardBack(L::kSlotW, L::kSlotH, style)));
    Ground(ctx);
    Title(ctx);
    Record(ctx);
    Icon(ctx);

    ctx.Sound(kData + L::kLoseSound, Lost());
    ctx.Sound(kData + L::kDealSound, StockSound("carddeal"));
    ctx.Sound(kData + L::kVictorySound, StockSound("fanfare"));
    ctx.Sound(kData + L::kShuffleSound, StockSound("shuffle"));
    ctx.Sound(kData + L::kClickSound, StockSound("click"));
    ctx.Sound(kData + L::kPairSound, PairTaken());
    for (int n = 1; n <= assets::twinfold::kTunes; ++n)
        ctx.Write(kData + std::to_string(n) + ".DAT", assets::twinfold::TwinfoldTune(n));

    ctx.WriteText(std::string(kFolder) + L::kHelpFile,
                  MarkdownToHtml(ctx.Source("Twinfold/help.md"), "Twinfold"));
}
