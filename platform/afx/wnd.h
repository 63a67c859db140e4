// CWnd: a window object over an HWND. Windows the layer creates (and dialogs and
// subclassed controls) send every message through their object's message maps;
// FromHandle gives an object for any HWND (a temporary one of the control's kind for
// windows the layer did not make).
#pragma once

#include <memory>

#include "platform/afx/cstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"

namespace afx {

// Names alone are enough here because the class only handles pointers to these types. A source
// file whose message map uses ON_WM_ERASEBKGND still has to include the full CDC, since that row
// calls CDC::FromHandle.
class CDC;
class CMenu;
class CFont;
class CFrameWnd;
class CScrollBar;
struct CCreateContext;

// A class name for windows of the layer with those traits (registered on first use).
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// The procedure of every window class the layer registers.
LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The dialog procedure of dialogs made for objects (init: the object): it hands every
// later message to the object's maps.
INT_PTR DialogObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A message passes through WindowProc, then OnWndMsg looks for a row in the maps. A row unpacks
// wParam and lParam and calls its handler, and a handler that wants the standard behaviour calls
// Default. The class keeps two pieces of state of its own: the handle, and the procedure that was
// in place before the object took the window over.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    // A new object has no window: m_hWnd stays null until one is created, attached or subclassed.
    // The inline wrappers below pass the handle on unchecked, so call them once a window exists.
    CWnd() = default;
    ~CWnd() override;
    // The object stands for one window and the handle leads back to it, so a copy would leave two
    // objects claiming the same HWND.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    // Lets an object be passed straight to a function that takes an HWND. It reads a member, so
    // the object itself must exist even where a null handle would be acceptable.
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    static CWnd* FromHandle(HWND hwnd);
    // Only objects that own their window (made, attached or subclassed here).
    static CWnd* FromHandlePermanent(HWND hwnd);
    bool Attach(HWND hwnd);
    HWND Detach();
    // Sends the window's messages through this object; the old procedure stays the default.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    // Takes raw handles. For a WS_CHILD window the system reads idOrMenu as the child's id,
    // otherwise as a menu handle. The overload below takes the parent as an object and the id as a
    // plain number.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    // The structure comes by non-const reference, so an override can change the style, class or
    // size before the window exists.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();

    // Virtual so that a derived class can act on a message ahead of its maps. An override should
    // hand whatever it does not deal with to the base class, or the handlers in the maps no longer
    // run.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: the command route from here. True when something took it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The return value says whether the notification was taken, and the answer for the sender goes
    // through result. They are kept apart because zero can be a real answer.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The message loop offers each message here first (from the target window up to
    // its top-level window); true when it was handled.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // After the last message; windows that belong to themselves delete themselves here.
    virtual void PostNcDestroy() {}
    // The window rectangle that gives this client rectangle (adjusts in place).
    virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = 0);
    // The default procedure with the message being handled now.
    LRESULT Default();

    // Window tree and texts.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return win::GetDlgCtrlID(m_hWnd); }
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    void SetWindowText(LPCTSTR text) { win::SetWindowText(m_hWnd, text); }
    void GetWindowText(CString& out) const;
    // The terminating null is not counted, so a buffer needs one character more: "Hello" gives 5
    // and needs room for 6.
    int GetWindowTextLength() const { return win::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int id, LPCTSTR text) { win::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& out) const;
    // The value travels as UINT and isSigned decides how it is written. Passing -5 arrives as
    // 4294967291, which shows as "-5" with TRUE and as "4294967291" with FALSE.
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE)
    {
        win::SetDlgItemInt(m_hWnd, id, value, isSigned);
    }
    // Zero comes back both for the text "0" and for text that is no number, so pass ok where the
    // difference matters. With isSigned, "-5" returns as 4294967291 and has to be cast to int to
    // become -5 again.
    UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const
    {
        return win::GetDlgItemInt(m_hWnd, id, ok, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { win::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return win::IsDlgButtonChecked(m_hWnd, id); }
    // Checks one button and clears the others whose ids lie from first to last, so the ids of a
    // group must be consecutive and no unrelated button may have an id inside that range.
    void CheckRadioButton(int first, int last, int checked)
    {
        win::CheckRadioButton(m_hWnd, first, last, checked);
    }
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return win::SendDlgItemMessage(m_hWnd, id, msg, wParam, lParam);
    }

    // Placement.
    void GetClientRect(LPRECT r) const { win::GetClientRect(m_hWnd, r); }
    // Gives screen coordinates, unlike GetClientRect, whose left and top are zero.
    void GetWindowRect(LPRECT r) const { win::GetWindowRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { win::ClientToScreen(m_hWnd, p); }
    // A rectangle has two corners and the system call converts one point, hence a separate
    // overload. The rectangle is changed in place.
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { win::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    // Coordinates for a child are relative to its parent's client area, and for a top-level window
    // to the screen. A rectangle from GetWindowRect must therefore go through the parent's
    // ScreenToClient first: screen x 130 in a parent whose client area starts at 100 becomes 30.
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE)
    {
        win::MoveWindow(m_hWnd, x, y, w, h, repaint);
    }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE);
    // Centres on the given window, or on the owner (the screen for a window without one).
    void CenterWindow(CWnd* alternate = nullptr);
    // The result tells whether the window was visible before the call, not whether the call
    // succeeded.
    BOOL ShowWindow(int cmd) { return win::ShowWindow(m_hWnd, cmd); }
    // Also false when the window has the visible style but one of its parents is hidden.
    BOOL IsWindowVisible() const { return win::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return win::IsWindowEnabled(m_hWnd); }
    // The result is nonzero if the window was disabled before the call, which lets a caller put
    // the earlier state back.
    BOOL EnableWindow(BOOL enable = TRUE) { return win::EnableWindow(m_hWnd, enable); }
    BOOL IsIconic() const { return win::IsIconic(m_hWnd); }
    // Styles are 32 bits wide while the call returns a pointer-sized signed value. The cast keeps
    // the low 32 bits, so a style with the top bit set, such as WS_POPUP, compares correctly on
    // 64-bit builds.
    DWORD GetStyle() const { return static_cast<DWORD>(win::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(win::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

    // Painting.
    void Invalidate(BOOL erase = TRUE) { win::InvalidateRect(m_hWnd, nullptr, erase); }
    // A null rectangle means the whole client area. This only marks the area; painting follows
    // when WM_PAINT is handled.
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { win::InvalidateRect(m_hWnd, r, erase); }
    void ValidateRect(LPCRECT r) { win::ValidateRect(m_hWnd, r); }
    // Sends WM_PAINT directly to the window, ahead of queued messages, and does nothing when no
    // area is marked for painting.
    void UpdateWindow() { win::UpdateWindow(m_hWnd); }
    // With the default arguments the whole client area is marked, erased and painted before the
    // call returns.
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return win::RedrawWindow(m_hWnd, r, region, flags);
    }
    // A DC for the client (released with ReleaseDC, which deletes the object).
    CDC* GetDC();
    // Covers the whole window with its frame and caption, with the origin at the window's corner.
    // It is given back through ReleaseDC like the client one.
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Timers, capture, focus, messages.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return win::SetTimer(m_hWnd, id, elapse, proc);
    }
    // A WM_TIMER already in the queue is not removed, so OnTimer may still run once for this id
    // afterwards.
    BOOL KillTimer(UINT_PTR id) { return win::KillTimer(m_hWnd, id); }
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetFocus();
    CWnd* SetFocus();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow() { return win::SetForegroundWindow(m_hWnd); }
    // Returns after the message has been handled, so lParam may point to a local variable of the
    // caller.
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return win::SendMessage(m_hWnd, msg, wParam, lParam);
    }
    // Returns at once, before the message is handled. Data that the parameters point to must
    // outlive the caller's frame, and the result only says whether the message was queued.
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return win::PostMessage(m_hWnd, msg, wParam, lParam);
    }
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // Icons, fonts, menus, scroll bars.
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() { win::DrawMenuBar(m_hWnd); }
    // Returns the previous position, so zero can mean either an earlier position of zero or a
    // failure.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE)
    {
        return win::SetScrollPos(m_hWnd, bar, pos, redraw);
    }
    int GetScrollPos(int bar) const { return win::GetScrollPos(m_hWnd, bar); }
    // The system call returns the position of the scroll box, which may rightly be zero. Any
    // non-null info therefore gives TRUE: moving to position 0 returns 0 from the call and TRUE
    // from here.
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE)
    {
        return win::SetScrollInfo(m_hWnd, bar, info, redraw) != 0 || info;
    }
    // The caller fills in cbSize and fMask first; they tell the system which members to write.
    BOOL GetScrollInfo(int bar, SCROLLINFO* info) const { return win::GetScrollInfo(m_hWnd, bar, info); }
    void ShowScrollBar(UINT bar, BOOL show = TRUE);

    // The main window's help file at a context (HELP_CONTEXT) or its contents.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // The modal-state hooks of frames (a box or dialog over them): no-ops here.
    virtual void BeginModalState() {}
    virtual void EndModalState() {}

protected:
    DECLARE_MESSAGE_MAP()

    // Default message handlers: each passes the message to the default procedure.
    int OnCreate(LPCREATESTRUCT cs);
    // Default takes no arguments and works on the message being handled, so changing a parameter
    // before calling a base handler does not alter what the default procedure sees. For WM_PAINT,
    // an override must call this or use BeginPaint; otherwise the area stays marked and the
    // message keeps coming.
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC* dc);
    // These handlers are not virtual. A derived class declares one of the same name, and the row
    // in its own map calls that one.
    void OnTimer(UINT_PTR id) { Default(); }
    void OnSize(UINT type, int cx, int cy) { Default(); }
    void OnMove(int x, int y) { Default(); }
    void OnLButtonDown(UINT flags, CPoint p) { Default(); }
    void OnLButtonUp(UINT flags, CPoint p) { Default(); }
    void OnLButtonDblClk(UINT flags, CPoint p) { Default(); }
    void OnRButtonDown(UINT flags, CPoint p) { Default(); }
    void OnRButtonUp(UINT flags, CPoint p) { Default(); }
    void OnMouseMove(UINT flags, CPoint p) { Default(); }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
    // TRUE says the cursor has been set and ends the processing, so an override that sets its own
    // cursor must return TRUE without calling this.
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { return static_cast<BOOL>(Default()); }
    void OnSetFocus(CWnd* old) { Default(); }
    void OnKillFocus(CWnd* next) { Default(); }
    // The default procedure destroys the window on WM_CLOSE. An override that returns without
    // calling this keeps it open.
    void OnClose() { Default(); }
    // The child windows still exist at this point, so their contents can still be read. By
    // OnNcDestroy they are gone.
    void OnDestroy() { Default(); }
    void OnNcDestroy();
    void OnShowWindow(BOOL show, UINT status) { Default(); }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) { Default(); }
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
    BOOL OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
    void OnPaletteChanged(CWnd* focus) { Default(); }
    // The low four bits of id are used by the system, so mask them before comparing: 0xF012 &
    // 0xFFF0 gives 0xF010, which is SC_MOVE.
    void OnSysCommand(UINT id, LPARAM lParam) { Default(); }
    // The limits are changed in place through info. A window with a sizing border can get this
    // message before WM_CREATE, so an override must not rely on anything set up in OnCreate.
    void OnGetMinMaxInfo(MINMAXINFO* info) { Default(); }
    void OnMenuSelect(UINT item, UINT flags, HMENU menu) { Default(); }

    // The procedure the window had before this object took it (null: DefWindowProc).
    WNDPROC m_pfnSuper = nullptr;
    // WM_INITDIALOG of a dialog window made for this object; its answer says whether
    // the first control takes the focus.
    virtual BOOL HandleInitDialog() { return TRUE; }
    friend INT_PTR DialogObjectProc(HWND, UINT, WPARAM, LPARAM);

private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CallWindowObject(CWnd*, HWND, UINT, WPARAM, LPARAM);
    // Runs the maps for a message; false when no row took it.
    bool OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// Message map rows for window messages, each calling the handler of that name.
#define ON_WM_CREATE()                                                                                       \
    AFX_MSG_ROW(::afx::WM_CREATE, 0, 0, 0,                                                                   \
                *result = self->OnCreate(reinterpret_cast<::afx::LPCREATESTRUCT>(lParam)))
// Rows for handlers without a return value leave *result alone; rows for handlers with an answer
// assign it.
#define ON_WM_PAINT() AFX_MSG_ROW(::afx::WM_PAINT, 0, 0, 0, self->OnPaint())
#define ON_WM_ERASEBKGND()                                                                                   \
    AFX_MSG_ROW(::afx::WM_ERASEBKGND, 0, 0, 0,                                                               \
                *result = self->OnEraseBkgnd(::afx::CDC::FromHandle(reinterpret_cast<::afx::HDC>(wParam))))
#define ON_WM_TIMER()                                                                                        \
    AFX_MSG_ROW(::afx::WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<::afx::UINT_PTR>(wParam)))
// The low word is the client width and the high word the height: lParam 0x01E00280 gives 640 by
// 480.
#define ON_WM_SIZE()                                                                                         \
    AFX_MSG_ROW(                                                                                             \
        ::afx::WM_SIZE, 0, 0, 0,                                                                             \
        self->OnSize(static_cast<::afx::UINT>(wParam), ::afx::LOWORD(lParam), ::afx::HIWORD(lParam)))
// Positions can be negative, for instance on a monitor left of the main one, so the words are read
// as signed: 0xFFF6 gives -10 where LOWORD would give 65526.
#define ON_WM_MOVE()                                                                                         \
    AFX_MSG_ROW(::afx::WM_MOVE, 0, 0, 0,                                                                     \
                self->OnMove(::afx::GET_X_LPARAM(lParam), ::afx::GET_Y_LPARAM(lParam)))
// Shared by the mouse rows: wParam holds the button and modifier key flags and lParam packs the
// position, in client coordinates.
#define AFX_MOUSE_ROW(msg, fn)                                                                               \
    AFX_MSG_ROW(msg, 0, 0, 0, self->fn(static_cast<::afx::UINT>(wParam), ::afx::CPoint(lParam)))
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ROW(::afx::WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ROW(::afx::WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ROW(::afx::WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ROW(::afx::WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ROW(::afx::WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ROW(::afx::WM_MOUSEMOVE, OnMouseMove)
// The low word is the repeat count and the high word holds the scan code and state bits. With
// lParam 0x401E0001 the handler gets repeat 1 and flags 0x401E: scan code 0x1E, and 0x4000 because
// the key was already down.
#define AFX_KEY_ROW(msg, fn)                                                                                 \
    AFX_MSG_ROW(msg, 0, 0, 0,                                                                                \
                self->fn(static_cast<::afx::UINT>(wParam), ::afx::LOWORD(lParam), ::afx::HIWORD(lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_ROW(::afx::WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ROW(::afx::WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ROW(::afx::WM_CHAR, OnChar)
// Keys pressed with Alt arrive here. A handler that does not pass them to the default procedure
// disables shortcuts such as Alt+F4 for the window.
#define ON_WM_SYSKEYDOWN() AFX_KEY_ROW(::afx::WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SETCURSOR()                                                                                    \
    AFX_MSG_ROW(::afx::WM_SETCURSOR, 0, 0, 0,                                                                \
                *result = self->OnSetCursor(::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(wParam)),  \
                                            ::afx::LOWORD(lParam), ::afx::HIWORD(lParam)))
// wParam is the window that loses the focus, while in the row for WM_KILLFOCUS it is the one that
// gains it. Either can be null.
#define ON_WM_SETFOCUS()                                                                                     \
    AFX_MSG_ROW(::afx::WM_SETFOCUS, 0, 0, 0,                                                                 \
                self->OnSetFocus(::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(wParam))))
#define ON_WM_KILLFOCUS()                                                                                    \
    AFX_MSG_ROW(::afx::WM_KILLFOCUS, 0, 0, 0,                                                                \
                self->OnKillFocus(::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(wParam))))
#define ON_WM_CLOSE() AFX_MSG_ROW(::afx::WM_CLOSE, 0, 0, 0, self->OnClose())
#define ON_WM_DESTROY() AFX_MSG_ROW(::afx::WM_DESTROY, 0, 0, 0, self->OnDestroy())
#define ON_WM_NCDESTROY() AFX_MSG_ROW(::afx::WM_NCDESTROY, 0, 0, 0, self->OnNcDestroy())
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_MSG_ROW(::afx::WM_SHOWWINDOW, 0, 0, 0,                                                               \
                self->OnShowWindow(static_cast<::afx::BOOL>(wParam), static_cast<::afx::UINT>(lParam)))
// The high word is any nonzero value for a minimized window, so it is compared with zero to give a
// plain flag: wParam 0x00200001 becomes state 1 and minimized TRUE.
#define ON_WM_ACTIVATE()                                                                                     \
    AFX_MSG_ROW(::afx::WM_ACTIVATE, 0, 0, 0,                                                                 \
                self->OnActivate(::afx::LOWORD(wParam),                                                      \
                                 ::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(lParam)),             \
                                 ::afx::HIWORD(wParam) != 0))
// The position is sign-extended from 16 bits, so 0xFFFB reaches the handler as 4294967291 and a
// cast to int gives -5. A position of 40000 would read as -25536, so longer ranges need
// GetScrollInfo. lParam is null for the window's own scroll bars. The reinterpret_cast lets the
// row compile while CScrollBar is only declared.
#define AFX_SCROLL_ROW(msg, fn)                                                                              \
    AFX_MSG_ROW(msg, 0, 0, 0,                                                                                \
                self->fn(::afx::LOWORD(wParam),                                                              \
                         static_cast<::afx::UINT>(static_cast<short>(::afx::HIWORD(wParam))),                \
                         reinterpret_cast<::afx::CScrollBar*>(                                               \
                             ::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(lParam)))))
#define ON_WM_HSCROLL() AFX_SCROLL_ROW(::afx::WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ROW(::afx::WM_VSCROLL, OnVScroll)
#define ON_WM_QUERYDRAGICON()                                                                                \
    AFX_MSG_ROW(::afx::WM_QUERYDRAGICON, 0, 0, 0,                                                            \
                *result = reinterpret_cast<::afx::LRESULT>(self->OnQueryDragIcon()))
#define ON_WM_QUERYNEWPALETTE()                                                                              \
    AFX_MSG_ROW(::afx::WM_QUERYNEWPALETTE, 0, 0, 0, *result = self->OnQueryNewPalette())
// The window that changed the palette gets this message too. A handler should compare focus with
// itself before realizing its palette, or it sets off the same message again without end.
#define ON_WM_PALETTECHANGED()                                                                               \
    AFX_MSG_ROW(::afx::WM_PALETTECHANGED, 0, 0, 0,                                                           \
                self->OnPaletteChanged(::afx::CWnd::FromHandle(reinterpret_cast<::afx::HWND>(wParam))))
#define ON_WM_SYSCOMMAND()                                                                                   \
    AFX_MSG_ROW(::afx::WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(static_cast<::afx::UINT>(wParam), lParam))
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_MSG_ROW(::afx::WM_GETMINMAXINFO, 0, 0, 0,                                                            \
                self->OnGetMinMaxInfo(reinterpret_cast<::afx::MINMAXINFO*>(lParam)))
// The item is a command id, or an index when it opens a submenu. When the menu closes, flags is
// 0xFFFF and the menu handle is null.
#define ON_WM_MENUSELECT()                                                                                   \
    AFX_MSG_ROW(::afx::WM_MENUSELECT, 0, 0, 0,                                                               \
                self->OnMenuSelect(::afx::LOWORD(wParam), ::afx::HIWORD(wParam),                             \
                                   reinterpret_cast<::afx::HMENU>(lParam)))

} // namespace afx
