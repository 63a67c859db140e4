// The cashier OFFLINE: its client and its play-for-fun server over a joined pair.
#include <gtest/gtest.h>

#include <string>

#include "lumbra/Cash/testing/CashierHarness.h"

namespace lumbra::cash {
namespace {

using testing::CashierHarness;

std::function<void(OrderForm&)> Amount(const char* amount)
{
    return [amount](OrderForm& f) { CopyText(f.amount, amount); };
}

class OfflineFlow : public ::testing::Test {
protected:
    CashierHarness h{true, 4000.0};

    void ToMenu() { ASSERT_TRUE(h.RunToState(kMenu)) << h.client->state; }
    // A menu choice played to the result panel and back to the menu; the requests sent.
    std::vector<std::string> Play(int flag, int dialogResult, std::function<void(OrderForm&)> fill)
    {
        std::size_t before = h.requests.size();
        h.view.dialogs.push_back({dialogResult, std::move(fill)});
        h.client->requestFlags[flag] = 1;
        h.Tick();
        EXPECT_TRUE(h.RunUntil([&] {
            int32_t s = h.client->state;
            return s == kWaitContinue || s == kWaitContinueRefused || s == kMenu;
        })) << h.client->state;
        if (h.client->state != kMenu) {
            SetKeyFlag(*h.client, 'M');
            EXPECT_TRUE(h.RunToState(kMenu));
        }
        return {h.requests.begin() + static_cast<long>(before), h.requests.end()};
    }
};

TEST_F(OfflineFlow, DoneWhenSession)
{
    // Start: nothing is sent until the mode is known, then no request at all.
    for (int i = 0; i < 5; ++i)
        h.Tick();
    EXPECT_EQ(h.client->state, kStart);
    h.TakeAccount();
    ToMenu();
    EXPECT_TRUE(h.requests.empty());
    EXPECT_EQ(h.view.enabledWhenDrawn, (std::set<int>{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(h.view.lastBalance, 4000.0);
    EXPECT_STREQ(h.cashier.orderTypes[0].limitsText.data(),
                 "No minimum amount is set.No maximum amount is set.");
    EXPECT_EQ(h.cashier.orderTypes[0].serviceText, "None");

    // Deposit of 100 by card.
    auto sent = Play(kFlagD, kDialogConfirmed, [](OrderForm& f) {
        CopyText(f.amount, "100");
        CopyText(f.cardtype, "OFFLINE");
        CopyText(f.cardno, "OFFLINE");
        CopyText(f.name, "OFFLINE");
    });
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "command=GETCREDITCARDINFO");
    EXPECT_EQ(sent[1], "command=DEPOSIT&type=creditcard&amount=100&securitycode=&cardtype=OFFLINE"
                       "&number=OFFLINE&expdate=&name=OFFLINE");
    EXPECT_EQ(sent[2], "command=GETACCOUNTINFO");
    EXPECT_EQ(CashierHarness::Value(h.answers.back(), "ACCOUNTSUM"), "4100.000000");
    EXPECT_EQ(h.cashier.account.GetBalance(), 4100.0);
    EXPECT_EQ(h.client->ACCOUNTSUM, 4100.0);
    EXPECT_EQ(h.view.panels.back().first, "\n\nTRANSFER INFORMATION");
    EXPECT_EQ(h.view.panels.back().second,
              "\n\n   The money was successfully deposited\n      to your local play-for-fun account");
    EXPECT_TRUE(h.view.drawnTexts.empty()); // no transaction id OFFLINE
    EXPECT_EQ(h.view.lastBalance, 4100.0);

    // Withdrawal of 4100 by bank draft: AMOUNT only, no panel, no pause.
    std::size_t panels = h.view.panels.size();
    sent = Play(kFlagW, kDialogConfirmed, Amount("4100"));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "command=WITHDRAW&AMOUNT=4100");
    EXPECT_EQ(CashierHarness::Value(h.answers[h.answers.size() - 2], "ORDERID"), "42");
    EXPECT_EQ(h.cashier.account.GetBalance(), 0.0);
    ASSERT_EQ(h.view.panels.size(), panels + 1); // the result panel alone
    EXPECT_EQ(h.view.panels.back().second,
              "\n\n   The money was successfully withdrawn\n    from your local play-for-fun account");

    // Withdrawal of 0.01: the refusal in the result panel.
    sent = Play(kFlagW, kDialogConfirmed, Amount("0.01"));
    EXPECT_EQ(sent[1], "command=WITHDRAW&AMOUNT=0.01");
    EXPECT_EQ(h.view.panels.back().second, "\n\nYou don't have enough money to take out that much");
    EXPECT_EQ(h.cashier.account.GetBalance(), 0.0);

    // The cap: booked exactly up to it, refused one cent past it.
    Play(kFlagD, kDialogConfirmed, Amount("4673109.42"));
    EXPECT_EQ(h.cashier.account.GetBalance(), kDepositCap);
    Play(kFlagD, kDialogConfirmed, Amount("0.01"));
    EXPECT_EQ(h.view.panels.back().second, "\n\nYou can't deposit that much to your play-for-fun account");
    EXPECT_EQ(h.cashier.account.GetBalance(), kDepositCap);
    EXPECT_EQ(h.serverFailures, 0);

    // Row 2 is enabled in the OFFLINE menu too.
    EXPECT_EQ(h.view.enabledWhenDrawn.count(kButtonViewLog), 1u);

    // Leave: ENDMODULE, the exit notice, -1.
    std::size_t before = h.requests.size();
    h.client->exitRequest = 1;
    ASSERT_TRUE(h.RunUntil([&] { return h.lastClient == -1; }));
    ASSERT_EQ(h.requests.size(), before + 1);
    EXPECT_EQ(h.requests.back(), "command=ENDMODULE");
    EXPECT_EQ(h.answers.back(), "command=ENDMODULE&answer=ok");
    EXPECT_EQ(h.clientLink->ExitNotices(), 1);
    EXPECT_TRUE(h.view.boxes.empty());
}

TEST_F(OfflineFlow, TheSecurityCodeAndTypedCardNumberDoNotOutliveTheOrder)
{
    h.TakeAccount();
    ToMenu();
    Play(kFlagD, kDialogConfirmed, [](OrderForm& f) {
        CopyText(f.amount, "5");
        CopyText(f.securitycode, "1234567");
        CopyText(f.cardno, "4111111111111111");
        CopyText(f.swift, "KEPT");
    });
    EXPECT_EQ(CashierHarness::Value(h.requests[1], "securitycode"), "1234567");
    EXPECT_STREQ(h.cashier.orderForm.securitycode.data(), "");
    EXPECT_STREQ(h.cashier.orderForm.cardno.data(), "");
    EXPECT_STREQ(h.cashier.orderForm.swift.data(), "KEPT");
}

TEST_F(OfflineFlow, DialogOutcomesThatSendNothing)
{
    h.TakeAccount();
    ToMenu();
    // Cancelled, a bank-draft deposit page confirmed, a failed dialog: back to the menu.
    EXPECT_EQ(Play(kFlagD, kDialogCancelled, {}).size(), 1u);
    EXPECT_EQ(Play(kFlagD, kDialogConfirmed, [](OrderForm& f) { f.type = 1; }).size(), 1u);
    EXPECT_EQ(Play(kFlagW, kDialogFailed, {}).size(), 1u);
    ASSERT_EQ(h.view.boxes.size(), 1u);
    EXPECT_EQ(h.view.boxes[0],
              std::make_pair(std::string("Unable to show the withdraw dialog"), std::string("Cashier")));
    // The request box means nothing OFFLINE.
    EXPECT_EQ(Play(kFlagD, kDialogCancelled, [](OrderForm& f) { f.requestSecurityCode = 1; }).size(), 1u);
    for (const auto& r : h.requests)
        EXPECT_EQ(r, "command=GETCREDITCARDINFO");
}

TEST_F(OfflineFlow, ExitNoticeRetriedUntilItGoesThrough)
{
    h.TakeAccount();
    ToMenu();
    h.clientLink->exitFailures = 2;
    h.client->exitRequest = 1;
    ASSERT_TRUE(h.RunToState(kLeave));
    EXPECT_EQ(h.Tick(), 0);
    EXPECT_EQ(h.Tick(), 0);
    EXPECT_EQ(h.Tick(), -1);
    EXPECT_EQ(h.clientLink->exitCalls, 3);
}

TEST_F(OfflineFlow, AFailAnswerShowsTheInfoPanelAndTheServerStaysUsable)
{
    h.TakeAccount();
    ToMenu();
    // Amount text the server cannot read (the dialog would have dropped it).
    Play(kFlagW, kDialogConfirmed, Amount("abc"));
    EXPECT_EQ(h.serverFailures, 1);
    EXPECT_EQ(h.view.panels.back(),
              std::make_pair(std::string("INFO"), std::string("Can't get amount data")));
    EXPECT_EQ(h.client->state, kMenu);
    h.client->exitRequest = 1;
    EXPECT_TRUE(h.RunUntil([&] { return h.lastClient == -1; }));
    EXPECT_EQ(h.answers.back(), "command=ENDMODULE&answer=ok");
}

} // namespace
} // namespace lumbra::cash
