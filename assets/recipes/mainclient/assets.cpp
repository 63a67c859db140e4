// The Lumbra main client's files under lumbra/ of the run-time tree: the sprite sheet
// res/Data.bmp, the lobby's hit map res/BtnData.bmp, the welcome and button sounds, the
// lobby tune, the help page, and the lobby picture of the framework's demo module.
#include <span>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HelpTopics.h"
#include "assets/HitMap.h"
#include "assets/Palette.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Text.h"
#include "assets/recipes/mainclient/Art.h"
#include "assets/recipes/mainclient/Music.h"
#include "lumbra/mainclient/layout.h"

namespace {

using namespace assets;
using namespace mainclient_art;
namespace L = lumbra::mainclient::layout;

// A colour-keyed look: the key colour wherever the picture leaves the ground clear.
void PlaceKeyed(SpriteSheet& sheet, const std::string& name, const Rect& at, const Image& picture)
{
    // The look takes its size from the sheet rectangle, not from the picture, and is filled with
    // the key before the paste; pasting first would wipe out the picture.
    Image look(at.w, at.h, Argb(kButtonKey));
    look.Paste(picture, 0, 0);
    sheet.Place(name, at, look);
}

// The looks hold sheet positions for the normal and the pressed state. Only the height varies from
// entry to entry; the width is kPushButtonW for them all.
struct PushButton {
    const char* label;
    L::ButtonLooks looks;
    int h;
};
const PushButton kPushButtons[] = {
    {"OK", L::kOkLooks, L::kPushButtonH},       {"CANCEL", L::kCancelLooks, L::kPushButtonH},
    {"ABORT", L::kAbortLooks, L::kPushButtonH}, {"NEW USER", L::kNewUserLooks, L::kPushButtonH},
    {"YES", L::kYesLooks, L::kPushButtonH},     {"LOGIN", L::kLoginLooks, L::kPushButtonH},
    {"NO", L::kNoLooks, L::kPushButtonH},       {"ACCEPT", L::kAcceptLooks, L::kAcceptButtonH},
};

// Ties a row of L::kLobbyButtons, which gives the size and the pressed position, to the button
// drawn there.
struct LobbyLook {
    int row;
    LobbyButton button;
};
const LobbyLook kLobbyLooks[] = {
    {L::kRowHelp, LobbyButton::Help},         {L::kRowOptions, LobbyButton::Options},
    {L::kRowExit, LobbyButton::Exit},         {L::kRowCashier, LobbyButton::Cashier},
    {L::kRowUserInfo, LobbyButton::UserInfo}, {L::kRowNews, LobbyButton::News},
};

// The rectangles are in sheet coordinates and repeat those given to Place, so QuantiseSheet can
// find the same pixels again.
struct Drawn {
    SpriteSheet sheet;
    std::vector<Rect> dithered; // big pictures, quantised with dithering
};

// Places every picture under a name and a rectangle. The names matter beyond this function: the
// recipe picks regions by the words "pressed", "arrow" and "scroll" in them.
Drawn DrawSheet()
{
    Drawn d{SpriteSheet("lumbra/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{28, 24, 30}), {}};
    SpriteSheet& sheet = d.sheet;
    sheet.Place("lobby", ToRect(L::kLobbyPicture), RenderLobby());
    d.dithered.push_back(ToRect(L::kLobbyPicture));

    const Rect intro{L::kIntroSource.x, L::kIntroSource.y, L::kIntroW, L::kIntroH};
    sheet.Place("intro", intro, RenderIntro());
    d.dithered.push_back(intro);
    // A pressed look is cut from a whole intro drawn with that one button down, so the background
    // around it matches the resting intro. The first pass calls RenderIntro(true, false), the
    // second RenderIntro(false, true).
    for (const auto& [name, b, online] : {std::tuple{"ONLINE pressed", L::kIntroOnline, true},
                                          std::tuple{"OFFLINE pressed", L::kIntroOffline, false}}) {
        // The normal position is a place on the sheet, while Crop works inside the intro picture,
        // so the intro's own origin is subtracted. With the intro at x 600 and a button at x 650,
        // the crop starts at x 50.
        const Rect inIntro{b.normal.x - L::kIntroSource.x, b.normal.y - L::kIntroSource.y, b.w, b.h};
        sheet.Place(name, {b.pressed.x, b.pressed.y, b.w, b.h}, RenderIntro(online, !online).Crop(inIntro));
    }

    for (const LobbyLook& look : kLobbyLooks) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<size_t>(look.row)];
        PlaceKeyed(sheet, "row " + std::to_string(look.row) + " pressed", {r.pressedX, r.pressedY, r.w, r.h},
                   RenderLobbyButton(look.button, r.w, r.h, true));
    }
    for (int row = L::kRowFirstSlot; row <= L::kRowLastSlot; ++row) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<size_t>(row)];
        const L::Point p = L::kSlotPictures[static_cast<size_t>(row - L::kRowFirstSlot)];
        // The margins of the row on either side of its slot picture. For a row at x 100 of width
        // 200 and a picture at x 110 of width 50, left is 10 and right is 300 - 160 = 140.
        const int left = p.x - r.x, right = r.x + r.w - (p.x + L::kSlotPictureW);
        PlaceKeyed(sheet, "slot row " + std::to_string(row) + " pressed", {r.pressedX, r.pressedY, r.w, r.h},
                   RenderSlotHighlight(r.w, r.h, left, right));
    }
    // Rows 14 and 15 share their looks.
    const L::ButtonRow& up = L::kLobbyButtons[L::kRowScrollUp];
    PlaceKeyed(sheet, "scroll enabled", {up.enabledX, up.enabledY, up.w, up.h},
               RenderScrollTab(up.w, up.h, false));
    PlaceKeyed(sheet, "scroll pressed", {up.pressedX, up.pressedY, up.w, up.h},
               RenderScrollTab(up.w, up.h, true));
    // Both arrows use the same column for a frame and differ only in their row, so kArrowFrameX
    // needs an entry for each of the kArrowFrames frames.
    for (int f = 0; f < L::kArrowFrames; ++f) {
        const int x = L::kArrowFrameX[static_cast<size_t>(f)];
        PlaceKeyed(sheet, "up arrow " + std::to_string(f),
                   {x, L::kArrowUpFrameY, L::kArrowSize, L::kArrowSize},
                   RenderScrollArrow(L::kArrowSize, true, f));
        PlaceKeyed(sheet, "down arrow " + std::to_string(f),
                   {x, L::kArrowDownFrameY, L::kArrowSize, L::kArrowSize},
                   RenderScrollArrow(L::kArrowSize, false, f));
    }

    // The edge colour is written out again as "font edge" in MainPalette; change the two together,
    // or the font loses its exact palette entry.
    RenderFittedFont(sheet, CellsOf(L::kFontCells), L::kFontLineHeight, kFontKey,
                     {.ink = kInk, .edge = {150, 130, 96}});
    sheet.Place("panel colour", {L::kPanelColourPixel.x, L::kPanelColourPixel.y, 1, 1},
                Image(1, 1, Argb(kPanelColour)));

    // The server screens. The connect panel's last row is the user panel's first.
    const Rect connect{L::kConnectPanel.x, L::kConnectPanel.y, L::kConnectPanel.w, L::kConnectPanel.h - 1};
    sheet.Place("connect panel", connect, RenderConnectPanel(L::kConnectPanel.w, L::kConnectPanel.h));
    sheet.Place("user panel", ToRect(L::kUserPanel), RenderUserPanel(L::kUserPanel.w, L::kUserPanel.h));
    sheet.Place("question box", ToRect(L::kQuestionBox),
                RenderQuestionBox(L::kQuestionBox.w, L::kQuestionBox.h));
    d.dithered.insert(d.dithered.end(), {connect, ToRect(L::kUserPanel), ToRect(L::kQuestionBox)});
    // Frames 0 to 6 only: RenderConnectPanel has already painted frame 7 into the panel, at the
    // place FigureFrame(7) gives.
    for (int f = 0; f < 7; ++f) {
        const L::Point p = L::FigureFrame(f);
        sheet.Place("figure " + std::to_string(f), {p.x, p.y, L::kFigureW, L::kFigureH},
                    RenderFigure(L::kFigureW, L::kFigureH, f));
    }
    for (const PushButton& b : kPushButtons)
        for (const auto& [look, at, name] : {std::tuple{ButtonLook::Normal, b.looks.normal, " normal"},
                                             std::tuple{ButtonLook::Pressed, b.looks.pressed, " pressed"}}) {
            // The password window draws the looks one row lower, so the next look's top row
            // becomes the bottom edge: every top row is the rim colour alone.
            Image button = RenderPushButton(b.label, L::kPushButtonW, b.h, look);
            // Sampled at the middle of the top row and then spread over the full width, corners
            // included. The shifted edge below uses the same value.
            const uint32_t rim = button.At(L::kPushButtonW / 2, 0);
            for (int x = 0; x < button.width; ++x)
                button.At(x, 0) = rim;
            sheet.Place(std::string(b.label) + name, {at.x, at.y, L::kPushButtonW, b.h}, button);
            // Below Cancel, the last of the two, the row the shifted look ends on.
            if (b.looks.normal.y == L::kCancelLooks.normal.y)
                sheet.Place(std::string(b.label) + name + " shifted edge",
                            {at.x, at.y + b.h, L::kPushButtonW, 1}, Image(L::kPushButtonW, 1, rim));
        }
    sheet.Check();
    return d;
}

// The keys and the panel colour are named entries, so the NearestIndex lookups in QuantiseSheet
// can land on them exactly. The finished sheet is added last, after the fixed colours and the
// ramps.
Palette MainPalette(const Image& sheet)
{
    PaletteBuilder p("mainclient");
    p.Key("button key", kButtonKey);
    p.Key("font key", kFontKey);
    p.Named("black (panel colour)", kPanelColour);
    p.Named("white", {255, 255, 255});
    p.Named("font ink", kInk);
    p.Named("font edge", {150, 130, 96});
    p.Ramp("wine", {30, 3, 9}, {160, 30, 52}, 12);
    p.Ramp("gold", {100, 64, 14}, {255, 240, 170}, 14);
    p.Ramp("felt", {4, 36, 18}, {40, 150, 80}, 10);
    p.Ramp("carpet", {12, 14, 48}, {44, 54, 130}, 8);
    p.Ramp("wood", {50, 24, 10}, {150, 86, 40}, 8);
    p.Ramp("grey", {30, 30, 30}, {230, 230, 230}, 10);
    p.AddPicture(sheet);
    return p.Build();
}

// Quantised with dithering inside `dithered`, plainly elsewhere; the exact key colours
// become their own entries, which no other pixel may take.
IndexedImage QuantiseSheet(const Image& picture, const Palette& palette, const std::vector<Rect>& dithered)
{
    const int buttonKey = NearestIndex(palette, kButtonKey), fontKey = NearestIndex(palette, kFontKey);
    const std::vector<int> reserved{buttonKey, fontKey};
    // The whole picture is quantised both ways, and the dithered result is then copied over the
    // plain one inside the listed rectangles. Both runs keep the two key entries reserved.
    IndexedImage plain =
        Quantise(picture, palette, {.dither = false, .transparentIndex = -1, .reserved = reserved});
    const IndexedImage dith =
        Quantise(picture, palette, {.dither = true, .transparentIndex = -1, .reserved = reserved});
    // The panel colour is what the server screens leave see-through: exact where the
    // picture has it, and no dithered pixel of a picture falls on it.
    const int panel = NearestIndex(palette, kPanelColour);
    // Takes the dithered index unless it is the panel's where the plain one is not. With plain 5
    // and dithered panel, 5 stays; with plain panel and dithered 9, 9 is taken, and the pass below
    // puts the panel index back if the source pixel is exactly that colour.
    for (const Rect& r : dithered)
        for (int y = r.y; y < r.Bottom(); ++y)
            for (int x = r.x; x < r.Right(); ++x)
                if (dith.At(x, y) != panel || plain.At(x, y) == panel)
                    plain.At(x, y) = dith.At(x, y);
    // Goes by the source colours, not the indices, and must come after the dithered copy, which
    // could otherwise overwrite the exact panel pixels.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = RgbOf(picture.At(x, y));
            if (c == kButtonKey)
                plain.At(x, y) = static_cast<uint8_t>(buttonKey);
            else if (c == kFontKey)
                plain.At(x, y) = static_cast<uint8_t>(fontKey);
            else if (c == kPanelColour)
                plain.At(x, y) = static_cast<uint8_t>(panel);
        }
    return plain;
}

// The row number itself is the button's number in the hit map, counted from 1. A row without area
// is left out but the others are not renumbered: if row 5 is empty, 4 is followed by 6.
std::vector<HitButton> LobbyHitButtons()
{
    std::vector<HitButton> out;
    for (int row = 1; row < L::kLobbyRows; ++row) {
        const L::ButtonRow& r = L::kLobbyButtons[static_cast<size_t>(row)];
        if (r.w > 0 && r.h > 0)
            out.push_back({row, {r.x, r.y, r.w, r.h}});
    }
    return out;
}

} // namespace

// The steps depend on each other: the palette draws on the finished sheet, and the indexed picture
// needs both.
CASINO_ASSET_RECIPE(mainclient)
{
    Drawn drawn = DrawSheet();
    const Image& sheet = drawn.sheet.Picture();
    const Palette palette = MainPalette(sheet);
    const IndexedImage indexed = QuantiseSheet(sheet, palette, drawn.dithered);
    // Regions are chosen by name alone: "up arrow 0", "scroll enabled" and "YES pressed" match,
    // while "YES normal" and "figure 2" do not. Renaming a region in DrawSheet can therefore
    // change what is checked here.
    std::vector<Rect> keyed;
    for (const auto& r : drawn.sheet.Regions())
        if (r.element.find("pressed") != std::string::npos || r.element.find("arrow") != std::string::npos ||
            r.element.find("scroll") != std::string::npos)
            keyed.push_back(r.rect);
    CheckIndexUse("lumbra/res/Data.bmp", indexed, NearestIndex(palette, kButtonKey), keyed);
    ctx.Write("lumbra/res/Data.bmp", WriteBmp8(indexed, palette));
    // The hit rectangles take their width and height from the same kLobbyButtons rows as the
    // pressed looks, so a resized row changes both bitmaps. This one has a palette of its own.
    ctx.Write("lumbra/res/BtnData.bmp", WriteBmp8(RenderHitMap(LobbyHitButtons()), HitMapPalette()));

    ctx.Sound("lumbra/GAMES/wav/welcome.wav", WelcomeSound());
    // "button.wav" beside it is the shared recipe's (recipes/casino): the tables press it too.
    ctx.Write("lumbra/GAMES/midi/casino01.mid", LobbyTune());
    // The casino's help file: the lobby's topic, then each game's.
    ctx.WriteText("lumbra/LBCasino.hlp",
                  MarkdownToHtml(GatherHelp(ctx, "mainclient/help.md", "The games"), "Lumbra Rududa help"));
}
