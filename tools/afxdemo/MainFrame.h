// The demo's frame: 650 x 508 without a sizing border, a status bar with the lock
// indicators, and the help command.
#pragma once

#include "platform/afx/afx.h"

namespace afxdemo {

using namespace afx;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CStatusBar statusBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnHelp();
};

} // namespace afxdemo
