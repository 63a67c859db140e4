/*
 * Drives the local cash server one step at a time over a joined pair of channels and compares its
 * answers as exact text. SetUp joins the channels and starts the server on the fixture's account;
 * Ask then delivers a request, steps the server until the client end holds an answer, and leaves
 * the step results for Failures to count. The account is shared with the server, so a balance set
 * before a request is the one it works with, and the balance afterwards shows what was booked.
 * Failures must be read before the next Ask, which clears the results.
 */
#include "lumbra/Cash/server/LocalCashServer.h"

#include <gtest/gtest.h>

#include <string>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/TagList.h"

namespace lumbra::cash {
namespace {

// The server on its channel, with a client end that takes its answers.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        JoinChannels(client, channel);
        account.SetBalance(4000.0);
        server = ServerInit(account);
    }

    // Sends a request and steps until the answer arrives; the answer's text.
    std::string Ask(const std::string& request)
    {
        EXPECT_EQ(channel.Receive(request.c_str()), 1);
        results.clear();
        // Stops as soon as the answer arrives, so the step that sent it is the last result. Five
        // steps is the bound: a silent server gives an empty string instead of a hang.
        for (int i = 0; i < 5 && !client.IsHolding(); ++i)
            results.push_back(ServerStep(*server, channel));
        if (!client.IsHolding())
            return "";
        std::string text = client.In().ToText().value_or("");
        // The text is taken out first; without the release the next Ask would find this packet
        // still held and return it without a single step.
        client.ReleasePacket();
        return text;
    }

    int Failures() const
    {
        int n = 0;
        for (int r : results)
            n += r == -2;
        return n;
    }

    // Declared before the server, which keeps using it after ServerInit, so it is destroyed after
    // the server.
    AccountRecord account;
    MessageChannel client;
    MessageChannel channel;
    std::unique_ptr<LocalCashServer> server;
    std::vector<int> results;
};

TEST_F(ServerFixture, AccountInfoAndCardInfo)
{
    EXPECT_EQ(
        Ask("command=GETACCOUNTINFO"),
        "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=4000.000000&securitylimit=0.0&currentsecuritylimit=0.0"
        "&maxdepositper30days=0.0&maxwithdrawper30days=0.0&maxdeposit=0.0&maxwithdraw=0.0");
    EXPECT_EQ(Ask("command=getcreditcardinfo"),
              "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=&NUMBER=&EXPDATE=&NAME=");
    EXPECT_EQ(server->state, kServerIdle);
}

// A refusal is still answer=ok with no failed step; MESSAGE and the unchanged balance tell it
// apart. The cap is inclusive: 0 plus 4673109.42 lands on kDepositCap and is booked, while the
// same deposit on top of 0.01 is refused.
TEST_F(ServerFixture, MoneyAtTheEdges)
{
    const std::string depositDone =
        "command=DEPOSIT&answer=ok&MESSAGE=+++The+money+was+successfully+deposited\n"
        "++++++to+your+local+play-for-fun+account&ORDERID=0";
    const std::string depositRefused = "command=DEPOSIT&answer=ok&MESSAGE=You+can't+deposit+that+much+to+"
                                       "your+play-for-fun+account&ORDERID=0";
    const std::string withdrawDone =
        "command=WITHDRAW&answer=ok&MESSAGE=+++The+money+was+successfully+withdrawn\n"
        "++++from+your+local+play-for-fun+account&ORDERID=42";
    const std::string withdrawRefused =
        "command=WITHDRAW&answer=ok&MESSAGE=You+don't+have+enough+money+to+take+out+that+much&ORDERID=0";
    const struct {
        double balance;
        const char* request;
        const std::string& answer;
        double after;
    } cases[] = {
        {4000, "command=WITHDRAW&AMOUNT=4000", withdrawDone, 0},
        {4000, "command=WITHDRAW&AMOUNT=4000.01", withdrawRefused, 4000},
        {0, "command=DEPOSIT&amount=4673109.42", depositDone, kDepositCap},
        {0.01, "command=DEPOSIT&AMOUNT=4673109.42", depositRefused, 0.01},
        {kDepositCap, "command=DEPOSIT&AMOUNT=0.01", depositRefused, kDepositCap},
        {4000, "command=DEPOSIT&type=creditcard&amount=100", depositDone, 4100},
    };
    for (const auto& c : cases) {
        account.SetBalance(c.balance);
        EXPECT_EQ(Ask(c.request), c.answer) << c.request;
        EXPECT_EQ(account.GetBalance(), c.after) << c.request;
        EXPECT_EQ(Failures(), 0) << c.request;
    }
}

// Each row must give -2 on one step and leave the 4000 alone. A plain number parser would take nan
// and inf, and -1e308 is finite, so a check for those two alone would let a negative withdrawal
// through.
TEST_F(ServerFixture, BadAmountsFailOnceAndTheServerGoesOn)
{
    const struct {
        const char* request;
        const char* answer;
    } cases[] = {
        {"command=DEPOSIT", "command=DEPOSIT&answer=fail&errormsg=Can't+find+amount+tag"},
        {"command=WITHDRAW&AMOUNT=abc", "command=WITHDRAW&answer=fail&errormsg=Can't+get+amount+data"},
        {"command=DEPOSIT&AMOUNT=nan", "command=DEPOSIT&answer=fail&errormsg=Can't+get+amount+data"},
        {"command=DEPOSIT&AMOUNT=inf", "command=DEPOSIT&answer=fail&errormsg=Can't+get+amount+data"},
        {"command=WITHDRAW&AMOUNT=-1e308", "command=WITHDRAW&answer=fail&errormsg=Can't+get+amount+data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.request), c.answer) << c.request;
        EXPECT_EQ(Failures(), 1) << c.request;
        EXPECT_EQ(account.GetBalance(), 4000.0) << c.request;
    }
}

TEST_F(ServerFixture, OtherCommandsAreUnexpectedThenEndModuleIsAnswered)
{
    const char* const unexpected =
        "&answer=fail&errormsg=Expected+DEPOSIT/WITHDRAW/ENDMODULE+command+at+this+point";
    const struct {
        const char* request;
        const char* command;
    } cases[] = {
        {"command=GETUSER", "GETUSERanswer"},
        {"command=GETORDERTYPEINFO", "GETORDERTYPEINFOanswer"},
        {"command=REQUESTSECURITYCODE", "REQUESTSECURITYCODEanswer"},
        {"command=GETORDERLOG", "GETORDERLOGanswer"},
        {"AMOUNT=5", "unknowncommand"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.request), std::string("command=") + c.command + unexpected) << c.request;
        EXPECT_EQ(Failures(), 1) << c.request; // -2 on the step the answer went out, once
        EXPECT_EQ(server->state, kServerIdle);
    }
    EXPECT_EQ(Ask("command=ENDMODULE"), "command=ENDMODULE&answer=ok");
    // The ok had already reached the client end before this step, so ending with -1 loses no
    // answer.
    EXPECT_EQ(ServerStep(*server, channel), -1);
    // After ENDMODULE a packet is an unexpected command.
    EXPECT_EQ(Ask("command=GETACCOUNTINFO"), std::string("command=GETACCOUNTINFOanswer") + unexpected);
}

} // namespace
} // namespace lumbra::cash
