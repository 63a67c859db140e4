/*
 * Passes requests and answers between two message channels in one process and checks how they are
 * composed, refused, read and turned into error texts. A packet is begun, given tags and values,
 * sent, and then held by the receiver until ReleasePacket makes room for the next. ServerStep
 * plays the server one step at a time, so a test can look at both ends between composing and
 * sending. Received answers go through an AnswerCheck, a chain of checks whose first failure
 * supplies the message.
 */
#include "lumbra/framework/GameProtocol.h"

#include <gtest/gtest.h>

#include <string>

#include "lumbra/framework/Limits.h"
#include "lumbra/framework/LoopbackLink.h"

namespace lumbra {
namespace {

// A client and a built-in server joined in one process, as the main client joins them
// OFFLINE. The server expects `expected` and answers it with the balance.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { JoinChannels(client, server); }

    // A matching request leads from Wait to Send and back to Wait. An unexpected one leads to
    // SendFail and then Done, where further steps do nothing.
    enum class ServerState { Wait, Send, SendFail, Done };

    // Composing and sending take separate calls. When Send is refused the state stays as it is, so
    // the next call tries the same packet again.
    void ServerStep(const char* expected)
    {
        server.Flush();
        switch (serverState) {
        case ServerState::Wait: {
            std::string answer = AnswerName(expected);
            if (!BeginAnswer(server, answer.c_str()))
                break;
            // BeginAnswer has already written the expected answer's command, so on a mismatch that
            // tag stands ahead of what ReplyUnexpected adds.
            if (!server.IsCommand(expected)) {
                ReplyUnexpected(server, expected);
                serverState = ServerState::SendFail;
                break;
            }
            double money = 0;
            if (int code = GetMoney(1, money); code != 0) {
                AnswerFail(server, DbErrorName(code));
            } else {
                server.AddAnswer(kAnswerOk);
                server.AddTag("MONEYAMOUNT");
                server.SetValue("250.000000");
            }
            // The request is given back once the answer is composed; until then the client could
            // not send another. The mismatch path leaves before this line and keeps its request.
            server.ReleasePacket();
            serverState = ServerState::Send;
            break;
        }
        case ServerState::Send:
            if (server.Send())
                serverState = ServerState::Wait;
            break;
        case ServerState::SendFail:
            if (server.Send())
                serverState = ServerState::Done;
            break;
        case ServerState::Done:
            break;
        }
    }

    MessageChannel client;
    MessageChannel server;
    ServerState serverState = ServerState::Wait;
};

TEST_F(FrameTest, RequestAndAnswerTravelAsTagValueText)
{
    ASSERT_EQ(BeginRequest(client, "CLIENTINIT"), 1);
    EXPECT_EQ(BeginRequest(client, "OTHER"), 0) << "composing: not ready";
    ASSERT_EQ(client.Send(), 1);
    EXPECT_STREQ(server.In().GetValue("command"), "CLIENTINIT");

    ServerStep("CLIENTINIT");
    EXPECT_EQ(server.RecvAllocated(), 2) << "the server released the request";
    // The answer is composed but not yet sent; the second ServerStep sends it.
    EXPECT_EQ(client.Poll(), 0);
    ServerStep("CLIENTINIT");
    ASSERT_EQ(client.Poll(), 1);

    double money = 0;
    AnswerCheck a(client);
    a.Command("CLIENTINITANSWER", "bad command")
        .Ok("not ok")
        .Double("MONEYAMOUNT", money, "no MONEYAMOUNT", "bad MONEYAMOUNT");
    EXPECT_TRUE(a) << a.Message();
    EXPECT_DOUBLE_EQ(money, 250.0);
    client.ReleasePacket();
}

TEST_F(FrameTest, UnexpectedCommandGetsTheFailureReply)
{
    BeginRequest(client, "FIRSTDEAL");
    client.AddTag("BET");
    client.SetValue("5");
    client.Send();
    ServerStep("BEGINPLAY");
    ASSERT_EQ(serverState, ServerState::SendFail);
    EXPECT_EQ(server.RecvAllocated(), 4) << "the request stays held";
    // Two command tags are intended: the client looks for BEGINPLAYANSWER and finds it first, so
    // it gets as far as the failed answer instead of stopping at the command. Spaces travel as
    // plus signs.
    EXPECT_EQ(*server.Out().ToText(), "command=BEGINPLAYANSWER&command=FIRSTDEALanswer&answer=fail&errormsg="
                                      "Got+FIRSTDEAL+wanted+BEGINPLAY");
    ServerStep("BEGINPLAY");
    EXPECT_EQ(serverState, ServerState::Done);

    // The client waiting for its answer finds the first command, then "fail".
    ASSERT_EQ(client.Poll(), 1);
    AnswerCheck a(client);
    a.Command("BEGINPLAYANSWER", "WAITBEGINPLAY: Invalid answerstring").Ok("WAITBEGINPLAY: Answer != ok");
    EXPECT_FALSE(a);
    EXPECT_EQ(a.Message(), "WAITBEGINPLAY: Answer != ok");
    // The second line is the errormsg of the answer the client still holds, so the text must be
    // made before ReleasePacket.
    EXPECT_EQ(FatalProtocolText(client, a.Message().c_str()),
              "CLIENT: WAITBEGINPLAY: Answer != ok\nSERVER: Got FIRSTDEAL wanted BEGINPLAY");
}

TEST_F(FrameTest, BusyPeerRefusesAndTheSenderRetries)
{
    // Handing the server a packet directly fills its receive side without using the link.
    server.Receive("command=HELD");
    BeginRequest(client, "CLIENTINIT");
    EXPECT_EQ(client.Send(), 0);
    // The refused packet stays composed, so sending again needs no new BeginRequest.
    EXPECT_EQ(client.SendAllocated(), 3);
    server.ReleasePacket();
    EXPECT_EQ(client.Send(), 1);
    EXPECT_STREQ(server.In().GetValue("command"), "CLIENTINIT");
    // The refused attempt is not counted as a packet sent.
    EXPECT_EQ(static_cast<LoopbackLink*>(client.GetLink())->PacketsSent(), 1);
    EXPECT_EQ(client.NotifyExit(), 1);
    EXPECT_EQ(static_cast<LoopbackLink*>(client.GetLink())->ExitNotices(), 1);
}

TEST(AnswerCheck, FirstFailedCheckKeepsItsMessage)
{
    struct Case {
        const char* answer;
        const char* message; // empty: all checks pass
    };
    // The chain reads command, answer, MONEY, COUNT and NAME. With COUNT before MONEY, the search
    // for COUNT goes on behind MONEY and finds nothing. The last case shows what is accepted:
    // names and words in either case, a plus sign, a number followed by letters, and an empty
    // text.
    const Case cases[] = {
        {"command=XANSWER&answer=ok&MONEY=12.5&COUNT=3&NAME=n", ""},
        {"command=YANSWER&answer=ok", "cmd"},
        {"command=XANSWER&answer=fail&errormsg=e", "ok"},
        {"command=XANSWER&answer=ok&COUNT=3", "MONEY missing"},
        {"command=XANSWER&answer=ok&MONEY=abc&COUNT=3", "MONEY bad"},
        {"command=XANSWER&answer=ok&MONEY=1&COUNT=x", "COUNT bad"},
        // Tags are found only in the order in which they stand.
        {"command=XANSWER&answer=ok&COUNT=3&MONEY=1", "COUNT missing"},
        {"command=XANSWER&answer=ok&MONEY=1&COUNT=3", "NAME missing"},
        {"command=xanswer&ANSWER=OK&money=+7&count=-2abc&name=", ""},
    };
    for (const Case& c : cases) {
        MessageChannel ch;
        ch.Receive(c.answer);
        double money = 0;
        int32_t count = 0;
        std::string name;
        AnswerCheck a(ch);
        a.Command("XANSWER", "cmd")
            .Ok("ok")
            .Double("MONEY", money, "MONEY missing", "MONEY bad")
            .Long("COUNT", count, "COUNT missing", "COUNT bad")
            .Text("NAME", name, "NAME missing");
        EXPECT_EQ(static_cast<bool>(a), *c.message == '\0') << c.answer;
        EXPECT_EQ(a.Message(), c.message) << c.answer;
        // Checking does not release the answer, whether it passes or fails; that is left to the
        // caller.
        EXPECT_EQ(ch.RecvAllocated(), 4) << "the answer stays held";
    }

    MessageChannel empty;
    AnswerCheck none(empty);
    none.Command("XANSWER", "nothing held").Ok("ok");
    // With no packet held, Command fails first and Ok does not replace its message.
    EXPECT_EQ(none.Message(), "nothing held");
    EXPECT_EQ(empty.RecvAllocated(), 2);
}

TEST(FatalProtocolText, ClientLineServerLineAndCut)
{
    MessageChannel ch;
    EXPECT_EQ(FatalProtocolText(ch, "WAITX: Answer != ok"), "CLIENT: WAITX: Answer != ok");
    ch.Receive("command=XANSWER&answer=fail");
    // A failed answer without an errormsg adds no server line.
    EXPECT_EQ(FatalProtocolText(ch, "m"), "CLIENT: m");
    // The held packet has to go before the channel can receive the next one.
    ch.ReleasePacket();
    ch.Receive("command=XANSWER&answer=fail&ERRORMSG=DB_NOT_ENOUGH_MONEY_ERR");
    EXPECT_EQ(FatalProtocolText(ch, "m"), "CLIENT: m\nSERVER: DB_NOT_ENOUGH_MONEY_ERR");
    // "CLIENT: " and 300 letters make 308 characters before the server's line, so the limit
    // applies. The start is kept and the end is cut.
    std::string text = FatalProtocolText(ch, std::string(300, 'x').c_str());
    EXPECT_EQ(text.size(), kFatalTextMax);
    EXPECT_EQ(text.substr(0, 9), "CLIENT: x");
}

TEST(AnswerName, AppendsAnswerInCapitals)
{
    EXPECT_EQ(AnswerName("CLIENTINIT"), "CLIENTINITANSWER");
    EXPECT_EQ(AnswerName("SPIN"), "SPINANSWER");
}

} // namespace
} // namespace lumbra
