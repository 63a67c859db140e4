/*
 * Implements window classes and the life of a window: creation, showing, moving, default message
 * handling and destruction. Windows live in the shared State table and are named by handles, so
 * functions lock State::mu, look the handle up, copy what they need and release the lock before
 * sending a message or calling the backend. A handler can destroy the window, which is why the
 * handle is looked up again after a send. Changes of position and size go through ApplyRect,
 * changes of visibility through SetVisible, and NotifyBackend then passes the new state of a
 * top-level window on to the backend and the desktop.
 */
#include "platform/win/window.h"
#include "platform/win/desktop_link.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/activation.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/nonclient.h"
#include "platform/win/paint.h"
#include "platform/win/system_classes.h"
#if __has_include("platform/kernel/process.h")
#include "platform/kernel/process.h"
#endif

namespace win {
namespace {

using detail::Find;
using detail::S;
using detail::State;
using detail::Window;

// Gives the key of the class table, which makes class names case-insensitive. The cast to unsigned
// char is needed because tolower is undefined for negative values, which plain char can hold.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects State::mu to be held. A name is looked up by its lowercase key; an atom passed in the
// pointer's low 16 bits needs a scan of the table. The shared pointer keeps the class alive after
// the lock is released.
std::shared_ptr<const detail::WindowClass> FindClassLocked(LPCSTR name)
{
    auto& classes = S().classes;
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& [k, c] : classes)
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    auto it = classes.find(Lower(name));
    return it == classes.end() ? nullptr : it->second;
}

// Does nothing for a child or for a handle that no longer resolves. The lock covers just the
// lookup, so the backend and the desktop link are free to query window state from their callbacks.
void NotifyBackend(HWND hwnd)
{
    State& s = S();
    HWND top = nullptr;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (w && !w->parent)
            top = hwnd;
    }
    if (top) {
        s.backend->WindowChanged(top);
        detail::DesktopWindowChanged(top);
    }
}

// Keeps the surface the size of the client area; what was drawn stays at the top left.
void SyncSurfaceLocked(Window& w)
{
    // A minimized window has an empty client area; leaving the surface alone keeps its picture for
    // the restore.
    if (w.minimized)
        return;
    RECT c = detail::ClientRectOf(w);
    int cw = c.right, ch = c.bottom;
    Surface& sf = w.surface;
    if (sf.width == cw && sf.height == ch)
        return;
    Surface next;
    next.Resize(cw, ch, 0);
    // Copies the overlap of old and new. Going from 300x200 to 400x100 keeps 100 rows of 300
    // pixels, and the rest stays at the fill value 0.
    int rows = std::min(ch, sf.height), cols = std::min(cw, sf.width);
    for (int y = 0; y < rows; ++y)
        std::memcpy(next.Row(y), sf.Row(y), static_cast<size_t>(cols) * sizeof(uint32_t));
    sf = std::move(next);
}

// Moves and sizes a window; sends WM_MOVE and WM_SIZE for what changed.
void ApplyRect(HWND hwnd, const RECT& r, WPARAM sizeKind, bool repaint)
{
    State& s = S();
    bool moved = false, sized = false;
    RECT client{}, rect{};
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        RECT oldClient = detail::ClientRectOf(*w);
        moved = w->rect.left != r.left || w->rect.top != r.top;
        // A sizeKind other than SIZE_RESTORED counts as a size change even when the numbers are
        // equal, so a window maximized at its present size still gets WM_SIZE.
        sized = (w->rect.right - w->rect.left) != (r.right - r.left) ||
                (w->rect.bottom - w->rect.top) != (r.bottom - r.top) || sizeKind != SIZE_RESTORED;
        w->rect = r;
        client = detail::ClientRectOf(*w);
        sized = sized || client.right != oldClient.right || client.bottom != oldClient.bottom;
        SyncSurfaceLocked(*w);
        if (sized && repaint)
            detail::InvalidateLocked(*w, nullptr, true);
        rect = w->rect;
    }
    // The backend learns the new geometry before the window does, so what a WM_MOVE or WM_SIZE
    // handler draws meets a backend that is up to date.
    if (moved || sized)
        NotifyBackend(hwnd);
    if (moved) {
        RECT m{};
        {
            std::lock_guard g(s.mu);
            if (Window* w = Find(hwnd))
                m = detail::NonClientMargins(w->style, w->exStyle, w->menu != nullptr && !w->parent);
        }
        // WM_MOVE carries the corner of the client area, not of the frame. The casts keep the low
        // 16 bits, from which the receiver recovers negative positions: -32000 + 4 travels as
        // 0x8304 and reads back as -31996.
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(rect.left + m.left), static_cast<WORD>(rect.top + m.top)));
    }
    if (sized)
        SendMessage(hwnd, WM_SIZE, sizeKind,
                    MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

// Builds the default limits and lets the window change them through WM_GETMINMAXINFO. It sends a
// message, so it must be called without State::mu held.
MINMAXINFO MinMaxInfo(HWND hwnd)
{
    State& s = S();
    MINMAXINFO mmi;
    int frame = 4;
    {
        std::lock_guard g(s.mu);
        if (Window* w = Find(hwnd))
            frame = detail::NonClientMargins(w->style, w->exStyle, false).left;
    }
    // The frame is pushed past the screen edges. On a 1024x768 screen a 4-pixel frame gives a
    // 1032x776 window at (-4, -4), whose left and right borders fall outside the screen.
    mmi.ptMaxSize = POINT{s.screenW + 2 * frame, s.screenH + 2 * frame};
    mmi.ptMaxPosition = POINT{-frame, -frame};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    mmi.ptMaxTrackSize = POINT{s.screenW + 2 * frame + 12, s.screenH + 2 * frame + 12};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

// Returns at once when the window is already in the wanted state, so WM_SHOWWINDOW is sent just
// for real changes. WS_VISIBLE flips after that message, and the handle is looked up again because
// the handler may have destroyed the window.
void SetVisible(HWND hwnd, bool visible)
{
    State& s = S();
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w || ((w->style & WS_VISIBLE) != 0) == visible)
            return;
    }
    SendMessage(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        if (visible) {
            w->style |= WS_VISIBLE;
            detail::InvalidateLocked(*w, nullptr, true);
        } else {
            w->style &= ~WS_VISIBLE;
        }
        // The parent shows what was under a child again.
        if (w->parent)
            if (Window* p = Find(w->parent))
                p->surface.dirty = true;
    }
    if (!visible) {
        // Activation is handed on before the lock is taken again. IsChild reads through Find
        // without locking, so it can be used while the lock is held.
        detail::PassActivationOn(hwnd);
        std::lock_guard g(s.mu);
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus)))
            s.focus = nullptr;
    }
    NotifyBackend(hwnd);
}

void Minimize(HWND hwnd)
{
    State& s = S();
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w || w->minimized)
            return;
        // The rect of a maximized window is not its normal one. Saving it here would lose the
        // place Restore has to return to.
        if (!w->maximized)
            w->normalRect = w->rect;
        w->minimized = true;
        w->maximized = false;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    }
    // Minimized windows park far off the screen, as the programs expect.
    ApplyRect(hwnd, RECT{-32000, -32000, -32000 + 160, -32000 + 24}, SIZE_MINIMIZED, false);
}

void Maximize(HWND hwnd)
{
    // Asked for before the lock is taken, because it sends a message to the window.
    MINMAXINFO mmi = MinMaxInfo(hwnd);
    State& s = S();
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        // Coming from the minimized state, rect is the parking place far off the screen, so the
        // normalRect saved earlier has to stay.
        if (!w->maximized && !w->minimized)
            w->normalRect = w->rect;
        w->minimized = false;
        w->maximized = true;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    }
    RECT r{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
           mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    ApplyRect(hwnd, r, SIZE_MAXIMIZED, true);
}

// Clears both states and goes back to normalRect. A window that is neither minimized nor maximized
// is left alone, with no messages sent.
void Restore(HWND hwnd)
{
    State& s = S();
    RECT r{};
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w || (!w->minimized && !w->maximized))
            return;
        w->minimized = false;
        w->maximized = false;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        r = w->normalRect;
    }
    ApplyRect(hwnd, r, SIZE_RESTORED, true);
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A child lets its parent choose first.
    HWND parent = nullptr;
    HCURSOR cursor = nullptr;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        if (w->style & WS_CHILD)
            parent = w->parent;
        cursor = w->cls ? w->cls->cursor : nullptr;
    }
    // The parent's own default handling asks its parent in turn, so the question climbs the chain
    // until someone answers TRUE.
    if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The low word is the hit-test code; the cast to SHORT keeps negative codes negative. Over the
    // client area a class without a cursor leaves the current one and reports FALSE, so the
    // program can set its own.
    if (static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))) == HTCLIENT) {
        if (cursor)
            SetCursor(cursor);
        return cursor ? TRUE : FALSE;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
}

// Tests from the inside out, in screen coordinates: client area, frame scroll bars, the whole
// window, menu bar, caption, and what is left is border. The order matters, since the later tests
// rely on the earlier areas being ruled out.
LRESULT HitTestDefault(HWND hwnd, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return HTNOWHERE;
    RECT c = detail::ClientRectOf(*w);
    POINT o = detail::ClientOriginOnScreen(*w);
    if (pt.x >= o.x && pt.y >= o.y && pt.x < o.x + c.right && pt.y < o.y + c.bottom)
        return HTCLIENT;
    for (int bar = 0; bar < 2; ++bar) {
        // A bar the window does not have comes back as an empty rectangle, which contains no
        // point.
        RECT b = detail::FrameBarRect(*w, bar);
        OffsetRect(&b, o.x, o.y);
        if (PtInRect(&b, pt))
            return bar == 0 ? HTHSCROLL : HTVSCROLL;
    }
    RECT r = w->rect;
    if (w->parent) {
        RECT m = detail::NonClientMargins(w->style, w->exStyle, false);
        // A child's rect is relative to its parent, so it is moved to the screen. With rect.left
        // 10, a margin of 1 and a client origin of 115, the shift is 104 and the left edge lands
        // at 114.
        OffsetRect(&r, o.x - m.left - w->rect.left, o.y - m.top - w->rect.top);
    }
    if (!PtInRect(&r, pt))
        return HTNOWHERE;
    RECT m = detail::NonClientMargins(w->style, w->exStyle, w->menu != nullptr && !w->parent);
    if (w->menu && !w->parent && pt.y < o.y && pt.y >= o.y - detail::kMenuBarHeight && pt.x >= o.x &&
        pt.x < o.x + c.right)
        return HTMENU;
    // m.left is the plain frame thickness, so the strip along the top edge counts as border and
    // the caption starts below it.
    if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y < o.y && pt.y >= r.top + m.left)
        return HTCAPTION;
    return HTBORDER;
}

void DestroyTree(HWND hwnd, bool ncPhase);

} // namespace

// Returns the new class's atom, or 0 for a missing name or procedure, an integer name, or a name
// already taken in any letter case. "Edit2" and "EDIT2" are the same class.
ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc)
        return 0;
    State& s = S();
    std::lock_guard g(s.mu);
    std::string key = Lower(wc->lpszClassName);
    if (s.classes.count(key))
        return 0;
    auto c = std::make_shared<detail::WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->brush = wc->hbrBackground;
    // Kept as passed, so a string given here has to outlive the class; an integer resource id
    // passes through unchanged.
    c->menuName = wc->lpszMenuName;
    c->atom = s.nextAtom++;
    // Read before the move below, which leaves c empty.
    ATOM atom = c->atom;
    s.classes.emplace(key, std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    State& s = S();
    std::lock_guard g(s.mu);
    auto c = FindClassLocked(className);
    if (!c)
        return FALSE;
    // A class still used by a window cannot go. The instance argument plays no part, as classes
    // are shared by the whole process here.
    for (auto& [h, w] : s.windows)
        if (w->cls == c)
            return FALSE;
    // Erased by the stored name, because className may have been an atom.
    s.classes.erase(Lower(c->name));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out)
{
    detail::EnsureSystemClasses();
    std::lock_guard g(S().mu);
    auto c = FindClassLocked(className);
    if (!c || !out)
        return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->brush;
    out->lpszMenuName = c->menuName;
    // The caller gets its own pointer back, not the registered spelling. cbClsExtra and cbWndExtra
    // are left as they were.
    out->lpszClassName = className;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // One byte is reserved for the terminator: "Button" with size 5 gives "Butt" and returns 4.
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// Builds the window under the lock, then takes it through its opening messages with the lock
// released: WM_GETMINMAXINFO for a non-child, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, and the
// showing at the end. Returns null for an unknown class, a parent that does not resolve, a child
// without a parent, a refusal by a handler, or a window destroyed along the way.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param)
{
    detail::EnsureSystemClasses();
    State& s = S();
    // Fetched before the lock, since the first call on a thread takes State::mu itself to register
    // the queue.
    const auto& queue = detail::CurrentQueue();
    HWND hwnd = nullptr;
    bool visible = (style & WS_VISIBLE) != 0;
    CREATESTRUCT cs;
    if (!(style & WS_CHILD) && !menu && detail::GetMenuBarHooks().loadClassMenu) {
        // A top-level window without a menu of its own takes its class's.
        LPCSTR menuName = nullptr;
        {
            std::lock_guard g(s.mu);
            if (auto cls = FindClassLocked(className))
                menuName = cls->menuName;
        }
        // The hook runs without the lock. For that reason the class is looked up a second time
        // below; it could have been unregistered meanwhile.
        if (menuName)
            menu = detail::GetMenuBarHooks().loadClassMenu(hInstance, menuName);
    }
    {
        std::lock_guard g(s.mu);
        auto cls = FindClassLocked(className);
        if (!cls)
            return nullptr;
        bool child = (style & WS_CHILD) != 0;
        Window* parentWindow = Find(parent);
        if (child && !parentWindow)
            return nullptr;
        if (!child && parent && !parentWindow)
            return nullptr;
        auto w = std::make_unique<Window>();
        hwnd = detail::NewHandleLocked();
        w->hwnd = hwnd;
        w->cls = cls;
        w->proc = cls->proc;
        // An overlapped top-level window always has a caption.
        if (!child && !(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
        // The window starts hidden whatever the caller asked for. The visible flag saved above
        // brings it up through ShowWindow after WM_CREATE has succeeded.
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        w->instance = hInstance;
        if (child) {
            w->parent = parent;
            // For a child the menu parameter carries the control id, the value GetDlgItem searches
            // for.
            w->id = reinterpret_cast<UINT_PTR>(menu);
        } else {
            // Ownership is between top-level windows, so a child given as owner is replaced by the
            // top-level window it sits in.
            w->owner = parent ? detail::TopLevelOf(parent) : nullptr;
            w->menu = menu;
        }
        if (x == CW_USEDEFAULT) {
            if (child) {
                x = y = 0;
            } else {
                // Cascade new windows like a desktop would.
                int n = static_cast<int>(s.topLevels.size() % 8);
                x = 24 + 24 * n;
                y = 24 + 24 * n;
            }
        }
        // A default width also overrides the height. On a 1024x768 screen a top-level window gets
        // 768x576, while a child gets 0x0.
        if (width == CW_USEDEFAULT) {
            width = child ? 0 : s.screenW * 3 / 4;
            height = child ? 0 : s.screenH * 3 / 4;
        }
        w->rect = RECT{x, y, x + width, y + height};
        w->normalRect = w->rect;
        w->queue = queue;
        w->surface.Resize(detail::ClientRectOf(*w).right, detail::ClientRectOf(*w).bottom, 0);
        // The front of the list is the top of the z-order, so a new window starts above its
        // siblings.
        if (child)
            parentWindow->children.insert(parentWindow->children.begin(), hwnd);
        else
            s.topLevels.insert(s.topLevels.begin(), hwnd);
        s.windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(w));
        // Filled by position, with height before width and y before x. The style is the caller's
        // plus any forced caption bits, and still includes WS_VISIBLE.
        cs =
            CREATESTRUCT{param,      hInstance, menu,   parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    }
    // The limits returned are not used here; the call is made for the message, which programs
    // expect ahead of WM_NCCREATE.
    if (!(style & WS_CHILD))
        MinMaxInfo(hwnd);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. It is already in the tables
    // by then, so it has to be taken down through DestroyWindow.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may destroy its own window and still report success.
    if (!IsWindow(hwnd))
        return nullptr;
    RECT c{}, r{};
    RECT m{};
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        c = detail::ClientRectOf(*w);
        r = w->rect;
        m = detail::NonClientMargins(w->style, w->exStyle, w->menu != nullptr && !w->parent);
        detail::InvalidateLocked(*w, nullptr, true);
    }
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(r.left + m.left), static_cast<WORD>(r.top + m.top)));
    NotifyBackend(hwnd);
    if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, visible ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
    else if (style & WS_MINIMIZE)
        ShowWindow(hwnd, visible ? SW_SHOWMINIMIZED : SW_MINIMIZE);
    else if (visible)
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    // The showing above sends messages too, so the window is checked once more before its handle
    // is handed out.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

// WM_DESTROY reaches a window before its children; WM_NCDESTROY its children before it.
void DestroyTree(HWND hwnd, bool ncPhase)
{
    // A copy, because each child destroyed in the second pass erases itself from the parent's
    // list.
    std::vector<HWND> children;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        children = w->children;
    }
    if (!ncPhase)
        SendMessage(hwnd, WM_DESTROY, 0, 0);
    // For a parent A with a child B, the first pass sends WM_DESTROY to A and then B, and the
    // second sends WM_NCDESTROY to B and then A. The window records are removed in the second pass
    // alone, so handles still resolve during the first.
    for (HWND c : children)
        DestroyTree(c, ncPhase);
    if (!ncPhase)
        return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    detail::ForgetMenuBar(hwnd);
    State& s = S();
    std::shared_ptr<detail::Queue> q;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        // Keeps the queue alive after the window that refers to it has been erased.
        q = w->queue;
        // The window's pending update was counted in its queue; leaving it there would announce a
        // WM_PAINT that no window can take.
        if (w->hasUpdate)
            q->paintCount--;
        if (Window* p = Find(w->parent)) {
            std::erase(p->children, hwnd);
            p->surface.dirty = true;
        }
        std::erase(s.topLevels, hwnd);
        if (s.focus == hwnd)
            s.focus = nullptr;
        if (s.capture == hwnd)
            s.capture = nullptr;
        if (s.active == hwnd)
            s.active = nullptr;
        // Windows that stay behind must not name an owner that no longer exists.
        for (auto& [h, other] : s.windows)
            if (other->owner == hwnd)
                other->owner = nullptr;
        s.windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    }
    {
        // Taken after State::mu has been released, so the two mutexes are not held together here.
        std::lock_guard g(q->mu);
        // Keyboard input finds its window when it is taken out.
        std::erase_if(q->posted,
                      [&](const detail::PostedMessage& m) { return m.hwnd == hwnd && !m.keyboard; });
    }
    detail::ForgetTimersOf(*q, hwnd);
    detail::ForgetDcsOf(hwnd);
    s.backend->WindowDestroyed(hwnd);
    detail::DesktopWindowGone(hwnd);
}

} // namespace

// Works just on the thread that created the window; a call from another thread returns FALSE.
// Owned windows go first, then the window is hidden and loses activation, and then its tree is
// destroyed in two passes.
BOOL DestroyWindow(HWND hwnd)
{
    State& s = S();
    std::vector<HWND> owned;
    bool top = false;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w || w->destroying || w->queue != detail::CurrentQueue())
            return FALSE;
        // Makes a second call from one of the handlers below return FALSE instead of starting the
        // destruction again.
        w->destroying = true;
        top = !w->parent;
        for (HWND h : s.topLevels)
            if (Window* o = Find(h); o && o->owner == hwnd)
                owned.push_back(h);
    }
    // Fails for an owned window of another thread. That window survives, and DestroyTree clears
    // its owner.
    for (HWND h : owned)
        DestroyWindow(h);
    // A top-level window just drops its visible bit, without WM_SHOWWINDOW. A child goes through
    // SetVisible, which sends the message and marks the parent for redrawing.
    if (top) {
        std::lock_guard g(s.mu);
        if (Window* w = Find(hwnd))
            w->style &= ~WS_VISIBLE;
    } else {
        SetVisible(hwnd, false);
    }
    detail::PassActivationOn(hwnd);
    detail::ForgetActivationOf(hwnd);
    if (top) {
        // Sent while the window still exists but is no longer visible, so the backend can take it
        // off the screen before the destroy handlers run.
        s.backend->WindowChanged(hwnd);
        detail::DesktopWindowChanged(hwnd);
    }
    DestroyTree(hwnd, false);
    DestroyTree(hwnd, true);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The menu bar code sees each message first; when it returns true, r is the final answer.
    if (LRESULT r = 0; detail::MenuBarDefaultProc(hwnd, msg, wParam, lParam, &r))
        return r;
    switch (msg) {
    case WM_NCLBUTTONDOWN:
        if ((static_cast<LRESULT>(wParam) == HTVSCROLL || static_cast<LRESULT>(wParam) == HTHSCROLL) &&
            detail::BarHooks().click) {
            detail::BarHooks().click(hwnd, static_cast<LRESULT>(wParam) == HTVSCROLL ? 1 : 0,
                                     POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        return 0;
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be null or an integer id, and neither can be read as a string;
        // IS_INTRESOURCE covers both.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            std::lock_guard g(S().mu);
            if (Window* w = Find(hwnd))
                w->text = cs->lpszName;
        }
        // CreateWindowEx takes zero as a refusal, so a program that passes WM_NCCREATE on depends
        // on this TRUE.
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETICON:
    case WM_GETICON: {
        HICON old = nullptr;
        {
            std::lock_guard g(S().mu);
            Window* w = Find(hwnd);
            if (!w)
                return 0;
            // ICON_BIG uses slot 1 and any other wParam slot 0. Both messages return the icon the
            // slot held on entry, so WM_SETICON hands the replaced one back to the caller.
            HICON& slot = w->icons[wParam == ICON_BIG ? 1 : 0];
            old = slot;
            if (msg == WM_SETICON)
                slot = reinterpret_cast<HICON>(lParam);
        }
        if (msg == WM_SETICON)
            NotifyBackend(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETTEXT: {
        {
            std::lock_guard g(S().mu);
            Window* w = Find(hwnd);
            if (!w)
                return FALSE;
            w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        }
        NotifyBackend(hwnd);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        // A zero size has no room for the terminator, and wParam - 1 below would wrap to a huge
        // count.
        if (!buffer || wParam == 0)
            return 0;
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w) {
            buffer[0] = 0;
            return 0;
        }
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_PAINT: {
        // The empty begin and end pair marks the window as painted. Without it the update would
        // stay pending and WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        {
            std::lock_guard g(S().mu);
            Window* w = Find(hwnd);
            if (w && w->cls)
                brush = w->cls->brush;
        }
        auto color = BrushColor(brush);
        // Zero reports that the background was not erased, which is the answer for a class without
        // a usable brush.
        if (!color)
            return 0;
        auto info = GetWindowDcInfo(reinterpret_cast<HDC>(wParam));
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return 0;
        RECT area = detail::ClientRectOf(*w);
        if (info && info->hwnd == hwnd) {
            // The clip is in device context coordinates, so it is shifted by the origin into
            // client coordinates. A context that does not belong to this window leaves the whole
            // client area to be filled.
            RECT clip = info->clip;
            OffsetRect(&clip, info->origin.x, info->origin.y);
            IntersectRect(&area, &area, &clip);
        }
        // A COLORREF has red in its low byte, while the surface has it above green and blue:
        // RGB(255, 128, 0) becomes 0xFF8000.
        uint32_t px = (GetRValue(*color) << 16) | (GetGValue(*color) << 8) | GetBValue(*color);
        Surface& sf = w->surface;
        // The loops are held to the surface as well as to the area, so a surface smaller than the
        // client area is not written past its end.
        for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, sf.height); ++y) {
            uint32_t* row = sf.Row(y);
            for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, sf.width); ++x)
                row[x] = px;
        }
        sf.dirty = true;
        return 1;
    }
    case WM_SETCURSOR:
        return SetCursorDefault(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return HitTestDefault(hwnd, lParam);
    case WM_MOUSEACTIVATE: {
        HWND parent = nullptr;
        {
            std::lock_guard g(S().mu);
            Window* w = Find(hwnd);
            if (w && (w->style & WS_CHILD))
                parent = w->parent;
        }
        // A parent that returns a non-zero code decides for its child; otherwise the click
        // activates.
        if (parent)
            if (LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
        // A minimized window shows no client area, so it becomes active without taking the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are reserved for the system. A double click on the caption sends
        // 0xF032, which has to match SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F4 && (lParam & (1 << 29))) {
            HWND top = nullptr;
            {
                std::lock_guard g(S().mu);
                top = detail::TopLevelOf(hwnd);
            }
            PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Returns the previous value, or 0 for an unknown window or index, so 0 can also be a genuine old
// value. The style cases break out to resize the surface and tell the backend; the others return
// at once because they do not change how the window looks.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    LONG_PTR old = 0;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return 0;
        switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            // A null procedure is ignored, which keeps the window callable; the present one is
            // still returned.
            if (value)
                w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWLP_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        case GWLP_ID:
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return old;
        case GWLP_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(w->owner);
            // A child keeps its parent here, since the owner exists for top-level windows alone.
            if (!w->parent)
                w->owner = reinterpret_cast<HWND>(value);
            return old;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(w->style);
            // Visibility and enabling keep their own calls.
            w->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) |
                       (w->style & (WS_VISIBLE | WS_DISABLED));
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            break;
        default:
            return 0;
        }
        // New style bits can change the margins. Adding WS_THICKFRAME to a borderless window takes
        // 8 pixels off the client width, and the surface has to follow.
        SyncSurfaceLocked(*w);
    }
    NotifyBackend(hwnd);
    return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // Reads the parent of a child and the owner of a top-level window, while the setter
        // changes just the owner.
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    default:
        return 0;
    }
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Leaves an empty string behind if the window's procedure does not write to the buffer. The
    // text is asked for by message, so a window that handles WM_GETTEXT itself can supply its own.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd)
{
    // A handle from another process is not in this table, so the desktop link answers for it.
    if (detail::IsForeign(hwnd))
        return detail::DesktopWindowInfo(hwnd, nullptr, nullptr) ? TRUE : FALSE;
    std::lock_guard g(S().mu);
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    // A window counts as visible when it and its ancestors have WS_VISIBLE, so a shown child of a
    // hidden parent gives FALSE.
    return w && detail::VisibleChain(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    // Looks at the window's own bit and not at its ancestors, unlike IsWindowVisible.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

// With or without State::mu held by the caller: only reads through Find.
BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = Find(hwnd);
    // Starts at the window's parent, so a window is not its own child. Deeper descendants count.
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    // A popup reports its owner. An overlapped window gives null even when it has one.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Searches direct children and does not descend into theirs.
HWND GetDlgItem(HWND dialog, int id)
{
    std::lock_guard g(S().mu);
    Window* w = Find(dialog);
    if (!w)
        return nullptr;
    // The first child in creation order wins when ids repeat.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* c = Find(*it); c && static_cast<int>(c->id) == id)
            return *it;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    // A top-level window has no control id and gives 0.
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    if (detail::IsForeign(hwnd)) {
        DWORD thread = 0, pid = 0;
        if (!detail::DesktopWindowInfo(hwnd, &thread, &pid))
            return 0;
        if (processId)
            *processId = pid;
        return thread;
    }
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = S().processPart;
    return w->queue->threadId;
}

// Returns whether the window was visible before the call, not whether the call worked. The state
// is read once at the start, and the steps then run without the lock because they send messages.
BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    if (detail::IsForeign(hwnd))
        return detail::DesktopShowWindow(hwnd, cmdShow);
    if (!IsWindow(hwnd))
        return FALSE;
    // Resolved first, because the switch has no case for SW_SHOWDEFAULT.
    if (cmdShow == SW_SHOWDEFAULT)
        cmdShow = detail::ProcessShowCommand();
    BOOL wasVisible;
    bool minimized, maximized, top;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
        minimized = w->minimized;
        maximized = w->maximized;
        top = !w->parent;
        w->shownOnce = true;
    }
    bool activate = false;
    switch (cmdShow) {
    case SW_HIDE:
        SetVisible(hwnd, false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // Restored before it is shown, so the window does not appear at its old minimized or
        // maximized place first.
        if (minimized || maximized)
            Restore(hwnd);
        SetVisible(hwnd, true);
        activate = true;
        break;
    case SW_SHOWNOACTIVATE:
        if (minimized || maximized)
            Restore(hwnd);
        SetVisible(hwnd, true);
        break;
    case SW_SHOW:
        SetVisible(hwnd, true);
        activate = true;
        break;
    case SW_SHOWNA:
        SetVisible(hwnd, true);
        break;
    case SW_SHOWMAXIMIZED:
        Maximize(hwnd);
        SetVisible(hwnd, true);
        activate = true;
        break;
    case SW_SHOWMINIMIZED:
        Minimize(hwnd);
        SetVisible(hwnd, true);
        activate = true;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        Minimize(hwnd);
        SetVisible(hwnd, true);
        // The window stays shown in its minimized state, so activation has to move to another one.
        detail::PassActivationOn(hwnd);
        break;
    default:
        return wasVisible;
    }
    // Children are shown without activation, whichever command was used.
    if (activate && top)
        detail::ActivateTopLevel(hwnd, WA_ACTIVE);
    NotifyBackend(hwnd);
    return wasVisible;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // While minimized or maximized the current rect is a temporary one, so the saved normal rect
    // is reported; otherwise rect itself is the normal one.
    placement->rcNormalPosition = (w->minimized || w->maximized) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    if (!IsWindow(hwnd))
        return FALSE;
    ApplyRect(hwnd, RECT{x, y, x + width, y + height}, SIZE_RESTORED, repaint != FALSE);
    // ApplyRect invalidates just on a size change; this also covers a window that merely moved or
    // stayed where it was.
    if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// Works out the new rect and z-order under the lock, then moves, shows or hides and activates
// after it, since those steps send messages.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    State& s = S();
    RECT r{};
    bool top = false;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        top = !w->parent;
        // Starting from the present rect means SWP_NOMOVE and SWP_NOSIZE keep their part
        // unchanged.
        r = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            OffsetRect(&r, x - r.left, y - r.top);
        }
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + cx;
            r.bottom = r.top + cy;
        }
        if (!(flags & SWP_NOZORDER)) {
            std::vector<HWND>* list = top ? &s.topLevels : nullptr;
            if (!top)
                if (Window* p = Find(w->parent))
                    list = &p->children;
            if (list) {
                // Removed before the new position is looked up, because erasing invalidates
                // iterators. Placing C after A in [A, B, C] goes through [A, B] to [A, C, B].
                std::erase(*list, hwnd);
                if (insertAfter == HWND_TOPMOST)
                    w->exStyle |= WS_EX_TOPMOST;
                else if (insertAfter == HWND_NOTOPMOST)
                    w->exStyle &= ~WS_EX_TOPMOST;
                auto pos = list->begin();
                if (insertAfter == HWND_BOTTOM) {
                    pos = list->end();
                } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                           insertAfter != HWND_NOTOPMOST) {
                    auto it = std::find(list->begin(), list->end(), insertAfter);
                    // An insertAfter that is not in the same list puts the window on top.
                    pos = it == list->end() ? list->begin() : it + 1;
                }
                list->insert(pos, hwnd);
                w->surface.dirty = true;
            }
        }
    }
    // With both flags set the geometry step is skipped, so a pure z-order change sends no WM_MOVE
    // or WM_SIZE.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
        ApplyRect(hwnd, r, SIZE_RESTORED, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW)
        SetVisible(hwnd, true);
    if (flags & SWP_HIDEWINDOW)
        SetVisible(hwnd, false);
    if (top && !(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd))
        detail::ActivateTopLevel(hwnd, WA_ACTIVE);
    NotifyBackend(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = detail::ClientRectOf(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w->rect;
    // A child's rect is relative to its parent's client area and is moved to the screen; Find
    // gives null for a top-level window, whose rect is already in screen coordinates.
    if (Window* p = Find(w->parent)) {
        POINT o = detail::ClientOriginOnScreen(*p);
        OffsetRect(rect, o.x, o.y);
    }
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // Grows a wanted client rectangle to the window around it. (0, 0, 640, 480) with thick frame,
    // caption and menu becomes (-4, -42, 644, 484).
    RECT m = detail::NonClientMargins(style, exStyle, menu != FALSE);
    rect->left -= m.left;
    rect->top -= m.top;
    rect->right += m.right;
    rect->bottom += m.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL ClientToScreen(HWND hwnd, POINT* pt)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !pt)
        return FALSE;
    POINT o = detail::ClientOriginOnScreen(*w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w || !pt)
        return FALSE;
    POINT o = detail::ClientOriginOnScreen(*w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, whose origin is (0, 0). From a client origin of (104, 73)
// to the screen, each point moves by (104, 73), and the result holds 104 in the low word and 73 in
// the high one. Zero can mean a failure or simply no offset.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    if ((from && !ClientToScreen(from, &a)) || (to && !ClientToScreen(to, &b)))
        return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Returns whether the window was disabled before. Asking for the state it is already in sends
// nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    State& s = S();
    bool wasDisabled;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
    }
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    // Sent while the window is still enabled, so that it can end a drag or a similar mode. The
    // handler may destroy it, hence the second lookup.
    if (!enable)
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w)
            return wasDisabled ? TRUE : FALSE;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    if (!enable) {
        // A disabled window must not keep input, so the focus and the mouse capture are taken away
        // when they lie in it or in one of its descendants.
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(nullptr);
        HWND cap = GetCapture();
        if (cap && (cap == hwnd || IsChild(hwnd, cap)))
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

namespace detail {

// The show command the parent passed, from the process layer; a program started on
// its own shows normally.
int ProcessShowCommand()
{
    // ShowWindow uses the result in its switch, so SW_SHOWDEFAULT must not come back out of here.
    int cmd = StartupShowCommand();
    return cmd == SW_SHOWDEFAULT ? SW_SHOWNORMAL : cmd;
}

} // namespace detail

} // namespace win
