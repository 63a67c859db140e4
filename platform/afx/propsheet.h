// Property sheets: a tab per page over platform/ui's tab control, with OK, Cancel,
// Apply and Help. A page's window (and its OnInitDialog) comes on its first activation.
#pragma once

#include <vector>

#include "platform/afx/dialog.h"

namespace afx {

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0) : CDialog(templateId) {}
    // Enables the sheet's Apply while any page is modified.
    void SetModified(BOOL modified = TRUE);
    bool IsModified() const { return modified_; }
    virtual BOOL OnSetActive() { return TRUE; }
    // False keeps the page in front (a check failed).
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // False keeps the sheet open with this page in front.
    virtual BOOL OnApply();
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCmdMsg(UINT id, int code) override;
    CPropertySheet* GetSheet() const { return sheet_; }
    // The tab's caption: the template's caption.
    CString GetCaption() const;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    bool modified_ = false;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    // The page stays the program's; the sheet only shows it.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return active_; }
    CPropertyPage* GetActivePage() const { return GetPage(active_); }
    // False when the page in front refused to leave.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    void SetTitle(LPCTSTR title);
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    bool OnCmdMsg(UINT id, int code) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Apply enabled while a page is modified.
    void UpdateApply();
    // The Apply step: the front page's OnKillActive, then OnApply of each page that has
    // a window, in order; false at the first refusal, with that page in front.
    bool ApplyPages();

protected:
    DECLARE_MESSAGE_MAP()
    BOOL HandleInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK();
    void OnCancel();
    void OnApplyNow();

private:
    CRect PageRect() const;
    CString caption_;
    UINT captionId_ = 0;
    CWnd* parent_ = nullptr;
    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    UINT selectFirst_ = 0;
    bool ended_ = false;
    INT_PTR result_ = -1;
    int tabRowsExtra_ = 0; // the height of the tab rows beyond the first
};

// The print dialog of the one printer; with PD_RETURNDC the printer DC comes back.
class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly = FALSE,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;
    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    // The printer DC (the caller deletes it), or null.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    HDC CreatePrinterDC();
    int GetCopies() const { return m_pd.nCopies; }
    PRINTDLG m_pd;
};

// The standard box for a print job that could not start.
void AfxReportPrintStartFailure(CWnd* owner = nullptr);

} // namespace afx
