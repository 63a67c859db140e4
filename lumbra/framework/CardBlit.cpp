/*
 * Asks the layout's function where a card's picture lies, then copies that rectangle into the back
 * buffer as background or as sprite.
 */
#include "lumbra/framework/CardBlit.h"

#include "lumbra/framework/BackBuffer.h"

namespace lumbra {

void PaintCard(BackBuffer* buffer, const CardPictures& cards, int card, int x, int y)
{
    // Tested before the lookup, because `source` is a function pointer that starts out null.
    if (!buffer || !cards.sheet || !cards.source)
        return;
    const win::POINT src = cards.source(card);
    buffer->DrawBackground(x, y, cards.sheet, src.x, src.y, cards.width, cards.height, cards.key);
}

void SpriteCard(BackBuffer* buffer, const CardPictures& cards, int card, int x, int y)
{
    if (!buffer || !cards.sheet || !cards.source)
        return;
    const win::POINT src = cards.source(card);
    buffer->DrawSprite(x, y, cards.sheet, src.x, src.y, cards.width, cards.height, cards.key);
}

} // namespace lumbra
