/*
 * Ties window handles to C++ objects and turns window messages into handler calls. AfxWndProc
 * finds the object for a handle, CallWindowObject records the current message, and WindowProc
 * looks for a handler in the message maps before falling back to the default procedure. Handles
 * made or subclassed here are in the permanent map, and others get temporary objects that live
 * until they are cleared. CreateEx hands its object to the new window through a thread-local
 * pointer that the first message picks up. At WM_NCDESTROY the object lets go of its handle, and
 * PostNcDestroy comes last because it may delete the object.
 */
#include "platform/afx/wnd.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx/app.h"
#include "platform/afx/controls.h"
#include "platform/afx/dc.h"
#include "platform/afx/file.h"
#include "platform/afx/frame.h"
#include "platform/afx/temp_objects.h"
#include "platform/ui/help.h"

namespace afx {

// The root of the class chain: its null base is what ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject{"CObject", nullptr, nullptr};
const CRuntimeClass CCmdTarget::classCCmdTarget{"CCmdTarget", nullptr, &CObject::classCObject};
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

namespace detail {
namespace {
// Built at first use, so registering a clearer works even from code that runs before main.
std::vector<std::function<void()>>& Clearers()
{
    static std::vector<std::function<void()>> c;
    return c;
}
} // namespace

void OnClearTemporaryObjects(std::function<void()> clear)
{
    Clearers().push_back(std::move(clear));
}

// Pointers that FromHandle gave for temporary objects are invalid after this, so callers must not
// keep them across it.
void ClearTemporaryObjects()
{
    for (auto& c : Clearers())
        c();
}
} // namespace detail

namespace {

// The windows whose objects own them. One user-interface thread uses the layer.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*> m;
    return m;
}

detail::TempObjects<HWND, CWnd>& TempWindows()
{
    // The table is made once and never deleted, so the pointer the clearer captured stays valid
    // until the program ends.
    static auto* t = [] {
        auto* m = new detail::TempObjects<HWND, CWnd>;
        detail::OnClearTemporaryObjects([m] { m->Clear(); });
        return m;
    }();
    return *t;
}

detail::TempObjects<HMENU, CMenu>& TempMenus()
{
    static auto* t = [] {
        auto* m = new detail::TempObjects<HMENU, CMenu>;
        detail::OnClearTemporaryObjects([m] { m->Clear(); });
        return m;
    }();
    return *t;
}

// The object a window being created through the layer gets at its first message.
thread_local CWnd* tCreating = nullptr;
// The message being handled now, for Default().
thread_local MSG tCurrent;

// An object of the control's kind for a window the layer did not make.
std::unique_ptr<CWnd> MakeTemporary(HWND hwnd)
{
    // Class names do not depend on case, so the name is lowered before it is compared. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    char cls[64] = {};
    win::GetClassName(hwnd, cls, sizeof cls);
    std::string c = cls;
    for (char& ch : c)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::unique_ptr<CWnd> w;
    if (c == "edit")
        w = std::make_unique<CEdit>();
    else if (c == "button")
        w = std::make_unique<CButton>();
    else if (c == "combobox")
        w = std::make_unique<CComboBox>();
    else if (c == "static")
        w = std::make_unique<CStatic>();
    else if (c == "scrollbar")
        w = std::make_unique<CScrollBar>();
    else
        w = std::make_unique<CWnd>();
    // The handle is set directly, not through Attach. The object stays out of the permanent map,
    // so its destructor leaves the window alone.
    w->m_hWnd = hwnd;
    return w;
}

} // namespace

LRESULT CallWindowObject(CWnd* wnd, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handlers send messages that come back here before they return. Saving the outer message and
    // restoring it at the end keeps Default() correct for the outer handler after such a nested
    // call.
    MSG saved = tCurrent;
    tCurrent.hwnd = hwnd;
    tCurrent.message = msg;
    tCurrent.wParam = wParam;
    tCurrent.lParam = lParam;
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(msg, wParam, lParam);
    } catch (const CException& e) {
        // A handler's error is reported here and the program goes on.
        e.ReportError();
        result = 0;
    }
    if (msg == WM_NCDESTROY) {
        // A handler that did not pass WM_NCDESTROY on still lets the object go.
        auto it = Permanent().find(hwnd);
        // The object may already have deleted itself in WindowProc. In that case its map entry is
        // gone too, and wnd is only compared, not used.
        if (it != Permanent().end() && it->second == wnd) {
            wnd->Detach();
            wnd->PostNcDestroy();
        }
    }
    tCurrent = saved;
    return result;
}

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // The first message of a window under creation finds no object yet and takes the waiting one.
    // The pointer is cleared before the message is handled, so that a child window made by the
    // handler does not get the same object.
    if (!wnd && tCreating) {
        wnd = tCreating;
        tCreating = nullptr;
        wnd->Attach(hwnd);
    }
    // A window whose object was detached still works, with the system's default handling.
    if (!wnd)
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    return CallWindowObject(wnd, hwnd, msg, wParam, lParam);
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // The strings are held by pointer because callers and the class keep c_str(). A string stored
    // directly in the vector could move when the vector grows.
    static std::vector<std::unique_ptr<std::string>> names;
    char buf[128];
    // The name is built from all four parameters, so equal requests share one class and different
    // ones cannot collide.
    std::snprintf(buf, sizeof buf, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    for (const auto& n : names)
        if (*n == buf)
            return n->c_str();
    names.push_back(std::make_unique<std::string>(buf));
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = names.back()->c_str();
    RegisterClass(&wc);
    return names.back()->c_str();
}

// Command targets.

bool CCmdTarget::OnCmdMsg(UINT id, int code)
{
    return DispatchOwnCommand(id, code);
}

const MsgMap* CCmdTarget::GetThisMessageMap()
{
    // An entry with a null call ends a table, so this map has no rows, and its null base ends the
    // chain.
    static const MsgEntry none[] = {MsgEntry{}};
    static const MsgMap map{nullptr, none};
    return &map;
}

const MsgEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const
{
    // The search goes from the most derived class to its bases, so a derived row hides a base row
    // for the same message.
    for (const MsgMap* m = GetMessageMap(); m; m = m->base ? m->base() : nullptr) {
        for (const MsgEntry* e = m->entries; e && e->call; ++e) {
            if (e->message != message)
                continue;
            // Only commands and notifications are matched by id and code. For other messages the
            // first row with the message number wins.
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                if (id < e->idFirst || id > e->idLast)
                    continue;
                // Rows for menu commands also take accelerators (code 1).
                bool codeMatches = e->code == code || (message == WM_COMMAND && e->code == 0 && code == 1);
                if (!codeMatches)
                    continue;
            }
            return e;
        }
        // A map that names itself as its base would keep the loop running for ever.
        if (m->base && m->base() == m)
            break;
    }
    return nullptr;
}

bool CCmdTarget::DispatchOwnCommand(UINT id, int code)
{
    // The code is cut to 16 bits as in a message's high word, so a code of -1 is looked up as
    // 0xFFFF.
    const MsgEntry* e = FindEntry(WM_COMMAND, static_cast<UINT>(code) & 0xFFFF, id);
    if (!e)
        return false;
    LRESULT r = 0;
    // The row's own result is returned, so a row that reports the command as not handled lets it
    // go on along the route.
    return e->call(this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0, &r);
}

void CCmdTarget::BeginWaitCursor()
{
    // Adds one to the application's wait count, and EndWaitCursor takes it off again, so the calls
    // must come in pairs.
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

// Windows.

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    auto it = Permanent().find(m_hWnd);
    // Only the object the map names owns the window. Temporary and detached objects pass by
    // without touching it.
    if (it != Permanent().end() && it->second == this) {
        // The object goes first: its window goes with it.
        HWND h = m_hWnd;
        // The handle was copied because the destruction messages can clear m_hWnd through Detach.
        // They arrive while this destructor runs, so virtual calls reach CWnd's versions, not
        // those of a derived class. The erase then does nothing if Detach has already removed the
        // entry.
        if (IsWindow(h))
            win::DestroyWindow(h);
        Permanent().erase(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // A permanent object comes first, so callers get the real derived object whenever there is
    // one.
    if (CWnd* w = FromHandlePermanent(hwnd))
        return w;
    return TempWindows().Get(hwnd, [hwnd] { return MakeTemporary(hwnd); });
}

bool CWnd::Attach(HWND hwnd)
{
    if (!hwnd)
        return false;
    m_hWnd = hwnd;
    Permanent()[hwnd] = this;
    // A temporary object made earlier for this handle would now be a second object for the same
    // window, so it is dropped.
    TempWindows().Forget(hwnd);
    return true;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        // The entry is removed only if it still names this object, as another one may have been
        // attached to the handle since.
        auto it = Permanent().find(h);
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

bool CWnd::SubclassWindow(HWND hwnd)
{
    // The object is attached before the procedure is switched, so the first message through
    // AfxWndProc already finds it.
    if (!Attach(hwnd))
        return false;
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    // A window that already runs AfxWndProc keeps m_pfnSuper as it is. Storing AfxWndProc there
    // would make DefWindowProc call back into this object without end.
    if (old != &AfxWndProc) {
        m_pfnSuper = old;
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND c = parent ? win::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return c && SubclassWindow(c);
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure goes back before the handle is let go, so later messages go to the
    // control's own code.
    if (m_pfnSuper && m_hWnd)
        SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS, win::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // PreCreateWindow may change any field, so the window is made from cs and not from the
    // arguments. On refusal PostNcDestroy runs and may delete the object, so a caller must not use
    // it after FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Creations can nest, so the object that was waiting before is put back afterwards.
    CWnd* outer = tCreating;
    tCreating = this;
    HWND h =
        win::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                            cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If the pointer is still this object, no message has claimed it. That is tested by comparing
    // pointers, because an object that was attached and then refused may be deleted by now and its
    // m_hWnd must not be read.
    bool neverAttached = tCreating == this;
    tCreating = outer;
    if (!h) {
        // A window that got no message never reached PostNcDestroy: an object that
        // belongs to its window goes now. One that was made and refused has gone already.
        if (neverAttached && !m_hWnd)
            PostNcDestroy();
        return FALSE;
    }
    // A class of another library (a control): its messages come through here from now on.
    if (m_hWnd != h)
        SubclassWindow(h);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // For a child window the menu argument carries the control's id, hence the cast.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // WS_CHILD is always added here, so top-level windows have to go through CreateEx.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return win::DestroyWindow(m_hWnd);
}

bool CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // Commands and notifications go through their own virtual functions, because they are matched
    // by id and code and can travel on to other targets. Other messages look only in this object's
    // maps.
    if (msg == WM_COMMAND)
        return OnCommand(wParam, lParam) != FALSE;
    if (msg == WM_NOTIFY)
        return OnNotify(wParam, lParam, result) != FALSE;
    const MsgEntry* e = FindEntry(msg, 0, 0);
    return e && e->call(this, wParam, lParam, result);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    // The default procedure runs only if no handler took the message; a handler that wants it as
    // well calls Default().
    if (!OnWndMsg(msg, wParam, lParam, &r))
        r = DefWindowProc(msg, wParam, lParam);
    return r;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control must reach its original procedure, or an edit or button would lose its
    // behaviour.
    if (m_pfnSuper)
        return CallWindowProc(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return win::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Repeats the message as it arrived, so changes a handler made to its own arguments have no
    // effect here. It makes sense only while a message is being handled.
    return DefWindowProc(tCurrent.message, tCurrent.wParam, tCurrent.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word is the command id. The high word is the code: 0 from a menu, 1 from an
    // accelerator, otherwise the control's notification.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    if (!h)
        return FALSE;
    // The id and code come from the header, not from wParam, so a null header is turned away
    // above.
    const MsgEntry* e = FindEntry(WM_NOTIFY, h->code, static_cast<UINT>(h->idFrom));
    return e && e->call(this, 0, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWnd::CalcWindowRect(LPRECT clientRect, UINT)
{
    DWORD style = GetStyle();
    // A child keeps its id where a top-level window keeps its menu, so the menu is asked for only
    // without WS_CHILD.
    bool menu = !(style & WS_CHILD) && win::GetMenu(m_hWnd) != nullptr;
    AdjustWindowRectEx(clientRect, style, menu, GetExStyle());
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnNcDestroy()
{
    // The main window's end ends the application's loop.
    CWinApp* app = AfxGetApp();
    // The pointer is cleared before the quit message is posted, so nothing later finds a main
    // window that is going away.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // The order matters: Default() still needs m_hWnd and m_pfnSuper, Detach then takes the object
    // out of the map, and PostNcDestroy is last because it may delete this object.
    Default();
    HWND h = m_hWnd;
    Detach();
    (void)h;
    PostNcDestroy();
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(win::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    // An owned window such as a dialog gives its owner; a window without one gives its parent.
    HWND o = GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(o ? o : win::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(win::GetDlgItem(m_hWnd, id));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself. Temporary objects are never frames,
    // so the permanent map is enough.
    for (HWND h = m_hWnd ? win::GetParent(m_hWnd) : nullptr; h; h = win::GetParent(h))
        if (auto* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)))
            return f;
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    // Climbs only while the window is a child, so a dialog ends the walk and its owner is not
    // reached.
    while (h && (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) && win::GetParent(h))
        h = win::GetParent(h);
    return FromHandle(h);
}

void CWnd::GetWindowText(CString& out) const
{
    int n = win::GetWindowTextLength(m_hWnd);
    // One byte more than the length is reserved for the closing zero. The buffer is then cut to
    // what was really copied, which also drops that zero.
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    int got = win::GetWindowText(m_hWnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(std::max(0, got)));
    out = CString(std::move(buf));
}

int CWnd::GetDlgItemText(int id, CString& out) const
{
    out.Empty();
    CWnd* c = GetDlgItem(id);
    if (!c)
        return 0;
    c->GetWindowText(out);
    return out.GetLength();
}

void CWnd::ClientToScreen(LPRECT r) const
{
    // A rectangle is four numbers in a row, so left and top, then right and bottom, can each be
    // converted as a point.
    win::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    win::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ScreenToClient(LPRECT r) const
{
    win::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    win::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
{
    // A null window gives the handle 0, which means the top of the order unless the flags hold
    // SWP_NOZORDER.
    return win::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(LPCRECT r, BOOL repaint)
{
    if (r)
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    CRect me;
    GetWindowRect(&me);
    CRect area;
    bool child = GetStyle() & WS_CHILD;
    HWND parent = child ? win::GetParent(m_hWnd) : nullptr;
    // A child is centred in its parent's client area, in the parent's coordinates, and the
    // alternate window is ignored.
    if (child && parent) {
        win::GetClientRect(parent, &area);
        CRect mine = me;
        win::ScreenToClient(parent, reinterpret_cast<LPPOINT>(&mine.left));
        int x = (area.Width() - me.Width()) / 2, y = (area.Height() - me.Height()) / 2;
        MoveWindow(x, y, me.Width(), me.Height());
        return;
    }
    // Other windows are centred over the alternate window or the owner, and over the screen if
    // that one is missing, hidden or minimized.
    HWND on = alternate ? alternate->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
    if (on && win::IsWindowVisible(on) && !win::IsIconic(on))
        win::GetWindowRect(on, &area);
    else
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Over an owner from 100 to 740, a window 300 wide starts at 100 + (640 - 300) / 2 = 270.
    // Negative results become 0 below, so the caption's left end stays on the screen.
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    win::SetWindowPos(m_hWnd, nullptr, std::max(0, x), std::max(0, y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD old = GetStyle();
    // Bits are removed first and added second, so a bit named in both ends up set.
    DWORD now = (old & ~remove) | add;
    if (now == old)
        return FALSE;
    SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(now));
    // The frame is redrawn only if the caller passes flags such as SWP_FRAMECHANGED. Place, size
    // and order stay as they are.
    if (flags)
        win::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                          flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(win::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(win::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc)
        return 0;
    // The handle is detached first, so the DC object does not keep one that has been given back.
    return win::ReleaseDC(m_hWnd, dc->Detach());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(win::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(win::GetCapture());
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(win::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(win::SetFocus(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(win::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(win::SetActiveWindow(m_hWnd));
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    CString title = caption ? CString(caption) : AfxGetAppTitle();
    // Without an owner window there is nothing for the box to disable, so MB_TASKMODAL makes it
    // block the thread's top-level windows instead.
    return win::MessageBox(m_hWnd, text, title, m_hWnd ? type : type | MB_TASKMODAL);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font asks the control to go back to the system font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(win::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    return win::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    win::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(data, command);
}

// Controls and menus.

void CEdit::GetSel(int& start, int& end) const
{
    // Both ends come packed in one result, the start in the low word: a selection from 3 to 7 is
    // 0x00070003.
    DWORD_PTR r = static_cast<DWORD_PTR>(SendMessage(EM_GETSEL, 0, 0));
    start = LOWORD(r);
    end = HIWORD(r);
}

void CComboBox::GetLBText(int index, CString& out) const
{
    out.Empty();
    LRESULT n = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // The length is negative for an index that does not exist, and the text then stays empty.
    if (n < 0)
        return;
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    LRESULT got = SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(static_cast<size_t>(std::max<LRESULT>(0, got)));
    out = CString(std::move(buf));
}

CMenu::~CMenu()
{
    // Only a menu taken over by Attach or LoadMenu is destroyed here; one from FromHandle belongs
    // to its window.
    if (owned_)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    // Sets the handle without Attach, so the temporary object does not become the menu's owner.
    return TempMenus().Get(menu, [menu] {
        auto m = std::make_unique<CMenu>();
        m->m_hMenu = menu;
        return m;
    });
}

bool CMenu::Attach(HMENU menu)
{
    // A menu this object already owns is destroyed first, as its handle would be lost otherwise.
    if (owned_)
        DestroyMenu();
    m_hMenu = menu;
    owned_ = menu != nullptr;
    return owned_;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    owned_ = false;
    return h;
}

BOOL CMenu::LoadMenu(UINT id)
{
    // A failed load gives a null handle, which Attach stores and reports as false.
    return Attach(win::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id))));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // The handle is kept in a local because Forget may delete this very object if it is a
    // temporary one. After that no member may be used.
    HMENU h = Detach();
    TempMenus().Forget(h);
    return win::DestroyMenu(h);
}

} // namespace afx
