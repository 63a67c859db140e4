// The picture in the middle of a jack, queen or king: a double-ended portrait told apart
// by what a player looks for at a glance, even at table size: the king's pointed crown,
// white beard and sword, the queen's long hair, tiara and flower, the jack's young face,
// feathered cap and halberd.
#pragma once

#include "assets/Canvas.h"
#include "assets/Cards.h"

namespace assets {

// Draws the figure of rank 11 to 13 into the card's middle, inside the corners' room.
void DrawCourtFigure(Canvas& c, int rank, Suit suit, const CardStyle& style);

} // namespace assets
