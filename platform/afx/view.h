// Views: the client of a frame that draws a document (OnDraw on screen and on the
// printer), and the scroll view whose drawing scrolls with its own scroll bars.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/doc.h"
#include "platform/afx/wnd.h"

namespace afx {

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CDocument* GetDocument() const { return document_; }
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) { Invalidate(TRUE); }
    virtual void OnPrepareDC(CDC* dc, void* printInfo = nullptr) {}
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    bool OnCmdMsg(UINT id, int code) override;
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) {}

protected:
    DECLARE_MESSAGE_MAP()
    ~CView() override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void PostNcDestroy() override { delete this; }

private:
    friend class CDocument;
    CDocument* document_ = nullptr;
};

inline constexpr int MM_NONE = 0;

// A view whose drawing is larger than its window: the window's scroll bars move the
// drawing; OnPrepareDC sets the mapping mode and the origin from the scroll position.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // Sizes in the mapping mode's units (MM_TEXT pixels or MM_LOMETRIC 0.1 mm); may
    // be called before the window exists and from OnDraw.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = CSize(0, 0), SIZE line = CSize(0, 0));
    CPoint GetScrollPosition() const;       // logical units
    CPoint GetDeviceScrollPosition() const; // pixels
    void ScrollToPosition(POINT logical);
    CSize GetTotalSize() const { return total_; }
    int GetMapMode() const { return mapMode_; }
    void OnPrepareDC(CDC* dc, void* printInfo = nullptr) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    int OnCreate(LPCREATESTRUCT cs);

private:
    void UpdateBars();
    void ScrollBy(int bar, UINT code, UINT pos);
    int mapMode_ = MM_NONE;
    CSize total_, page_, line_;          // logical
    CSize totalDev_, pageDev_, lineDev_; // pixels
};

} // namespace afx
