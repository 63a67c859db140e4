// Property sheets: pages made when first shown, Apply, OK over the pages made, a
// subclass that widens the sheet, Help for the page in front.
#include <gtest/gtest.h>

#include "platform/afx/tests/afx_test_util.h"
#include "platform/ui/automation.h"

using namespace afx;
using namespace afxtest;

namespace {

// One log for all pages, so it shows the order of calls between them. SetUp clears it for each
// test.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> c;
    return c;
}

class Page : public CPropertyPage {
public:
    Page(UINT id, std::string name) : CPropertyPage(id), name_(std::move(name)) {}
    bool refuseApply = false;
    UINT helpSeen = 0;
    CString text;

    BOOL OnInitDialog() override
    {
        Calls().push_back(name_ + ":init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Calls().push_back(name_ + ":active");
        return TRUE;
    }
    BOOL OnKillActive() override
    {
        Calls().push_back(name_ + ":kill");
        return CPropertyPage::OnKillActive();
    }
    // The call is logged even when it is refused, and FALSE keeps the sheet open.
    BOOL OnApply() override
    {
        Calls().push_back(name_ + ":apply");
        return refuseApply ? FALSE : CPropertyPage::OnApply();
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kEdit, text); }

protected:
    DECLARE_MESSAGE_MAP()
    // Modified once the field holds something (filling it in OnInitDialog changes it too).
    void OnEditChange()
    {
        // Reads the field into text first, since the test for emptiness looks at the member. A
        // page that starts empty therefore does not enable Apply.
        UpdateData(TRUE);
        SetModified(!text.IsEmpty());
    }
    void OnHelp() { Calls().push_back(name_ + ":help"); }

private:
    std::string name_;
};

// Neither handler is virtual, so both are reached only through these entries.
BEGIN_MESSAGE_MAP(Page, CPropertyPage)
ON_EN_CHANGE(kEdit, OnEditChange)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

// A sheet that widens itself and puts a panel of its own beside the pages.
class WideSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // The sheet's window rectangle on either side of the widening, kept for the test to compare.
    CRect before, after;
    CWnd panel;
    BOOL OnInitDialog() override
    {
        // Must come first: the base class gives the sheet its normal size, and the widening starts
        // from that.
        CPropertySheet::OnInitDialog();
        GetWindowRect(&before);
        SetWindowPos(nullptr, 0, 0, before.Width() + 240, before.Height(), SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(&after);
        // The panel starts at the old right edge and is 235 wide, within the 240 added. The test
        // finds it by its id, 4096.
        panel.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                       CRect(before.Width(), 5, before.Width() + 235, before.Height() - 30), this, 4096);
        return TRUE;
    }
};

struct SheetTest : ::testing::Test {
    void SetUp() override
    {
        UseTestResources();
        uitest::Reset();
        Calls().clear();
    }
    void TearDown() override { uitest::Pump(); }
    // The tab control is a child of the sheet, so this is of use only while the sheet has a
    // window.
    HWND Tab() const { return GetDlgItem(sheet.m_hWnd, 0x3020); }
    // Declared before the sheet, so they are destroyed after it; the sheet is given only their
    // addresses.
    Page one{kPageOne, "one"}, two{kPageTwo, "two"}, three{kPageThree, "three"};
    WideSheet sheet{kSheetTitle};
};

TEST_F(SheetTest, PagesAreMadeWhenFirstShownAndOkAppliesOnlyThose)
{
    for (Page* p : {&one, &two, &three})
        sheet.AddPage(p);
    std::vector<std::string> atStart;
    std::string secondTab, caption;
    RunSteps({[&] {
                  // Copied before the step does anything, so it holds just what opening the sheet
                  // caused.
                  atStart = Calls();
                  char buf[64] = {};
                  TCITEM item;
                  item.mask = TCIF_TEXT;
                  item.pszText = buf;
                  item.cchTextMax = sizeof buf;
                  // Tab indexes start at 0, so 1 is the second page. Its label is readable
                  // although the page itself has no window yet.
                  SendMessage(Tab(), TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
                  secondTab = buf;
                  caption = uitest::Text(sheet.m_hWnd);
                  EXPECT_EQ(two.m_hWnd, nullptr);
                  sheet.SetActivePage(1);
              },
              [&] {
                  // Drops the entries for the switch to page two, leaving only what OK causes.
                  Calls().clear();
                  // The third page was never shown, so it has no window and gets no OnApply.
                  ui::PressButtonByText(sheet.m_hWnd, "OK");
              }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(atStart, (std::vector<std::string>{"one:init", "one:active"}));
    EXPECT_EQ(secondTab, "Prepaid  Card");
    EXPECT_EQ(caption, "ECASH OPERATIONS");
    // The front page leaves, then every page that was made applies, in order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"two:kill", "one:apply", "two:apply"}));
}

TEST_F(SheetTest, ApplyIsEnabledByAModifiedPageAndARefusalKeepsThatPageInFront)
{
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    // Page one is in front at the start, so it is made and OK will ask it to apply.
    one.refuseApply = true;
    bool applyAtStart = true, applyAfterChange = false;
    int frontAfterOk = -1;
    RunSteps({[&] {
        applyAtStart = IsWindowEnabled(GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW)) != FALSE;
        sheet.SetActivePage(1);
        // The change reaches OnEditChange, which marks the page modified and so enables Apply.
        ui::SetControlText(GetDlgItem(two.m_hWnd, kEdit), "12.50");
        applyAfterChange = IsWindowEnabled(GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW)) != FALSE;
        // Page one refuses, so the sheet stays open and goes from index 1 back to 0.
        ui::PressButtonByText(sheet.m_hWnd, "OK");
        frontAfterOk = sheet.GetActiveIndex();
        // Still needed to end the sheet; DoModal returning IDCANCEL shows that OK did not close
        // it.
        ui::PressButtonByText(sheet.m_hWnd, "Cancel");
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(applyAtStart);
    EXPECT_TRUE(applyAfterChange);
    EXPECT_EQ(frontAfterOk, 0);
    // The field was read into the member when it changed, and Cancel does not undo that.
    EXPECT_EQ(two.text, "12.50");
}

TEST_F(SheetTest, ASubclassWidensTheSheetAndHelpGoesToThePageInFront)
{
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    HWND panel = nullptr;
    RunSteps({[&] {
                  panel = GetDlgItem(sheet.m_hWnd, 4096);
                  sheet.SetActivePage(1);
                  // The button and F1 are two ways to ask for help. Each must reach page two once,
                  // which gives the count of 2, and page one must get none.
                  ui::PressButtonByText(sheet.m_hWnd, "Help");
                  headless::KeyPress(VK_F1);
              },
              [&] { headless::KeyPress(VK_ESCAPE); }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(sheet.after.Width(), sheet.before.Width() + 240);
    EXPECT_EQ(sheet.after.Height(), sheet.before.Height());
    EXPECT_NE(panel, nullptr);
    int helps = static_cast<int>(std::count(Calls().begin(), Calls().end(), "two:help"));
    EXPECT_EQ(helps, 2);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "one:help"), 0);
}

TEST_F(SheetTest, TabsThatDoNotFitOneRowStackAboveThePages)
{
    std::vector<std::unique_ptr<Page>> pages;
    // Nine tabs are more than one row can hold. The two templates alternate, so the pages differ
    // in size as well.
    for (int i = 0; i < 9; ++i)
        pages.push_back(std::make_unique<Page>(i % 2 ? kPageTwo : kPageOne, "p" + std::to_string(i)));
    for (auto& p : pages)
        sheet.AddPage(p.get());
    RECT first{}, last{}, page{}, tab{};
    RunSteps({[&] {
        SendMessage(Tab(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessage(Tab(), TCM_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&last));
        // Only page 0 is sure to have a window here, as it is the one in front.
        GetWindowRect(pages[0]->m_hWnd, &page);
        GetWindowRect(Tab(), &tab);
        headless::KeyPress(VK_ESCAPE);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_GT(last.bottom, first.bottom); // a second row
    // Item rectangles are relative to the tab control while window rectangles are in screen
    // coordinates, so tab.top is subtracted first. The page must start at or below the bottom of
    // the last tab.
    EXPECT_GE(page.top - tab.top, last.bottom);
}

} // namespace
