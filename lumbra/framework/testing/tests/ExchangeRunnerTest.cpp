#include "lumbra/framework/testing/ExchangeRunner.h"

#include <gtest/gtest.h>

#include "lumbra/framework/GameProtocol.h"

namespace lumbra::testing {
namespace {

// A server that answers PING with its count and fails anything else, then stays quiet.
struct PingServer {
    int state = 0; // 0 wait, 1 send, 2 send failure, 3 failed
    int count = 0;

    int Step(MessageChannel& ch)
    {
        switch (state) {
        case 0:
            if (!BeginAnswer(ch, "PINGANSWER"))
                return 0;
            if (!ch.IsCommand("PING")) {
                ReplyUnexpected(ch, "PING");
                state = 2;
                return 0;
            }
            ch.AddAnswer(kAnswerOk);
            ch.AddTag("COUNT");
            ch.SetValue(std::to_string(++count).c_str());
            ch.ReleasePacket();
            state = 1;
            return 0;
        case 1:
            if (ch.Send())
                state = 0;
            return 0;
        case 2:
            if (ch.Send())
                state = 3;
            return state == 3 ? -2 : 0;
        default:
            return -2;
        }
    }
};

TEST(ExchangeRunner, RowsMatchExactlyAndNameTheFirstMismatch)
{
    PingServer ping;
    ExchangeRunner runner([&](MessageChannel& ch) { return ping.Step(ch); });
    EXPECT_EQ(runner.Run({
                  {{{"command", "PING"}}, {{"command", "PINGANSWER"}, {"answer", "ok"}, {"COUNT", "1"}}, 0},
                  {{{"command", "ping"}}, {{"command", "PINGANSWER"}, {"answer", "ok"}, {"COUNT", "2"}}, 0},
              }),
              "");
    std::string mismatch = runner.Run({
        {{{"command", "PING"}}, {{"command", "PINGANSWER"}, {"answer", "ok"}, {"COUNT", "9"}}, 0},
    });
    EXPECT_EQ(mismatch, "row 0 (command=PING): answer command=PINGANSWER answer=ok COUNT=3, wanted "
                        "command=PINGANSWER answer=ok COUNT=9");
}

TEST(ExchangeRunner, FailureThenSilence)
{
    PingServer ping;
    ExchangeRunner runner([&](MessageChannel& ch) { return ping.Step(ch); });
    auto answer = runner.Exchange({{"command", "PONG"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (TagPairs{{"command", "PINGANSWER"},
                                 {"command", "PONGanswer"},
                                 {"answer", "fail"},
                                 {"errormsg", "Got PONG wanted PING"}}));
    EXPECT_EQ(runner.LastResult(), -2);
    // The failed server keeps the request held: the next one is refused, nothing answers.
    EXPECT_FALSE(runner.Exchange({{"command", "PING"}}));
    EXPECT_EQ(runner.Idle(5), 0);
}

TEST(ExchangeRunner, RawTextReachesTheServerOnlyWhenItHoldsNothing)
{
    PingServer ping;
    ExchangeRunner runner([&](MessageChannel& ch) { return ping.Step(ch); });
    auto answer = runner.ExchangeText("command=ping&extra=1");
    ASSERT_TRUE(answer);
    EXPECT_EQ(ExchangeRunner::Text(*answer), "command=PINGANSWER&answer=ok&COUNT=1");
    EXPECT_EQ(*ExchangeRunner::Find(*answer, "COUNT"), "1");
    EXPECT_EQ(ExchangeRunner::Find(*answer, "count"), nullptr); // exact tags only
    // A failure keeps the request held: the next text is refused.
    ASSERT_TRUE(runner.ExchangeText("command=PONG"));
    EXPECT_FALSE(runner.ExchangeText("command=PING"));
    EXPECT_EQ(ExchangeRunner::Text({}), "");
}

} // namespace
} // namespace lumbra::testing
