// Twinfold: the game form from the program's folder, run until it is unloaded.
#include "games/Twinfold/Resources.h"
#include "games/Twinfold/frmTwinfold.h"
#include "platform/win/winmain.h"

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR, int)
{
    twinfold::InstallResources();
    twinfold::frmTwinfold form(forms::AppPath());
    return forms::Run(form);
}
