/*
 * Turns a three-frame strip into a clickable button. Construction loads the picture and fixes the
 * hit rectangle; Click tests a point against it, then draws, sleeps and draws again on the
 * caller's thread. The sound option is one atomic flag shared by all buttons.
 */
#include "corvel/casino/pictures/PictureButton.h"

#include <atomic>

#include "corvel/casino/casino_layout.h"
#include "platform/kernel/clock.h"
#include "platform/media/playsound.h"

namespace corvel {

namespace {
std::atomic<bool> gSoundOption{false};
}

void CPictureButton::SetSoundOption(bool on)
{
    gSoundOption = on;
}

bool CPictureButton::SoundOption()
{
    return gSoundOption;
}

CPictureButton::CPictureButton(afx::CDC* parentDc, afx::CPalette* palette, int px, int py,
                               const char* fileName)
    : CFrameStrip(parentDc, palette, fileName, 3, false), x(px), y(py)
{
    Place();
}

CPictureButton::CPictureButton(afx::CDC* parentDc, afx::CPalette* palette, int px, int py,
                               afx::UINT resourceId)
    : CFrameStrip(parentDc, palette, resourceId, 3, false), x(px), y(py)
{
    Place();
}

void CPictureButton::Place()
{
    // Needs the frame size measured by the base constructor: a 90 x 10 strip at (10, 20) gives
    // (10, 20, 40, 30).
    rect = afx::CRect(x, y, x + frameWidth, y + frameHeight);
}

int CPictureButton::Click(int pointX, int pointY, afx::CDC* target)
{
    if (enabled != 1 || !rect.PtInRect(afx::CPoint(pointX, pointY)))
        return 0;
    DrawFrame(target, x, y, 2);
    if (gSoundOption)
        win::PlaySound(layout::kButtonSound, nullptr, win::SND_ASYNC | win::SND_FILENAME);
    win::Sleep(125);
    DrawFrame(target, x, y, 1);
    return 1;
}

} // namespace corvel
