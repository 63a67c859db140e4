// Text drawn with a bitmap alphabet: the glyphs of the alphabet stand side by side in one
// picture; a character outside the alphabet (the blank) leaves its cell untouched.
#pragma once

#include <string>
#include <string_view>

#include "corvel/casino/pictures/DibBitmap.h"

namespace corvel {

class CBitmapFont : public CMaskedBitmap {
public:
    CBitmapFont(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette, std::string_view alphabet);
    void DrawString(afx::CDC* target, int x, int y, std::string_view text);
    // The glyph cell of a character: its place in the alphabet, or -1.
    int GlyphIndex(char c) const;

    std::string alphabet;
    int glyphWidth = 0;
    int glyphHeight = 0;
};

} // namespace corvel
