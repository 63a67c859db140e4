// The cashier ONLINE against a scripted casino server.
#include <gtest/gtest.h>

#include <string>

#include "lumbra/Cash/testing/CashierHarness.h"

namespace lumbra::cash {
namespace {

using testing::CashierHarness;

// The - sent for address2 is stored as an empty text, which the start test checks.
const char* const kUser =
    "command=GETUSER&answer=ok&pin=1234&name=Bob&address1=Main+St&address2=-&address3=Flat+2"
    "&zipcode=123&town=Town&state=NY&country=Land";
// ACCOUNTSUM has to come first: with securitylimit ahead of it the client ends with a fatal box,
// as a row of StartAnswersThatEndTheCashier shows.
const char* const kAccount = "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=500.5&securitylimit=100"
                             "&currentsecuritylimit=50&maxdepositper30days=1000&maxwithdrawper30days=1000"
                             "&maxdeposit=2000&maxwithdraw=2000";
// Limits belong to the type tag before them, and a type may leave some out: creditcard gets 20 and
// 1000 for deposits, bankdraft only a withdrawal minimum of 50.
const char* const kTypes = "command=GETORDERTYPEINFO&answer=ok&type=creditcard&mindeposit=20&maxdeposit=1000"
                           "&type=bankdraft&minwithdraw=50";
// A fail answer here is no error: the client carries on to the menu without card data. The same
// answer to GETUSER ends the cashier.
const char* const kNoCard = "command=GETCREDITCARDINFO&answer=fail";

// A cashier whose requests are answered from a script. Start covers only the four start requests,
// so a test adds the answers to its own commands afterwards.
class OnlineFlow : public ::testing::Test {
protected:
    CashierHarness h{false};

    // Lays out the four start answers and runs the client to the menu. A failed ASSERT in here
    // returns from Start alone, so the calling test still goes on; the printed state and error
    // text tell where the start stopped.
    void Start(const char* account = kAccount)
    {
        h.Script("GETUSER", kUser);
        h.Script("GETACCOUNTINFO", account);
        h.Script("GETORDERTYPEINFO", kTypes);
        h.Script("GETCREDITCARDINFO", kNoCard);
        // Comes after the scripts because the client sends nothing until it has the account.
        h.TakeAccount();
        ASSERT_TRUE(h.RunToState(kMenu)) << h.client->state << " " << h.client->errorText;
    }
    // Runs until the client ends; the fatal box's text.
    std::string RunToFatal()
    {
        EXPECT_TRUE(h.RunUntil([&] { return h.lastClient == -2; }, 2000));
        return h.view.boxes.empty() ? "" : h.view.boxes.back().first;
    }
    void Choose(int flag)
    {
        // Stands for a menu entry being picked. The tick lets the client act on it, so that a
        // later wait for kMenu is not met by the menu it has yet to leave.
        h.client->requestFlags[flag] = 1;
        h.Tick();
    }
};

TEST_F(OnlineFlow, StartReadsUserAccountTypesAndCard)
{
    Start();
    EXPECT_EQ(h.requests,
              (std::vector<std::string>{"command=GETUSER", "command=GETACCOUNTINFO",
                                        "command=GETORDERTYPEINFO", "command=GETCREDITCARDINFO"}));
    EXPECT_STREQ(h.cashier.userInfo.address2.data(), "");
    EXPECT_STREQ(h.cashier.userInfo.state.data(), "NY");
    EXPECT_EQ(h.client->ACCOUNTSUM, 500.5);
    // Row 5 is Bank Draft as a withdrawal, its deposit page being type 1, so the minwithdraw of
    // bankdraft lands here.
    EXPECT_EQ(h.cashier.orderLimits[5][kMinWithdraw], 50);
    EXPECT_STREQ(h.cashier.orderTypes[0].limitsText.data(),
                 "The minimum amount is $20 USD.The maximum amount is $1000 USD per 30 days.");
    EXPECT_EQ(h.view.lastBalance, 500.5);
    EXPECT_EQ(h.view.enabledWhenDrawn, (std::set<int>{1, 2, 3, 4, 6, 7}));
}

// One confirmed dialog with the box ticked gives two requests, first the one for a code and then
// the deposit, and the balance is read again at the end.
TEST_F(OnlineFlow, CardDepositWithASecurityCodeRequest)
{
    Start();
    h.Script("REQUESTSECURITYCODE", "command=REQUESTSECURITYCODE&answer=ok&MESSAGE=Your+code+is+on+its+way");
    h.Script("DEPOSIT", "command=DEPOSIT&answer=ok&MESSAGE=Deposited&ORDERID=123456");
    h.view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) {
                                  CopyText(f.amount, "150");
                                  CopyText(f.securitycode, "7654321");
                                  CopyText(f.cardtype, "VISA");
                                  CopyText(f.cardno, "4111111111111111");
                                  CopyText(f.expdate, "0102");
                                  CopyText(f.name, "Bob Player");
                                  f.requestSecurityCode = 1;
                              }});
    std::size_t before = h.requests.size();
    Choose(kFlagD);
    ASSERT_TRUE(h.RunToState(kWaitContinue)) << h.client->state << " " << h.client->errorText;
    std::vector<std::string> sent(h.requests.begin() + static_cast<long>(before), h.requests.end());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "command=GETCREDITCARDINFO", "command=REQUESTSECURITYCODE",
                        "command=DEPOSIT&type=creditcard&amount=150&securitycode=7654321&cardtype=VISA"
                        "&number=4111111111111111&expdate=0102&name=Bob+Player",
                        "command=GETACCOUNTINFO"}));
    EXPECT_EQ(h.view.boxes.at(0),
              std::make_pair(std::string("Your code is on its way"), std::string("Message")));
    const std::vector<std::pair<std::string, std::string>> panels = {
        {"\n\n\n\n   PLEASE WAIT", "\n\n\n\n   SENDING DEPOSIT REQUEST TO SERVER"},
        {"TRANSFER INFORMATION", "Deposited"}};
    EXPECT_EQ(h.view.panels, panels);
    // The ORDERID of the answer becomes the transaction number on screen; OFFLINE no such text is
    // drawn.
    EXPECT_EQ(h.view.drawnTexts.at(0),
              "TransactionID# = 123456.\nPlease refer to this number if you contact\n"
              "the casino about this transaction.");
    EXPECT_EQ(h.view.enabledWhenDrawn, std::set<int>{kButtonContinue});
}

// ONLINE a withdrawal sends the whole form, empty fields included, where the OFFLINE cashier sends
// AMOUNT alone. The client then sits out a countdown in kPause before it goes on to the answer.
TEST_F(OnlineFlow, WireWithdrawalSendsAllTagsAndWaitsForThePanel)
{
    Start();
    h.Script("WITHDRAW", "command=WITHDRAW&answer=ok&MESSAGE=Sent&ORDERID=77");
    h.view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) {
                                  f.type = 6;
                                  CopyText(f.amount, "60");
                                  CopyText(f.securitycode, "1234567");
                                  CopyText(f.routing, "123456789");
                                  CopyText(f.accountno, "555");
                                  CopyText(f.accountname, "Bob");
                                  CopyText(f.bankname, "Bank");
                                  CopyText(f.bankaddress1, "Road 1");
                                  CopyText(f.banktown, "Town");
                                  CopyText(f.bankstate, "NY");
                                  CopyText(f.bankcountry, "Land");
                              }});
    Choose(kFlagW);
    ASSERT_TRUE(h.RunToState(kPause));
    // Read when kPause is seen, slightly after the countdown began, which is why the bound further
    // down is 48 and not 50.
    int sentAt = h.ticks;
    EXPECT_EQ(h.requests.back(),
              "command=WITHDRAW&type=wiretransfer&amount=60&securitycode=1234567&cardtype=&cardno=&expdate="
              "&swift=&routing=123456789&aba=&accountno=555&accountname=Bob&bankname=Bank&bankaddress1=Road+1"
              "&bankaddress2=&bankaddress3=&bankzipcode=&banktown=Town&bankstate=NY&bankcountry=Land");
    ASSERT_TRUE(h.RunToState(kWaitWithdraw));
    EXPECT_GE(h.ticks - sentAt, 48); // the countdown of 50 ticks, started as the request was built
    ASSERT_TRUE(h.RunToState(kWaitContinue));
    EXPECT_EQ(h.view.panels.back(),
              std::make_pair(std::string("TRANSACTION INFORMATION"), std::string("Sent")));
    EXPECT_STREQ(h.cashier.orderForm.securitycode.data(), "");
}

TEST_F(OnlineFlow, AccountLogThenLeave)
{
    Start();
    h.Script("GETORDERLOG", "command=GETORDERLOG&answer=ok&orderid=1&comment=A&amount=10&orderid=2&comment=B"
                            "&amount=-3");
    h.Script("ENDMODULE", "command=ENDMODULE&answer=ok");
    Choose(kFlagV);
    ASSERT_TRUE(h.RunToState(kMenu));
    ASSERT_EQ(h.view.logs.size(), 1u);
    // ASSERT rather than EXPECT, since the lines below index both rows.
    ASSERT_EQ(h.view.logs[0].size(), 2u);
    EXPECT_EQ(h.view.logs[0][0][kLogComment], "B"); // B above A
    EXPECT_EQ(h.view.logs[0][0][kLogAmount], "-$3");
    EXPECT_EQ(h.view.logs[0][1][kLogComment], "A");
    h.client->exitRequest = 1;
    ASSERT_TRUE(h.RunUntil([&] { return h.lastClient == -1; }));
    EXPECT_EQ(h.requests.back(), "command=ENDMODULE");
}

// An exit request raised while the dialog is open does not drop the order. It stays pending
// through the withdrawal, its answer and the result panel, and is taken at the menu, so ENDMODULE
// is sent only after the money request has been answered.
TEST_F(OnlineFlow, CloseDuringTheWithdrawalDialogLeavesRightAfterIt)
{
    Start();
    h.Script("WITHDRAW", "command=WITHDRAW&answer=ok&MESSAGE=Sent&ORDERID=9");
    h.Script("ENDMODULE", "command=ENDMODULE&answer=ok");
    CashierClient* client = h.client.get();
    h.view.dialogs.push_back({kDialogConfirmed, [client](OrderForm& f) {
                                  CopyText(f.amount, "60");
                                  client->exitRequest = 1; // WM_CLOSE while the dialog is open
                              }});
    Choose(kFlagW);
    ASSERT_TRUE(h.RunToState(kWaitContinue));
    // Second from the end, because the balance is read again after an accepted order.
    EXPECT_EQ(CashierHarness::Value(h.requests[h.requests.size() - 2], "command"), "WITHDRAW");
    // Key M moves the client from the result panel to the menu, where the pending exit request is
    // looked at.
    SetKeyFlag(*h.client, 'M');
    ASSERT_TRUE(h.RunToState(kMenu));
    h.Tick(); // the menu's first step takes the pending exit request
    EXPECT_EQ(h.client->state, kBuildEndModule);
    EXPECT_TRUE(h.RunUntil([&] { return h.lastClient == -1; }));
    EXPECT_EQ(h.requests.back(), "command=ENDMODULE");
}

// Cancelling drops the order but not the ticked box: the code request still goes out and its
// message is shown, and no DEPOSIT follows. OFFLINE the same box sends nothing.
TEST_F(OnlineFlow, RequestBoxTickedAndDialogDropped)
{
    Start();
    h.Script("REQUESTSECURITYCODE", "command=REQUESTSECURITYCODE&answer=ok&MESSAGE=Posted");
    h.view.dialogs.push_back({kDialogCancelled, [](OrderForm& f) { f.requestSecurityCode = 1; }});
    Choose(kFlagD);
    ASSERT_TRUE(h.RunToState(kMenu));
    EXPECT_EQ(h.requests.back(), "command=REQUESTSECURITYCODE");
    EXPECT_EQ(h.view.boxes.back(), std::make_pair(std::string("Posted"), std::string("Message")));
}

// Type 1 is an instruction page, not an order, so confirming it leads back to the menu just as
// cancelling does.
TEST_F(OnlineFlow, BankDraftDepositPageConfirmedSendsNothing)
{
    Start();
    std::size_t before = h.requests.size();
    h.view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) { f.type = 1; }});
    Choose(kFlagD);
    ASSERT_TRUE(h.RunToState(kMenu));
    EXPECT_EQ(h.requests.size(), before + 1); // GETCREDITCARDINFO only
}

// MESSAGE must come before ORDERID and hold text, and ORDERID must be a real number, so abc and
// nan both end the client. An answer named WITHDRAW still serves a deposit, under the deposit's
// panel title. A fail answer is not fatal: it gives the INFO panel, with a default text when
// errormsg is missing.
TEST_F(OnlineFlow, OrderAnswers)
{
    const struct {
        const char* answer;
        const char* panelTitle; // null: fatal
        const char* panelText;
        const char* fatal;
    } cases[] = {
        {"command=WITHDRAW&answer=ok&MESSAGE=As+withdraw&ORDERID=5", "TRANSFER INFORMATION", "As withdraw",
         ""},
        {"command=DEPOSIT&answer=fail&errormsg=Card+refused", "INFO", "Card refused", ""},
        {"command=DEPOSIT&answer=fail", "INFO", "Unknow error", ""},
        {"command=DEPOSIT&answer=ok&MESSAGE=x&ORDERID=abc", nullptr, "",
         "CLIENT: WAITDEPOSITANSWER: Couldn't get the ORDERID!"},
        {"command=DEPOSIT&answer=ok&MESSAGE=x&ORDERID=nan", nullptr, "",
         "CLIENT: WAITDEPOSITANSWER: Couldn't get the ORDERID!"},
        {"command=DEPOSIT&answer=ok&ORDERID=1&MESSAGE=x", nullptr, "",
         "CLIENT: WAITDEPOSITWANSWER: Can't find tag ORDERID"},
        {"command=DEPOSIT&answer=ok&MESSAGE=&ORDERID=1", nullptr, "",
         "CLIENT: WAITDEPOSITWANSWER: Couldn't get the MESSAGE!"},
        {"command=GETUSER&answer=ok&errormsg=Wrong", nullptr, "",
         "CLIENT: WAITCCARDANSWERT: Invalid answerstring: wanted DEPOSIT/WITHDRAW\nSERVER: Wrong"},
    };
    for (const auto& c : cases) {
        // A new harness for each row, because a fatal answer ends its client.
        CashierHarness run(false);
        run.Script("GETUSER", kUser);
        run.Script("GETACCOUNTINFO", kAccount);
        run.Script("GETORDERTYPEINFO", kTypes);
        run.Script("GETCREDITCARDINFO", kNoCard);
        run.Script("DEPOSIT", c.answer);
        run.TakeAccount();
        ASSERT_TRUE(run.RunToState(kMenu));
        // Only the amount is filled in: the scripted dialog result goes to the client as it
        // stands, so the missing card fields do not stop the order.
        run.view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) { CopyText(f.amount, "50"); }});
        std::size_t before = run.requests.size();
        run.client->requestFlags[kFlagD] = 1;
        run.Tick();
        ASSERT_TRUE(run.RunUntil([&] {
            return run.client->state == kWaitContinue || run.client->state == kWaitContinueRefused ||
                   run.lastClient == -2;
        })) << c.answer;
        if (!c.panelTitle) {
            ASSERT_EQ(run.lastClient, -2) << c.answer;
            EXPECT_EQ(run.view.boxes.back(),
                      std::make_pair(std::string(c.fatal), std::string("FATAL ERROR")));
            // The panel checks below would build a std::string from the null title, so fatal rows
            // stop here.
            continue;
        }
        EXPECT_EQ(run.view.panels.back(), std::make_pair(std::string(c.panelTitle), std::string(c.panelText)))
            << c.answer;
        // A refused order does not read the balance again.
        bool refused = std::string(c.panelTitle) == "INFO";
        // Counts GETCREDITCARDINFO and DEPOSIT, then GETACCOUNTINFO for an accepted order.
        EXPECT_EQ(run.requests.size(), before + (refused ? 2u : 3u)) << c.answer;
    }
}

// Shows the ways a start answer can end the cashier: a wrong command name, tags missing or out of
// order, a value that is no number, or answer=fail. The box names the waiting step, and a server
// errormsg is added on a line of its own.
TEST_F(OnlineFlow, StartAnswersThatEndTheCashier)
{
    const struct {
        const char* command;
        const char* answer;
        const char* fatal;
    } cases[] = {
        {"GETACCOUNTINFO",
         "command=GETACCOUNTINFO&answer=ok&securitylimit=1&ACCOUNTSUM=1&currentsecuritylimit=1"
         "&maxdepositper30days=1&maxwithdrawper30days=1&maxdeposit=1&maxwithdraw=1",
         "CLIENT: WAITGETACCOUNTINFO: Unable to get the account info"},
        {"GETACCOUNTINFO", "command=GETUSER&answer=ok",
         "CLIENT: WAITGETACCOUNTINFO: Invalid answerstring: wanted WAITGETACCOUNTINFO"},
        {"GETUSER", "command=GETUSER&answer=fail&errormsg=No+such+user",
         "CLIENT: WAITGETUSERINFO: Answer != ok\nSERVER: No such user"},
        {"GETUSER", "command=GETUSER&answer=ok&pin=1",
         "CLIENT: WAITGETUSERINFO: Unable to get the address info"},
        {"GETORDERTYPEINFO", "command=GETORDERTYPEINFO&answer=ok&type=creditcard&mindeposit=x",
         "CLIENT: WAITGETLIMITS: Unable to get the order type info"},
        {"GETCREDITCARDINFO", "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=VISA",
         "CLIENT: WAITGETCCINFO: Unable to get the credit card info"},
        {"GETCREDITCARDINFO", "command=GETCARD&answer=ok",
         "CLIENT: WAITGETCCINFO: Invalid answerstring: wanted GETCREDICARDINFO"},
    };
    for (const auto& c : cases) {
        CashierHarness run(false);
        // Laid ahead of the usual answer to the same command, so that it is the one played first;
        // the usual ones serve the other requests.
        run.Script(c.command, c.answer);
        run.Script("GETUSER", kUser);
        run.Script("GETACCOUNTINFO", kAccount);
        run.Script("GETORDERTYPEINFO", kTypes);
        run.Script("GETCREDITCARDINFO", kNoCard);
        run.TakeAccount();
        ASSERT_TRUE(run.RunUntil([&] { return run.lastClient == -2; }, 2000)) << c.answer;
        ASSERT_FALSE(run.view.boxes.empty());
        EXPECT_EQ(run.view.boxes.back(), std::make_pair(std::string(c.fatal), std::string("FATAL ERROR")))
            << c.answer;
    }
    // A long server text is cut with the rest of the box at 159 characters.
    CashierHarness run(false);
    run.Script("GETUSER", "command=GETUSER&answer=fail&errormsg=" + std::string(1000, 'e'));
    run.TakeAccount();
    ASSERT_TRUE(run.RunUntil([&] { return run.lastClient == -2; }, 2000));
    // The text up to and including SERVER: and its space takes 46 characters, so 113 of the 1000
    // letters are left.
    EXPECT_EQ(run.view.boxes.back().first.size(), 159u);
}

} // namespace
} // namespace lumbra::cash
