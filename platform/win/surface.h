// A window's retained 32-bit surface: what was drawn into it stays until drawn over.
// Pixels are 0x00RRGGBB, rows top-down, stride = width.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/types.h"

namespace win {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Set by drawing; the backend presents a dirty surface and clears the flag.
    bool dirty = false;

    void Resize(int w, int h, uint32_t fill = 0)
    {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
        dirty = true;
    }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const
    {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
};

// The client-area surface of a window (nullptr for an unknown window). A child window
// draws into its own surface; the backend composes children over their parent.
Surface* GetWindowSurface(HWND hwnd);

} // namespace win
