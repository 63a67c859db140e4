/*
 * Draws the document's options and sums and handles the menu commands that change them. OnOptions
 * edits copies and writes them back on OK, while OnSheet gives its pages references to the sums.
 * Both then invalidate the view so that OnDraw reads the document afresh, and Say puts the outcome
 * in the frame's status bar.
 */
#include "tools/afxdemo/DemoView.h"

#include "tools/afxdemo/Dialogs.h"
#include "tools/afxdemo/resources.h"

namespace afxdemo {

using namespace afx;

IMPLEMENT_DYNCREATE(CDemoView, CView)

BEGIN_MESSAGE_MAP(CDemoView, CView)
ON_WM_ERASEBKGND()
ON_COMMAND(kCmdOptions, OnOptions)
ON_COMMAND(kCmdSheet, OnSheet)
ON_COMMAND(kCmdStatement, OnStatement)
ON_COMMAND(kCmdGrid, OnGrid)
END_MESSAGE_MAP()

void CDemoView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    Invalidate(TRUE);
}

BOOL CDemoView::OnEraseBkgnd(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    // OnDraw writes its text transparently, so this fill is what removes the old text. Returning
    // TRUE says that erasing is done.
    dc->FillSolidRect(&r, RGB(0, 96, 48));
    return TRUE;
}

void CDemoView::OnDraw(CDC* dc)
{
    CDemoDoc* doc = Doc();
    CRect r;
    GetClientRect(&r);
    if (grid_) {
        CPen pen(PS_SOLID, 1, RGB(0, 128, 64));
        CPen* old = dc->SelectObject(&pen);
        for (int x = 0; x < r.right; x += 40) {
            dc->MoveTo(x, 0);
            dc->LineTo(x, r.bottom);
        }
        for (int y = 0; y < r.bottom; y += 40) {
            dc->MoveTo(0, y);
            dc->LineTo(r.right, y);
        }
        // The old pen goes back before the local one is destroyed, as GDI must not delete a
        // selected pen.
        dc->SelectObject(old);
    }
    CFont title;
    title.CreateFont(28, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont body;
    body.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 192));
    CFont* old = dc->SelectObject(&title);
    dc->TextOut(24, 20, CString("Class library demo"));
    dc->SelectObject(&body);
    dc->SetTextColor(RGB(255, 255, 255));
    if (doc) {
        CString line;
        line.Format("Player: %s    Sound: %s    Speed: %s    Table: %s", doc->name.GetString(),
                    doc->sound ? "on" : "off", doc->speed ? "slow" : "fast", doc->table.GetString());
        dc->TextOut(24, 64, line);
        line.Format("Deposits: $%.2f    Withdrawals: $%.2f", doc->deposits, doc->withdrawals);
        dc->TextOut(24, 88, line);
    }
    // A chip stack and a card, drawn with brushes and pens.
    CBrush red(RGB(200, 0, 0)), white(RGB(255, 255, 255));
    // The ellipses overlap upwards, with tops at 200, 192, 184, 176 and 168.
    CBrush* oldBrush = dc->SelectObject(&red);
    for (int i = 0; i < 5; ++i)
        dc->Ellipse(60, 200 - i * 8, 120, 230 - i * 8);
    dc->SelectObject(&white);
    dc->Rectangle(180, 150, 253, 248);
    dc->SetTextColor(RGB(200, 0, 0));
    dc->TextOut(190, 160, CString("A"));
    dc->SelectObject(oldBrush);
    // A ruler of 10 cm in 0.1 mm units, as the statement view measures.
    int saved = dc->SaveDC();
    // One unit is now 0.1 mm and y grows upwards, so the pixel point (24, 300) is converted to a
    // logical one. The line of 1000 units is 100 mm long, and the ticks stand 100 units apart and
    // rise 40.
    dc->SetMapMode(MM_LOMETRIC);
    CPoint at(24, 300);
    dc->DPtoLP(&at);
    CPen rule(PS_SOLID, 1, RGB(255, 255, 0));
    dc->SelectObject(&rule);
    dc->MoveTo(at.x, at.y);
    dc->LineTo(at.x + 1000, at.y);
    for (int mm = 0; mm <= 100; mm += 10) {
        dc->MoveTo(at.x + mm * 10, at.y);
        dc->LineTo(at.x + mm * 10, at.y + 40);
    }
    // This brings back pixel units for the label and deselects the local pen before it is
    // destroyed.
    dc->RestoreDC(saved);
    dc->SelectObject(&body);
    dc->SetTextColor(RGB(255, 255, 0));
    dc->TextOut(24, 310, CString("10 cm"));
    dc->SelectObject(old);
}

void CDemoView::Say(UINT id)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, id);
}

void CDemoView::OnOptions()
{
    CDemoDoc* doc = Doc();
    COptionsDialog dlg(GetParentFrame());
    dlg.name = doc->name;
    dlg.sound = doc->sound;
    dlg.speed = doc->speed;
    dlg.table = doc->table;
    if (dlg.DoModal() != IDOK)
        return;
    doc->name = dlg.name;
    doc->sound = dlg.sound;
    doc->speed = dlg.speed;
    doc->table = dlg.table;
    doc->SetModifiedFlag();
    Invalidate(TRUE);
    Say(kStrOptionsSaved);
}

void CDemoView::OnSheet()
{
    CDemoDoc* doc = Doc();
    CPropertySheet sheet(kSheetCaption, GetParentFrame());
    CAmountPage deposit(kDepositPage, doc->deposits), withdraw(kWithdrawPage, doc->withdrawals);
    sheet.AddPage(&deposit);
    sheet.AddPage(&withdraw);
    // A page's OnApply adds straight to the document, so an applied amount stays even if the sheet
    // is then cancelled. The repaint therefore doesn't depend on the result.
    INT_PTR r = sheet.DoModal();
    Invalidate(TRUE);
    if (r == IDOK)
        Say(kStrApplied);
}

void CDemoView::OnStatement()
{
    CStatementDialog dlg(GetParentFrame());
    dlg.DoModal();
    Say(dlg.printed ? kStrPrinted : kStrNotPrinted);
}

void CDemoView::OnGrid()
{
    // grid_ starts true and the menu item starts checked, so both must change together.
    grid_ = !grid_;
    if (CMenu* menu = GetParentFrame()->GetMenu())
        menu->CheckMenuItem(kCmdGrid, grid_ ? MF_CHECKED : MF_UNCHECKED);
    Invalidate(TRUE);
}

} // namespace afxdemo
