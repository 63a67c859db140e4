// The info box: a panel with a scrollable text and two buttons over the picture shown,
// which comes back unchanged when the box closes. One per box, made and freed by
// ShowAcceptBox and ShowQuestionBox.
#pragma once

#include <cstdint>
#include <memory>

#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/ControlSet.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

class MainClient;

class InfoPanel {
public:
    explicit InfoPanel(MainClient& app) : app(app) {}
    InfoPanel(const InfoPanel&) = delete;
    InfoPanel& operator=(const InfoPanel&) = delete;

    // The picture under the box, mapped to the main palette; 1, or 0 when it cannot be made.
    int Create();
    // Runs the box; the clicked button's id, or -2 on WM_QUIT.
    int Run();
    // The modal loop until a button is clicked (no -1 exit).
    int Loop();
    void ReleasePicture() { savedPicture.Free(); }
    // The box's window procedure (WM_CLOSE ignored, TAB to the next field).
    win::LRESULT Proc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    std::unique_ptr<ControlSet> controls;
    Dib savedPicture;
    win::LONG_PTR savedProc = 0;
    win::LONG_PTR savedUserData = 0;
    int32_t result = 0;

private:
    MainClient& app;
    win::DWORD lastTick = 0;
};

} // namespace lumbra::mainclient
