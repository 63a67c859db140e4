// What the poker tables' sheets (Caribbean Poker, Pai Gow) draw the same way: the 52
// faces at the card sheet's points, the two backs with their deal frames, the round
// console icons, and the colour-keyed cut-outs of pictures drawn on transparency.
#pragma once

#include <array>

#include "assets/Cards.h"
#include "assets/Image.h"
#include "assets/Sheet.h"

namespace assets {

// Pixels below half alpha become `key`, the rest opaque.
Image KeyOut(Image img, Rgb key);

// A card picture turned by `angle` and squeezed to `squash` of its height, centred in a
// w x h sprite on the key colour (nearest pixel).
Image TurnedCard(const Image& card, int w, int h, double angle, double squash, Rgb key);

// A round console button (Options, Help, Exit) with its word under it, on transparency.
Image RenderConsoleIcon(const char* word, const char* glyph, bool pressed, int w, int h);

// The 52 faces (CardOrder::TwoToAceBySuit, the suit rows diamonds, hearts, clubs,
// spades) at the card sheet's face points, each back design at its point, and each
// design's deal frames: the card lying turned on the felt, lifting, then upright.
void PlacePokerCards(SpriteSheet& sheet, const CardStyle& style, const std::array<Rgb, 2>& backs, Rgb key);

} // namespace assets
