// Helpers for the drawing tests: a window DC over a private surface, small DIBs and
// BMP files built byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/dc_registry.h"

namespace gdi_test {

using namespace win;

// Registers a window DC that draws into its own surface. The registered target is given a pointer
// to the surface member, so the object must stay where it was built for as long as dc is in use;
// pass it by reference.
struct WindowDc {
    Surface surface;
    HDC dc = nullptr;
    WindowDc(int w, int h, POINT origin = {}, uint32_t fill = 0x123456)
    {
        surface.Resize(w, h, fill);
        WindowDcTarget info;
        info.hwnd = MakeHandle<HWND>(1, 7);
        info.surface = &surface;
        info.origin = origin;
        dc = RegisterWindowDc(info);
    }
    ~WindowDc() { UnregisterWindowDc(dc); }
    uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
};

// An 8-bit DIB: header, colour table (RGB) and rows.
struct Dib8 {
    std::vector<uint8_t> block; // header + table
    std::vector<uint8_t> bits;
    // Rows are padded to four bytes, so a width of 3 gives stride 4 and a width of 5 gives 8.
    int width, height, stride;
    Dib8(int w, int h, const std::vector<uint32_t>& colors, bool topDown = false)
        : width(w), height(h), stride((w + 3) & ~3)
    {
        // Room for 256 entries is reserved whatever the number of colours, which must not exceed
        // 256. An empty list leaves biClrUsed at 0, which means the full table for 8 bits.
        block.assign(40 + 4 * 256, 0);
        BITMAPINFOHEADER hdr;
        hdr.biSize = 40;
        hdr.biWidth = w;
        hdr.biHeight = topDown ? -h : h;
        hdr.biPlanes = 1;
        hdr.biBitCount = 8;
        hdr.biClrUsed = static_cast<DWORD>(colors.size());
        std::memcpy(block.data(), &hdr, sizeof hdr);
        for (size_t i = 0; i < colors.size(); ++i) {
            block[40 + 4 * i] = static_cast<uint8_t>(colors[i]);
            block[40 + 4 * i + 1] = static_cast<uint8_t>(colors[i] >> 8);
            block[40 + 4 * i + 2] = static_cast<uint8_t>(colors[i] >> 16);
        }
        bits.assign(static_cast<size_t>(stride * h), 0);
        topDown_ = topDown;
    }
    // (x, y) from the top.
    void Set(int x, int y, uint8_t v)
    {
        // y = 0 is the top in both storage orders; bottom-up with height 2 puts it in stored row
        // 1.
        bits[static_cast<size_t>((topDown_ ? y : height - 1 - y) * stride + x)] = v;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
    bool topDown_ = false;
};

inline HPALETTE MakePalette(const std::vector<uint32_t>& colors) // 0x00RRGGBB
{
    std::vector<uint8_t> block(4 + 4 * colors.size());
    // The bytes form a LOGPALETTE: version 0x0300 and the count, both low byte first, then red,
    // green, blue and flags per entry, where a DIB table starts with blue. The caller deletes the
    // palette.
    block[0] = 0x00;
    block[1] = 0x03;
    block[2] = static_cast<uint8_t>(colors.size());
    block[3] = static_cast<uint8_t>(colors.size() >> 8);
    for (size_t i = 0; i < colors.size(); ++i) {
        block[4 + 4 * i] = static_cast<uint8_t>(colors[i] >> 16);
        block[5 + 4 * i] = static_cast<uint8_t>(colors[i] >> 8);
        block[6 + 4 * i] = static_cast<uint8_t>(colors[i]);
    }
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

// A 32-bit top-down DIB section in a memory DC.
struct MemDc32 {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    // Points into the bitmap's own memory, so it is valid only as long as bm exists.
    uint32_t* px = nullptr;
    int width;
    MemDc32(int w, int h) : width(w)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = 40;
        bi.bmiHeader.biWidth = w;
        // A negative height puts row 0 first in memory, matching the px[y * width + x] lookup in
        // At.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        px = static_cast<uint32_t*>(bits);
        old = SelectObject(dc, bm);
    }
    ~MemDc32()
    {
        // The original bitmap goes back first, because bm cannot be deleted while it is selected.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    // The fourth byte of a pixel is not colour, so it is masked off before comparing.
    uint32_t At(int x, int y) const { return px[y * width + x] & 0xffffff; }
};

} // namespace gdi_test
