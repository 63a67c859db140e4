/*
 * Cuts one loaded picture into equal frames and draws one of them by number. The constructors
 * derive the frame size from the picture's size once, and DrawFrame turns a frame number into a
 * source offset for the base class's draw.
 */
#include "corvel/casino/pictures/SpriteStrip.h"

namespace corvel {

CSpriteStrip::CSpriteStrip(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette, int frameCount)
    : CMaskedBitmap(parentDc, fileName, palette)
{
    // A count of 0 or less keeps lastFrame at -1, so DrawFrame refuses even frame 0.
    if (frameCount > 0) {
        frameWidth = width / frameCount;
        frameHeight = height;
        lastFrame = frameCount - 1;
    }
    halfWidth = frameWidth / 2;
    halfHeight = frameHeight / 2;
}

void CSpriteStrip::DrawFrame(afx::CDC* target, int x, int y, int frame)
{
    if (frame < 0 || frame > lastFrame)
        return;
    DrawMasked(target, x, y, frameWidth, frameHeight, frame * frameWidth, 0);
}

CFrameStrip::CFrameStrip(afx::CDC* parentDc, afx::CPalette* palette, const char* fileName, int frameCount,
                         bool vert)
    : CDibBitmap(parentDc, fileName, palette), vertical(vert)
{
    Measure(frameCount);
}

CFrameStrip::CFrameStrip(afx::CDC* parentDc, afx::CPalette* palette, afx::UINT resourceId, int frameCount,
                         bool vert)
    : CDibBitmap(parentDc, resourceId, palette), vertical(vert)
{
    Measure(frameCount);
}

void CFrameStrip::Measure(int frameCount)
{
    if (frameCount > 0) {
        // The division drops a remainder: 100 pixels in 3 frames give 33 each, and the last column
        // belongs to no frame.
        frameWidth = vertical ? width : width / frameCount;
        frameHeight = vertical ? height / frameCount : height;
        lastFrame = frameCount - 1;
    }
    halfWidth = frameWidth / 2;
    halfHeight = frameHeight / 2;
}

afx::CPoint CFrameStrip::FrameOrigin(int frame) const
{
    return vertical ? afx::CPoint(0, frame * frameHeight) : afx::CPoint(frame * frameWidth, 0);
}

void CFrameStrip::DrawFrame(afx::CDC* target, int x, int y, int frame)
{
    if (frame < 0 || frame > lastFrame)
        return;
    afx::CPoint at = FrameOrigin(frame);
    Draw(target, x, y, frameWidth, frameHeight, at.x, at.y);
}

} // namespace corvel
