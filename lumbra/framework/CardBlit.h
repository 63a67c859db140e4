// A card picture from the sprite sheet onto the table: painted into the background (it
// stays) or drawn as this frame's sprite (a card in flight), opaque or colour-keyed. The
// game's layout header says where each card's picture lies on the sheet.
#pragma once

#include <cstdint>

#include "lumbra/framework/Dib.h"
#include "platform/kernel/types.h"

namespace lumbra {

class BackBuffer;

struct CardPictures {
    const Dib* sheet = nullptr;
    int width = 0, height = 0;
    // kOpaque, or a key colour | kKeyFlag.
    int32_t key = kOpaque;
    // The sheet point of a card index; the layout's own (it maps anything out of range to
    // a picture that exists, such as the back).
    win::POINT (*source)(int card) = nullptr;
};

// Nothing without a buffer, a sheet or a source.
void PaintCard(BackBuffer* buffer, const CardPictures& cards, int card, int x, int y);
void SpriteCard(BackBuffer* buffer, const CardPictures& cards, int card, int x, int y);

} // namespace lumbra
