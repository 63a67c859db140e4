// What the poker tables' sheets (Caribbean Poker, Pai Gow) draw the same way: the 52
// faces at the card sheet's points, the two backs with their deal frames, the round
// console icons, and the colour-keyed cut-outs of pictures drawn on transparency.
#pragma once

#include <array>
#include <span>

#include "assets/Canvas.h"
#include "assets/Cards.h"
#include "assets/FittedFont.h"
#include "assets/Image.h"
#include "assets/Palette.h"
#include "assets/Sheet.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/CardSheet.h"
#include "lumbra/framework/GlyphCells.h"

namespace assets {

// A card picture turned by `angle` and squeezed to `squash` of its height, centred in a
// w x h sprite on the key colour (nearest pixel).
Image TurnedCard(const Image& card, int w, int h, double angle, double squash, Rgb key);

// A round console button (Options, Help, Exit) with its word under it, on transparency.
Image RenderConsoleIcon(const char* word, const char* glyph, bool pressed, int w, int h);

// The 52 faces (CardOrder::TwoToAceBySuit, the suit rows diamonds, hearts, clubs,
// spades) at the card sheet's face points, each back design at its point, and each
// design's deal frames: the card lying turned on the felt, lifting, then upright.
void PlacePokerCards(SpriteSheet& sheet, const CardStyle& style, const std::array<Rgb, 2>& backs, Rgb key);

// A colour scaled by f, each channel clamped.
Rgb Scaled(Rgb c, double f);

// The felt: an oval `r` across, squashed to `squash` of that high, centred on (cx, cy) and
// lit from (cx, lightY): Scaled(felt, 1.3) there, fading to feltDark.
void PaintFeltOval(Canvas& c, double cx, double cy, double r, double squash, double lightY, Rgb felt,
                   Rgb feltDark);

// The console along the bottom: its strip, a plate under each of `plates` (button rows),
// the money field and the status strip.
void PaintConsole(Canvas& c, std::span<const lumbra::ButtonRow> buttons, std::span<const int> plates,
                  lumbra::poker::SheetRect moneyArea);
// The normal looks printed on the table: the five chips of rows 4 to 8 dimmed (they are
// off until the money covers them) and the Options, Help and Exit icons.
void PasteConsoleLooks(Image& table, std::span<const lumbra::ButtonRow> buttons, int optionsRow, int helpRow,
                       int exitRow, int chipStep, Rgb key);

// A push button's enabled and pressed looks at their sheet points.
struct PushLook {
    const char* label;
    lumbra::poker::SheetPoint enabled, pressed;
    int w;
};
void PlacePushLooks(SpriteSheet& sheet, std::span<const PushLook> looks, int h);
// The pressed looks of Options, Help and Exit, keyed.
void PlacePressedIcons(SpriteSheet& sheet, lumbra::poker::SheetPoint options, lumbra::poker::SheetPoint help,
                       lumbra::poker::SheetPoint exit, int w, int h, Rgb key);
// The lobby font's cells rendered bold in `ink`.
void PlaceTableFont(SpriteSheet& sheet, std::span<const lumbra::GlyphCell> cells, int lineHeight, Rgb fontKey,
                    Rgb ink);

// The poker table's palette: both keys, the card colours, the ink, a felt ramp from `low`
// to `high`, wood, gold and grey, then the sheet's own colours.
Palette PokerPalette(const char* name, Rgb key, Rgb fontKey, Rgb ink, Rgb low, Rgb high, const Image& sheet);

} // namespace assets
