// The main window of 1000: a thin border and a system menu, no caption, 650 x 519,
// centred on the screen; no menu bar.
#pragma once

#include "platform/afx/afx.h"

namespace thousand {

inline constexpr int kFrameWidth = 650, kFrameHeight = 519;

class CMainFrame : public afx::CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    afx::BOOL PreCreateWindow(afx::CREATESTRUCT& cs) override;
};

} // namespace thousand
