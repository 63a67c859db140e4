// The programs' entry: runs the application object.
#include "platform/win/winmain.h"
#include "platform/afx/app.h"

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR cmdLine, int cmdShow)
{
    return afx::AfxWinMain(instance, cmdLine, cmdShow);
}

// Named by the library's link options, so every program that links the layer gets
// this WinMain.
extern "C" {
extern const int casino_afx_winmain;
const int casino_afx_winmain = 1;
}
