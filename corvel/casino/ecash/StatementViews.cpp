/*
 * Draws an account statement and its legend of operation codes, on the screen or on a printed
 * page. ShowStatement asks the server for the chosen statement, parses the answer and opens
 * StatementDialog, which places two scroll views over placeholder controls. The table view reads
 * its rows through a pointer into the dialog, while the legend view loads its rows from the string
 * table at each drawing. Both use one OnDraw for screen and paper and switch positions by
 * IsPrinting. Heights run downwards as negative numbers, in tenths of a millimetre.
 */
#include "corvel/casino/ecash/StatementViews.h"

#include <ctime>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/ecash/EcashDialogs.h"
#include "corvel/casino/ecash/EcashIds.h"
#include "corvel/casino/ecash/EcashState.h"
#include "platform/afx/print_page.h"
#include "platform/kernel/clock.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

// Column widths in 0.1 mm. Their sum, 140 + 260 + 3 * 210 = 1030, must stay equal to kTableWidth,
// and the rule positions in CScroll::OnDraw repeat them as running totals.
constexpr int kWidths[StatementTable::kColumns] = {140, 260, 210, 210, 210};
constexpr int kTableWidth = 1030;
constexpr const char* kColumnNames[StatementTable::kColumns] = {"Date", "Operation Code", "Withdrawals",
                                                                "Deposits", "Balance"};

// The two fonts of a drawing, the previous font put back at the end.
class DrawingFonts {
public:
    DrawingFonts(CDC* dc, int height) : dc_(dc)
    {
        // Only the character set follows the language; the two weights stay fixed at 400 and 700.
        const BYTE set = InterfaceFont::Current().charSet;
        const CString face = Str(kStrFontFace);
        normal.CreateFont(height, 0, 0, 0, 400, 0, 0, 0, set, win::OUT_TT_PRECIS, 0, 0, win::VARIABLE_PITCH,
                          face);
        bold.CreateFont(height, 0, 0, 0, 700, 0, 0, 0, set, win::OUT_TT_PRECIS, 0, 0, win::VARIABLE_PITCH,
                        face);
        // Remembers the font that was selected at the start; later switches between normal and
        // bold do not touch old_.
        old_ = dc->SelectObject(&normal);
    }
    // Runs before the two font members are destroyed, so neither is deleted while still selected
    // in the device context.
    ~DrawingFonts() { dc_->SelectObject(old_); }
    DrawingFonts(const DrawingFonts&) = delete;
    DrawingFonts& operator=(const DrawingFonts&) = delete;
    CFont normal, bold;

private:
    CDC* dc_;
    CFont* old_ = nullptr;
};

void Text(CDC* dc, int x, int y, const std::string& s)
{
    dc->TextOut(x, y, s.c_str(), static_cast<int>(s.size()));
}

std::string Joined(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts) {
        // A space is added only once there is text before it, so an empty first part leaves no
        // leading blank: "" and "Paris" give "Paris".
        if (!out.empty())
            out += ' ';
        out += p;
    }
    return out;
}

} // namespace

InterfaceFont InterfaceFont::Current()
{
    const CasinoSession* s = Session();
    if (s && s->japanese)
        return {400, win::SHIFTJIS_CHARSET};
    // The defaults apply without a session too: weight 700 and character set 0.
    return {};
}

IMPLEMENT_DYNCREATE(CScroll, CScrollView)
IMPLEMENT_DYNCREATE(CScrollCode, CScroll)

BEGIN_MESSAGE_MAP(CScroll, CScrollView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CScroll::CScroll()
{
    // A scroll view needs a mapping mode and size before it is first drawn. The table is not
    // attached yet, so this size is provisional and OnDraw replaces it on the screen.
    SetScrollSizes(MM_LOMETRIC, CSize(2000, 2000));
}

void CScroll::OnDraw(CDC* dc)
{
    const bool paper = dc->IsPrinting();
    DrawingFonts fonts(dc, 32);
    const int n = table ? static_cast<int>(table->rows.size()) : 0;
    // On paper the table is moved right by 350 and starts below the heading. Row 0 has its bottom
    // at -280 on paper and at -30 on the screen, and the following rows step down by pitch.
    const int x0 = paper ? 350 : 0, pitch = paper ? 40 : 30, first = paper ? -280 : -30;
    // The end of the last row: with 3 rows, -40 * 3 - 240 = -360 on paper, which equals first - 2
    // * pitch = -280 - 80.
    const int top = paper ? -200 : 0, bottom = paper ? -40 * n - 240 : -30 * n;
    // The scroll range follows the number of rows; a printer page does not scroll.
    if (!paper)
        SetScrollSizes(MM_LOMETRIC, CSize(kTableWidth, 30 * n));
    // Keeps the text from painting a background box over the grey bands.
    dc->SetBkMode(TRANSPARENT);
    if (paper) {
        const UserInfoRecord& u = Ecash().userInfo;
        const CasinoSession* s = Session();
        dc->SelectObject(&fonts.bold);
        Text(dc, 350, -50,
             std::string(static_cast<const char*>(Str(kStrStatementUser))) + (s ? s->userName : ""));
        dc->SelectObject(&fonts.normal);
        Text(dc, 350, -80, u.Get(UserInfoRecord::FirstName) + " " + u.Get(UserInfoRecord::LastName));
        Text(dc, 350, -110, u.Get(UserInfoRecord::Street));
        Text(dc, 350, -140,
             Joined({u.Get(UserInfoRecord::Zip), u.Get(UserInfoRecord::City), u.Get(UserInfoRecord::State),
                     u.Get(UserInfoRecord::Country)}));
        dc->SelectObject(&fonts.bold);
        std::time_t now = win::clock::WallSeconds();
        std::tm tm{};
        localtime_r(&now, &tm);
        char line[64];
        // Month, day and two-digit year: 7 March 2005 prints as 03/07/05.
        std::snprintf(line, sizeof line, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
        Text(dc, 1000, -50, line);
        std::snprintf(line, sizeof line, "Number of transactions: %d", n);
        Text(dc, 1000, -80, line);
        // The balance of the last row is the total. The test of n keeps back() from being called
        // on an empty table.
        Text(dc, 1000, -110,
             "Total balance: $" + (n ? table->rows.back()[StatementTable::Balance] : std::string()));
        for (int y : {-240, -200}) {
            dc->MoveTo(350, y);
            dc->LineTo(1380, y);
        }
        dc->SetTextAlign(TA_CENTER | TA_BOTTOM);
        // The column's width is added to x before c advances, so x is the left edge of column c.
        // The first heading is centred at 350 + 70 = 420.
        for (int c = 0, x = x0; c < StatementTable::kColumns; x += kWidths[c], ++c)
            Text(dc, x + kWidths[c] / 2, -240, kColumnNames[c]);
    }
    dc->SelectObject(&fonts.normal);
    dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    CBrush band;
    if (paper)
        band.CreateSolidBrush(RGB(220, 220, 220));
    else
        band.CreateStockObject(LTGRAY_BRUSH);
    for (int r = 0; r < n; ++r) {
        const int y = first - r * pitch;
        // Shades the second, fourth and further even-numbered rows. The band is filled before the
        // row's text so that the text stays on top.
        if (r % 2) {
            CRect b(x0, y + pitch, x0 + kTableWidth, y);
            dc->FillRect(&b, &band);
        }
        for (int c = 0, right = x0; c < StatementTable::kColumns; ++c) {
            // Advancing first makes right the column's right edge. On the screen the second column
            // ends at 140 + 260 = 400 and its text at 395, half a millimetre short of the rule.
            right += kWidths[c];
            Text(dc, right - 5, y, table->rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    // Running totals of kWidths from x0. Paper includes both outer edges; the screen has just the
    // four inner rules, since the view's border frames the table.
    const std::vector<int> lines =
        paper ? std::vector<int>{350, 490, 750, 960, 1170, 1380} : std::vector<int>{140, 400, 610, 820};
    for (int x : lines) {
        dc->MoveTo(x, top);
        dc->LineTo(x, bottom);
    }
    dc->MoveTo(x0, bottom);
    dc->LineTo(x0 + kTableWidth, bottom);
}

bool CScroll::PrintPage()
{
    const PagePrint r = PrintOnePage(*this, "Statement");
    // NotStarted counts as success here, so OnPrint closes the dialog in that case as well.
    return r == PagePrint::Printed || r == PagePrint::NotStarted;
}

std::vector<std::pair<std::string, std::string>> LegendRows()
{
    std::vector<std::pair<std::string, std::string>> rows;
    char buffer[256];
    for (UINT id = kStrLegendFirst; id <= kStrLegendLast; ++id) {
        const int n = win::LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const std::string entry(buffer, static_cast<size_t>(n));
        // The first three characters are the code: "100Deposit" becomes "100" and "Deposit". An
        // entry of one to three characters becomes an empty row, which keeps its place as a gap in
        // the legend.
        if (entry.size() > 3)
            rows.emplace_back(entry.substr(0, 3), entry.substr(3));
        else
            rows.emplace_back();
    }
    return rows;
}

void CScrollCode::OnDraw(CDC* dc)
{
    const bool paper = dc->IsPrinting();
    DrawingFonts fonts(dc, 36);
    const int x0 = paper ? 420 : 120, top = paper ? -200 : -15;
    if (!paper)
        SetScrollSizes(MM_LOMETRIC, CSize(x0 + kTableWidth, 2160 - top));
    dc->SetBkMode(TRANSPARENT);
    const auto rows = LegendRows();
    dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
    // Baseline for the first row, -45 on the screen. The same start and step of 40 are used in the
    // second pass below, and empty rows step down too, so codes and texts stay level.
    int y = top - 30;
    for (const auto& row : rows) {
        if (!row.second.empty())
            Text(dc, x0 + 7, y, row.second);
        y -= 40;
    }
    // The second pass draws the codes in bold, ending 7 units left of x0 while the texts begin 7
    // units right of it. Two passes avoid switching font and alignment for each row.
    dc->SelectObject(&fonts.bold);
    dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    y = top - 30;
    for (const auto& row : rows) {
        if (!row.first.empty())
            Text(dc, x0 - 7, y, row.first);
        y -= 40;
    }
}

BEGIN_MESSAGE_MAP(StatementDialog, CDialog)
ON_WM_PAINT()
ON_COMMAND(kPrint, OnPrint)
ON_COMMAND(kPrintCodes, OnPrintCodes)
END_MESSAGE_MAP()

StatementDialog::StatementDialog(StatementTable t) : CDialog(kStatementDialog, nullptr), table(std::move(t))
{
}

BOOL StatementDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Gives a control's rectangle in the dialog's client coordinates, as Create needs for a child
    // window. A missing control gives an empty rectangle.
    auto place = [&](int id) {
        CRect r;
        if (CWnd* c = GetDlgItem(id)) {
            c->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    };
    statementView = static_cast<CScroll*>(RUNTIME_CLASS(CScroll)->CreateObject());
    // Attached before Create, since a visible view may be drawn as soon as it exists. It points at
    // the dialog's own member, which outlives the child windows.
    statementView->table = &table;
    statementView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, place(kStatementPlace), this,
                          kStatementView);
    codeView = static_cast<CScrollCode*>(RUNTIME_CLASS(CScrollCode)->CreateObject());
    codeView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, place(kCodesPlace), this,
                     kStatementView);
    return TRUE;
}

void StatementDialog::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int h = HeadingHeight(client.Width());
    const InterfaceFont f = InterfaceFont::Current();
    CFont font;
    // Headings higher than 14 units are also set in italics.
    font.CreateFont(h, 0, 0, 0, f.weight, h > 14 ? 1 : 0, 0, 0, f.charSet, win::OUT_TT_PRECIS, 0, 0,
                    win::VARIABLE_PITCH, Str(kStrFontFace));
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // The controls serve as templates: their position and window text say where and what to draw
    // in the font made above.
    for (int id : kStatementHeadings) {
        CWnd* c = GetDlgItem(id);
        if (!c)
            continue;
        CRect r;
        c->GetWindowRect(&r);
        ScreenToClient(&r);
        CString text;
        c->GetWindowText(text);
        dc.TextOut(r.left, r.top, text);
    }
    // The font is destroyed before the device context, so it must be deselected first.
    dc.SelectObject(old);
}

void StatementDialog::OnPrint()
{
    // A cancelled print dialog or a failed page leaves the statement open for another try.
    if (statementView && statementView->PrintPage())
        EndDialog(IDOK);
}

void StatementDialog::OnPrintCodes()
{
    if (codeView)
        codeView->PrintPage();
}

void ShowStatement(int choice, CWnd* owner)
{
    // Results other than these two, such as closing the summary, send no request.
    const char* request = choice == kCurrentStatementResult   ? "MONE117"
                          : choice == kMonthlyStatementResult ? "MONE119"
                                                              : nullptr;
    if (!request)
        return;
    const std::optional<std::string> answer = Ecash().Ask(request);
    if (!answer)
        return;
    std::optional<StatementTable> t = ReadStatement(*answer);
    if (!t)
        return;
    // An answer without transactions carries a message, which is shown instead of an empty table.
    if (t->count == 0) {
        CasinoBox(owner ? owner->GetSafeHwnd() : nullptr, t->message.c_str(), kStrEcashMessage, " 2009-M0999",
                  MB_OK | MB_ICONERROR);
        return;
    }
    StatementDialog(std::move(*t)).DoModal();
}

} // namespace corvel
