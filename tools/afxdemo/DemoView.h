// The drawing view: the options and sums of the document, a grid, a ruler in 0.1 mm.
// The menu's commands for the dialogs are handled here, beside the document.
#pragma once

#include "platform/afx/afx.h"
#include "tools/afxdemo/DemoDoc.h"

namespace afxdemo {

using namespace afx;

class CDemoView : public CView {
    DECLARE_DYNCREATE(CDemoView)
public:
    CDemoDoc* Doc() const { return static_cast<CDemoDoc*>(GetDocument()); }
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnOptions();
    void OnSheet();
    void OnStatement();
    void OnGrid();
    BOOL OnEraseBkgnd(CDC* dc);
    void Say(UINT id);
    bool grid_ = true;
};

} // namespace afxdemo
