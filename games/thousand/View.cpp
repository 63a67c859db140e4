#include "games/thousand/View.h"

#include "games/thousand/thousand_layout.h"

namespace thousand {

using namespace afx;
namespace L = layout;

IMPLEMENT_DYNCREATE(CMy1000View, CView)

BEGIN_MESSAGE_MAP(CMy1000View, CView)
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CMy1000View::CMy1000View()
    : normalCursor_(win::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(L::kCursorNormalResource))),
      cardCursor_(win::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(L::kCursorCardResource))),
      surface_(*this, digits_), random_(SeedFromClock()), game_(surface_, random_)
{
}

BOOL CMy1000View::PreCreateWindow(CREATESTRUCT& cs)
{
    // No double clicks: each press of the button is a click, so a quick second click is
    // a step of its own rather than a double click the game never sees.
    cs.lpszClass =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, win::LoadCursor(nullptr, IDC_ARROW), ViewBackground());
    return CView::PreCreateWindow(cs);
}

void CMy1000View::OnLButtonDown(UINT, CPoint point)
{
    game_.OnLButtonDown(ClientPoint{point.x, point.y});
    if (game_.State().clickPending)
        InvalidateRect(nullptr, TRUE);
}

BOOL CMy1000View::OnEraseBkgnd(CDC* dc)
{
    // The game's pictures are never erased; the client beyond them (its right 4 and
    // bottom 33 pixels) is the view's background.
    const CRect pictures(0, 0, L::kScreenWidth, L::kScreenHeight);
    const CRect beyond[] = {{pictures.right, 0, L::kClientWidth, L::kClientHeight},
                            {0, pictures.bottom, pictures.right, L::kClientHeight}};
    for (const CRect& r : beyond)
        win::FillRect(dc->m_hDC, &r, ViewBackground());
    return game_.OnEraseBkgnd();
}

void CMy1000View::OnDraw(CDC*)
{
    game_.OnDraw();
}

BOOL CMy1000View::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(&p);
    int cursor = game_.OnSetCursor(ClientPoint{p.x, p.y}.ToWindow());
    HCURSOR c = cursor == kCursorCard ? cardCursor_ : normalCursor_;
    SetCursor(c ? c : win::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

} // namespace thousand
