/*
 * Composes each frame in two layers and sends the changed areas to the window. A drawing call
 * clips its rectangle, writes to one or both layers and records the area in dirty_. Present sends
 * those areas together with the previous frame's, then has Refresh copy the background over them,
 * so the front starts the next frame without sprites. Create must succeed first: while the front
 * layer is empty, drawing and presenting return early.
 */
#include "lumbra/framework/BackBuffer.h"

#include <algorithm>

#include "lumbra/framework/Bytes.h"
#include "platform/gdi/gdi.h"

namespace lumbra {

// Frees the old layers first, so it can be called again to change size or picture. The picture is
// held by pointer and must outlive its use here; a failure leaves the buffer empty.
int BackBuffer::Create(win::HDC /*dc*/, const Dib* picture, int width, int height)
{
    Free();
    if (!front_.Create(width, height) || !background_.Create(width, height)) {
        Free();
        return 0;
    }
    picture_ = picture;
    pictureOrigin_ = {0, 0};
    width_ = width;
    height_ = height;
    clip_ = {0, 0, width_, height_};
    // The front's header with colours-used 0, then the identity index table: presenting
    // with DIB_PAL_COLORS hands the pixel indices to the palette unchanged.
    screenHeader_.assign(kScreenHeaderSize, 0);
    const auto frontHeader = front_.HeaderBlock();
    std::copy_n(frontHeader.begin(), kDibHeaderSize, screenHeader_.begin());
    bytes::PutU32(screenHeader_, 32, 0);
    for (int i = 0; i < 256; ++i) {
        screenHeader_[kDibHeaderSize + 2 * static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        screenHeader_[kDibHeaderSize + 2 * static_cast<std::size_t>(i) + 1] = 0;
    }
    dirty_.clear();
    lastDirty_.clear();
    // With a null picture the refresh below records nothing, so this rectangle is what makes the
    // first present send the whole buffer.
    dirty_.push_back({0, 0, width_, height_});
    Refresh(kRefreshSprites | kRefreshBackground);
    return 1;
}

void BackBuffer::Free()
{
    front_.Free();
    background_.Free();
    screenHeader_.clear();
    dirty_.clear();
    lastDirty_.clear();
    picture_ = nullptr;
    width_ = height_ = 0;
    clip_ = {};
}

// Both edges are clamped, not the width: x = -10 with w = 30 gives left 0 and right 20, a clip 20
// wide. A zero or negative size gives an empty clip, through which ClipTo lets nothing pass.
void BackBuffer::SetClip(int x, int y, int w, int h)
{
    const int left = std::clamp(x, 0, width_), top = std::clamp(y, 0, height_);
    const int right = std::clamp(x + std::max(w, 0), left, width_);
    const int bottom = std::clamp(y + std::max(h, 0), top, height_);
    clip_ = {left, top, right - left, bottom - top};
}

void BackBuffer::ResetClip()
{
    clip_ = {0, 0, width_, height_};
}

// Cutting the left or top edge moves the source point by the same amount: with the area starting
// at 0, x = -5, sx = 100 and w = 20 become x = 0, sx = 105 and w = 15.
bool BackBuffer::ClipTo(const DirtyRect& area, int x, int y, int sx, int sy, int w, int h, Clipped& out) const
{
    const int right = area.x + area.w, bottom = area.y + area.h;
    if (w <= 0 || h <= 0 || x >= right || y >= bottom)
        return false;
    // Wide of the arithmetic's reach: nothing of it can be on the buffer.
    constexpr int kFar = 1 << 24;
    if (x <= -kFar || y <= -kFar || w >= kFar || h >= kFar)
        return false;
    if (x < area.x) {
        sx += area.x - x;
        w -= area.x - x;
        x = area.x;
    }
    if (y < area.y) {
        sy += area.y - y;
        h -= area.y - y;
        y = area.y;
    }
    w = std::min(w, right - x);
    h = std::min(h, bottom - y);
    if (w <= 0 || h <= 0)
        return false;
    out = {x, y, sx, sy, w, h};
    return true;
}

// When 50 rectangles are held, the next one replaces the list with a single whole-buffer
// rectangle: a larger send, but no change is lost.
void BackBuffer::AddDirty(const Clipped& r)
{
    if (static_cast<int>(dirty_.size()) < kMaxDirtyRects) {
        dirty_.push_back({r.x, r.y, r.w, r.h});
        return;
    }
    dirty_.assign(1, {0, 0, width_, height_});
}

void BackBuffer::DrawBackground(int x, int y, const Dib* source, int sx, int sy, int w, int h, int32_t key)
{
    Clipped c;
    if (!source || front_.Empty() || !ClipToBuffer(x, y, sx, sy, w, h, c))
        return;
    source->Blit(&background_, c.x, c.y, c.sx, c.sy, c.w, c.h, key);
    // Copies from the background rather than the source, so pixels skipped by the key show the
    // older background, and a sprite already drawn there this frame is covered.
    background_.Blit(&front_, c.x, c.y, c.x, c.y, c.w, c.h, kOpaque);
    AddDirty(c);
}

void BackBuffer::DrawSprite(int x, int y, const Dib* source, int sx, int sy, int w, int h, int32_t key)
{
    Clipped c;
    if (!source || front_.Empty() || !ClipToBuffer(x, y, sx, sy, w, h, c))
        return;
    source->Blit(&front_, c.x, c.y, c.sx, c.sy, c.w, c.h, key);
    AddDirty(c);
}

int BackBuffer::DrawRotated(int x, int y, const Dib* source, int sx, int sy, int w, int h, int viewAngle,
                            int verticalAngle, int horizontalAngle)
{
    Clipped c;
    if (!source || front_.Empty() || !ClipToBuffer(x, y, sx, sy, w, h, c))
        return 0;
    // The clipped rectangle above serves only as a visibility test. RotateBlit gets the unclipped
    // one, because cutting it would change what is turned, so the front's own clip has to bound
    // the pixels until it is reset below.
    front_.SetClipRect(clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h);
    ClipRect box;
    const int drawn =
        source->RotateBlit(&front_, x, y, sx, sy, w, h, viewAngle, verticalAngle, horizontalAngle, box);
    front_.SetClipRect(0, 0, width_, height_);
    if (drawn)
        AddDirty({box.left, box.top, 0, 0, box.right - box.left, box.bottom - box.top});
    return drawn;
}

// The source is the buffer point plus the picture origin: with origin (0, 480), erasing at (10,
// 20) reads from (10, 500). Without a picture nothing happens.
void BackBuffer::EraseRect(int x, int y, int w, int h)
{
    DrawBackground(x, y, picture_, x + pictureOrigin_.x, y + pictureOrigin_.y, w, h, kOpaque);
}

// Filling the background too makes the colour survive the refresh that ends the frame.
void BackBuffer::FillRect(int x, int y, int w, int h, int32_t colour)
{
    Clipped c;
    if (front_.Empty() || !ClipToBuffer(x, y, 0, 0, w, h, c))
        return;
    background_.Fill(c.x, c.y, c.w, c.h, colour);
    front_.Fill(c.x, c.y, c.w, c.h, colour);
    AddDirty(c);
}

void BackBuffer::DrawText(const Dib* sheet, const BitmapFont& font, const char* text, int x, int y,
                          int32_t key)
{
    if (!text || front_.Empty())
        return;
    const int step = font.lineHeight - 2;
    // The glyphs go straight into the background: its own clip keeps them in the drawing clip.
    background_.SetClipRect(clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h);
    int penX = x, penY = y, lineWidth = 0, widest = 0, lines = 1;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            penX = x;
            penY += step;
            ++lines;
            continue;
        }
        const FontGlyph& g = font.Glyph(*p);
        if (sheet)
            sheet->Blit(&background_, penX, penY, g.sx, g.sy, g.width, font.lineHeight, key);
        penX += g.width + 1;
        lineWidth += g.width + 1;
    }
    widest = std::max(widest, lineWidth);
    background_.SetClipRect(0, 0, width_, height_);
    // Copies the text's box from the background into the front and marks it dirty. Its height is
    // not lines times line height, since lines overlap by 2: three lines of 13 cover 2 * 11 + 13 =
    // 35.
    DrawSprite(x, y, &background_, x, y, widest, (lines - 1) * step + font.lineHeight, kOpaque);
}

int BackBuffer::TextWidth(const BitmapFont& font, const char* text)
{
    int widest = 0, line = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += font.Glyph(*p).width + 1;
    }
    return std::max(widest, line);
}

std::string BackBuffer::WrapText(const BitmapFont& font, const char* text, int maxWidth)
{
    std::string out = text ? text : "";
    int width = 0;
    std::size_t blank = std::string::npos; // the current line's last blank
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            width = 0;
            blank = std::string::npos;
            continue;
        }
        width += font.Glyph(out[i]).width + 1;
        if (out[i] == ' ')
            blank = i;
        // With characters 6 pixels wide including the gap and a limit of 29, the d of "ab cd"
        // brings the width to 30. The blank at index 2 becomes a line feed and the scan resumes at
        // index 3, so c and d are measured again for the new line.
        if (width > maxWidth && blank != std::string::npos) {
            out[blank] = '\n';
            i = blank;
            width = 0;
            blank = std::string::npos;
        }
    }
    return out;
}

void BackBuffer::DrawWrappedText(const Dib* sheet, const BitmapFont& font, const char* text, int x, int y,
                                 int maxWidth, int32_t key)
{
    DrawText(sheet, font, WrapText(font, text, maxWidth).c_str(), x, y, key);
}

// The source rows are counted from the bottom: in a buffer 480 high, a rectangle at y = 10 with h
// = 20 reads from row 480 - 20 - 10 = 450.
void BackBuffer::Send(win::HDC dc, int x, int y, const DirtyRect& r) const
{
    win::StretchDIBits(dc, x + r.x, y + r.y, r.w, r.h, r.x, height_ - r.h - r.y, r.w, r.h,
                       front_.Bits().data(), reinterpret_cast<const win::BITMAPINFO*>(screenHeader_.data()),
                       win::DIB_PAL_COLORS, win::SRCCOPY);
}

void BackBuffer::Present(win::HDC dc, int x, int y, int mode)
{
    if (front_.Empty())
        return;
    if (mode == kPresentChanged) {
        // These areas had their sprites erased from the front after the last present, and the
        // window still shows them until they are sent again.
        for (const DirtyRect& r : lastDirty_)
            Send(dc, x, y, r);
        lastDirty_.clear();
        for (const DirtyRect& r : dirty_) {
            lastDirty_.push_back(r);
            Send(dc, x, y, r);
        }
    } else {
        Send(dc, x, y, {0, 0, width_, height_});
        // The sprites erased below must still reach the window at the next present.
        lastDirty_ = dirty_;
    }
    // Has to follow the sends, because it removes this frame's sprites from the front and empties
    // dirty_.
    Refresh(kRefreshSprites);
}

void BackBuffer::Refresh(int flags)
{
    if (flags & kRefreshBackground) {
        // The caller's clip is set aside so that the whole picture is drawn. dirty_ is not cleared
        // on this path; the redraw adds its own rectangle.
        const DirtyRect clip = clip_;
        ResetClip();
        DrawBackground(0, 0, picture_, pictureOrigin_.x, pictureOrigin_.y, width_, height_, kOpaque);
        clip_ = clip;
        return;
    }
    if (flags & kRefreshSprites) {
        // Blits directly, because a drawing call would apply the clip and add to dirty_ while it
        // is being walked.
        for (const DirtyRect& r : dirty_)
            background_.Blit(&front_, r.x, r.y, r.x, r.y, r.w, r.h, kOpaque);
        dirty_.clear();
    }
}

int16_t ReadFontKey(const Dib& sheet, const BitmapFont& font)
{
    const uint8_t* p = sheet.PixelAddress(font.glyphs[0].sx, font.glyphs[0].sy);
    return p ? static_cast<int16_t>(*p) : 0;
}

} // namespace lumbra
