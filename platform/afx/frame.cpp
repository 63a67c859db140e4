/*
 * Runs the main window of a single-document program: it builds the frame from resources, makes its
 * view, shares the client area between view and status bar, and passes commands, focus and closing
 * on to the view or its document. LoadFrame and Create both go through CreateEx, during which
 * OnCreate makes the view from the creation context; InitialUpdateFrame then fills, lays out and
 * shows the result. The active view is kept as a window handle and the status bar is found by its
 * child id, so both are looked up afresh at each use. The bar's panes follow the id list given to
 * SetIndicators, which must come before text can be set.
 */
#include "platform/afx/frame.h"

#include <cstring>

#include "platform/afx/app.h"
#include "platform/afx/view.h"

namespace afx {

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {

// Stands in when the program has no string for an indicator; other ids stay blank.
const char* DefaultIndicatorText(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS:
        return "CAP";
    case ID_INDICATOR_NUM:
        return "NUM";
    case ID_INDICATOR_SCRL:
        return "SCRL";
    default:
        return "";
    }
}

// The lock key an indicator shows, or 0 for a pane of text.
UINT LockKeyOf(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

// A menu prompt is the string's text up to its line break (the rest is a tip).
CString PromptOf(UINT id)
{
    // "Open a file\nOpen" gives "Open a file"; a string with no line break is used whole.
    CString s = LoadStringResource(id);
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}

} // namespace

// The status bar.

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent)
        return FALSE;
    // The bar starts with no size; the frame's RecalcLayout makes it place itself.
    return CreateEx(0, STATUSCLASSNAME, "", style | WS_CHILD, 0, 0, 0, 0, parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)));
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // Later code reads ids_[0] and ids_.back(), so an empty list must be turned away here.
    if (!ids || count <= 0 || count > 64 || !m_hWnd)
        return FALSE;
    ids_.assign(ids, ids + count);
    indicatorTexts_.clear();
    CClientDC dc(this);
    CFont* font = GetFont();
    // Texts are measured in the bar's own font. The old font goes back before dc is destroyed, so
    // the DC is not released with the bar's font still selected.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    widths_.clear();
    for (UINT id : ids_) {
        CString text = id == ID_SEPARATOR ? CString() : LoadStringResource(id);
        if (text.IsEmpty())
            text = DefaultIndicatorText(id);
        indicatorTexts_.push_back(text);
        // Twelve pixels of margin, and at least 30 in all: a text 25 wide gets 37, one 10 wide
        // gets 30. A separator adds no width of its own.
        widths_.push_back(id == ID_SEPARATOR ? 0 : std::max(30, dc.GetTextExtent(text).cx + 12));
    }
    if (old)
        dc.SelectObject(old);
    // The parts must exist before text is put into them. Lock panes start blank and
    // UpdateIndicators fills them from the key state.
    LayoutPanes();
    for (size_t i = 0; i < ids_.size(); ++i)
        SetPaneText(static_cast<int>(i), LockKeyOf(ids_[i]) ? "" : indicatorTexts_[i].GetString());
    if (ids_[0] == ID_SEPARATOR)
        SetPaneText(0, LoadStringResource(AFX_IDS_IDLEMESSAGE));
    UpdateIndicators();
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    SendMessage(SB_SETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : ""));
    if (update)
        UpdateWindow();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return "";
    LRESULT n = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(index), 0);
    // The length comes in the low word of the answer; one more byte holds the closing zero, which
    // the resize below cuts off again.
    std::string buf(static_cast<size_t>(LOWORD(static_cast<DWORD_PTR>(n))) + 1, '\0');
    SendMessage(SB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(std::strlen(buf.c_str()));
    return CString(std::move(buf));
}

void CStatusBar::LayoutPanes()
{
    if (ids_.empty())
        return;
    // Pane 0 stretches; the others keep their widths at the right end.
    CRect r;
    GetClientRect(&r);
    std::vector<int> rights(ids_.size());
    // SB_SETPARTS wants the right edge of each pane, worked out here from the last pane back. With
    // a client width of 402 and widths 0, 40, 50, right starts at 400 and the edges become 310,
    // 350 and -1, where -1 means up to the bar's end. A bar with no width yet is laid out as if
    // right were 600.
    int right = r.Width() > 0 ? r.Width() - 2 : 600;
    rights.back() = -1;
    for (size_t i = ids_.size() - 1; i > 0; --i) {
        right -= widths_[i];
        rights[i - 1] = right;
    }
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? ids_[static_cast<size_t>(index)] : 0;
}

void CStatusBar::UpdateIndicators()
{
    for (size_t i = 0; i < ids_.size(); ++i) {
        UINT vk = LockKeyOf(ids_[i]);
        if (!vk)
            continue;
        // The low bit of GetKeyState is the toggle state, not whether the key is held down.
        CString want = (GetKeyState(static_cast<int>(vk)) & 1) ? indicatorTexts_[i] : CString();
        // This runs at each idle update, so a pane is written only when its text changes, which
        // avoids needless repainting.
        if (GetPaneText(static_cast<int>(i)) != want)
            SetPaneText(static_cast<int>(i), want, FALSE);
    }
}

// The frame.

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_MENUSELECT()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Only a frame without a class name gets this one. icon_ goes into the class, so LoadFrame
    // loads it before calling CreateEx. A class background given as a system colour is the colour
    // index plus one.
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS, win::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)), icon_);
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = id;
    CString s = LoadStringResource(id);
    int nl = s.Find('\n');
    m_strTitle = nl < 0 ? s : s.Left(nl);
    icon_ = win::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
    HMENU menu = win::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
    CString title = m_strTitle.IsEmpty() ? AfxGetAppTitle() : m_strTitle;
    // FWS_ADDTOTITLE is the layer's own flag, not a window style, so it is masked out here and
    // kept in addToTitle_ below.
    BOOL ok = CreateEx(0, nullptr, title, style & ~FWS_ADDTOTITLE, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, menu, context);
    // PreCreateWindow may have taken the menu away.
    if (menu && (!ok || win::GetMenu(m_hWnd) != menu))
        DestroyMenu(menu);
    if (!ok)
        return FALSE;
    if (icon_) {
        SetIcon(icon_, TRUE);
        SetIcon(icon_, FALSE);
    }
    m_hAccelTable = LoadAccelerators(AfxGetInstanceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
    // Set only here, so OnUpdateFrameTitle leaves the title of a frame made by Create as it was
    // given.
    if (style & FWS_ADDTOTITLE)
        addToTitle_ = true;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, CCreateContext* context)
{
    HMENU menu = menuName ? win::LoadMenu(AfxGetInstanceHandle(), menuName) : nullptr;
    // With a default position the size is default too. Subtracting CW_USEDEFAULT from the default
    // rectangle's zeros would overflow.
    bool def = rect.left == CW_USEDEFAULT;
    BOOL ok =
        CreateEx(exStyle, className, title, style & ~FWS_ADDTOTITLE, rect.left, rect.top,
                 def ? CW_USEDEFAULT : rect.right - rect.left, def ? CW_USEDEFAULT : rect.bottom - rect.top,
                 parent ? parent->m_hWnd : nullptr, menu, context);
    // ok is tested first: PostNcDestroy deletes the frame, so m_hWnd must not be read after a
    // failed creation.
    if (menu && (!ok || win::GetMenu(m_hWnd) != menu))
        DestroyMenu(menu);
    return ok;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from here makes the window's creation fail.
    if (Default() == -1)
        return -1;
    // This is the context handed to CreateEx. Without one no view is made and the frame still
    // succeeds.
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context && !OnCreateClient(cs, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    return CreateView(context) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    // The class is known only at run time, so the cast checks that it made a window; anything else
    // is deleted here, as no window will do it.
    CObject* o = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(o);
    if (!view) {
        delete o;
        return nullptr;
    }
    // A view that fails to be made deletes itself (PostNcDestroy).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context))
        return nullptr;
    // The first CView made becomes the active one; a plain CWnd can fill the pane but is never
    // active.
    if (dynamic_cast<CView*>(view) && !GetActiveView())
        activeView_ = view->m_hWnd;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // A view made without CreateView is picked up by its pane id. It gets its first update before
    // the frame is shown.
    if (!GetActiveView())
        activeView_ = win::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (CView* v = GetActiveView())
        v->OnInitialUpdate();
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
    if (makeVisible) {
        CWinApp* app = AfxGetApp();
        // The program's start-up show state applies to its main window only; -1 lets ActivateFrame
        // choose.
        ActivateFrame(app && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
    }
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1)
        cmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(cmdShow);
    if (CView* v = GetActiveView(); v && IsWindowVisible())
        v->SetFocus();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    if (!m_hWnd || !addToTitle_)
        return;
    CDocument* doc = GetActiveDocument();
    // A document "Notes" in a frame titled "Editor" gives "Notes - Editor"; an untitled document
    // leaves just "Editor".
    CString title = m_strTitle.IsEmpty() ? AfxGetAppTitle() : m_strTitle;
    if (doc && !doc->GetTitle().IsEmpty())
        title = doc->GetTitle() + " - " + title;
    SetWindowText(title);
}

CView* CFrameWnd::GetActiveView() const
{
    return dynamic_cast<CView*>(FromHandlePermanent(activeView_));
}

void CFrameWnd::SetActiveView(CView* view, BOOL)
{
    CView* old = GetActiveView();
    // Changed before the calls below, so GetActiveView already answers with the new view inside
    // OnActivateView.
    activeView_ = view ? view->m_hWnd : nullptr;
    if (old && old != view)
        old->OnActivateView(FALSE, view, old);
    if (view) {
        view->OnActivateView(TRUE, view, old);
        if (view->m_hWnd)
            view->SetFocus();
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

CStatusBar* CFrameWnd::GetStatusBar() const
{
    return dynamic_cast<CStatusBar*>(FromHandlePermanent(win::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR)));
}

void CFrameWnd::SetMessageText(LPCTSTR text)
{
    if (CStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id)
{
    SetMessageText(id == AFX_IDS_IDLEMESSAGE ? LoadStringResource(id) : PromptOf(id));
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam is a pointer to the text; otherwise wParam is a string id.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    // Must come before the flag test below: 0xFFFF has the popup and separator bits set too, and
    // would blank the pane instead of restoring the idle message.
    if (flags == 0xFFFF && !menu) {
        SetMessageText(AFX_IDS_IDLEMESSAGE); // the menu closed
        return;
    }
    // For a popup, item is a position in the menu and not a command id, so it has no prompt to
    // load.
    if (flags & (MF_POPUP | MF_SEPARATOR)) {
        SetMessageText("");
        return;
    }
    SetMessageText(PromptOf(item));
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    int bottom = client.bottom;
    if (CStatusBar* bar = GetStatusBar(); bar && (bar->GetStyle() & WS_VISIBLE)) {
        // The status bar keeps itself to the bottom of the frame when told of a new size.
        bar->SendMessage(WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
        // Pane edges are absolute, so they are worked out again once the bar has its new width.
        bar->LayoutPanes();
        CRect r;
        bar->GetWindowRect(&r);
        bottom -= r.Height();
    }
    // A client area of 600 by 400 with a bar 20 high leaves the view 600 by 380. In a frame lower
    // than the bar the height stops at 0.
    if (HWND pane = win::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        win::MoveWindow(pane, 0, 0, client.right, std::max(0, bottom), TRUE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnClose()
{
    // SaveModified answering false keeps the frame open.
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->SaveModified())
        return;
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // WM_DESTROY reaches the frame before its children, so the view can still be found and its
    // document told. The handle is cleared only afterwards.
    if (CView* v = GetActiveView(); v && v->GetDocument())
        v->GetDocument()->OnCloseDocument();
    activeView_ = nullptr;
    Default();
}

void CFrameWnd::OnSetFocus(CWnd* old)
{
    // The keyboard belongs to the view.
    if (CView* v = GetActiveView(); v && v->IsWindowEnabled())
        v->SetFocus();
    else
        Default();
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only key messages can be accelerators. TRUE means the key has become a command and needs no
    // further handling.
    if (!msg || !m_hAccelTable || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return TranslateAccelerator(m_hWnd, m_hAccelTable, msg) != 0;
}

bool CFrameWnd::OnCmdMsg(UINT id, int code)
{
    // The view is asked first, then the frame's own map, then the application; the first to handle
    // the command ends the search.
    if (CView* v = GetActiveView(); v && v->OnCmdMsg(id, code))
        return true;
    if (DispatchOwnCommand(id, code))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

void CFrameWnd::BeginModalState()
{
    // Calls nest: only the outermost one disables the view, and only the matching last
    // EndModalState enables it. A view that was already disabled is remembered and stays so.
    if (modalDepth_++ > 0)
        return;
    CView* v = GetActiveView();
    viewWasEnabled_ = v && v->IsWindowEnabled();
    if (viewWasEnabled_)
        v->EnableWindow(FALSE);
}

void CFrameWnd::EndModalState()
{
    // A call without a matching begin is ignored, so the depth never goes below zero.
    if (modalDepth_ == 0 || --modalDepth_ > 0)
        return;
    if (CView* v = GetActiveView(); v && viewWasEnabled_)
        v->EnableWindow(TRUE);
}

void CFrameWnd::OnIdleUpdate()
{
    if (CStatusBar* bar = GetStatusBar())
        bar->UpdateIndicators();
}

} // namespace afx
