// The Lumbra main client program.
#include <memory>

#include "lumbra/mainclient/MainClient.h"
#include "platform/win/winmain.h"

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    // Gone before WinMain returns: its music and windows end while the layers are alive.
    auto app = std::make_unique<lumbra::mainclient::MainClient>();
    return app->WinMain(instance, commandLine, showCommand);
}
