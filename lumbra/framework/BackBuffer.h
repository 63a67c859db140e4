// The screen composition of a Lumbra program: a persistent background layer drawn from
// the picture (the sprite sheet), and a front layer that adds this frame's sprites and is
// what reaches the window. Only the rectangles changed in a frame are presented, in that
// frame and again in the next (which erases sprites that were not drawn again).
//
// The size is the buffer's own (640x480 in the game modules, 400x259 in the cashier);
// every operation clips to it, moving the source point with the clipped left and top
// edges. A drawing clip (SetClip, or a ClipScope for a block of drawing) keeps the drawing
// calls inside one part of the picture as well: a reel window, a card slot, the wheel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "platform/kernel/types.h"

namespace lumbra {

inline constexpr int kMaxDirtyRects = 50;
inline constexpr std::size_t kScreenHeaderSize = kDibHeaderSize + 256 * 2; // 552

struct DirtyRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DirtyRect&) const = default;
};

// Present modes.
inline constexpr int kPresentChanged = 0;
inline constexpr int kPresentAll = 1;
// Refresh flags; 2 takes precedence, so 3 acts as 2.
inline constexpr int kRefreshSprites = 1;    // background over this frame's rectangles
inline constexpr int kRefreshBackground = 2; // the whole background from the picture

class BackBuffer {
public:
    // Both layers, the screen header, one whole-buffer rectangle, then the whole
    // background drawn from the picture (which stays the caller's). 0 when a layer
    // cannot be made.
    int Create(win::HDC dc, const Dib* picture, int width, int height);
    void Free();

    // Into the background (with the key), then the same rectangle into the front.
    void DrawBackground(int x, int y, const Dib* source, int sx, int sy, int w, int h, int32_t key);
    // Into the front only: gone at the end of the frame.
    void DrawSprite(int x, int y, const Dib* source, int sx, int sy, int w, int h, int32_t key);
    // Into the front only, turned (Dib::RotateBlit) and opaque: nothing when the unturned
    // rectangle lies off the buffer's clip. The box of what was drawn is dirty like a
    // sprite's. 0 when nothing was drawn.
    int DrawRotated(int x, int y, const Dib* source, int sx, int sy, int w, int h, int viewAngle,
                    int verticalAngle, int horizontalAngle);
    // The background of the rectangle drawn again from the picture.
    void EraseRect(int x, int y, int w, int h);
    // A palette index into both layers.
    void FillRect(int x, int y, int w, int h, int32_t colour);

    // Bitmap-font text into the background, then the covered area into the front. A line
    // feed starts the next line at x, line height - 2 lower.
    void DrawText(const Dib* sheet, const BitmapFont& font, const char* text, int x, int y, int32_t key);
    // The widest line: each character its glyph width + 1.
    static int TextWidth(const BitmapFont& font, const char* text);
    // DrawText of the text broken to lines of at most maxWidth pixels (WrapText).
    void DrawWrappedText(const Dib* sheet, const BitmapFont& font, const char* text, int x, int y,
                         int maxWidth, int32_t key);
    // A copy of the text whose lines are at most maxWidth pixels wide where a blank
    // allows: once a line passes the width, its last blank becomes a line feed and the
    // next line starts after it. A line with no blank stays whole, however wide.
    static std::string WrapText(const BitmapFont& font, const char* text, int maxWidth);

    // Sends the changed (kPresentChanged) or all (kPresentAll) pixels to the window with
    // the picture's top-left corner at (x, y), then ends the frame (Refresh 1).
    void Present(win::HDC dc, int x, int y, int mode);
    void Refresh(int flags);

    // The drawing calls (DrawBackground, DrawSprite, EraseRect, FillRect, DrawText) keep
    // inside this rectangle, intersected with the buffer, until ResetClip. Presenting and
    // Refresh are never clipped.
    void SetClip(int x, int y, int w, int h);
    void ResetClip();
    DirtyRect Clip() const { return clip_; }

    // SetClip for the length of a block; the clip before it comes back at its end.
    class ClipScope {
    public:
        ClipScope(BackBuffer& buffer, int x, int y, int w, int h) : buffer(buffer), saved(buffer.clip_)
        {
            buffer.SetClip(x, y, w, h);
        }
        ~ClipScope() { buffer.clip_ = saved; }
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        BackBuffer& buffer;
        DirtyRect saved;
    };

    void SetPictureOrigin(int x, int y) { pictureOrigin_ = {x, y}; }
    win::POINT PictureOrigin() const { return pictureOrigin_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Dib& Front() const { return front_; }
    const Dib& Background() const { return background_; }
    const std::vector<DirtyRect>& Dirty() const { return dirty_; }
    const std::vector<DirtyRect>& LastDirty() const { return lastDirty_; }

private:
    struct Clipped {
        int x, y, sx, sy, w, h;
    };
    // False when nothing of the rectangle lies on the buffer (inside `area`).
    bool ClipTo(const DirtyRect& area, int x, int y, int sx, int sy, int w, int h, Clipped& out) const;
    bool ClipToBuffer(int x, int y, int sx, int sy, int w, int h, Clipped& out) const
    {
        return ClipTo(clip_, x, y, sx, sy, w, h, out);
    }
    void AddDirty(const Clipped& r);
    void Send(win::HDC dc, int x, int y, const DirtyRect& r) const;

    const Dib* picture_ = nullptr;
    win::POINT pictureOrigin_{0, 0};
    Dib front_;
    Dib background_;
    std::vector<uint8_t> screenHeader_;
    std::vector<DirtyRect> dirty_;
    std::vector<DirtyRect> lastDirty_;
    int width_ = 0;
    int height_ = 0;
    DirtyRect clip_;
};

// The font's key colour: the sheet pixel at the blank glyph's source point (0 when that
// point lies outside the sheet).
int16_t ReadFontKey(const Dib& sheet, const BitmapFont& font);

} // namespace lumbra
