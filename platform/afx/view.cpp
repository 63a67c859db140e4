/*
 * Connects a window to a document's drawing and, in the scroll view, shifts that drawing by the
 * scroll bars' positions. A view joins its document at WM_CREATE through the creation context and
 * leaves it in its destructor. Painting goes through OnPrepareDC and then OnDraw, so a drawing can
 * use logical units and ignore scrolling. The scroll view keeps its sizes both in logical units
 * and in pixels, and the bars work in pixels. Changes of size or extent lead to UpdateBars, and
 * bar messages lead to ScrollBy.
 */
#include "platform/afx/view.h"

#include <algorithm>

#include "platform/afx/frame.h"

namespace afx {

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView()
{
    // The document must drop its pointer to this view before the object is gone. A view that never
    // joined one has null here.
    if (document_)
        document_->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The edge is added to whatever the caller asked for, while the window class is chosen only if
    // none was given. The redraw styles repaint the whole view when its size changes.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, win::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    // The default handling runs first, and a refusal ends the creation before the document learns
    // of the view.
    if (Default() == -1)
        return -1;
    // The cast is unchecked, so a view's creation parameter must be a CCreateContext or null.
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // The mapping mode and origin must be set before drawing; without this call a scrolled view
    // would paint its top left part again.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

bool CView::OnCmdMsg(UINT id, int code)
{
    // The view's own map comes first and the document's second. A false result lets the caller try
    // further targets.
    if (DispatchOwnCommand(id, code))
        return true;
    return document_ && document_->OnCmdMsg(id, code);
}

// The scroll view.

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// Logical lengths of the mapping mode in screen pixels.
CSize ToDevice(int mapMode, SIZE logical)
{
    // Sizes in other modes are taken as pixels already. For MM_LOMETRIC a memory DC does the
    // conversion: 2000 units at 96 dots per inch become 756 pixels. The signs are dropped, since y
    // comes out negative.
    if (mapMode != MM_LOMETRIC)
        return logical;
    CDC dc;
    dc.Attach(CreateCompatibleDC(nullptr));
    dc.SetMapMode(MM_LOMETRIC);
    CSize s = logical;
    dc.LPtoDP(&s);
    return CSize(std::abs(s.cx), std::abs(s.cy));
}

} // namespace

void CScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line)
{
    mapMode_ = mapMode;
    total_ = total;
    page_ = page;
    line_ = line;
    totalDev_ = ToDevice(mapMode, total);
    pageDev_ = ToDevice(mapMode, page);
    lineDev_ = ToDevice(mapMode, line);
    // Without a window the sizes are only stored, and OnCreate or OnSize applies them later.
    if (m_hWnd)
        UpdateBars();
}

int CScrollView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    if (mapMode_ != MM_NONE)
        UpdateBars();
    return 0;
}

void CScrollView::UpdateBars()
{
    if (!m_hWnd || mapMode_ == MM_NONE)
        return;
    // The client as it would be without bars, then the bars each direction needs.
    CRect client;
    GetClientRect(&client);
    DWORD style = GetStyle();
    int barW = GetSystemMetrics(SM_CXVSCROLL), barH = GetSystemMetrics(SM_CYHSCROLL);
    // A visible bar has already been taken from the client, so its width is added back. The
    // outcome then does not depend on which bars show now.
    int fullW = client.Width() + ((style & WS_VSCROLL) ? barW : 0);
    int fullH = client.Height() + ((style & WS_HSCROLL) ? barH : 0);
    bool needH = totalDev_.cx > fullW, needV = totalDev_.cy > fullH;
    // One bar takes room from the other direction. With a full width of 300, a bar of 17 and a
    // drawing 290 wide, a vertical bar leaves 283, so the horizontal bar is needed too.
    if (needV && !needH)
        needH = totalDev_.cx > fullW - barW;
    if (needH && !needV)
        needV = totalDev_.cy > fullH - barH;
    int viewW = fullW - (needV ? barW : 0), viewH = fullH - (needH ? barH : 0);
    auto setBar = [&](int bar, bool need, int total, int page) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // Positions run from 0 to total - 1 with the page included, so the furthest one is total -
        // page.
        si.nMax = need ? total - 1 : 0;
        si.nPage = need ? static_cast<UINT>(std::max(1, page)) : 0;
        si.nPos = need ? GetScrollPos(bar) : 0;
        win::SetScrollInfo(m_hWnd, bar, &si, TRUE);
    };
    // The bars' values first: showing a bar sends WM_SIZE, which comes back here.
    setBar(SB_HORZ, needH, totalDev_.cx, viewW);
    setBar(SB_VERT, needV, totalDev_.cy, viewH);
    if (((style & WS_HSCROLL) != 0) != needH)
        ShowScrollBar(SB_HORZ, needH);
    // The style is read again because showing the first bar may have come back here through
    // WM_SIZE and already changed this one.
    if (((GetStyle() & WS_VSCROLL) != 0) != needV)
        ShowScrollBar(SB_VERT, needV);
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    if (!m_hWnd)
        return CPoint();
    // A direction without a bar counts as unscrolled, whatever position it may still store.
    return CPoint((GetStyle() & WS_HSCROLL) ? GetScrollPos(SB_HORZ) : 0,
                  (GetStyle() & WS_VSCROLL) ? GetScrollPos(SB_VERT) : 0);
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint d = GetDeviceScrollPosition();
    if (mapMode_ != MM_LOMETRIC)
        return d;
    CDC dc;
    dc.Attach(CreateCompatibleDC(nullptr));
    dc.SetMapMode(MM_LOMETRIC);
    dc.DPtoLP(&d);
    return d;
}

void CScrollView::ScrollToPosition(POINT logical)
{
    // Logical y is negative further down, so its size is taken before the conversion to a bar
    // position.
    CSize dev = ToDevice(mapMode_, CSize(logical.x, std::abs(logical.y)));
    SetScrollPos(SB_HORZ, dev.cx);
    SetScrollPos(SB_VERT, dev.cy);
    Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* dc, void* printInfo)
{
    if (!dc)
        return;
    dc->SetMapMode(mapMode_ == MM_NONE ? MM_TEXT : mapMode_);
    // A printed page has its own origin, so the screen's scroll position must not move it.
    if (dc->IsPrinting())
        return;
    CPoint pos = GetDeviceScrollPosition();
    // A position of 100 puts the origin 100 pixels above the client, so the drawing moves up by
    // that much.
    dc->SetViewportOrg(-pos.x, -pos.y);
    CView::OnPrepareDC(dc, printInfo);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    Default();
    UpdateBars();
}

// The position that comes with the message is left unused: it has 16 bits, while nTrackPos carries
// the full value during a drag.
void CScrollView::ScrollBy(int bar, UINT code, UINT)
{
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, &si))
        return;
    bool horz = bar == SB_HORZ;
    int page = static_cast<int>(si.nPage);
    // Without a line size a step is a tenth of the page, and at least 1 so that the arrows still
    // move.
    int line = horz ? (lineDev_.cx > 0 ? lineDev_.cx : std::max(1, page / 10))
                    : (lineDev_.cy > 0 ? lineDev_.cy : std::max(1, page / 10));
    int pageStep = horz ? (pageDev_.cx > 0 ? pageDev_.cx : page) : (pageDev_.cy > 0 ? pageDev_.cy : page);
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= pageStep;
        break;
    case SB_PAGEDOWN:
        pos += pageStep;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = si.nTrackPos;
        break;
    case SB_TOP:
        pos = si.nMin;
        break;
    case SB_BOTTOM:
        pos = si.nMax;
        break;
    default:
        return;
    }
    // The last position that still fills the page: with nMax 755 and a page of 200 it is 556. The
    // outer max keeps it from falling below nMin when the page is larger than the range.
    int top = std::max(si.nMin, si.nMax - page + 1);
    pos = std::clamp(pos, si.nMin, top);
    // At either end nothing has moved, so there is no repaint.
    if (pos == si.nPos)
        return;
    SetScrollPos(bar, pos);
    Invalidate(TRUE);
    // Paints at once instead of waiting for the queue, so the drawing follows the thumb during a
    // drag.
    UpdateWindow();
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    ScrollBy(SB_HORZ, code, pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    ScrollBy(SB_VERT, code, pos);
}

} // namespace afx
