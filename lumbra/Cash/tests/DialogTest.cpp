// The order dialog and the account log, modal over a window and made from the cashier's
// resources, driven by steps posted into their modal loops: clicks, keys and typing as a
// player gives them, the boxes answered by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "lumbra/Cash/AccountLog.h"
#include "lumbra/Cash/OrderDialog.h"
#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/Resources.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/ModuleParams.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"

namespace lumbra::cash {
namespace {

using namespace win;

// Posted to the owner window to run the next step. It lies in the WM_APP range, which the system
// leaves to applications, so no system message can set off a step.
constexpr UINT kStep = WM_APP + 31;

// One queue for the whole process, as a window procedure has no way to reach the fixture. It must
// be empty before a test fills it.
std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> s;
    return s;
}

// Runs one step per message. A modal loop dispatches messages for the owner too, so the steps run
// while the dialog is open and its Run call has not yet returned.
LRESULT StepProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == kStep) {
        if (!Steps().empty()) {
            // Taken off the queue before it is called, so a step that dispatches messages itself
            // cannot start the same step again.
            auto step = std::move(Steps().front());
            Steps().pop_front();
            step();
        }
        // Posted only after the step has returned, so messages the step put in the queue come
        // before the next step. This is why a test acts in one step and reads the outcome in the
        // following one.
        if (!Steps().empty())
            PostMessage(h, kStep, 0, 0);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

// The boxes shown ("title|text") and the answers they get, OK when none is scripted.
std::vector<std::string> gBoxes;
// Used up from the front, one per box. A box beyond the script gets OK, so an unexpected box does
// not stop the run, but it still shows up in `gBoxes`.
std::deque<int> gAnswers;
int ScriptedBox(HWND, const char* text, const char* caption, UINT)
{
    gBoxes.push_back(std::string(caption) + "|" + text);
    if (gAnswers.empty())
        return kBoxIdOk;
    const int a = gAnswers.front();
    gAnswers.pop_front();
    return a;
}

// Each test sets the mode and the order form, then runs a dialog with a list of steps. Controls
// exist only while the dialog is open, so steps copy what they see into locals of the test, which
// are compared after the run; the order form in `cashier` outlives the dialog and can be checked
// later.
class CashierDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The resource table and the window class are shared by the process, so they are set up
        // once, before the first window is made. The parameters of "cashier" must be registered,
        // since the result of the lookup is dereferenced at once.
        SetResourceTable(&CashierResources(*FindModuleParams("cashier")));
        WNDCLASS wc;
        wc.lpfnWndProc = StepProc;
        wc.lpszClassName = "CashierDialogTest";
        RegisterClass(&wc);
    }
    void SetUp() override
    {
        // These are globals, and what an earlier test left in them would be taken for this test's
        // boxes, answers or steps.
        gBoxes.clear();
        gAnswers.clear();
        Steps().clear();
        SetBoxFunction(&ScriptedBox);
        owner = CreateWindowEx(0, "CashierDialogTest", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                               nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
        client = ClientInit(cashier, view);
        cashier.account.SetName("player");
        // Every page item gets a text made from its own id, such as "string 12" for id 12, so the
        // pages need no string table.
        FillPageItems(cashier.orderTypes, [](UINT id) { return "string " + std::to_string(id); });
        BuildLimitTexts(cashier.orderTypes, cashier.orderLimits);
    }
    void TearDown() override
    {
        // Taken out again so that code running after this test does not get its boxes answered by
        // the script.
        SetBoxFunction(nullptr);
        DestroyWindow(owner);
    }
    void Mode(int32_t mode) { cashier.mode = mode; }

    // Runs the dialog with the steps; each step sees the dialog.
    int Run(int mode, std::vector<std::function<void(OrderDialog&)>> steps)
    {
        // A new dialog for each run, but the same `cashier`: an order form filled by one run is
        // still there in the next.
        OrderDialog dialog({&cashier, client.get(), nullptr, nullptr, {}}, mode);
        // The queued steps refer to the local `dialog`, so none of them may stay queued after this
        // function returns. The step itself is copied into the lambda.
        for (auto& s : steps)
            Steps().push_back([&dialog, s] { s(dialog); });
        // Whatever the steps leave, the dialog ends.
        Steps().push_back([&dialog] {
            // The window is gone if a step has already closed the dialog. If not, this cancels it,
            // so kDialogCancelled is also the result when the steps' own OK was refused.
            if (dialog.Window())
                SendMessage(dialog.Window(), WM_COMMAND, IDCANCEL, 0);
        });
        // Posted before the dialog starts, because Run does not return until the dialog ends; its
        // modal loop picks the message up.
        PostMessage(owner, kStep, 0, 0);
        const int result = dialog.Run(owner);
        // What the steps did not reach goes with the dialog.
        Steps().clear();
        MSG m;
        // A step that closes the dialog leaves the cancelling step queued, and StepProc has then
        // posted one more message. Left in place, it would start a second chain in the next run,
        // and steps would follow each other without the wait between them.
        while (PeekMessage(&m, owner, kStep, kStep, PM_REMOVE)) {
        }
        return result;
    }

    static HWND Item(OrderDialog& d, int id) { return GetDlgItem(d.Window(), id); }
    static std::string Text(HWND w)
    {
        char buf[256] = {};
        GetWindowText(w, buf, sizeof buf);
        return buf;
    }
    static bool ReadOnly(HWND w) { return (GetWindowLong(w, GWL_STYLE) & ES_READONLY) != 0; }
    // Clicks the middle of the control in its own client coordinates, so the test follows the
    // player's path through the mouse messages and not a direct command.
    static void ClickItem(OrderDialog& d, int id)
    {
        RECT r;
        GetClientRect(Item(d, id), &r);
        headless::Click(Item(d, id), r.right / 2, r.bottom / 2);
    }
    // Empties the field first, so the typed text does not join the old one. The keys are only
    // queued here: they go to whatever has the focus when they are read, so two fields need two
    // steps, and the text can be read back only in a later step.
    static void Type(OrderDialog& d, int id, const std::string& text)
    {
        SetDlgItemText(d.Window(), id, "");
        SetFocus(Item(d, id));
        headless::TypeText(text);
    }
    // Clicks four pixels inside the tab. Setting the selection by message would not send the tab
    // control's change notice, and the page would not be switched.
    static void SelectTab(OrderDialog& d, int index)
    {
        RECT r;
        SendMessage(d.Tabs(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        headless::Click(d.Tabs(), r.left + 4, r.top + 4);
    }

    // ClientInit needs a view, but these tests open the dialogs directly, so its methods do
    // nothing and return fixed values.
    struct NoView : CashierView {
        void ClearButtonFlags() override {}
        void EnableButton(int) override {}
        void DrawButtons() override {}
        int WaitAnimation(int, int) override { return 1; }
        void ShowPanel(const char*, const char*) override {}
        void DrawText(int, int, const char*) override {}
        void RestoreBackground() override {}
        void ShowUserAndBalance(double) override {}
        int SelectTransferKind(int, int) override { return 1; }
        int MessageBox(const char*, const char*) override { return 1; }
        int OrderDialog(int) override { return 0; }
        void AccountLogDialog(MessageChannel&) override {}
    } view;
    CashierState cashier;
    std::unique_ptr<CashierClient> client;
    HWND owner = nullptr;
};

// Offline, the card fields hold "OFFLINE" and cannot be edited; the amount is what the player
// enters. The second part tries amounts that must not be accepted.
TEST_F(CashierDialogs, OfflineDepositShowsTheLocalModeAndTakesOnlyAPlainAmount)
{
    Mode(kModeOffline);
    std::string caption, type, number, holder;
    int tabs = 0;
    // Each starts at the opposite of what is expected, so a step that never ran makes the test
    // fail.
    bool codeReadOnly = false, boxEnabled = true, password = false;
    EXPECT_EQ(Run(kDialogDeposit, {[&](OrderDialog& d) {
                      caption = Text(d.Window());
                      tabs = static_cast<int>(SendMessage(d.Tabs(), TCM_GETITEMCOUNT, 0, 0));
                      type = Text(Item(d, kIdCardType));
                      number = Text(Item(d, kIdCardNo));
                      holder = Text(Item(d, kIdHolder));
                      EXPECT_TRUE(ReadOnly(Item(d, kIdCardType)) && ReadOnly(Item(d, kIdCardNo)) &&
                                  ReadOnly(Item(d, kIdHolder)) && ReadOnly(Item(d, kIdExpDate)));
                      codeReadOnly = ReadOnly(Item(d, kIdSecurityCode));
                      password = (GetWindowLong(Item(d, kIdSecurityCode), GWL_STYLE) & ES_PASSWORD) != 0;
                      boxEnabled = IsWindowEnabled(Item(d, kIdRequestCode));
                      EXPECT_EQ(Text(Item(d, kIdAmount)), "0");
                      // The keys are queued ahead of the click on OK, so typing and confirming fit
                      // in one step and the form receives "50".
                      Type(d, kIdAmount, "50");
                      ClickItem(d, IDOK);
                  }}),
              kDialogConfirmed);
    EXPECT_EQ(caption, "DEPOSIT (You are playing in LOCAL MODE - No real money will be transfered)");
    EXPECT_EQ(tabs, 5);
    EXPECT_EQ(type, "OFFLINE");
    EXPECT_EQ(number, "OFFLINE");
    EXPECT_EQ(holder, "OFFLINE");
    EXPECT_TRUE(codeReadOnly);
    EXPECT_TRUE(password);
    EXPECT_FALSE(boxEnabled);
    EXPECT_STREQ(cashier.orderForm.amount.data(), "50");
    EXPECT_EQ(cashier.orderForm.type, kCreditCardType);

    // A leading blank, a sign, a word, trailing letters, zero and nothing at all. OK leaves the
    // dialog open for each, and the last step of Run then cancels it. The text is set directly, so
    // what is tested is the check made on OK and not the handling of keys.
    for (const char* amount : {" 50", "-5", "nan", "100abc", "0", ""}) {
        EXPECT_EQ(Run(kDialogDeposit, {[&](OrderDialog& d) {
                          SetDlgItemText(d.Window(), kIdAmount, amount);
                          ClickItem(d, IDOK);
                      }}),
                  kDialogCancelled)
            << "'" << amount << "'";
    }
    // A refused amount gives no message, unlike the refused wire order further down.
    EXPECT_TRUE(gBoxes.empty());
}

// The first run takes the withdrawal's starting tab; the second leaves the deposit's card page and
// comes back to it.
TEST_F(CashierDialogs, WithdrawalHasTwoTabsAndATabTakenAgainStartsItsPageAfresh)
{
    Mode(kModeOffline);
    std::vector<std::string> titles;
    EXPECT_EQ(Run(kDialogWithdraw, {[&](OrderDialog& d) {
                      for (int i = 0; i < 2; ++i) {
                          char buf[64] = {};
                          TCITEM item;
                          item.mask = TCIF_TEXT;
                          item.pszText = buf;
                          item.cchTextMax = sizeof buf;
                          SendMessage(d.Tabs(), TCM_GETITEM, static_cast<WPARAM>(i),
                                      reinterpret_cast<LPARAM>(&item));
                          titles.push_back(buf);
                      }
                      EXPECT_EQ(SendMessage(d.Tabs(), TCM_GETITEMCOUNT, 0, 0), 2);
                      SetDlgItemText(d.Window(), kIdAmount, "120");
                      ClickItem(d, IDOK);
                  }}),
              kDialogConfirmed);
    EXPECT_EQ(titles, (std::vector<std::string>{"Bank Draft", "Wire Transfer"}));
    // No tab was clicked, so the order has the type of the first tab.
    EXPECT_EQ(cashier.orderForm.type, kBankDraftWithdrawType);

    std::string again;
    // A value that no tab gives, so a step that did not run cannot pass for a choice.
    int typeOnWire = -1;
    Run(kDialogDeposit,
        {[&](OrderDialog& d) { Type(d, kIdAmount, "123"); }, [&](OrderDialog& d) { SelectTab(d, 2); },
         [&](OrderDialog& d) {
             // The type changes as soon as the tab is taken, without waiting for OK: the third
             // tab, index 2, gives type 2.
             typeOnWire = cashier.orderForm.type;
             EXPECT_EQ(Item(d, kIdAmount), nullptr) << "the card page's controls are gone";
             EXPECT_NE(Item(d, kIdPin), nullptr);
             SelectTab(d, 0);
         },
         [&](OrderDialog& d) { again = Text(Item(d, kIdAmount)); }});
    EXPECT_EQ(typeOnWire, 2);
    // The page's controls are made anew on return, so the typed "123" is lost and the amount is
    // back at its starting "0".
    EXPECT_EQ(again, "0");
}

TEST_F(CashierDialogs, TheRequestBoxTicksOnlyAfterTheWarningIsAccepted)
{
    Mode(kModeOnline);
    std::vector<UINT> states;
    // Reads the tick in a step of its own, after the click of the step before has been handled.
    auto state = [&](OrderDialog& d) { states.push_back(IsDlgButtonChecked(d.Window(), kIdRequestCode)); };
    // Two answers for three clicks: the first click is cancelled and leaves the box clear, the
    // second is accepted and ticks it, and the third only unticks it.
    gAnswers = {kBoxIdCancel, kBoxIdOk};
    Run(kDialogDeposit, {[&](OrderDialog& d) { ClickItem(d, kIdRequestCode); }, state,
                         [&](OrderDialog& d) { ClickItem(d, kIdRequestCode); }, state,
                         [&](OrderDialog& d) { ClickItem(d, kIdRequestCode); }, state});
    EXPECT_EQ(states, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    ASSERT_EQ(gBoxes.size(), 2u) << "no box when a ticked box is unticked";
    EXPECT_EQ(gBoxes[0], std::string("Security Code Request|") + kSecurityCodeWarning);
}

// One dialog and two tries: the first OK fails for want of an account number, and the second
// passes once the fields are filled and another kind of bank code is ticked.
TEST_F(CashierDialogs, AWireOrderRefusedStaysOpenAndTheBankCodeGoesToTheTickedKindOnly)
{
    Mode(kModeOnline);
    client->ACCOUNTSUM = 1000;
    bool openAfterRefusal = false;
    const int r =
        Run(kDialogWithdraw, {[&](OrderDialog& d) { SelectTab(d, 1); },
                              [&](OrderDialog& d) {
                                  SetDlgItemText(d.Window(), kIdAmount, "100");
                                  SetDlgItemText(d.Window(), kIdBankCode, "123456789");
                                  ClickItem(d, IDOK);
                              },
                              [&](OrderDialog& d) {
                                  openAfterRefusal = IsWindow(d.Window()) != 0;
                                  // The form is filled even though the order was refused. With no
                                  // kind clicked yet, the bank code has gone to `swift`.
                                  EXPECT_STREQ(cashier.orderForm.swift.data(), "123456789");
                                  // Moves the tick to the routing kind; the bank code typed
                                  // earlier stays in its field and is used again by the second OK.
                                  ClickItem(d, kIdRouting);
                                  SetDlgItemText(d.Window(), kIdAccountNo, "5566");
                                  for (int id : {kIdBankName, kIdBankAddress1, kIdBankTown, kIdBankCountry})
                                      SetDlgItemText(d.Window(), id, "x");
                                  ClickItem(d, IDOK);
                              }});
    EXPECT_EQ(r, kDialogConfirmed);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_EQ(gBoxes[0], "Error|You must specify an account number");
    EXPECT_STREQ(cashier.orderForm.routing.data(), "123456789");
    // It held the code after the first try, so being empty now shows that the second OK cleared it
    // and did not just fill `routing` beside it.
    EXPECT_STREQ(cashier.orderForm.swift.data(), "");
    EXPECT_STREQ(cashier.orderForm.aba.data(), "");
    EXPECT_EQ(cashier.orderForm.type, kWireWithdrawType);
}

// The first run has a card on file and finds its fields locked; the second has none and offers the
// list of card types.
TEST_F(CashierDialogs, CardFieldsShowACardOnFileOrOfferTheListAndKeepTheirLimits)
{
    Mode(kModeOnline);
    cashier.orderForm.cardOnFile = 1;
    CopyText(cashier.orderForm.cardno, "4111111111111111");
    CopyText(cashier.orderForm.name, "A Player");
    CopyText(cashier.orderForm.cardtype, "VISA");
    std::string number;
    bool fixed = false;
    Run(kDialogDeposit, {[&](OrderDialog& d) {
            number = Text(Item(d, kIdCardNo));
            fixed = ReadOnly(Item(d, kIdCardNo)) && ReadOnly(Item(d, kIdHolder)) &&
                    ReadOnly(Item(d, kIdCardType));
        }});
    EXPECT_EQ(number, "4111111111111111");
    EXPECT_TRUE(fixed);

    // Only the flag changes: the old number is still in the form, yet the field must come up
    // empty. So the flag decides what is shown, not the number.
    cashier.orderForm.cardOnFile = 0;
    std::vector<std::string> list;
    // The "?" tells a field that was read as empty from one that was never read.
    std::string emptyNumber = "?", exp, code;
    bool password = false;
    Run(kDialogDeposit,
        {[&](OrderDialog& d) {
             HWND combo = Item(d, kIdCardType);
             for (int i = 0; i < static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
                 char buf[32] = {};
                 SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
                 list.push_back(buf);
             }
             emptyNumber = Text(Item(d, kIdCardNo));
             password = (GetWindowLong(Item(d, kIdSecurityCode), GWL_STYLE) & ES_PASSWORD) != 0;
             // Typed and not set, because an edit control's length limit holds for the user's keys
             // but not for text set by message. Of these ten digits the first eight stay.
             Type(d, kIdExpDate, "0912345678");
         },
         // Typed keys go to the field with the focus when the dialog reads them.
         [&](OrderDialog& d) { Type(d, kIdSecurityCode, "123456789"); },
         [&](OrderDialog& d) {
             exp = Text(Item(d, kIdExpDate));
             code = Text(Item(d, kIdSecurityCode));
         }});
    EXPECT_EQ(list, (std::vector<std::string>{"VISA", "MasterCard"}));
    EXPECT_EQ(emptyNumber, "");
    EXPECT_TRUE(password);
    EXPECT_EQ(exp, "09123456") << "at most 8 characters";
    EXPECT_EQ(code, "1234567") << "at most 7 characters";
}

// Looks at the composed picture, since the page's texts are painted on the dialog and are not
// controls whose text could be read.
TEST_F(CashierDialogs, ThePageTextsFollowTheTabsPaintAndThePanelShowsItsTexts)
{
    Mode(kModeOffline);
    Surface shot;
    RECT page{};
    Run(kDialogDeposit, {[&](OrderDialog& d) {
                             // The tabs are painted first and the dialog after them, each at once.
                             // The picture is taken in the next step, when messages queued by this
                             // one have had their turn.
                             InvalidateRect(d.Tabs(), nullptr, TRUE);
                             UpdateWindow(d.Tabs());
                             InvalidateRect(d.Window(), nullptr, TRUE);
                             UpdateWindow(d.Window());
                         },
                         [&](OrderDialog& d) {
                             page = d.PageArea();
                             // Inside a lambda a failed ASSERT leaves only the lambda, so the
                             // picture's width is checked again in the test body before its pixels
                             // are read.
                             ASSERT_TRUE(ComposeWindow(d.Window(), shot));
                         }});
    ASSERT_GT(shot.width, 0);
    // Pixels whose every channel is at most (dark) or at least (light) a level: the
    // glyphs' edges are smoothed, their middles are black or white.
    auto count = [&](int x0, int y0, int x1, int y1, bool dark) {
        int n = 0;
        // The far edges are clipped to the picture, but the near ones are not, so callers must
        // pass a start that is not negative.
        for (int y = y0; y < y1 && y < shot.height; ++y)
            for (int x = x0; x < x1 && x < shot.width; ++x) {
                const uint32_t p = shot.Row(y)[x];
                const int lo = std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
                const int hi = std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
                // Dark needs the largest channel below 0x50, light the smallest above 0xD0. A pure
                // blue, with channels 0, 0 and 0xFF, is neither, so coloured parts do not count as
                // text.
                n += dark ? hi < 0x50 : lo > 0xD0;
            }
        return n;
    };
    // Searches the top 14 rows of the page area. More than 20 pixels are asked for, so a few stray
    // dark ones do not pass for a heading.
    EXPECT_GT(count(page.left, page.top, page.right, page.top + 14, true), 20) << "the heading in black";
    EXPECT_GT(count(22, 131, 150, 200, false), 20) << "the panel's white text";
}

// The log runs without the fixture's Run, so this test posts its own step and has no cancelling
// step behind it: the Escape at the end of the step is what closes the dialog.
TEST_F(CashierDialogs, TheAccountLogListsTheNewestOrderFirstWithItsSevenColumns)
{
    MessageChannel channel;
    const std::string answer = "command=GETORDERLOG&answer=ok&orderid=1&date=A&amount=50&service=2&"
                               "orderid=2&date=B&amount=-20&comment=" +
                               std::string(400, 'c');
    ASSERT_EQ(channel.Receive(answer.c_str()), 1);
    // Puts the reading position at the `answer` tag, from where the log reads the orders that
    // follow.
    channel.Rewind();
    ASSERT_TRUE(channel.FindTag("answer"));
    AccountLogSetup setup{&channel, &cashier, client.get(), {}};
    std::vector<std::string> first, second;
    Steps().push_back([&] {
        // The test is given no handle to the log dialog, but while its modal loop runs it is the
        // active window.
        HWND dialog = GetActiveWindow();
        HWND list = GetDlgItem(dialog, kIdLogList);
        auto cell = [&](int row, int column) {
            // Larger than the longest cell expected, so the 255 characters found below are the
            // log's own cut and not this buffer's.
            char buf[512] = {};
            LVITEM item;
            item.iSubItem = column;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            return std::string(buf);
        };
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
        for (int c = 0; c < 7; ++c) {
            first.push_back(cell(0, c));
            second.push_back(cell(1, c));
        }
        headless::KeyPress(VK_ESCAPE);
    });
    PostMessage(owner, kStep, 0, 0);
    EXPECT_EQ(RunAccountLog(owner, setup), 0) << "Escape";
    ASSERT_EQ(first.size(), 7u);
    // The order with id 2 came last in the answer and is in row 0. Date, id, amount, service and
    // comment are found in columns 0, 1, 4, 5 and 6.
    EXPECT_EQ(first[0], "B");
    EXPECT_EQ(first[1], "2");
    EXPECT_EQ(first[4], "-$20");
    EXPECT_EQ(first[6].size(), 255u) << "a long value is cut, not overflowed";
    EXPECT_EQ(second[0], "A");
    EXPECT_EQ(second[4], "$50");
    EXPECT_EQ(second[5], "$2");
}

} // namespace
} // namespace lumbra::cash
