// The program's entry. A program links platform_winmain and defines WinMain; the
// library's main sets up the layer (command line, show command, program file) and
// calls it. hPrevInstance is always NULL; WinMain's result is the exit code.
#pragma once

#include "platform/kernel/types.h"

int WinMain(win::HINSTANCE hInstance, win::HINSTANCE hPrevInstance, win::LPSTR lpCmdLine, int nCmdShow);
