// The frame window of a single-document program with its status bar, and the
// layer's window-creation traits for it.
#pragma once

#include <vector>

#include "platform/afx/doc.h"
#include "platform/afx/wnd.h"

namespace afx {

class CView;

// The status bar at the bottom of a frame: panes for a message (pane 0) and the
// indicators of the lock keys, shown while the lock is on.
class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
private:
    using CWnd::Create; // a bar is made only as its frame's child, by the Create below

public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    // ID_SEPARATOR (the stretching message pane), ID_INDICATOR_CAPS, _NUM, _SCRL or a
    // string id whose text fills the pane.
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(ids_.size()); }
    UINT GetItemID(int index) const;
    // Shows the lock indicators as the keys stand.
    void UpdateIndicators();
    // Places the panes for the bar's width (pane 0 takes what the others leave).
    void LayoutPanes();

private:
    std::vector<UINT> ids_;
    std::vector<int> widths_;
    std::vector<CString> indicatorTexts_;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
private:
    using CWnd::Create; // a frame is made by LoadFrame or the Create below

public:
    CFrameWnd() = default;

    // Makes the frame with the resources of id: menu, icon, accelerators and the title
    // (the template string's first part).
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, CWnd* parent = nullptr,
                LPCTSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    bool OnCmdMsg(UINT id, int code) override;
    // The view gets the client area less the status bar.
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    // The view whose window is the frame's pane (null once it is gone).
    CView* GetActiveView() const;
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Pane 0 of the status bar.
    void SetMessageText(LPCTSTR text);
    void SetMessageText(UINT id);
    CStatusBar* GetStatusBar() const;

    // While a modal box or dialog is up: the frame and its view are disabled.
    void BeginModalState() override;
    void EndModalState() override;
    // Called by the application's loop when it is idle.
    virtual void OnIdleUpdate();

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    UINT m_nIDHelp = 0;

protected:
    DECLARE_MESSAGE_MAP()
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    void PostNcDestroy() override { delete this; }

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnSetFocus(CWnd* old);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

private:
    HWND activeView_ = nullptr;
    int modalDepth_ = 0;
    bool viewWasEnabled_ = true;
    CString idleText_;
    HICON icon_ = nullptr;
    bool addToTitle_ = false;
};

} // namespace afx
