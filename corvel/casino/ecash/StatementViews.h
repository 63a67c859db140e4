// The statement window's two scroll views in 0.1 mm: the table of transactions with a
// running balance, and the legend of operation codes; both draw the same on the screen
// and on one printed page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "corvel/casino/ecash/EcashAnswers.h"
#include "platform/afx/afx.h"

namespace corvel {

// The fonts' weight and character set from the language (normal and Shift-JIS when
// Japanese, else bold and ANSI).
struct InterfaceFont {
    int weight = 700;
    afx::BYTE charSet = 0;
    static InterfaceFont Current();
};

class CScroll : public afx::CScrollView {
    DECLARE_DYNCREATE(CScroll)
public:
    CScroll();
    void OnDraw(afx::CDC* dc) override;
    // Asks for the printer and prints one page. False when the print dialog was not
    // confirmed or a page failed; true when printed or the document could not start.
    bool PrintPage();

    const StatementTable* table = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(afx::LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
};

class CScrollCode : public CScroll {
    DECLARE_DYNCREATE(CScrollCode)
public:
    void OnDraw(afx::CDC* dc) override;
};

// The legend's rows from the string table: the code and the text after it, both empty
// for the separating entries; entries that cannot be loaded leave no row.
std::vector<std::pair<std::string, std::string>> LegendRows();

// The statement dialog: the table over control 1139, the legend over 1140.
class StatementDialog : public afx::CDialog {
public:
    explicit StatementDialog(StatementTable table);
    afx::BOOL OnInitDialog() override;

    StatementTable table;
    CScroll* statementView = nullptr; // child windows, freed with their windows
    CScrollCode* codeView = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnPrint();
    void OnPrintCodes();
};

} // namespace corvel
