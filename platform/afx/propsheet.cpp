/*
 * Runs a modal property sheet, a tab control with one child dialog per page and a row of buttons,
 * and wraps the print dialog. DoModal runs the sheet, and OnInitDialog builds the controls and
 * activates the starting page. A page's window is made on its first activation and afterwards only
 * hidden, so Apply and Cancel visit just the pages that have one. The tab selection, the visible
 * page and the command routing all hang on active_, which is -1 while no page is in front.
 */
#include "platform/afx/propsheet.h"

#include "platform/afx/app.h"

namespace afx {

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// OnNotify recognises the sheet's own tabs by this id.
constexpr int kTabId = 0x3020;
constexpr int kMargin = 6;
constexpr int kTabStrip = 24; // the tabs' row above a page
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;

// Dialog units to pixels: a width of 4 units is one kDialogBaseX, a height of 8 units one
// kDialogBaseY. Multiplying before dividing keeps the fraction until the end.
SIZE TemplatePixels(const DialogTemplate& t)
{
    return SIZE{t.cx * kDialogBaseX / 4, t.cy * kDialogBaseY / 8};
}

// Callers must allow for null: such a page has an empty caption, adds nothing to the sheet's size
// and cannot be activated.
const DialogTemplate* PageTemplate(const CPropertyPage* page)
{
    return ui::FindDialogTemplate(MAKEINTRESOURCE(static_cast<WORD>(page->m_nIDTemplate)));
}

} // namespace

// Pages.

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

void CPropertyPage::SetModified(BOOL modified)
{
    // The flag holds even before the sheet has a window. UpdateApply then does nothing, and the
    // first SetActivePage brings the button up to date.
    modified_ = modified != FALSE;
    if (sheet_)
        sheet_->UpdateApply();
}

BOOL CPropertyPage::OnApply()
{
    // The base OnOK is empty, so a page that overrides only OnOK still gets its work done by
    // Apply.
    OnOK();
    return TRUE;
}

CString CPropertyPage::GetCaption() const
{
    const DialogTemplate* t = PageTemplate(this);
    return t && t->caption ? CString(t->caption) : CString();
}

bool CPropertyPage::OnCmdMsg(UINT id, int code)
{
    // OK and Cancel of the page's keys (Enter, Escape) are the sheet's.
    if ((id == IDOK || id == IDCANCEL) && sheet_ && sheet_->m_hWnd) {
        sheet_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
        return true;
    }
    return DispatchOwnCommand(id, code);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg)
{
    return CDialog::PreTranslateMessage(msg);
}

// The sheet.

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : captionId_(captionId), parent_(parent), selectFirst_(selectPage)
{
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : caption_(caption), parent_(parent), selectFirst_(selectPage)
{
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    page->sheet_ = this;
    pages_.push_back(page);
    // Before the sheet is shown the page is only stored, and OnInitDialog inserts its tab later.
    if (m_hWnd) {
        CString cap = page->GetCaption();
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = cap.GetBuffer(cap.GetLength());
        SendDlgItemMessage(kTabId, TCM_INSERTITEM, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
    }
}

// An index outside the list, -1 included, gives null, so GetActivePage is null while no page is in
// front.
CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR title)
{
    caption_ = title ? title : "";
    // Without this DoModal would load the string resource over the new title.
    captionId_ = 0;
    if (m_hWnd)
        SetWindowText(caption_);
}

INT_PTR CPropertySheet::DoModal()
{
    if (pages_.empty())
        return -1;
    // The caption's string is read when the sheet is shown.
    if (captionId_)
        caption_ = LoadStringResource(captionId_);
    captionId_ = 0;
    DialogTemplate t;
    t.caption = caption_;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Only a starting size; OnInitDialog resizes the sheet to fit its largest page.
    t.cx = 100;
    t.cy = 60;
    ended_ = false;
    result_ = -1;
    // An index left from an earlier run would make SetActivePage take the page for already active
    // and never create its window.
    active_ = -1;
    detail::RunModalDialogObject(this, t, parent_, ended_);
    // The page windows are children and go with the sheet. Clearing the handles makes the next
    // DoModal create them afresh.
    for (CPropertyPage* p : pages_)
        p->m_hWnd = nullptr;
    return ended_ ? result_ : IDCANCEL;
}

void CPropertySheet::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (m_hWnd)
        win::EndDialog(m_hWnd, result);
}

BOOL CPropertySheet::HandleInitDialog()
{
    return OnInitDialog();
}

// The area shared by all pages, as large as the widest and the tallest template need, so switching
// pages never resizes the sheet.
CRect CPropertySheet::PageRect() const
{
    SIZE most{0, 0};
    for (const CPropertyPage* p : pages_)
        if (const DialogTemplate* t = PageTemplate(p)) {
            SIZE s = TemplatePixels(*t);
            most.cx = std::max(most.cx, s.cx);
            most.cy = std::max(most.cy, s.cy);
        }
    // Wide enough for the row of four buttons under the tabs.
    most.cx = std::max<LONG>(most.cx, 4 * kButtonW + 3 * kMargin - 8);
    // With a single tab row this is x = 10 and y = 34.
    int x = kMargin + 4, y = kMargin + kTabStrip + tabRowsExtra_ + 4;
    return CRect(x, y, x + most.cx, y + most.cy);
}

BOOL CPropertySheet::OnInitDialog()
{
    // Layout takes two passes: the tab control is first sized for one row, then the tabs are
    // inserted and measured, and PageRect is taken again with the extra rows counted.
    tabRowsExtra_ = 0;
    CRect page = PageRect();
    CRect tab(kMargin, kMargin, page.right + 4, page.bottom + 4);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    // Child controls do not inherit the parent's font, so each one is given it here.
    auto make = [&](const char* cls, const char* text, DWORD style, CRect r, int id) {
        HWND h = win::CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(),
                                     r.Height(), m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                                     nullptr, nullptr);
        if (h && font)
            win::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        return h;
    };
    // Stacked tabs: more tabs than one row holds take further rows above the pages.
    HWND tabs = make(WC_TABCONTROL, "", WS_TABSTOP | TCS_MULTILINE, tab, kTabId);
    for (size_t i = 0; i < pages_.size(); ++i) {
        CString cap = pages_[i]->GetCaption();
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = cap.GetBuffer(cap.GetLength());
        SendDlgItemMessage(kTabId, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }
    // The distance between the bottoms of the first and last tabs is the height of the added rows:
    // bottoms at 24 and 44 give 20, a single row gives 0.
    RECT first{}, last{};
    if (!pages_.empty() && SendDlgItemMessage(kTabId, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) &&
        SendDlgItemMessage(kTabId, TCM_GETITEMRECT, pages_.size() - 1, reinterpret_cast<LPARAM>(&last)))
        tabRowsExtra_ = std::max<int>(0, last.bottom - first.bottom);
    page = PageRect();
    tab = CRect(kMargin, kMargin, page.right + 4, page.bottom + 4);
    if (tabs)
        win::MoveWindow(tabs, tab.left, tab.top, tab.Width(), tab.Height(), TRUE);
    int buttonsY = tab.bottom + kMargin + 2;
    CRect client(0, 0, tab.right + kMargin, buttonsY + kButtonH + kMargin + 2);
    // SetWindowPos takes the outer size, so the frame and caption are added to the client area
    // first.
    CRect outer = client;
    CalcWindowRect(&outer);
    SetWindowPos(nullptr, 0, 0, outer.Width(), outer.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    struct Button {
        const char* text;
        int id;
        DWORD style;
    };
    const Button buttons[] = {{"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP},
                              {"Cancel", IDCANCEL, WS_TABSTOP},
                              {"&Apply", static_cast<int>(ID_APPLY_NOW), WS_TABSTOP | WS_DISABLED},
                              {"Help", static_cast<int>(ID_HELP), WS_TABSTOP}};
    // At the minimum page width of 310, client.right is 330 and x is 6, so the buttons span 6 to
    // 324, exactly the tab control's width.
    int x = client.right - kMargin - 4 * kButtonW - 3 * kMargin;
    for (const Button& b : buttons) {
        make("BUTTON", b.text, b.style, CRect(x, buttonsY, x + kButtonW, buttonsY + kButtonH), b.id);
        x += kButtonW + kMargin;
    }
    SendMessage(DM_SETDEFID, IDOK, 0);
    SetWindowText(caption_);
    CenterWindow();
    // A start index past the end falls back to the last page: 7 with three pages selects 2. This
    // relies on DoModal turning away an empty sheet.
    SetActivePage(static_cast<int>(std::min<UINT>(selectFirst_, static_cast<UINT>(pages_.size() - 1))));
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page)
            return SetActivePage(static_cast<int>(i));
    return FALSE;
}

// The page in front is asked to leave before anything changes; only then is the next page's window
// made if needed, and active_ moved.
BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* next = GetPage(index);
    if (!next || !m_hWnd)
        return FALSE;
    if (index == active_)
        return TRUE;
    if (CPropertyPage* cur = GetActivePage()) {
        if (cur->m_hWnd && !cur->OnKillActive()) {
            // Keeps the selected tab in step with the page that stays.
            SendDlgItemMessage(kTabId, TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
            return FALSE;
        }
        if (cur->m_hWnd)
            cur->ShowWindow(SW_HIDE);
    }
    if (!next->m_hWnd) {
        const DialogTemplate* t = PageTemplate(next);
        if (!t)
            return FALSE;
        // A copy is restyled, leaving the template itself untouched. The page becomes a frameless
        // child, and without WS_VISIBLE it stays hidden until it has been placed.
        DialogTemplate child = *t;
        child.style =
            (t->style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | WS_THICKFRAME)) |
            WS_CHILD;
        child.x = child.y = 0;
        HWND h = CreateDialogIndirectParam(AfxGetInstanceHandle(), &child, m_hWnd, &DialogObjectProc,
                                           reinterpret_cast<LPARAM>(next));
        if (!h)
            return FALSE;
        CRect r = PageRect();
        win::MoveWindow(h, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    // Set before OnSetActive, so a page that asks the sheet for the active page there finds
    // itself.
    active_ = index;
    SendDlgItemMessage(kTabId, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    UpdateApply();
    return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    if (h && h->idFrom == kTabId) {
        // TRUE in *result stops the tab control from switching; it is set when the page's
        // OnKillActive refuses.
        if (h->code == TCN_SELCHANGING) {
            CPropertyPage* cur = GetActivePage();
            *result = cur && cur->m_hWnd && !cur->OnKillActive() ? TRUE : FALSE;
            return TRUE;
        }
        if (h->code == TCN_SELCHANGE) {
            int sel = static_cast<int>(SendDlgItemMessage(kTabId, TCM_GETCURSEL));
            // The page in front has already agreed to leave.
            if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd && sel != active_)
                cur->ShowWindow(SW_HIDE);
            int was = active_;
            // With no active page, SetActivePage does not run OnKillActive a second time. If the
            // new page cannot be created, the old index is restored and its page shown again.
            active_ = -1;
            if (!SetActivePage(sel)) {
                active_ = was;
                if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd)
                    cur->ShowWindow(SW_SHOW);
            }
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

bool CPropertySheet::OnCmdMsg(UINT id, int code)
{
    if (DispatchOwnCommand(id, code))
        return true;
    // What the sheet does not take (Help) goes to the page in front.
    CPropertyPage* page = GetActivePage();
    // The page's own rows are run directly, since its OnCmdMsg would send OK and Cancel back to
    // the sheet.
    return page && page->m_hWnd && page->DispatchOwnCommand(id, code);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages reach IsDialogMessage, which turns Tab, Enter and Escape into dialog
    // navigation.
    if (!m_hWnd || !msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return IsDialogMessage(m_hWnd, msg);
}

void CPropertySheet::UpdateApply()
{
    if (!m_hWnd)
        return;
    bool any = false;
    for (const CPropertyPage* p : pages_)
        any = any || p->modified_;
    if (HWND apply = win::GetDlgItem(m_hWnd, static_cast<int>(ID_APPLY_NOW)))
        win::EnableWindow(apply, any);
}

bool CPropertySheet::ApplyPages()
{
    CPropertyPage* front = GetActivePage();
    // The other pages passed this check when they were left; the front page has not yet been
    // asked.
    if (front && front->m_hWnd && !front->OnKillActive())
        return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        CPropertyPage* p = pages_[i];
        // A page never shown has no window, hence no input to apply.
        if (!p->m_hWnd)
            continue;
        if (!p->OnApply()) {
            if (static_cast<int>(i) != active_) {
                int was = active_;
                if (CPropertyPage* cur = GetPage(was); cur && cur->m_hWnd)
                    cur->ShowWindow(SW_HIDE);
                // Lets SetActivePage bring the refusing page forward without asking the front page
                // again.
                active_ = -1;
                SetActivePage(static_cast<int>(i));
            }
            return false;
        }
        // Cleared page by page: if the second of three pages refuses, the first is already
        // unmodified and the other two keep their flags.
        p->modified_ = false;
    }
    UpdateApply();
    return true;
}

void CPropertySheet::OnOK()
{
    if (ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    // No OnKillActive here, so input that fails a check cannot keep the sheet from closing.
    for (CPropertyPage* p : pages_)
        if (p->m_hWnd)
            p->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    // The result is not needed, as the sheet stays open either way.
    ApplyPages();
}

// Printing.

CPrintDialog::CPrintDialog(BOOL, DWORD flags, CWnd* parent)
{
    // PD_RETURNDC is added whatever the caller passes, because GetPrinterDC depends on it.
    m_pd.Flags = flags | PD_RETURNDC;
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal()
{
    if (!m_pd.hwndOwner)
        m_pd.hwndOwner = GetActiveWindow();
    // After a cancel GetPrinterDC must give null, not the handle of an earlier run.
    m_pd.hDC = nullptr;
    return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // PD_RETURNDEFAULT fetches the default printer without showing the dialog. Setting it on a
    // copy keeps a later DoModal interactive.
    PRINTDLG pd = m_pd;
    pd.Flags |= PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlg(&pd))
        return nullptr;
    m_pd.hDC = pd.hDC;
    return pd.hDC;
}

void AfxReportPrintStartFailure(CWnd* owner)
{
    CString text = "Failed to start the print job.";
    // The owner may be null or have no window yet; the box then appears through AfxMessageBox.
    if (owner && owner->m_hWnd)
        owner->MessageBox(text, AfxGetAppTitle(), MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace afx
