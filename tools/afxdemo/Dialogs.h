// The demo's dialogs: Options (data exchange), the two-page sheet, and the statement
// whose scroll view in 0.1 mm units prints on one page.
#pragma once

#include "platform/afx/afx.h"
#include "tools/afxdemo/DemoDoc.h"
#include "tools/afxdemo/resources.h"

namespace afxdemo {

using namespace afx;

class COptionsDialog : public CDialog {
public:
    explicit COptionsDialog(CWnd* parent);
    CString name, table;
    int sound = 1;
    int speed = 0;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};

class CAmountPage : public CPropertyPage {
public:
    CAmountPage(UINT id, double& total) : CPropertyPage(id), total_(total) {}
    CString amount, method;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnAmountChange();

private:
    double& total_;
};

// The statement table, drawn the same on screen and on paper.
class CStatementView : public CScrollView {
    DECLARE_DYNCREATE(CStatementView)
public:
    CStatementView();
    void OnDraw(CDC* dc) override;
    // Asks for the printer and prints one page; false when nothing was printed.
    bool PrintPage();

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
};

class CStatementDialog : public CDialog {
public:
    explicit CStatementDialog(CWnd* parent) : CDialog(kStatementDialog, parent) {}
    BOOL OnInitDialog() override;
    bool printed = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPrint();
    CStatementView* view_ = nullptr;
};

} // namespace afxdemo
