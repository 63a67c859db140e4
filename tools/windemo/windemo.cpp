// The platform layer's demo program (see DemoWindow.h); its sounds lie beside it.
// F2 opens the Options dialog, F3 asks "Return to main menu?" (OptionsDialog.h).
#include <string>

#include "platform/kernel/files.h"
#include "platform/ui/menu.h"
#include "platform/win/user.h"
#include "platform/win/winmain.h"
#include "tools/windemo/DemoWindow.h"
#include "tools/windemo/OptionsDialog.h"
#include "tools/windemo/resources.h"

int WinMain(win::HINSTANCE hInstance, win::HINSTANCE, win::LPSTR, int nCmdShow)
{
    using namespace win;
    char self[1024] = {};
    GetModuleFileName(nullptr, self, sizeof self);
    std::string folder = self;
    size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    HWND hwnd = windemo::CreateDemoWindow(hInstance, folder);
    if (!hwnd)
        return 1;
    windemo::AddOptionsCommands(hwnd);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    HACCEL keys = LoadAccelerators(hInstance, MAKEINTRESOURCE(windemo::kAccelerators));
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        if (TranslateAccelerator(hwnd, keys, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam);
}
