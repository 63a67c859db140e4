#include "games/thousand/MainFrame.h"

namespace thousand {

using namespace afx;

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // A thin border and the system menu, no caption: a top-level window without
    // WS_POPUP would always get a caption from the window system.
    cs.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    cs.cx = kFrameWidth;
    cs.cy = kFrameHeight;
    cs.x = (GetSystemMetrics(SM_CXSCREEN) - kFrameWidth) / 2;
    // 525, not the height: the window sits 3 pixels above the centre.
    cs.y = (GetSystemMetrics(SM_CYSCREEN) - 525) / 2;
    // Menu 128 holds one empty entry; a bar for it would push the table down and cut
    // the client below the table's 644 x 513.
    cs.hMenu = nullptr;
    return CFrameWnd::PreCreateWindow(cs);
}

} // namespace thousand
