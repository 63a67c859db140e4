/*
 * Finds top-level windows by class and title and sends messages with a time-out, choosing between
 * the desktop and this process. FindWindow asks the desktop first and searches the local list only
 * when there is none; SendMessageTimeout chooses by the process part of the handle.
 */
#include <cctype>
#include <string>

#include "platform/win/desktop.h"
#include "platform/win/desktop_link.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win {
namespace {

constexpr uintptr_t kDialogClassAtom = 32770;
constexpr LPCSTR kDialogClassName = "#32770";

bool SameText(const std::string& a, LPCSTR b)
{
    std::string lb(b);
    if (a.size() != lb.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(lb[i])))
            return false;
    return true;
}

} // namespace

namespace detail {

bool IsForeign(HWND hwnd)
{
    // A process part of 0 counts as not foreign, so such a handle takes the local path.
    uint32_t part = HandleProcess(hwnd);
    return part != 0 && part != S().processPart;
}

} // namespace detail

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    if (className && IS_INTRESOURCE(className)) {
        // The dialog class has its atom on every desktop; other class atoms are this
        // process's own.
        if (reinterpret_cast<uintptr_t>(className) != kDialogClassAtom)
            return nullptr;
        className = kDialogClassName;
    }
    // True means that the desktop answered, even with null in found; the local search is then
    // skipped.
    if (HWND found = nullptr; detail::DesktopFindWindow(className, windowName, &found))
        return found;
    detail::State& s = detail::S();
    std::lock_guard g(s.mu);
    // The list runs front first, so the frontmost of several matches wins.
    for (HWND h : s.topLevels) {
        detail::Window* w = detail::Find(h);
        if (!w || w->destroying)
            continue;
        if (className && !SameText(w->cls->name, className))
            continue;
        if (windowName && !SameText(w->text, windowName))
            continue;
        return h;
    }
    return nullptr;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result)
{
    LRESULT r = 0;
    bool delivered = false;
    if (detail::IsForeign(hwnd)) {
        r = detail::DesktopSendMessage(hwnd, msg, wParam, lParam, timeoutMs ? timeoutMs : 1, &delivered);
    } else if (IsWindow(hwnd)) {
        // Within the process the receiver answers; the time-out guards only calls to
        // other processes.
        r = SendMessage(hwnd, msg, wParam, lParam);
        delivered = true;
    }
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    // Tells delivery apart from the answer: a receiver that returns 0 still gives TRUE here.
    return delivered ? TRUE : FALSE;
}

} // namespace win
