// 8-bit pixels to 32-bit ones through a 256-entry table: the hot loop of every indexed
// picture shown on a true-colour surface.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"

namespace win::gdi {

// out[i] = table[in[i]] for i in [0, n). One pass over the row, no branch per pixel; sixteen
// pixels a step in AVX-512 registers where the processor has them.
void IndexedToPixels(const uint8_t* in, int n, const ColorTable& table, uint32_t* out);

} // namespace win::gdi
