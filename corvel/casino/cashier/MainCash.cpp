// The cashier sheet and its terms panel.
#include "corvel/casino/cashier/MainCash.h"

#include <cstdio>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CashierResources.h"
#include "corvel/casino/ecash/EcashState.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {

using namespace afx;
using namespace cashier;

namespace {

constexpr int kPanelId = 4096;
// The sheet is widened by 5 pixels more than the panel is wide. The panel is placed in client
// coordinates from the old outer width, so the window's borders also draw on the added space.
constexpr int kWider = 240;
constexpr int kPanelWidth = 235;

// A file that cannot be opened gives an empty text, which ReadTerms turns into ten empty records,
// so the panel can still be built without its terms.
std::string ReadFileText(const std::string& path)
{
    std::string text;
    if (std::FILE* f = win::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Cheque and money order share one class, and so do the deposits other than by card; the page
// number handed on is what tells them apart.
std::unique_ptr<CashierPage> MakePage(Page p)
{
    switch (p) {
    case Page::CardDeposit:
        return std::make_unique<CCCDepo>();
    case Page::CardWithdrawal:
        return std::make_unique<CCrediCardWith>();
    case Page::ChequeWithdrawal:
    case Page::MoneyOrderWithdrawal:
        return std::make_unique<MailedWithdrawalPage>(p);
    default:
        return std::make_unique<DepositPage>(p);
    }
}

} // namespace

// The panel.

BEGIN_MESSAGE_MAP(TermsPanel, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TermsPanel::TermsPanel(CMainCash& sheet) : sheet_(sheet)
{
    // The folder and the file name are joined as they are, so dataFolder has to end in a
    // separator. Without a session the name is relative to the current directory.
    const std::string folder = Session() ? Session()->dataFolder : std::string();
    records = ReadTerms(ReadFileText(folder + "TERMS.TXT"));
}

// Goes from the tab index to the method code and from there to the record: with methods {0, 4} and
// the second page in front, it returns records[4]. The pointer leads into this panel's own array.
const TermsRecord* TermsPanel::FrontRecord() const
{
    const int front = sheet_.GetActiveIndex();
    if (front < 0 || front >= static_cast<int>(methods.size()))
        return nullptr;
    const int code = methods[static_cast<size_t>(front)];
    return code >= 0 && code < static_cast<int>(kTermsRecords) ? &records[static_cast<size_t>(code)] : nullptr;
}

void TermsPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The erase handler draws nothing, so this fill has to cover the whole client area or old text
    // would show through.
    dc.FillSolidRect(&client, GetSysColor(COLOR_ACTIVEBORDER));
    dc.SetBkMode(TRANSPARENT);
    const bool japanese = Session() && Session()->japanese;
    const CString face = Str(kStrPanelFace);
    CFont fonts[3];
    fonts[kNameFont].CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    fonts[kLabelFont].CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    fonts[kTextFont].CreateFont(16, 0, 0, 0, FW_NORMAL, japanese ? 0 : 1, 0, 0, japanese ? 128 : ANSI_CHARSET,
                                0, 0, 0, 0, face);
    CFont* old = dc.SelectObject(&fonts[0]);
    // Both measuring functions leave their font selected in the dc. That is why the drawing loop
    // below selects each run's font again.
    TextMetrics m{[&](int font, std::string_view s) {
                      dc.SelectObject(&fonts[font]);
                      return dc.GetTextExtent(std::string(s).c_str(), static_cast<int>(s.size())).cx;
                  },
                  [&](int font) {
                      dc.SelectObject(&fonts[font]);
                      TEXTMETRIC tm{};
                      dc.GetTextMetrics(&tm);
                      return static_cast<int>(tm.tmHeight + tm.tmExternalLeading);
                  }};
    PanelText t;
    t.user = Session() ? Session()->userName : std::string();
    t.balance = "$" + DollarText(Ecash().balanceCents);
    t.heading = static_cast<const char*>(Str(kStrTermsHeading));
    for (int i = 0; i < 5; ++i)
        t.labels[static_cast<size_t>(i)] =
            static_cast<const char*>(Str(static_cast<UINT>(kStrTermsLabels + i)));
    t.record = FrontRecord();
    for (const TextRun& run : LayoutTermsPanel(t, client.Width(), m, japanese)) {
        dc.SelectObject(&fonts[run.font]);
        dc.SetTextColor(run.colour ? RGB(0, 0, 164) : RGB(0, 0, 0));
        dc.TextOut(run.x, run.y, run.text.c_str(), static_cast<int>(run.text.size()));
    }
    // The fonts are destroyed before the dc, being declared after it, and GDI does not delete a
    // font that is still selected.
    dc.SelectObject(old);
}

// The sheet.

BEGIN_MESSAGE_MAP(CMainCash, CPropertySheet)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_COMMAND(ID_HELP, OnHelpCommand)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMainCash::CMainCash(int kind, CWnd* parent)
    : CPropertySheet(kStrSheetCaption, parent), panel(*this), kind_(kind)
{
    // All the pages are made, also those not added below, so PageOf never meets a null pointer.
    for (int i = 0; i < kPageCount; ++i)
        pages_[static_cast<size_t>(i)] = MakePage(static_cast<Page>(i));
    // The page and its method code are added in the same step, because FrontRecord uses the tab
    // index as an index into methods.
    for (Page p : PagesShown(kind, Ecash().account, Ecash().practice)) {
        AddPage(&PageOf(p));
        panel.methods.push_back(Info(p).method);
    }
}

CMainCash::~CMainCash()
{
    if (panel.m_hWnd)
        panel.DestroyWindow();
}

BOOL CMainCash::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    SetWindowText(Str(kind_ == kWithdrawalKind ? kStrWithdrawCaption : kStrDepositCaption));
    CRect outer;
    // The size is taken after the base class has laid out the sheet. An outer size of 480 x 400
    // becomes 720 x 400, with the panel from x 480 to 715 and y 5 to 370.
    GetWindowRect(&outer);
    const int width = outer.Width();
    const int height = outer.Height();
    SetWindowPos(nullptr, 0, 0, width + kWider, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    panel.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                   CRect(width, 5, width + kPanelWidth, height - 30), this, kPanelId);
    // Centred only now, so that the added width counts.
    CenterWindow();
    PageOf(Page::CardDeposit).LoadPicture();
    SetActivePage(0);
    return TRUE;
}

void CMainCash::RedrawPanel()
{
    // Does nothing while the panel has no window, as before OnInitDialog has created it.
    if (panel.m_hWnd)
        panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Pages applied before a refusal stay applied, and UpdateApply is then not reached. The order may
// name pages the sheet does not show; they have no window and are passed over.
bool CMainCash::ApplyInOrder()
{
    for (Page p : ApplyOrder(kind_)) {
        CashierPage& page = PageOf(p);
        if (!page.m_hWnd)
            continue; // never shown: unmodified
        if (!page.OnApply())
            return false;
    }
    UpdateApply();
    return true;
}

void CMainCash::OnHelpCommand()
{
    CPropertyPage* front = GetActivePage();
    ShowHelp(front ? front->m_nIDHelp : 0, m_hWnd);
}

void CMainCash::OnPaint()
{
    // The standard handling paints and validates the sheet first; without it the area would stay
    // invalid and WM_PAINT would keep coming.
    Default();
    RedrawPanel();
}

} // namespace corvel
