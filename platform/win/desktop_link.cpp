#include "platform/win/desktop_link.h"

#include "platform/win/desktop.h"
#include "platform/win/user_state.h"

namespace win {
namespace detail {
namespace {

DesktopHooks gNoDesktop;
// Set before main by the desktop client's static initialiser, read afterwards.
constinit DesktopHooks* gHooks = nullptr;

DesktopHooks& Hooks()
{
    return gHooks ? *gHooks : gNoDesktop;
}

} // namespace

LRESULT DesktopHooks::SendMessage(HWND, UINT, WPARAM, LPARAM, UINT, bool* delivered)
{
    if (delivered)
        *delivered = false;
    return 0;
}

void SetDesktopHooks(DesktopHooks* hooks)
{
    gHooks = hooks;
}

void DesktopWindowChanged(HWND top)
{
    Hooks().WindowChanged(top);
}

void DesktopWindowGone(HWND hwnd)
{
    Hooks().WindowGone(hwnd);
}

bool DesktopAtom(const std::string& name, UINT* atom)
{
    return Hooks().Atom(name, atom);
}

bool DesktopFindWindow(LPCSTR className, LPCSTR windowName, HWND* found)
{
    return Hooks().FindWindow(className, windowName, found);
}

bool DesktopWindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId)
{
    return Hooks().WindowInfo(hwnd, threadId, processId);
}

HWND DesktopForegroundWindow()
{
    return Hooks().ForegroundWindow();
}

LRESULT DesktopSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, bool* delivered)
{
    return Hooks().SendMessage(hwnd, msg, wParam, lParam, timeoutMs, delivered);
}

BOOL DesktopPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Hooks().PostMessage(hwnd, msg, wParam, lParam);
}

BOOL DesktopShowWindow(HWND hwnd, int cmdShow)
{
    return Hooks().ShowWindow(hwnd, cmdShow);
}

BOOL DesktopSetForegroundWindow(HWND hwnd)
{
    return Hooks().SetForegroundWindow(hwnd);
}

DWORD DesktopActivating(HWND top)
{
    return Hooks().Activating(top);
}

void DesktopDeactivated()
{
    Hooks().Deactivated();
}

} // namespace detail

BOOL GetMessageSender(HWND* window, DWORD* processId)
{
    if (detail::Hooks().MessageSender(window, processId))
        return TRUE;
    if (window)
        *window = nullptr;
    if (processId)
        *processId = detail::S().processPart;
    return TRUE;
}

} // namespace win
