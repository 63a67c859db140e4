// The farewell window after the exit door: a document-and-view frame showing the
// farewell picture until the player closes it or chooses "E&xit".
#pragma once

#include <memory>

#include "corvel/casino/pictures/BitmapFont.h"
#include "platform/afx/afx.h"

namespace corvel {

class CCasinoDoc : public afx::CDocument {
    DECLARE_DYNCREATE(CCasinoDoc)
};

class CMainFrame : public afx::CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};

class CCasinoView : public afx::CView {
    DECLARE_DYNCREATE(CCasinoView)
public:
    CCasinoView();
    ~CCasinoView() override;
    void OnInitialUpdate() override;
    void OnDraw(afx::CDC* dc) override;

    std::unique_ptr<CBitmapFont> alphabetFont;
    std::unique_ptr<CDibBitmap> background;
    afx::CPalette* palette = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }
};

} // namespace corvel
