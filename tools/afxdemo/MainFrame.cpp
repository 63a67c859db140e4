/*
 * Fixes the frame's size and style before the window exists, then adds the status bar once it
 * does. A failure in OnCreate returns -1, which cancels the window.
 */
#include "tools/afxdemo/MainFrame.h"

#include "tools/afxdemo/resources.h"

namespace afxdemo {

using namespace afx;

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {
// The separator is the stretching pane that shows messages; the count passed to SetIndicators must
// match this array.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    cs.cx = 650;
    cs.cy = 508;
    // Centres the frame: a 1024 x 768 screen gives 187, 130.
    cs.x = (GetSystemMetrics(SM_CXSCREEN) - cs.cx) / 2;
    cs.y = (GetSystemMetrics(SM_CYSCREEN) - cs.cy) / 2;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!statusBar.Create(this) || !statusBar.SetIndicators(kIndicators, 4))
        return -1;
    return 0;
}

void CMainFrame::OnHelp()
{
    // The demo's help page, at the topic of the frame.
    if (!win::WinHelp(m_hWnd, "afxdemo.hlp", HELP_CONTEXT, 101))
        MessageBox("Unable to activate help", nullptr, MB_OK | MB_ICONINFORMATION);
}

} // namespace afxdemo
