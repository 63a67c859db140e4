/*
 * Answers questions about the window tree from the shared state behind S(), holding its mutex
 * during each lookup. Child lists are stored front first and reversed into creation order, while
 * the top-level list is used as it stands. The enumerators copy handles under the lock and release
 * it before calling back, so a callback can itself call functions here that lock.
 */
#include "platform/win/window_tree.h"

#include <algorithm>
#include <vector>

#include "platform/win/internal/user_state.h"
#include "platform/win/nonclient.h"
#include "platform/win/window.h"

namespace win {
namespace {

using detail::Find;
using detail::S;

// The children of a window in creation order (State::mu held). The window keeps
// them front first, and a new child goes to the front.
std::vector<HWND> InOrder(const detail::Window& w)
{
    // Children made as A, B, C are stored C, B, A, and the reverse iterators give A, B, C again.
    return std::vector<HWND>(w.children.rbegin(), w.children.rend());
}

// Recurses with State::mu already held by the caller. A parent P with children A and B, where A
// has a child A1, yields A, A1, B; an unknown handle adds nothing.
void Collect(HWND parent, std::vector<HWND>& out)
{
    detail::Window* w = Find(parent);
    if (!w)
        return;
    for (HWND c : InOrder(*w)) {
        out.push_back(c);
        Collect(c, out);
    }
}

} // namespace

HWND GetWindow(HWND hwnd, UINT cmd)
{
    std::lock_guard g(S().mu);
    detail::Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD) {
        auto kids = InOrder(*w);
        return kids.empty() ? nullptr : kids.front();
    }
    if (cmd == GW_OWNER)
        return w->parent ? nullptr : w->owner;
    std::vector<HWND> siblings;
    if (w->parent) {
        // If the parent is not found the list stays empty, and the search below then ends in null.
        if (detail::Window* p = Find(w->parent))
            siblings = InOrder(*p);
    } else {
        siblings = S().topLevels;
    }
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // No wrapping: the last sibling has no next, as the first has no previous.
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> all;
    {
        std::lock_guard g(S().mu);
        Collect(parent, all);
    }
    // The list is a snapshot, so a callback may destroy a window still to come; IsWindow skips it.
    // Windows created meanwhile are not visited.
    for (HWND h : all)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> tops;
    {
        std::lock_guard g(S().mu);
        tops = S().topLevels;
    }
    for (HWND h : tops)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    std::lock_guard g(S().mu);
    detail::Window* w = Find(hwnd);
    return w && !w->parent ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    RECT r{};
    {
        std::lock_guard g(S().mu);
        detail::Window* w = Find(hwnd);
        if (!w || w->parent)
            return FALSE;
        w->menu = menu;
        // Copied under the lock because w must not be used once it is released; the resize below
        // needs only the width and height.
        r = w->rect;
    }
    // The window keeps its rectangle; its client area shrinks or grows by the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    detail::InvalidateMenuBar(hwnd);
    return TRUE;
}

} // namespace win
