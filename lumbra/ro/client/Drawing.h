// What roulette's table and wheel draw with: the back buffer, the sprite sheet, the font
// and the two key colours, all the screen's (ModuleScreen) or a test's.
#pragma once

#include <cstdint>

namespace lumbra {
class BackBuffer;
class Dib;
struct BitmapFont;
} // namespace lumbra

namespace lumbra::ro {

struct Drawing {
    BackBuffer* buffer = nullptr;
    const Dib* sheet = nullptr;
    const BitmapFont* font = nullptr;
    int32_t spriteKey = -1; // blit keys (index | kKeyFlag)
    int32_t fontKey = -1;
};

} // namespace lumbra::ro
