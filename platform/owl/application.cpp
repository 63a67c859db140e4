/*
 * Links each application to the one current before it, and drives one main window. Run builds a
 * default frame unless SetMainWindow already supplied one, then dispatches messages until
 * GetMessage returns zero or less.
 */
#include "platform/owl/application.h"

#include "platform/kernel/process.h"

namespace owl {
namespace {
TApplication* gCurrent = nullptr;
}

TApplication::TApplication(const char* name) : name_(name ? name : ""), outer_(gCurrent)
{
    gCurrent = this;
}

TApplication::~TApplication()
{
    // Goes first, so code run by the window's destruction can still find this application through
    // Current().
    main_.reset();
    if (gCurrent == this)
        gCurrent = outer_;
}

TApplication* TApplication::Current()
{
    return gCurrent;
}

void TApplication::InitMainWindow()
{
    SetMainWindow(std::make_unique<TFrameWindow>(nullptr, name_.c_str()));
}

void TApplication::SetMainWindow(std::unique_ptr<TFrameWindow> window)
{
    main_ = std::move(window);
}

int TApplication::Run()
{
    if (!main_)
        InitMainWindow();
    if (!main_ || !main_->Create())
        return 1;
    win::ShowWindow(main_->GetHandle(), win::detail::StartupShowCommand());
    // The handle is asked for again because message handlers run by ShowWindow may have destroyed
    // the window.
    if (main_->GetHandle())
        win::UpdateWindow(main_->GetHandle());
    win::MSG msg;
    while (win::GetMessage(&msg, nullptr, 0, 0) > 0) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // A loop ended by WM_QUIT with the main window still there takes it down now.
    main_.reset();
    return static_cast<int>(msg.wParam);
}

} // namespace owl
