// 8-bit pixels to 32-bit ones through a 256-entry table: the hot loop of every indexed
// picture shown on a true-colour surface.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"

namespace win::gdi {

// One table made ready for the rows of a picture: out[i] = table[in[i]] for i in [0, n),
// one pass over the row and no branch per pixel; 64 or 16 pixels a step in AVX-512
// registers where the processor has them.
class IndexedRows {
public:
    explicit IndexedRows(const ColorTable& table);
    void Convert(const uint8_t* in, int n, uint32_t* out) const;

private:
    ColorTable table_;
    // Byte c of every entry, for the 64-pixel step.
    alignas(64) uint8_t planes_[4][256];
};

// One row through a table made ready for it alone.
void IndexedToPixels(const uint8_t* in, int n, const ColorTable& table, uint32_t* out);

} // namespace win::gdi
