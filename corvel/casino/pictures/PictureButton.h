// A button of three frames side by side: 0 disabled, 1 at rest, 2 pressed. A click on
// it shows the pressed frame for 125 ms (with a click sound when the program's sound
// option is on) and tells the owner, which then does the button's action.
#pragma once

#include "corvel/casino/pictures/SpriteStrip.h"

namespace corvel {

class CPictureButton : public CFrameStrip {
public:
    CPictureButton(afx::CDC* parentDc, afx::CPalette* palette, int x, int y, const char* fileName);
    CPictureButton(afx::CDC* parentDc, afx::CPalette* palette, int x, int y, afx::UINT resourceId);
    // 1 when the point lies in rect (right and bottom edges excluded) and the button is
    // enabled: pressed frame, the sound, 125 ms, frame 1. Otherwise 0, nothing drawn.
    int Click(int pointX, int pointY, afx::CDC* target);
    // The frame of its state: `enabled` (1 at rest, 0 disabled).
    void Draw(afx::CDC* target) { DrawFrame(target, x, y, enabled); }

    // The program's sound option for every button's click ("wav\button3a.wav").
    static void SetSoundOption(bool on);
    static bool SoundOption();

    afx::CRect rect;
    int enabled = 1;
    int x = 0;
    int y = 0;

private:
    void Place();
};

} // namespace corvel
