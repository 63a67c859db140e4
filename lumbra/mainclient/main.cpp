// The Lumbra main client program.
#include "lumbra/mainclient/MainClient.h"
#include "platform/win/winmain.h"

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    static lumbra::mainclient::MainClient app;
    return app.WinMain(instance, commandLine, showCommand);
}
