/*
 * Looks after what lies outside a window's client area: the menu bar's cached pixels and the
 * window's own scroll bars. Installed hooks do the drawing and tracking; this code finds the
 * rectangles, decides when a cached strip is stale and turns clicks and Alt keys into hook calls.
 * Window data is read under State::mu and the strips under gStripMutex, and neither is held here
 * while a menu hook runs. The Alt state is kept per thread, and NoteInputForMenuBar must see a key
 * before MenuBarDefaultProc does.
 */
#include "platform/win/nonclient.h"

#include <cctype>
#include <map>
#include <mutex>

#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::detail {
namespace {

MenuBarHooks gHooks;
ScrollBarHooks gBarHooks;

// A new strip starts stale, so the first CopyMenuBar draws it.
struct Strip {
    Surface pixels;
    bool stale = true;
    uint64_t version = 0;
};
std::mutex gStripMutex;
std::map<HWND, Strip> gStrips;

// Alt pressed and released with no other key between enters the bar, as F10 does.
thread_local bool tAltAlone = false;

HWND TopOf(HWND hwnd)
{
    std::lock_guard g(S().mu);
    return Find(hwnd) ? TopLevelOf(hwnd) : nullptr;
}

} // namespace

// Bit 30 of a key-down's lParam is set when the key was already down. A fresh Alt press sets the
// flag; a repeat only keeps it, so Alt, X, then a repeated Alt leaves it false.
void NoteInputForMenuBar(const MSG& m)
{
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Auto-repeat of Alt keeps it alone; any other key (an accelerator's too) ends it.
        tAltAlone = m.wParam == VK_MENU && (tAltAlone || !(m.lParam & (LPARAM{1} << 30)));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        tAltAlone = false;
        break;
    default:
        break;
    }
}

void SetMenuBarHooks(const MenuBarHooks& hooks)
{
    gHooks = hooks;
}

const MenuBarHooks& GetMenuBarHooks()
{
    return gHooks;
}

bool HasMenuBar(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w && !w->parent && w->menu;
}

// The bar lies directly above the client area: with the client's top at screen y 100 it spans 81
// to 100. A minimized window gets an empty rectangle, which CopyMenuBar takes as no bar.
RECT MenuBarRectOnScreen(HWND top)
{
    std::lock_guard g(S().mu);
    Window* w = Find(top);
    if (!w || w->parent || !w->menu || w->minimized)
        return RECT{};
    POINT o = ClientOriginOnScreen(*w);
    RECT c = ClientRectOf(*w);
    return RECT{o.x, o.y - kMenuBarHeight, o.x + c.right, o.y};
}

void InvalidateMenuBar(HWND top)
{
    {
        std::lock_guard g(gStripMutex);
        gStrips[top].stale = true;
    }
    S().backend->WindowChanged(top);
}

bool CopyMenuBar(HWND top, Surface& out, uint64_t* version)
{
    RECT bar = MenuBarRectOnScreen(top);
    int width = bar.right - bar.left;
    if (width <= 0)
        return false;
    Strip* s = nullptr;
    bool redraw = false;
    {
        std::lock_guard g(gStripMutex);
        s = &gStrips[top];
        redraw = s->stale || s->pixels.width != width;
    }
    if (redraw) {
        // Drawn outside the lock: the control library's drawing may ask the layer things.
        Surface fresh;
        fresh.Resize(width, kMenuBarHeight, 0xC0C0C0);
        if (gHooks.draw)
            gHooks.draw(top, fresh);
        std::lock_guard g(gStripMutex);
        // Looked up again after the unlocked drawing, since ForgetMenuBar may have erased the
        // entry meanwhile and the earlier pointer would dangle.
        s = &gStrips[top];
        s->pixels = std::move(fresh);
        s->stale = false;
        ++s->version;
    }
    std::lock_guard g(gStripMutex);
    s = &gStrips[top];
    out = s->pixels;
    if (version)
        *version = s->version;
    return true;
}

void ForgetMenuBar(HWND top)
{
    std::lock_guard g(gStripMutex);
    gStrips.erase(top);
}

bool MenuBarDefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (msg) {
    case WM_NCLBUTTONDOWN:
        if (static_cast<LRESULT>(wParam) != HTMENU || !gHooks.click)
            return false;
        gHooks.click(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_SYSKEYDOWN:
        // F10, Alt alone and Alt with a character all go to the top-level window as SC_KEYMENU and
        // reach the key hook through the WM_SYSCOMMAND case below.
        if (wParam == VK_F10) {
            if (HWND top = TopOf(hwnd))
                SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSKEYUP:
    case WM_KEYUP: // Alt's own release comes without Alt held
        if (wParam != VK_MENU || !tAltAlone)
            return false;
        tAltAlone = false;
        if (HWND top = TopOf(hwnd))
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    case WM_SYSCHAR:
        if (HWND top = TopOf(hwnd))
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF103 still matches SC_KEYMENU, 0xF100.
        if ((wParam & 0xFFF0) != SC_KEYMENU)
            return false;
        if (gHooks.key && HasMenuBar(hwnd))
            gHooks.key(hwnd, static_cast<UINT>(lParam));
        return true;
    default:
        return false;
    }
}

const ScrollBarHooks& BarHooks()
{
    return gBarHooks;
}

void SetScrollBarHooks(const ScrollBarHooks& hooks)
{
    gBarHooks = hooks;
}

void KeepScrollBarsInClient(LPCSTR className)
{
    if (!className)
        return;
    std::string key;
    for (const char* p = className; *p; ++p)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    std::lock_guard g(S().mu);
    auto it = S().classes.find(key);
    if (it == S().classes.end())
        return;
    // A changed copy replaces the table's entry, so holders of the old pointer keep a class
    // without the flag.
    auto c = std::make_shared<WindowClass>(*it->second);
    c->barsInClient = true;
    it->second = std::move(c);
}

bool HasFrameScrollBar(HWND hwnd, int bar)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w && FrameBarLocked(*w, bar);
}

RECT FrameScrollBarOnScreen(HWND hwnd, int bar)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return RECT{};
    RECT r = FrameBarRect(*w, bar);
    POINT o = ClientOriginOnScreen(*w);
    OffsetRect(&r, o.x, o.y);
    return r;
}

bool WithOwnScrollBar(HWND hwnd, int bar, const std::function<void(OwnScrollBar&)>& f)
{
    HWND top = nullptr;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return false;
        // f runs under State::mu, so it should do no more than read or change the values. The
        // backend is told only after the lock is released.
        f(w->bars[bar == 0 ? 0 : 1]);
        if (FrameBarLocked(*w, bar == 0 ? 0 : 1)) {
            w->barsDirty = true;
            top = TopLevelOf(hwnd);
        }
    }
    if (top)
        S().backend->WindowChanged(top);
    return true;
}

} // namespace win::detail
