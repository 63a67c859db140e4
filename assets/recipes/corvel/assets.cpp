// The Corvel casino's files under corvel/ of the run-time tree: the entrance, interior,
// farewell and practice-offer pictures, the key button (bitmap 213), the alphabet
// res/r_alph.bmp (vetrel writes with it too), the icon and cursors, the click sound, the
// lobby's close button, doors, game plates, mode plate and sign (bitmaps 207 to 228), the
// Ecash window's face and button and the request dialog's card (res/ecash_op.bmp,
// ecash_bt.bmp, visawes2.bmp), the cashier pages' backgrounds (res/b<n>.bmp), the two
// tunes, the spoken sounds, Country.TXT, WELCOME.TXT, TERMS.TXT and casino.hlp.
#include <string>

#include "assets/Bmp.h"
#include "assets/CasinoSounds.h"
#include "assets/FittedFont.h"
#include "assets/Midi.h"
#include "assets/ModuleFiles.h"
#include "assets/Palette.h"
#include "assets/Recipe.h"
#include "assets/Text.h"
#include "assets/recipes/corvel/Art.h"
#include "corvel/casino/casino_layout.h"

namespace {

using namespace assets;
namespace L = corvel::layout;

const std::string kRoot = "corvel/";

// "res\\x.bmp" as a path of the run-time tree.
std::string Tree(const char* programPath)
{
    return kRoot + TreeSlashes(programPath);
}

// An 8-bit picture with a palette of its own colours. Masked pictures keep pure black
// for their transparent pixels only.
void Picture8(Context& ctx, const std::string& path, const Image& image, bool masked, bool dither)
{
    PaletteBuilder p(path);
    int black = -1;
    if (masked)
        black = p.Key("mask black", {0, 0, 0});
    p.AddPicture(image);
    const Palette palette = p.Build();
    QuantiseOptions o;
    o.dither = dither;
    if (masked) {
        o.transparentIndex = black;
        o.reserved = {black};
    }
    ctx.Picture(path, image, palette, o);
}

// 71 glyphs of 11 x 13 side by side: gold ink fitted to each cell, the rest pure black.
Image RenderAlphabet()
{
    FittedFontStyle style;
    style.face = Face::SansBold;
    style.size = 12;
    style.baseline = 11;
    style.ink = {255, 214, 96};
    style.edge = {170, 120, 40};
    const int w = L::kGlyph.width, h = L::kGlyph.height;
    Image strip(w * static_cast<int>(L::kAlphabet.size()), h, 0);
    // The narrow characters keep about their own width, centred in the cell: stretched to
    // the cell, "i", "j", "l" and "I" would read as blocks.
    const std::string_view narrow = "ijlI!.,:;";
    const int narrowWidth = 4;
    for (size_t i = 0; i < L::kAlphabet.size(); ++i) {
        const char ch = L::kAlphabet[i];
        const bool thin = narrow.find(ch) != std::string_view::npos;
        Image g = FitGlyph(ch, thin ? narrowWidth : w - 1, h, style);
        strip.Paste(g, static_cast<int>(i) * w + (thin ? (w - 1 - narrowWidth) / 2 : 0), 0);
    }
    return strip;
}

struct Spoken {
    const char* file;
    const char* text;
};
// The casino's spoken sounds: the lobby's welcome, the ecash welcome, practice mode, play
// to wager, the farewell, an ecash request waiting, leaving, host found, new mail, a lost
// connection, an approved request.
constexpr Spoken kVoices[] = {
    {"f57", "Welcome to the casino floor."},
    {"f83", "Welcome to Corvel Ecash."},
    {"f84", "Welcome to practice mode."},
    {"f86", "Good luck!"},
    {"f87", "Thank you for playing. Come back soon."},
    {"f93", "Transaction in progress. Please wait."},
    {"f94", "Goodbye."},
    {"f106", "Host found. Welcome to Corvel Rududa."},
    {"f107", "You have new mail."},
    {"f110", "The connection to the server was lost."},
    {"f111", "Your transaction is approved."},
};

} // namespace

CASINO_ASSET_RECIPE(corvel_casino)
{
    using namespace corvel_art;
    Picture8(ctx, Tree(L::kEntranceFile), RenderEntrance(), false, true);
    Picture8(ctx, Tree("res\\bitmap213.bmp"), RenderKeyButton(), false, false);
    Picture8(ctx, Tree(L::kInteriorFile), RenderInterior(), false, true);
    Picture8(ctx, Tree(L::kFarewellFile), RenderFarewell(), false, true);
    Picture8(ctx, Tree(L::kOfferBackground), RenderOfferTable(), false, true);
    Picture8(ctx, Tree(L::kOfferAce), RenderTurningCard(true), false, false);
    Picture8(ctx, Tree(L::kOfferJack), RenderTurningCard(false), false, false);
    Picture8(ctx, Tree(L::kOfferText), RenderOfferWord(), false, false);
    Picture8(ctx, Tree(L::kAlphabetFile), RenderAlphabet(), true, false);
    {
        // The buttons are drawn with the face's palette: it holds their colours too.
        const Image face = RenderEcashFace(), button = RenderEcashButton();
        PaletteBuilder p(Tree(L::kEcashFaceFile));
        p.AddPicture(button);
        p.AddPicture(face);
        const Palette palette = p.Build();
        QuantiseOptions o;
        o.dither = true;
        ctx.Picture(Tree(L::kEcashFaceFile), face, palette, o);
        o.dither = false;
        ctx.Picture(Tree(L::kEcashButtonFile), button, palette, o);
    }
    Picture8(ctx, Tree(L::kEcashSpriteFile), RenderCardSpin(), true, false);
    for (int n : L::kCashierPictures)
        Picture8(ctx, kRoot + "res/b" + std::to_string(n) + ".bmp", RenderCashierPage(n), false, true);
    // The lobby's bitmaps.
    auto bitmap = [](int id) { return kRoot + "res/bitmap" + std::to_string(id) + ".bmp"; };
    Picture8(ctx, bitmap(L::kCloseBitmap), RenderCloseButton(), false, false);
    const std::pair<int, const char*> doors[] = {{L::kGamesDoorBitmap, "GAMES"},
                                                 {L::kCashierDoorBitmap, "CASHIER"},
                                                 {L::kHelpDoorBitmap, "HELP"},
                                                 {L::kExitDoorBitmap, "EXIT"}};
    for (auto [id, word] : doors)
        Picture8(ctx, bitmap(id), RenderDoor(word), false, true);
    const int plates[3] = {L::kPlateBitmap, L::kLitPlateBitmap, L::kPressedPlateBitmap};
    for (int look = 0; look < 3; ++look)
        Picture8(ctx, bitmap(plates[look]), RenderPlates(look), false, false);
    Picture8(ctx, bitmap(L::kModePlateBitmap), RenderModePlate(), false, false);
    Picture8(ctx, bitmap(L::kModeSignBitmap), RenderModeSign(), false, false);

    ctx.Write(kRoot + "res/icon128.bmp", WriteBmp24(RenderModuleIcon({120, 18, 34}, "CR")));
    ctx.Write(kRoot + "res/cursor156.bmp", WriteBmp24(RenderHandCursor()));
    ctx.Write(kRoot + "res/cursor327.bmp", WriteBmp24(RenderPenCursor()));

    ctx.Sound(Tree(L::kButtonSound), ButtonSound());
    ctx.Write(Tree(L::kEntranceMusic), Tune("march"));
    ctx.Write(Tree(L::kInteriorMusic), Tune("lounge"));
    for (const Spoken& v : kVoices)
        ctx.Voice(kRoot + "voices/" + v.file + ".wav", v.text);

    ctx.WriteText(kRoot + "Country.TXT", ToCrLf(ctx.Source("corvel/countries.txt")));
    ctx.WriteText(kRoot + "WELCOME.TXT", ToCrLf(ctx.Source("corvel/welcome.txt")));
    ctx.WriteText(kRoot + "TERMS.TXT", ToCrLf(ctx.Source("corvel/terms.txt")));
    ctx.WriteText(kRoot + "casino.hlp", MarkdownToHtml(ctx.Source("corvel/help.md"), "Corvel Rududa help"));
}
