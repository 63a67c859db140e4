/*
 * Picks the bar that MakeWaitIndicator hands out: the installed factory's, or the counting child
 * window while no factory is installed. The factory and the result of the class registration are
 * function-local statics, so both are set up at their first use and shared by all later calls.
 */
#include "corvel/casino/processor/WaitIndicator.h"

#include "platform/win/user.h"

namespace corvel {
namespace {

WaitIndicatorFactory& Factory()
{
    static WaitIndicatorFactory f;
    return f;
}

constexpr const char* kClass = "CorvelWaitWnd";

bool RegisterOnce()
{
    static bool ok = [] {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = win::DefWindowProc;
        wc.lpszClassName = kClass;
        return win::RegisterClass(&wc) != 0;
    }();
    return ok;
}

} // namespace

void SetWaitIndicatorFactory(WaitIndicatorFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<WaitIndicator> MakeWaitIndicator(win::HWND parent, int x, int y)
{
    if (Factory())
        return Factory()(parent, x, y);
    return std::make_unique<RecordingWaitWindow>(parent, x, y);
}

RecordingWaitWindow::RecordingWaitWindow(win::HWND parent, int x, int y)
{
    // Without the window class hwnd stays null, and the destructor then has nothing to destroy.
    if (!RegisterOnce())
        return;
    // A child window takes its control id through the menu argument.
    hwnd = win::CreateWindowEx(
        0, kClass, "", win::WS_CHILD | win::WS_VISIBLE, x, y, kWaitWndWidth, kWaitWndHeight, parent,
        reinterpret_cast<win::HMENU>(static_cast<intptr_t>(kWaitWndId)), nullptr, nullptr);
}

RecordingWaitWindow::~RecordingWaitWindow()
{
    if (hwnd)
        win::DestroyWindow(hwnd);
}

} // namespace corvel
