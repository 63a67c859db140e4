// The application object: it makes the main window (InitMainWindow), shows it and runs
// the message loop until the main window is gone. The layer's WinMain calls the
// program's OwlMain, which makes the application and returns what Run gives.
#pragma once

#include <memory>
#include <string>

#include "platform/owl/window.h"

namespace owl {

class TApplication {
public:
    explicit TApplication(const char* name);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The one made last (and still alive).
    static TApplication* Current();

    // Makes the main window; without an override a frame titled with the name.
    virtual void InitMainWindow();
    void SetMainWindow(std::unique_ptr<TFrameWindow> window);
    TFrameWindow* GetMainWindow() const { return main_.get(); }
    const std::string& GetName() const { return name_; }

    // InitMainWindow, the main window made and shown with the program's show command,
    // then the message loop; the exit code WM_QUIT carries (1 when there was no main
    // window to show).
    virtual int Run();

private:
    std::string name_;
    std::unique_ptr<TFrameWindow> main_;
    TApplication* outer_;
};

} // namespace owl

// The program's entry, called by the layer's WinMain with the command line's words.
int OwlMain(int argc, char* argv[]);
