// Modal and modeless dialogs, their end codes and owners, and data exchange.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/afx/tests/afx_test_util.h"
#include "platform/ui/automation.h"

using namespace afx;
using namespace afxtest;

namespace {

// Serves both kDataDialog and kHiddenCancel. The public fields are the exchanged data, the
// switches a test sets and the marks it reads afterwards.
class DataDialog : public CDialog {
public:
    explicit DataDialog(UINT id = kDataDialog, CWnd* parent = nullptr) : CDialog(id, parent) {}
    CString text;
    int check = 0;
    // Zero-based place in the group that starts at kRadio1, so 1 means kRadio2; -1 means none is
    // checked.
    int radio = -1;
    CString combo;
    // 0 leaves out the length check.
    int maxChars = 0;
    bool shown = false;
    bool ranOnAfterEnd = false;
    // Called after the base class has filled the controls, so it can read what the exchange put
    // there.
    std::function<void(DataDialog&)> onInit;

    BOOL OnInitDialog() override
    {
        // The list must be filled before the base call, whose exchange selects the text in combo.
        // The pointer is null for a template without a combo box.
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(kCombo)))
            for (const char* c : {"Red", "Green", "Blue"})
                box->AddString(c);
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kEdit, text);
        // Stands right after the exchange of the edit it checks, because a failed check returns
        // the focus to the control exchanged last.
        if (maxChars)
            DDV_MaxChars(dx, text, maxChars);
        // The other template has only the edit and the buttons, so the remaining ids would not be
        // found.
        if (m_nIDTemplate != kDataDialog)
            return;
        DDX_Check(dx, kCheck, check);
        DDX_Radio(dx, kRadio1, radio);
        DDX_CBString(dx, kCombo, combo);
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnShowWindow(BOOL show, UINT status)
    {
        // Once set it stays set, so a test can ask after the dialog is gone whether it was ever
        // shown.
        shown = shown || show;
        CDialog::OnShowWindow(show, status);
    }
};

BEGIN_MESSAGE_MAP(DataDialog, CDialog)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

struct DialogTest : ::testing::Test {
    void SetUp() override
    {
        UseTestResources();
        uitest::Reset();
        ui::ClearMessageBoxLog();
        unsetenv("WIN_MSGBOX");
    }
    void TearDown() override
    {
        // Drains what the test left queued so that it does not reach the next one.
        uitest::Pump();
        unsetenv("WIN_MSGBOX");
    }
};

TEST_F(DialogTest, DoModalGivesTheLastEndDialogCode)
{
    struct Case {
        std::vector<int> ends;
        int want;
    };
    // The last code wins: 5 followed by 99 gives 99, so EndDialog does not leave the loop at once.
    // 0, 1 and 2 come back unchanged like the rest.
    const Case cases[] = {{{0}, 0}, {{1}, 1}, {{2}, 2}, {{5}, 5}, {{99}, 99}, {{100}, 100}, {{5, 99}, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        DataDialog dlg;
        RunSteps({[&] {
            for (int code : c.ends)
                dlg.EndDialog(code);
        }});
        EXPECT_EQ(dlg.DoModal(), c.want);
        EXPECT_TRUE(dlg.shown);
        // DoModal destroys the window before it returns, so the steps have to read controls while
        // it runs.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, EndDialogInOnInitDialogNeverShowsTheDialog)
{
    DataDialog dlg;
    dlg.onInit = [](DataDialog& d) {
        d.EndDialog(2);
        d.ranOnAfterEnd = true; // the handler runs on
    };
    // The code set during initialization must still come back, although the dialog was never
    // shown.
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_TRUE(dlg.ranOnAfterEnd);
    EXPECT_FALSE(dlg.shown);
}

TEST_F(DialogTest, WithoutAParentTheActiveWindowOwnsItAndIsDisabled)
{
    HWND owner = uitest::MakeParent();
    // The dialog is given no parent, so the active window is what should become its owner.
    SetActiveWindow(owner);
    uitest::Pump();
    DataDialog dlg;
    HWND ownerSeen = nullptr;
    bool enabledDuring = true;
    RunSteps({[&] {
        // Read inside the step because the handle is null again after DoModal.
        ownerSeen = GetWindow(dlg.m_hWnd, GW_OWNER);
        enabledDuring = IsWindowEnabled(owner) != FALSE;
        dlg.EndDialog(IDOK);
    }});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ownerSeen, owner);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(DialogTest, EscapeCancelsAlsoWithAHiddenDisabledCancel)
{
    DataDialog dlg(kHiddenCancel);
    RunSteps({[] { headless::KeyPress(VK_ESCAPE); }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, DataExchangeFillsTheControlsAndReadsThemBack)
{
    DataDialog dlg;
    // Seven bytes with a zero in the middle; Left(3) keeps "Lon" and drops the zero and the rest.
    dlg.text = CString("Lon\0don", 7).Left(3);
    dlg.check = 1;
    dlg.radio = 1;
    dlg.combo = "Green";
    CString seenText, seenCombo;
    int seenCheck = -1, seenRadio2 = -1;
    dlg.onInit = [&](DataDialog& d) {
        d.GetDlgItemText(kEdit, seenText);
        seenCheck = static_cast<int>(d.IsDlgButtonChecked(kCheck));
        seenRadio2 = static_cast<int>(d.IsDlgButtonChecked(kRadio2));
        d.GetDlgItem(kCombo)->GetWindowText(seenCombo);
    };
    // Changes every control and then presses OK, which copies them back into the fields. The third
    // radio button gives index 2.
    RunSteps({[&] {
        ui::SetControlText(GetDlgItem(dlg.m_hWnd, kEdit), "Paris");
        ui::SetCheck(GetDlgItem(dlg.m_hWnd, kCheck), false);
        ui::PressButton(GetDlgItem(dlg.m_hWnd, kRadio3));
        ui::ChooseItem(GetDlgItem(dlg.m_hWnd, kCombo), "Blue");
        ui::PressButtonByText(dlg.m_hWnd, "OK");
    }});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seenText, "Lon");
    EXPECT_EQ(seenCheck, 1);
    EXPECT_EQ(seenRadio2, 1);
    EXPECT_EQ(seenCombo, "Green");
    EXPECT_EQ(dlg.text, "Paris");
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 2);
    EXPECT_EQ(dlg.combo, "Blue");
}

TEST_F(DialogTest, MaxCharsLimitsTheEditAndAFailedCheckKeepsTheDialog)
{
    setenv("WIN_MSGBOX", "first", 1);
    DataDialog dlg(kHiddenCancel);
    dlg.maxChars = 7;
    CString typed;
    bool okFailed = false;
    HWND focusAfter = nullptr, edit = nullptr;
    // Two steps, so that the typed keys are handled before the text is read. Of eight letters the
    // edit takes seven, without a box.
    RunSteps({[&] {
                  SetFocus(GetDlgItem(dlg.m_hWnd, kEdit));
                  headless::TypeText("abcdefgh");
              },
              [&] {
                  dlg.GetDlgItemText(kEdit, typed);
                  // Past the limit by another way: the check on OK refuses it.
                  SetWindowText(GetDlgItem(dlg.m_hWnd, kEdit), "12345678");
                  // Moves the focus away so that finding it on the edit afterwards proves the
                  // failed check put it there.
                  SetFocus(GetDlgItem(dlg.m_hWnd, IDOK));
                  okFailed = !dlg.UpdateData(TRUE);
                  focusAfter = GetFocus();
                  edit = GetDlgItem(dlg.m_hWnd, kEdit);
                  // The failed check did not end the dialog, so the step must.
                  dlg.EndDialog(IDCANCEL);
              }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, "abcdefg");
    EXPECT_TRUE(okFailed);
    EXPECT_EQ(focusAfter, edit);
    auto log = ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Enter no more than 7 characters.");
    EXPECT_EQ(log[0].caption, "afxtest");
    EXPECT_TRUE(log[0].type & MB_TASKMODAL);
    EXPECT_EQ(dlg.text, "12345678"); // exchanged before its check failed
}

TEST_F(DialogTest, AModelessDialogLivesUntilDestroyed)
{
    DataDialog dlg;
    ASSERT_TRUE(dlg.Create(kDataDialog));
    // Kept because m_hWnd is null after DestroyWindow, and the checks at the end need the old
    // handle.
    HWND h = dlg.m_hWnd;
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &dlg);
    dlg.ShowWindow(SW_SHOW);
    uitest::Pump();
    EXPECT_TRUE(dlg.shown);
    // Its keys go through the message loop's PreTranslateMessage.
    MSG m;
    // The key is addressed to the edit, not the dialog, as it would be with the focus there. A
    // true result means the message was used up and must not be dispatched.
    m.hwnd = GetDlgItem(h, kEdit);
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    EXPECT_TRUE(afx::detail::PreTranslate(m));
    EXPECT_FALSE(IsWindowVisible(h)); // OnCancel ended it: hidden
    // Cancelling only hid the window; destroying it is what removes the handle from the permanent
    // map.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

} // namespace
