// Fonts realised for drawing: a LOGFONT's face mapped by name to one of the fonts
// that ship with the system's packages (no font lookup service), opened with FreeType
// at the pixel size the DC's mapping asks for, with its glyphs cached.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

struct Glyph {
    int left = 0; // from the pen to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width x height, 0..255
};

struct RealFont {
    std::string file;
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int fixedAdvance = 0; // every character advances this much (the system font)
    LONG weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;
    std::string faceName;

    const Glyph& GlyphOf(unsigned char ch) const;
    int Advance(unsigned char ch) const { return GlyphOf(ch).advance; }

    struct Impl;
    std::shared_ptr<Impl> impl;
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs;
};

// The font for a LOGFONT at `pixelHeight` device pixels (the LOGFONT's height already
// scaled by the DC's mapping; its sign keeps its meaning: negative is the character
// height, positive the cell height, 0 the default). `system` picks the fixed system face.
const RealFont& RealizeFont(const LOGFONT& lf, int pixelHeight, bool system);

// The font file a face name maps to (for tests and reports).
std::string FontFileFor(const LOGFONT& lf, bool system);

} // namespace win::gdi
