/*
 * Drives ExchangeRunner against a small ping server in its two forms. Given a step function, the
 * runner works the server itself and sees what each step returns. Given a RemoteLink, it sends
 * requests across and pumps replies from a deque, so the server's step results stay out of its
 * reach. Run takes rows of request, wanted answer and wanted result, and returns an empty string
 * or a text naming the first row that differs. A failed server keeps its request, so a failure has
 * to be the last thing asked of it.
 */
#include "lumbra/framework/testing/ExchangeRunner.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "lumbra/framework/GameProtocol.h"

namespace lumbra::testing {
namespace {

// A server that answers PING with its count and fails anything else, then stays quiet.
struct PingServer {
    int state = 0; // 0 wait, 1 send, 2 send failure, 3 failed
    int count = 0;

    // Composing and sending take separate steps: one call builds the answer and moves the state
    // on, a later one sends it. The -2 first appears on the step that gets the failure out, and on
    // each step after that.
    int Step(MessageChannel& ch)
    {
        switch (state) {
        case 0:
            if (!BeginAnswer(ch, "PINGANSWER"))
                return 0;
            // The command compares without regard to case, which is why the row sending "ping"
            // below is counted like the others.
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
            // A send that does not go through leaves the state alone, so the next step tries the
            // same packet again.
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
    // The server outlives the first Run, so its count goes on from 2 and this answer carries
    // COUNT=3. Rows are numbered afresh from 0 in each Run.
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
    // Two command pairs are expected: BeginAnswer writes PINGANSWER before the request is checked,
    // then ReplyUnexpected adds its own PONGanswer behind it.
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
    // An extra tag does no harm, because the server looks only at the command.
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

// The client form's far end in one process: the ping server runs on a channel of its own
// and what it sends waits in the link until it is pumped.
class PingRemote : public RemoteLink {
public:
    explicit PingRemote(std::deque<std::string>& out) : toClient(out)
    {
        auto collect = std::make_unique<Collector>(toClient);
        far.SetLink(std::move(collect));
    }
    // Runs the whole server side inside the send. The first step composes and the second sends, so
    // four are enough for one request; their results, -2 included, are dropped here. A channel
    // still holding a failed request refuses the new one, and that is passed on as 0.
    int Send(const char* data, std::size_t length) override
    {
        if (!far.Receive(data, length))
            return 0;
        for (int i = 0; i < 4; ++i)
            ping.Step(far);
        return 1;
    }
    // The front text is popped only once the channel has taken it, so a refused one stays first in
    // line for the next pump.
    bool Pump(MessageChannel& channel, int) override
    {
        if (toClient.empty() || !channel.Receive(toClient.front().c_str()))
            return false;
        toClient.pop_front();
        return true;
    }
    int NotifyExit() override { return 1; }
    void Flush() override {}
    int IsIdle() override { return 1; }
    void Ignore(int) override {}

private:
    class Collector : public Link {
    public:
        explicit Collector(std::deque<std::string>& q) : queue(q) {}
        int Send(const char* data, std::size_t length) override
        {
            // The length counts one closing byte that the queue leaves off; Pump hands the text on
            // through c_str().
            queue.emplace_back(data, length - 1);
            return 1;
        }
        int NotifyExit() override { return 1; }
        void Flush() override {}
        int IsIdle() override { return 1; }
        void Ignore(int) override {}

    private:
        std::deque<std::string>& queue;
    };
    // Belongs to the test, which declares it before the runner so that it outlives this link and
    // the Collector writing to it.
    std::deque<std::string>& toClient;
    PingServer ping;
    MessageChannel far;
};

TEST(ExchangeRunner, TheClientFormWaitsForAnswersAndLeavesTheResultsUnseen)
{
    std::deque<std::string> toClient;
    ExchangeRunner runner(std::make_unique<PingRemote>(toClient), 0);
    int seen = 0;
    EXPECT_EQ(runner.Run({
                  {{{"command", "PING"}}, {{"command", "PINGANSWER"}, {"answer", "ok"}, {"COUNT", "1"}}, 0},
                  // A check judges in place of the exact answer; the failure's -2 is not seen.
                  {{{"command", "PING"}},
                   {},
                   0,
                   [&](const TagPairs& a) {
                       // An empty string accepts the row. This is the second PING, so seen becomes
                       // 1 and the wanted count is 1 + 1 = 2.
                       return *ExchangeRunner::Find(a, "COUNT") == std::to_string(++seen + 1) ? "" : "2";
                   }},
                  {{{"command", "PONG"}},
                   {{"command", "PINGANSWER"},
                    {"command", "PONGanswer"},
                    {"answer", "fail"},
                    {"errormsg", "Got PONG wanted PING"}},
                   -2},
              }),
              "");
    EXPECT_EQ(runner.LastResult(), 0);
    // The failed server answers nothing more: no answer, and nothing unasked arrives.
    EXPECT_FALSE(runner.Exchange({{"command", "PING"}}));
    // Put straight into the queue, past the server, so it answers no request; Idle pumps it and
    // counts it.
    toClient.push_back("command=UNASKED");
    EXPECT_EQ(runner.Idle(3), 1);
}

TEST(ExchangeRunner, AFailedCheckIsReportedWithTheAnswer)
{
    PingServer ping;
    ExchangeRunner runner([&](MessageChannel& ch) { return ping.Step(ch); });
    // The text a check returns is added after the answer, behind a colon, in place of the "wanted"
    // part.
    EXPECT_EQ(
        runner.Run({{{{"command", "PING"}}, {}, 0, [](const TagPairs&) { return std::string("odd"); }}}),
        "row 0 (command=PING): answer command=PINGANSWER answer=ok COUNT=1: odd");
}

} // namespace
} // namespace lumbra::testing
