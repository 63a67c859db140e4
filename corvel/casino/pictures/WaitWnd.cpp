/*
 * Animates a row of cells while a blocking call runs. Start sets a 200 ms timer, whose messages
 * step the bar and repaint the window at once; Stop resets the bar and ends the timer. The timer
 * only advances if something dispatches this thread's messages during the call.
 */
#include "corvel/casino/pictures/WaitWnd.h"

namespace corvel {

using namespace afx;

void WaitBar::Tick()
{
    position += step;
    // Rising from 17 gives 18, which turns the bar and leaves 16, so full is shown once.
    if (position > limit) {
        step = -step;
        position = limit - 1;
    }
    // Only a falling bar turns at 0; one rising from -3 passes through it.
    if (position == 0 && step < 0) {
        step = -step;
        position = 2;
    }
}

COLORREF WaitBar::CellColour(int i) const
{
    // Two positions light one cell: 9 / 2 lights four, while -3 to 1 light none.
    if (i < position / 2)
        return i < 4 ? RGB(0, 255, 0) : RGB(255, 255, 0);
    return step < 0 ? RGB(255, 0, 0) : RGB(128, 128, 128);
}

void WaitBar::Paint(CDC* dc, const CRect& client) const
{
    dc->FillSolidRect(&client, RGB(0, 0, 0));
    for (int i = 0; i < limit / 2; ++i) {
        CRect r = CellRect(i);
        dc->FillSolidRect(&r, CellColour(i));
    }
}

BEGIN_MESSAGE_MAP(CWaitWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWaitWnd::CWaitWnd(HWND parent, int x, int y)
{
    CRect r(x, y, x + kWaitWndWidth, y + kWaitWndHeight);
    CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, r, CWnd::FromHandle(parent), kWaitWndId);
}

CWaitWnd::~CWaitWnd()
{
    if (GetSafeHwnd()) {
        KillTimer(1);
        DestroyWindow();
    }
}

void CWaitWnd::Start()
{
    if (GetSafeHwnd())
        SetTimer(1, 200);
}

void CWaitWnd::Stop()
{
    bar_.Reset();
    if (GetSafeHwnd()) {
        KillTimer(1);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CWaitWnd::OnTimer(UINT_PTR id)
{
    if (id != 1)
        return;
    bar_.Tick();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CWaitWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    bar_.Paint(&dc, client);
}

void InstallWaitWindow()
{
    SetWaitIndicatorFactory([](win::HWND parent, int x, int y) -> std::unique_ptr<WaitIndicator> {
        return std::make_unique<CWaitWnd>(parent, x, y);
    });
}

} // namespace corvel
