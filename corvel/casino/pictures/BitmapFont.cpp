/*
 * Draws text from a picture holding equally wide glyphs side by side; a character's index in the
 * alphabet selects its source column.
 */
#include "corvel/casino/pictures/BitmapFont.h"

namespace corvel {

CBitmapFont::CBitmapFont(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette,
                         std::string_view alpha)
    : CMaskedBitmap(parentDc, fileName, palette), alphabet(alpha)
{
    // A 390 pixel picture with 39 characters gives 10 pixels each; an empty alphabet must not
    // divide.
    glyphWidth = alphabet.empty() ? 0 : width / static_cast<int>(alphabet.size());
    glyphHeight = height;
}

int CBitmapFont::GlyphIndex(char c) const
{
    size_t p = alphabet.find(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CBitmapFont::DrawString(afx::CDC* target, int x, int y, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        int p = GlyphIndex(text[i]);
        // Position follows i, so skipped characters still take up a cell.
        if (p >= 0)
            DrawMasked(target, x + static_cast<int>(i) * glyphWidth, y, glyphWidth, glyphHeight,
                       p * glyphWidth, 0);
    }
}

} // namespace corvel
