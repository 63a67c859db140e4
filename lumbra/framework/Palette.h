// The program's logical palette, made from the sprite sheet's colour table and realized
// on the window; on a true-colour display it only decides how pixel indices become
// colours.
#pragma once

#include "platform/gdi/gdi_types.h"

namespace lumbra {

class Dib;

class Palette {
public:
    Palette() = default;
    ~Palette() { Free(); }
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // A version 0x300 palette with one entry per colour of the Dib's header (flags 0).
    // 1 when made.
    int CreateFromDib(const Dib& dib);
    // On a palette device: resets the system palette, then makes the logical palette
    // equal to it entry for entry, the static colours at both ends, PC_NOCOLLAPSE in
    // between. 1 on a palette device, 0 (and nothing done) otherwise.
    int Realize(win::HDC dc);
    void Free();

    win::HPALETTE Handle() const { return handle_; }

private:
    win::HPALETTE handle_ = nullptr;
};

} // namespace lumbra
