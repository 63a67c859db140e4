/*
 * Carries values between the dialogs' controls and their members, books amounts and draws the
 * statement. The combo boxes are filled before the base OnInitDialog, which runs DoDataExchange to
 * show the members. An amount page collects its text on each change and adds it to the caller's
 * total in OnApply. The statement dialog hosts a scroll view whose OnDraw serves both screen and
 * printer.
 */
#include "tools/afxdemo/Dialogs.h"

#include <cstdlib>

#include "platform/afx/print_page.h"

namespace afxdemo {

using namespace afx;

// Options.

COptionsDialog::COptionsDialog(CWnd* parent) : CDialog(kOptionsDialog, parent) {}

BOOL COptionsDialog::OnInitDialog()
{
    // The table names must be in the list before the base class selects the current one. The box
    // has CBS_SORT, so the order here doesn't set the order shown.
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(kOptTable)))
        for (const char* t : {"Roulette", "Blackjack", "Poker", "Slots"})
            box->AddString(t);
    return CDialog::OnInitDialog();
}

void COptionsDialog::DoDataExchange(CDataExchange* dx)
{
    // The same calls load and save, depending on dx. DDV_MaxChars must directly follow the
    // exchange of the field it checks. DDX_Radio starts at the first button of the group, so speed
    // 0 is kOptFast and 1 is kOptSlow.
    DDX_Text(dx, kOptName, name);
    DDV_MaxChars(dx, name, 12);
    DDX_Check(dx, kOptSound, sound);
    DDX_Radio(dx, kOptFast, speed);
    DDX_CBString(dx, kOptTable, table);
}

// The sheet's pages.

BEGIN_MESSAGE_MAP(CAmountPage, CPropertyPage)
ON_EN_CHANGE(kAmount, OnAmountChange)
END_MESSAGE_MAP()

BOOL CAmountPage::OnInitDialog()
{
    // Only the withdrawal page has this box, hence the null check here and in DoDataExchange. It
    // isn't sorted, so index 0 is "Cheque".
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(kMethod))) {
        for (const char* m : {"Cheque", "Money order", "Wire transfer"})
            box->AddString(m);
        box->SetCurSel(0);
    }
    return CPropertyPage::OnInitDialog();
}

void CAmountPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kAmount, amount);
    DDV_MaxChars(dx, amount, 9);
    if (GetDlgItem(kMethod))
        DDX_CBString(dx, kMethod, method);
}

void CAmountPage::OnAmountChange()
{
    // Modified once the field holds an amount.
    UpdateData(TRUE);
    SetModified(!amount.IsEmpty());
}

BOOL CAmountPage::OnApply()
{
    // A page with no pending amount passes without validation, so an untouched page doesn't block
    // the other one.
    if (!IsModified())
        return CPropertyPage::OnApply();
    char* end = nullptr;
    double v = std::strtod(amount, &end);
    // The whole text must be a number above 0 and up to 100000: "25.5" passes, while "12x" stops
    // at the x and is refused. Returning FALSE keeps the sheet open.
    if (amount.IsEmpty() || (end && *end) || v <= 0 || v > 100000) {
        AfxMessageBox("Enter an amount between 0.01 and 100000.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(kAmount));
        return FALSE;
    }
    // Once booked, the amount is cleared and the page marked unmodified, so pressing OK after
    // Apply doesn't add it again.
    total_ += v;
    amount.Empty();
    UpdateData(FALSE);
    SetModified(FALSE);
    return CPropertyPage::OnApply();
}

// The statement.

IMPLEMENT_DYNCREATE(CStatementView, CScrollView)

BEGIN_MESSAGE_MAP(CStatementView, CScrollView)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A negative amount lowers the running balance.
struct Row {
    const char* date;
    const char* op;
    double amount;
};
constexpr Row kRows[] = {
    {"05/23/97", "CCD  123456789", 25.50}, {"05/24/97", "001  ROULETTE", -10.00},
    {"05/24/97", "002  BLACKJACK", 42.00}, {"05/25/97", "CHW  000000042", -30.00},
    {"05/26/97", "TRA  TRANSFER", 12.75},  {"05/27/97", "001  ROULETTE", -5.00},
    {"05/28/97", "CPD  PREPAID", 100.00},  {"05/29/97", "003  SLOTS", -2.50},
    {"05/30/97", "STA  STATEMENT", -1.00}, {"05/31/97", "ADJ  ADJUSTMENT", 3.25},
    {"06/01/97", "004  POKER", 18.00},     {"06/02/97", "MOD  ORDER", 50.00},
};
// Left edges of the four columns and the right border, in 0.1 mm.
constexpr int kColumns[] = {0, 220, 560, 800, 1030};

} // namespace

CStatementView::CStatementView()
{
    // The width equals the last column edge, and the height has room for 40 rows at the screen
    // pitch of 60.
    SetScrollSizes(MM_LOMETRIC, CSize(1030, 40 * 60));
}

void CStatementView::OnDraw(CDC* dc)
{
    bool paper = dc->IsPrinting();
    // Rows go down through negative y. Paper gets a 35 mm left offset, space above for the
    // headings and 4 mm rows; the screen has 6 mm rows and takes its headings from the dialog.
    int x0 = paper ? 350 : 0, top = paper ? -200 : -20, pitch = paper ? 40 : 60;
    CFont normal, bold;
    normal.CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    bold.CreateFont(32, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = dc->SelectObject(&bold);
    dc->SetBkMode(TRANSPARENT);
    if (paper) {
        dc->TextOut(x0, -50, CString("Statement"));
        dc->TextOut(x0, -100, CString("Date          Operation          Amount          Balance"));
    }
    dc->SelectObject(&normal);
    CBrush band(RGB(220, 220, 220));
    double balance = 100;
    int n = static_cast<int>(std::size(kRows));
    for (int r = 0; r < n; ++r) {
        int y = top - r * pitch;
        if (r % 2) {
            CRect b(x0, y, x0 + kColumns[4], y - pitch);
            dc->FillRect(&b, &band);
        }
        // Starting from 100, the first rows show 125.50, 115.50 and 157.50.
        balance += kRows[r].amount;
        CString amount, total;
        amount.Format("%.2f", kRows[r].amount);
        total.Format("%.2f", balance);
        dc->TextOut(x0 + 10, y - 5, CString(kRows[r].date));
        dc->TextOut(x0 + kColumns[1] + 10, y - 5, CString(kRows[r].op));
        dc->TextOut(x0 + kColumns[2] + 10, y - 5, amount);
        dc->TextOut(x0 + kColumns[3] + 10, y - 5, total);
    }
    // The rules come after the bands so that the fills don't cover them. With 12 rows they end at
    // -740 on screen and -680 on paper.
    CPen line(PS_SOLID, paper ? 3 : 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&line);
    for (int c : kColumns) {
        dc->MoveTo(x0 + c, top);
        dc->LineTo(x0 + c, top - n * pitch);
    }
    dc->MoveTo(x0, top - n * pitch);
    dc->LineTo(x0 + kColumns[4], top - n * pitch);
    dc->SelectObject(oldPen);
    dc->SelectObject(old);
}

bool CStatementView::PrintPage()
{
    return PrintOnePage(*this, "Statement") == PagePrint::Printed;
}

BEGIN_MESSAGE_MAP(CStatementDialog, CDialog)
ON_BN_CLICKED(kPrint, OnPrint)
END_MESSAGE_MAP()

BOOL CStatementDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect place;
    // The placeholder is hidden and only supplies the view's position. Its screen rectangle must
    // become client coordinates, as the view is a child of the dialog.
    GetDlgItem(kPlaceStatement)->GetWindowRect(&place);
    ScreenToClient(&place);
    view_ = static_cast<CStatementView*>(RUNTIME_CLASS(CStatementView)->CreateObject());
    view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, place, this, kStatementView);
    return TRUE;
}

void CStatementDialog::OnPrint()
{
    // The dialog closes only after a page was printed; otherwise it stays open for another try or
    // Exit.
    if (view_ && view_->PrintPage()) {
        printed = true;
        EndDialog(IDOK);
    }
}

} // namespace afxdemo
