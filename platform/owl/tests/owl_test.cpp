// The window class layer: response tables, closing, modal dialogs with their transfer
// buffer, and the application's run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/owl/owl.h"
#include "platform/ui/automation.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/tests/ui_test_util.h"

using namespace win;

namespace {

constexpr int kDialog = 201, kTwoEdits = 202, kEdit = 301, kSecondEdit = 302;
// kCmdUnknown is in no table, and kCmdDerived is in the tables of both test classes, so the tests
// can see which binding wins.
constexpr UINT kCmdBase = 500, kCmdDerived = 501, kCmdUnknown = 599, kCmdRangeFirst = 510,
               kCmdRangeLast = 512;
// Messages from WM_APP up are left to applications, so this one cannot clash with a system
// message.
constexpr UINT kAppMessage = WM_APP + 5;

void UseResources()
{
    // Static because SetResourceTable is given a pointer: the table is built on the first call and
    // stays for the later tests.
    static const ResourceTable table = [] {
        ResourceTable t;
        const DWORD dlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.dialogs = {
            {kDialog,
             "Wager",
             dlg,
             0,
             0,
             120,
             50,
             {
                 {IDC_STATIC, "STATIC", "Enter Amount:", WS_VISIBLE, 6, 8, 50, 8},
                 {kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 58, 6, 56, 12},
                 {IDOK, "BUTTON", "Ok", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 28, 50, 14},
             }},
            {kTwoEdits,
             "Two",
             dlg,
             0,
             0,
             120,
             60,
             {
                 {kEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 6, 6, 56, 12},
                 {kSecondEdit, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 6, 22, 56, 12},
                 {IDOK, "BUTTON", "Ok", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 6, 40, 50, 14},
             }},
        };
        // kCmdBase sits inside the "Game" popup and kCmdDerived directly on the bar; both are also
        // bound in the response tables below.
        t.menus = {{300, {{"&Game", 0, MF_POPUP, {{"&Deal", kCmdBase}}}, {"&Quit", kCmdDerived}}}};
        return t;
    }();
    SetResourceTable(&table);
}

// Records what reached it: table entries by name, and what went to the default.
struct Log {
    // Kept in order of arrival, since the tests compare whole lists.
    std::vector<std::string> calls;
    std::vector<UINT> defaults;
};

// The middle of the table chain: its table is searched after TTestWindow's and before
// TFrameWindow's. It also binds kCmdDerived, and for a TTestWindow that entry must stay hidden.
class TBaseWindow : public owl::TFrameWindow {
public:
    OWL_DECLARE_RESPONSE_TABLE(TBaseWindow)
    TBaseWindow(Log& log) : owl::TFrameWindow(nullptr, "base"), log_(log) {}

protected:
    win::LRESULT DefaultMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        // Only commands are noted; other messages that reach the default would spoil the exact
        // comparison of the list.
        if (msg == WM_COMMAND)
            log_.defaults.push_back(LOWORD(w));
        return owl::TFrameWindow::DefaultMessage(msg, w, l);
    }
    void CmBase() { log_.calls.push_back("base"); }
    void CmOverridden() { log_.calls.push_back("base overridden"); }
    // Held by reference, so the log must outlive the window. In the tests the log is a fixture
    // member and the window a local, which goes first.
    Log& log_;
};

OWL_BEGIN_RESPONSE_TABLE(TBaseWindow, owl::TFrameWindow)
OWL_COMMAND(kCmdBase, CmBase)
OWL_COMMAND(kCmdDerived, CmOverridden)
OWL_END_RESPONSE_TABLE

class TTestWindow : public TBaseWindow {
public:
    OWL_DECLARE_RESPONSE_TABLE(TTestWindow)
    explicit TTestWindow(Log& log) : TBaseWindow(log) {}

    bool allowClose = true;
    // Counted so that a test can tell a refused close from one where the question was not asked.
    int canCloseAsked = 0;
    int paints = 0;
    bool CanClose() override
    {
        ++canCloseAsked;
        return allowClose;
    }
    // Reached from TWindow::DefaultMessage on WM_PAINT, with a TDC over the DC that BeginPaint
    // gave.
    void Paint(owl::TDC& dc, bool, owl::TRect&) override
    {
        ++paints;
        EXPECT_NE(dc.GetHDC(), nullptr);
    }

private:
    void CmDerived() { log_.calls.push_back("derived"); }
    void CmRange(UINT id) { log_.calls.push_back("range " + std::to_string(id)); }
    void EvLButtonDown(UINT modKeys, owl::TPoint& p)
    {
        // Masked to the left button, so that other key or button bits cannot change the expected
        // text.
        log_.calls.push_back("click " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                             std::to_string(modKeys & MK_LBUTTON));
    }
    void EvChar(UINT key, UINT repeat, UINT)
    {
        log_.calls.push_back(std::string("char ") + static_cast<char>(key) + " " + std::to_string(repeat));
    }
    // Returns something other than 0 to show that OWL_MESSAGE hands the member's result back; the
    // other entry macros return 0.
    win::LRESULT EvApp(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
};

OWL_BEGIN_RESPONSE_TABLE(TTestWindow, TBaseWindow)
OWL_COMMAND(kCmdDerived, CmDerived)
OWL_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, CmRange)
OWL_WM_LBUTTONDOWN
OWL_WM_CHAR
OWL_MESSAGE(kAppMessage, EvApp)
OWL_END_RESPONSE_TABLE

struct OwlTest : ::testing::Test {
    void SetUp() override
    {
        UseResources();
        uitest::Reset();
        ui::ClearMessageBoxLog();
    }
    void TearDown() override { uitest::Pump(); }
    // A made and shown test window.
    std::unique_ptr<TTestWindow> MakeWindow()
    {
        auto w = std::make_unique<TTestWindow>(log);
        // Create reads Attr, so size, position and menu are set before it is called.
        w->Attr.X = 10;
        w->Attr.Y = 10;
        w->Attr.W = 300;
        w->Attr.H = 200;
        // Without a window yet, AssignMenu just stores the id, and Create loads the menu.
        w->AssignMenu(300);
        EXPECT_TRUE(w->Create());
        ShowWindow(w->GetHandle(), SW_SHOW);
        // UpdateWindow sends a pending WM_PAINT directly instead of leaving it to the message
        // loop.
        UpdateWindow(w->GetHandle());
        uitest::Pump();
        return w;
    }
    Log log;
};

TEST_F(OwlTest, ResponseTableSearchesTheClassThenItsBasesThenTheDefault)
{
    auto w = MakeWindow();
    HWND h = w->GetHandle();
    // 501 is found in the derived table first, 500 only in the base's, 599 in none, and 511 and
    // 512 fall in the range 510..512.
    for (UINT id : {kCmdDerived, kCmdBase, kCmdUnknown, 511u, kCmdRangeLast})
        SendMessage(h, WM_COMMAND, id, 0);
    // A control's notification is no command.
    SendMessage(h, WM_COMMAND, MAKEWPARAM(kCmdBase, 0x300), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"derived", "base", "range 511", "range 512"}));
    // 599 has no entry. 500 is here because its second sending carries notification code 0x300,
    // which is above 1 and skips the tables.
    EXPECT_EQ(log.defaults, (std::vector<UINT>{kCmdUnknown, kCmdBase}));

    // Emptied so that the next comparison sees just the click and the key.
    log.calls.clear();
    headless::Click(h, 40, 30);
    headless::Activate(h);
    SetFocus(h);
    headless::TypeText("g");
    uitest::Pump();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"click 40,30 1", "char g 1"}));
    // EvApp doubles wParam, 21 * 2 = 42, and SendMessage returns it through Dispatch.
    EXPECT_EQ(SendMessage(h, kAppMessage, 21, 0), 42);
    // The menu's commands arrive through the same table.
    log.calls.clear();
    EXPECT_TRUE(ui::ChooseMenuCommand(h, kCmdBase));
    uitest::Pump();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"base"}));
    // A lower bound, since the system decides how often a window is painted.
    EXPECT_GE(w->paints, 1);
    EXPECT_EQ(owl::TWindow::FromHandle(h), w.get());
    // The class registered once under its name, with the layer's procedure.
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(detail::ProcessInstance(), "OwlWindow", &wc));
    EXPECT_EQ(wc.lpfnWndProc, &owl::WindowProcedure);
}

TEST_F(OwlTest, CloseWindowDestroysOnlyWhenCanCloseAllows)
{
    auto w = MakeWindow();
    // Kept apart because GetHandle gives null once the window is gone, and the checks at the end
    // still need the old value.
    HWND h = w->GetHandle();
    w->allowClose = false;
    w->CloseWindow();
    // The close box asks the same question.
    SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(h));
    // One question from CloseWindow itself and one from WM_CLOSE, which reaches CloseWindow
    // through EvClose.
    EXPECT_EQ(w->canCloseAsked, 2);
    w->allowClose = true;
    SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(h));
    // WM_NCDESTROY detached the object, which itself lives on until w goes out of scope.
    EXPECT_EQ(w->GetHandle(), nullptr);
    EXPECT_EQ(owl::TWindow::FromHandle(h), nullptr);
}

class TWagerDialog : public owl::TDialog {
public:
    TWagerDialog(owl::TWindow* parent, int id = kDialog) : owl::TDialog(parent, id) {}
    // The edit adds itself to the dialog's children when constructed, and as a member it is
    // destroyed and taken off the list before the TDialog base goes. Its limit of 15 allows 14
    // characters.
    owl::TEdit edit{this, kEdit, 15};
};

// Runs the dialog with steps in its loop; the end id.
int RunDialog(owl::TDialog& d, std::initializer_list<std::function<void()>> steps)
{
    HWND stepper = uitest::MakeParent(40, 40);
    // The steps are handed over before Execute, which does not return until the dialog has ended.
    uitest::RunSteps(stepper, steps);
    int r = d.Execute();
    DestroyWindow(stepper);
    return r;
}

// Finds a visible top-level window that was made from a dialog template, or null when there is
// none. The steps need it because Execute gives them no handle.
HWND OpenDialog()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            if (ui::DialogTemplateId(h) == 0 || !IsWindowVisible(h))
                return TRUE;
            *reinterpret_cast<HWND*>(l) = h;
            // FALSE stops the enumeration, so the first match is kept.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND EditOf(HWND dialog)
{
    return GetDlgItem(dialog, kEdit);
}

TEST_F(OwlTest, ExecuteEndsWithOkCancelOrTheCloseBox)
{
    auto w = MakeWindow();
    TWagerDialog d(w.get());
    HWND owner = w->GetHandle();
    // Return presses the default button, Ok, and CmOk ends the dialog with IDOK.
    EXPECT_EQ(RunDialog(d, {[&] {
                            EXPECT_FALSE(IsWindowEnabled(owner)) << "modal over its parent";
                            headless::KeyPress(VK_RETURN);
                        }}),
              IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The same object runs again, which works only because DialogProc detached it and its edit at
    // the end of the run before.
    EXPECT_EQ(RunDialog(d, {[] { headless::KeyPress(VK_ESCAPE); }}), IDCANCEL);
    EXPECT_EQ(RunDialog(d, {[] { headless::Close(OpenDialog()); }}), IDCANCEL);
    EXPECT_EQ(d.GetHandle(), nullptr);
    // No template has the id 999, so no dialog is made.
    TWagerDialog missing(w.get(), 999);
    EXPECT_EQ(missing.Execute(), -1);
}

TEST_F(OwlTest, TransferBufferFillsTheEditAndTakesItBackOnlyOnOk)
{
    auto w = MakeWindow();
    char buffer[15];
    // 14 spaces and a terminator fill all 15 bytes of the edit's share, the longest text it can
    // take.
    std::memset(buffer, ' ', 14);
    buffer[14] = '\0';
    TWagerDialog d(w.get());
    d.SetTransferBuffer(buffer);

    std::string shown;
    EXPECT_EQ(RunDialog(d, {[&] {
                                HWND e = EditOf(OpenDialog());
                                shown = uitest::Text(e);
                                // 14 characters fit; the 15th is refused.
                                SetFocus(e);
                                // The 14 spaces already fill the edit to its limit, so they are
                                // selected and cleared first; otherwise the typing would be
                                // refused.
                                SendMessage(e, EM_SETSEL, 0, -1);
                                SendMessage(e, WM_CLEAR, 0, 0);
                                headless::TypeText("123456789012345");
                            },
                            [&] {
                                HWND e = EditOf(OpenDialog());
                                EXPECT_EQ(uitest::Text(e), "12345678901234");
                                ui::SetControlText(e, "12");
                                // Return leads to CmOk, which copies "12" and its terminator over
                                // the start of the buffer.
                                headless::KeyPress(VK_RETURN);
                            }}),
              IDOK);
    EXPECT_EQ(shown, std::string(14, ' '));
    EXPECT_STREQ(buffer, "12");

    // Cancel leaves the buffer; the next run shows what the buffer holds.
    EXPECT_EQ(RunDialog(d, {[&] {
                            // Shows that set-up fills the controls anew on each run: the edit has
                            // the "12" that the first run stored.
                            HWND e = EditOf(OpenDialog());
                            shown = uitest::Text(e);
                            ui::SetControlText(e, "99");
                            headless::KeyPress(VK_ESCAPE);
                        }}),
              IDCANCEL);
    EXPECT_EQ(shown, "12");
    EXPECT_STREQ(buffer, "12");
}

TEST_F(OwlTest, TransferBufferFollowsTheControlsInTheirOrder)
{
    auto w = MakeWindow();
    // Arrays of char need no padding, so the second starts at offset 6, just where TransferData
    // arrives after the first edit's share.
    struct {
        char first[6];
        char second[4];
    } buffer{"abc", "xy"};
    owl::TDialog d(w.get(), kTwoEdits);
    // The order of these two declarations sets the order in the buffer; swapping them would give
    // each edit the other's bytes.
    owl::TEdit first(&d, kEdit, sizeof buffer.first);
    owl::TEdit second(&d, kSecondEdit, sizeof buffer.second);
    d.SetTransferBuffer(&buffer);
    std::string a, b;
    EXPECT_EQ(RunDialog(d, {[&] {
                            HWND dlg = OpenDialog();
                            a = uitest::Text(GetDlgItem(dlg, kEdit));
                            b = uitest::Text(GetDlgItem(dlg, kSecondEdit));
                            // Nine characters for an edit whose share is 4 bytes: Transfer keeps
                            // three and adds the terminator.
                            ui::SetControlText(GetDlgItem(dlg, kSecondEdit), "long text");
                            headless::KeyPress(VK_RETURN);
                        }}),
              IDOK);
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "xy");
    EXPECT_STREQ(buffer.first, "abc");
    EXPECT_STREQ(buffer.second, "lon") << "cut to the edit's limit";
}

} // namespace

// The program entry the layer's WinMain calls; these tests run their applications here.
int OwlMain(int, char*[])
{
    return 0;
}

namespace {

// A main window that asks to be closed as soon as it exists.
class TClosingFrame : public owl::TFrameWindow {
public:
    TClosingFrame() : owl::TFrameWindow(nullptr, "Quitter main") {}
    void SetupWindow() override
    {
        owl::TFrameWindow::SetupWindow();
        // Posted and not sent, so that the window is closed by the message loop and not while
        // Create is still at work.
        PostMessage(GetHandle(), WM_CLOSE, 0, 0);
    }
};

class TQuitApp : public owl::TApplication {
public:
    explicit TQuitApp(int code) : owl::TApplication("Quitter"), code_(code) {}
    void InitMainWindow() override
    {
        // A code of 0 or more is posted directly as the quit code. A negative one picks the frame
        // that closes itself, so the quit comes from WindowProcedure.
        if (code_ >= 0) {
            SetMainWindow(std::make_unique<owl::TFrameWindow>(nullptr, "Quitter main"));
            PostQuitMessage(code_);
        } else {
            SetMainWindow(std::make_unique<TClosingFrame>());
        }
    }

private:
    int code_;
};

TEST_F(OwlTest, RunGivesTheExitCodeOfTheLoop)
{
    struct Case {
        int code;
        int want;
    };
    // 7 comes straight back from the loop. With -1 the posted WM_CLOSE destroys the main window,
    // and its WM_NCDESTROY posts quit code 0.
    for (Case c : {Case{7, 7}, Case{-1, 0}}) {
        TQuitApp app(c.code);
        // Constructing the application is enough to make it the current one, before Run.
        EXPECT_EQ(owl::TApplication::Current(), &app);
        EXPECT_EQ(app.Run(), c.want);
        EXPECT_EQ(app.GetMainWindow(), nullptr) << "the main window goes with the loop";
    }
}

} // namespace
