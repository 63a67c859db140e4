// Frames side by side in one picture: CSpriteStrip draws them masked (its black pixels
// transparent), CFrameStrip copies them plainly, side by side or stacked.
#pragma once

#include "corvel/casino/pictures/DibBitmap.h"

namespace corvel {

class CSpriteStrip : public CMaskedBitmap {
public:
    CSpriteStrip(afx::CDC* parentDc, const char* fileName, afx::CPalette* palette, int frameCount);
    // A frame outside 0 to lastFrame draws nothing.
    void DrawFrame(afx::CDC* target, int x, int y, int frame);

    int frameWidth = 0;
    int frameHeight = 0;
    int halfWidth = 0;
    int halfHeight = 0;
    int lastFrame = -1;
};

class CFrameStrip : public CDibBitmap {
public:
    CFrameStrip(afx::CDC* parentDc, afx::CPalette* palette, const char* fileName, int frameCount,
                bool vertical);
    CFrameStrip(afx::CDC* parentDc, afx::CPalette* palette, afx::UINT resourceId, int frameCount,
                bool vertical);
    // A frame outside 0 to lastFrame draws nothing.
    void DrawFrame(afx::CDC* target, int x, int y, int frame);
    // Where frame k stands in the picture.
    afx::CPoint FrameOrigin(int frame) const;

    int frameWidth = 0;
    int frameHeight = 0;
    int halfWidth = 0;
    int halfHeight = 0;
    int lastFrame = -1;
    bool vertical = false;

private:
    void Measure(int frameCount);
};

} // namespace corvel
