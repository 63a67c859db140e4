// The cashier's client ONLINE: its channel on a connection to lumbra-server, which serves
// the cashier's requests on the account; the order dialog is the recording view's script.
#include <gtest/gtest.h>

#include <string>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/testing/RecordingView.h"
#include "peers/lumbra-server/tests/PeerFixture.h"

namespace {

using namespace lumbra::cash;

class CashierOnline : public lumbratest::PeerFixture {
protected:
    void SetUp() override
    {
        StartPeer({{"cash", "CASH", "Cashier", "1.0"}}, "1000");
        auto l = Play("CASH");
        link = l.get();
        channel.SetLink(std::move(l));
        client = ClientInit(cashier, view);
        cashier.account.SetName("ann");
        cashier.account.SetMode("ONLINE");
        cashier.TakeMode(cashier.account.GetMode());
    }
    // The window's ticks until `done` holds or the client ends; whether it held.
    template <class Done> bool RunUntil(Done done, int most = 2000)
    {
        for (int i = 0; i < most && !done(); ++i) {
            result = ClientStep(*client, channel);
            view.Tick();
            if (result != 0)
                break;
            link->Settle(channel);
        }
        return done();
    }
    bool RunToState(int32_t state)
    {
        return RunUntil([&] { return client->state == state; });
    }
    // A choice in the menu, and the continue button after its result.
    void Choose(int flag)
    {
        client->requestFlags[flag] = 1;
        ASSERT_TRUE(RunUntil([&] {
            return client->state == kWaitContinue || client->state == kWaitContinueRefused;
        })) << client->state
            << " " << client->errorText;
        SetKeyFlag(*client, 'M');
        ASSERT_TRUE(RunToState(kMenu));
    }

    CashierState cashier;
    lumbra::cash::testing::RecordingView view{cashier};
    lumbra::MessageChannel channel;
    lumbratest::PeerLink* link = nullptr;
    std::unique_ptr<CashierClient> client;
    int result = 0;
};

TEST_F(CashierOnline, DepositWithdrawalRefusalAccountLogAndLeave)
{
    // GETUSER, GETACCOUNTINFO, GETORDERTYPEINFO and GETCREDITCARDINFO, then the menu.
    ASSERT_TRUE(RunToState(kMenu)) << client->errorText;
    EXPECT_STREQ(cashier.userInfo.name.data(), "Ann Example");
    EXPECT_EQ(client->ACCOUNTSUM, 1000);
    EXPECT_EQ(client->securitylimit, 500);
    EXPECT_EQ(cashier.orderLimits[0][kMinDeposit], 20);
    EXPECT_EQ(cashier.orderLimits[5][kMinWithdraw], 50);
    EXPECT_EQ(view.lastBalance, 1000);

    // A first card deposit: the card goes with it.
    view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) {
                                CopyText(f.amount, "100");
                                CopyText(f.cardtype, "VISA");
                                CopyText(f.cardno, "4111111111111111");
                                CopyText(f.expdate, "1230");
                                CopyText(f.name, "Ann Example");
                            }});
    Choose(kFlagD);
    EXPECT_EQ(view.panels.back(), std::make_pair(std::string("TRANSFER INFORMATION"),
                                                 std::string("Deposit of $100.000000 accepted.")));
    EXPECT_EQ(view.drawnTexts.back(), "TransactionID# = 1.\nPlease refer to this number if you contact\n"
                                      "the casino about this transaction.");
    EXPECT_EQ(client->ACCOUNTSUM, 1100);

    // A bank draft: the card on file is read first and kept (its last four digits).
    view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) {
                                f.type = 5;
                                CopyText(f.amount, "50.5");
                            }});
    Choose(kFlagW);
    EXPECT_EQ(cashier.orderForm.cardOnFile, 1);
    EXPECT_STREQ(cashier.orderForm.cardno.data(), "************1111");
    EXPECT_EQ(view.panels.back(), std::make_pair(std::string("TRANSACTION INFORMATION"),
                                                 std::string("Withdrawal of $50.500000 accepted.")));
    EXPECT_EQ(client->ACCOUNTSUM, 1049.5);

    // Below the card's minimum: the server's refusal on the panel, the balance not read again.
    view.dialogs.push_back({kDialogConfirmed, [](OrderForm& f) { CopyText(f.amount, "10"); }});
    Choose(kFlagD);
    EXPECT_EQ(view.panels.back(),
              std::make_pair(std::string("INFO"),
                             std::string("The amount is outside the limits of the order type")));

    // A security code asked for, and the deposit dropped: the server's message in its box.
    view.dialogs.push_back({kDialogCancelled, [](OrderForm& f) { f.requestSecurityCode = 1; }});
    client->requestFlags[kFlagD] = 1;
    ASSERT_TRUE(RunUntil([&] { return !view.boxes.empty() && client->state == kMenu; }));
    EXPECT_EQ(view.boxes.back().second, "Message");
    EXPECT_NE(view.boxes.back().first.find("security code"), std::string::npos);

    // The account log: the withdrawal above the deposit.
    client->requestFlags[kFlagV] = 1;
    ASSERT_TRUE(RunUntil([&] { return !view.logs.empty() && client->state == kMenu; }));
    ASSERT_EQ(view.logs[0].size(), 2u);
    EXPECT_EQ(view.logs[0][0][kLogOrderId], "2");
    EXPECT_EQ(view.logs[0][0][kLogType], "Withdrawal");
    EXPECT_EQ(view.logs[0][0][kLogAmount], "-$50.50");
    EXPECT_EQ(view.logs[0][0][kLogComment], "bankdraft");
    EXPECT_EQ(view.logs[0][1][kLogOrderId], "1");
    EXPECT_EQ(view.logs[0][1][kLogAmount], "$100.00");
    EXPECT_EQ(view.logs[0][1][kLogService], "$0.00");
    EXPECT_EQ(view.logs[0][1][kLogDate].size(), 16u);

    client->exitRequest = 1;
    ASSERT_TRUE(RunUntil([&] { return result != 0; }));
    EXPECT_EQ(result, -1) << client->errorText;
    EXPECT_EQ(BalanceOf("ann"), "1049.500000\n");
}

} // namespace
