// The one view of 1000: each left click is one step of the game, drawn in OnDraw; the
// background is never erased but repainted from the game when no click is pending;
// the cursor lights what lies under it.
#pragma once

#include "games/thousand/Random.h"
#include "games/thousand/ThousandGame.h"
#include "games/thousand/WindowSurface.h"
#include "platform/afx/afx.h"

namespace thousand {

class CMy1000View : public afx::CView {
    DECLARE_DYNCREATE(CMy1000View)
public:
    CMy1000View();
    void OnDraw(afx::CDC* dc) override;
    afx::BOOL PreCreateWindow(afx::CREATESTRUCT& cs) override;
    ThousandGame& Game() { return game_; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnLButtonDown(afx::UINT flags, afx::CPoint point);
    afx::BOOL OnEraseBkgnd(afx::CDC* dc);
    afx::BOOL OnSetCursor(afx::CWnd* wnd, afx::UINT hitTest, afx::UINT message);

private:
    DigitLists digits_;
    afx::HCURSOR normalCursor_ = nullptr, cardCursor_ = nullptr;
    WindowSurface surface_;
    LcgRandom random_;
    ThousandGame game_;
};

} // namespace thousand
