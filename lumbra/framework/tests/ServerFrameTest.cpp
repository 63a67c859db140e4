// The steps the game servers share: what each wait answers, the balance answers, the
// sends, the amounts, and the saved record's fields and load checks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/ServerFrame.h"
#include "lumbra/framework/ServerRecord.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace lumbra {
namespace {

// A server channel joined to a client: requests arrive as packet text, answers are read
// back as "tag=value&...".
struct Pair {
    // The two ends of one link. What the server sends arrives as the packet the client holds.
    MessageChannel client;
    MessageChannel server;
    Pair() { JoinChannels(client, server); }

    // What the server composed, sent; "(not sent)" when it could not go.
    std::string Sent()
    {
        // Both halves are needed: Send reports whether the packet went, and IsHolding whether the
        // client now has it.
        if (!server.Send() || !client.IsHolding())
            return "(not sent)";
        std::string text;
        // Walks the cells in list order and keeps repeated tags, so an answer with two "command"
        // cells shows both.
        for (const TagCell* c = client.In().Head(); c; c = c->Next())
            text += (text.empty() ? "" : "&") + std::string(c->Tag()) + "=" + c->Value();
        // A client that still holds a packet refuses the next send, so it is released once its
        // text is copied.
        client.ReleasePacket();
        return text;
    }
};

TEST(ServerFrame, EachWaitAnswersAsTheServersDo)
{
    using Wait = int (*)(MessageChannel&);
    // One row for each wait and request. The waits return different enums, so the result is kept
    // as an int and the lambdas below cast to it.
    struct Case {
        const char* request;
        Wait wait;
        int taken; // the enum's value
        std::string answer;
        bool held; // the request after the wait
    };
    // BeginExpectedAnswer leaves the answer open for more fields. The balance is added only when
    // the request matched; otherwise the composed refusal is sent as it is.
    const Wait beginInit = [](MessageChannel& ch) {
        int t = static_cast<int>(BeginExpectedAnswer(ch, "CLIENTINIT"));
        if (t == static_cast<int>(RequestTaken::Expected))
            AddBalanceAnswer(ch, 12.5);
        return t;
    };
    // TakeExpected only takes the request, so the OK answer is composed here. The held column
    // shows the difference: this wait releases a matching request, while BeginExpectedAnswer keeps
    // it.
    const Wait takeInit = [](MessageChannel& ch) {
        int t = static_cast<int>(TakeExpected(ch, "CLIENTINIT"));
        if (t == static_cast<int>(RequestTaken::Expected))
            AnswerOk(ch, "CLIENTINITANSWER");
        return t;
    };
    const Wait plainExit = [](MessageChannel& ch) {
        return static_cast<int>(AnswerPlainRequest(ch, "CLIENTEXIT"));
    };
    // Only Play needs an answer from the caller. For ENDPLAY and for unexpected commands
    // TakeRoundRequest has composed the answer itself.
    const Wait round = [](MessageChannel& ch) {
        int t = static_cast<int>(TakeRoundRequest(ch, "SPIN"));
        if (t == static_cast<int>(RoundRequest::Play))
            AnswerOk(ch, "SPINANSWER");
        return t;
    };
    constexpr int kExpected = static_cast<int>(RequestTaken::Expected);
    constexpr int kOther = static_cast<int>(RequestTaken::Other);
    // Commands match without regard to case, and a matched one is answered in capitals: "endplay"
    // gives "ENDPLAYANSWER". A refusal repeats the command as received and adds a small "answer",
    // and the request stays held. BeginExpectedAnswer starts its own answer before it compares, so
    // its refusal carries two command cells.
    const Case cases[] = {
        {"command=clientinit", beginInit, kExpected,
         "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=12.500000", true},
        {"command=BEGINPLAY", beginInit, kOther,
         "command=CLIENTINITANSWER&command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted "
         "CLIENTINIT",
         true},
        {"command=CLIENTINIT", takeInit, kExpected, "command=CLIENTINITANSWER&answer=ok", false},
        {"command=BEGINPLAY", takeInit, kOther,
         "command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted CLIENTINIT", true},
        {"command=CLIENTEXIT", plainExit, kExpected, "command=CLIENTEXITANSWER&answer=ok", false},
        {"command=ENDPLAY", plainExit, kOther,
         "command=ENDPLAYanswer&answer=fail&errormsg=Got ENDPLAY wanted CLIENTEXIT", true},
        {"command=SPIN&BET=1", round, static_cast<int>(RoundRequest::Play), "command=SPINANSWER&answer=ok",
         false},
        {"command=endplay", round, static_cast<int>(RoundRequest::EndPlay), "command=ENDPLAYANSWER&answer=ok",
         false},
        {"command=HIT", round, static_cast<int>(RoundRequest::Other),
         "command=HITanswer&answer=fail&errormsg=Expected FIRSTDEAL/ENDPLAY command at this point", true},
    };
    for (const Case& c : cases) {
        // A new pair for each row, so that a request still held by a refusal can't reach the next
        // one.
        Pair p;
        ASSERT_TRUE(p.server.Receive(c.request)) << c.request;
        EXPECT_EQ(c.wait(p.server), c.taken) << c.request;
        EXPECT_EQ(p.server.IsHolding() != 0, c.held) << c.request;
        EXPECT_EQ(p.Sent(), c.answer) << c.request;
    }
}

TEST(ServerFrame, NothingIsTakenWithoutARequestOrWhileAnAnswerWaits)
{
    Pair p;
    // Nothing has been received yet, so each of the four ways to take a request must report none.
    EXPECT_FALSE(TakeRequest(p.server));
    EXPECT_EQ(AnswerPlainRequest(p.server, "ENDPLAY"), RequestTaken::None);
    EXPECT_EQ(BeginExpectedAnswer(p.server, "ENDPLAY"), RequestTaken::None);
    EXPECT_EQ(TakeRoundRequest(p.server, "SPIN"), RoundRequest::None);
    // An answer still unsent: the held request waits.
    ASSERT_TRUE(p.server.Receive("command=ENDPLAY"));
    // Puts an answer in the server's outgoing packet without sending it, after the request has
    // arrived.
    StartAnswer(p.server, "XANSWER");
    // The command matches, yet the result is None and not Expected. The request stays held, so a
    // later call can still take it.
    EXPECT_EQ(AnswerPlainRequest(p.server, "ENDPLAY"), RequestTaken::None);
    EXPECT_TRUE(p.server.IsHolding());
}

TEST(ServerFrame, SendThenMovesOnlyOnceTheAnswerWent)
{
    Pair p;
    ASSERT_TRUE(p.client.Receive("command=OTHER")); // the client holds: the send is refused
    int32_t state = 3;
    AnswerOk(p.server, "XANSWER");
    // The send is refused, so state keeps its 3 and the caller can repeat the same step.
    SendThen(p.server, state, 4);
    EXPECT_EQ(state, 3);
    p.client.ReleasePacket();
    // The answer isn't composed again: once the client has let go of its packet, the same call
    // goes through and state becomes 4.
    SendThen(p.server, state, 4);
    EXPECT_EQ(state, 4);
}

TEST(ServerFrame, BalanceAndLimitsStopAtTheFirstRefusal)
{
    const BetLimitField fields[] = {{"minBetX", "MINBET"}, {"maxBetX", "MAXBET"}};
    testing::ScriptedServices s;
    s.balance = 250;
    // 1e300 is a limit far beyond a normal bet, to show that it reaches the answer written out in
    // full.
    s.limits = {{"minBetX", 5}, {"maxBetX", 1e300}};
    double balance = 0, limits[2] = {};
    ASSERT_EQ(ReadBalanceAndLimits(s, 1, balance, fields, limits), 0);
    Pair p;
    StartAnswer(p.server, "CLIENTINITANSWER");
    AddBalanceAnswer(p.server, balance, fields, limits);
    EXPECT_EQ(p.Sent(), "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=250.000000&MINBET=5.000000&MAXBET=" +
                            AmountText(1e300));

    // Scripted codes are used up one per call, in order. The -1 stops the read at the balance, so
    // the -16 for the limits must still be waiting afterwards.
    s.failures["GetMoney"] = {-1};
    s.failures["GetBetLimit"] = {-16};
    EXPECT_EQ(ReadBalanceAndLimits(s, 1, balance, fields, limits), -1);
    EXPECT_EQ(s.failures["GetBetLimit"].size(), 1u); // not asked
    // A marker value, to show whether a refused read writes to the slot.
    limits[1] = 7;
    // The -1 for the balance is spent, so the read now gets to the limits: 0 lets minBetX through
    // and -16 refuses maxBetX.
    s.failures["GetBetLimit"] = {0, -16};
    EXPECT_EQ(ReadBalanceAndLimits(s, 1, balance, fields, limits), -16);
    EXPECT_EQ(limits[1], 7); // the refused limit is left alone
}

TEST(ServerFrame, AmountsAreWrittenInFull)
{
    struct Case {
        double value;
        const char* text;
    };
    // Six decimals and no exponent. 0.0000004 is below half of the last place, so it rounds to
    // zero.
    const Case cases[] = {
        {0, "0.000000"}, {-1.5, "-1.500000"}, {0.0000004, "0.000000"}, {1234567.125, "1234567.125000"}};
    for (const Case& c : cases)
        EXPECT_EQ(AmountText(c.value), c.text) << c.text;
    std::string largest = AmountText(1.7976931348623157e308);
    // The largest double has 309 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(largest.size(), 309u + 7u);
    EXPECT_EQ(largest.substr(0, 4), "1797");
    EXPECT_EQ(AmountText(std::nan("")), "nan");
}

struct Rec {
    int32_t state = 0;
    bool operator==(const Rec&) const = default;
};

TEST(ServerRecord, FieldsAreLittleEndianAndTheNameIsTakenAsItStands)
{
    std::array<uint8_t, 32> b{};
    std::span<uint8_t> out(b);
    // Offset 16 is the first byte after the 16-byte name. 1.0 is 0x3FF0000000000000, so its low
    // bytes come first and f0 3f last; the two integers follow at 24, with -2 as fe ff ff ff.
    bytes::PutF64(out, 16, 1.0);
    bytes::PutI32s(out, 24, std::array<int32_t, 2>{-2, 0x01020304});
    const std::array<uint8_t, 16> want = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0xfe, 0xff, 0xff, 0xff, 4, 3, 2, 1};
    EXPECT_TRUE(std::equal(want.begin(), want.end(), b.begin() + 16));
    EXPECT_EQ(bytes::GetF64(b, 16), 1.0);
    std::array<int32_t, 2> ints{};
    bytes::GetI32s(b, 24, ints);
    EXPECT_EQ(ints, (std::array<int32_t, 2>{-2, 0x01020304}));

    ServerGameName name;
    name.fill('Z'); // no terminator: kept byte for byte
    PutGameName(out, name);
    // The last byte of the name field is a letter, so no terminator was forced in.
    EXPECT_EQ(b[15], 'Z');
    EXPECT_EQ(GetGameName(b), name);
}

TEST(ServerRecord, LoadChecksReportAndLeaveTheLiveRecord)
{
    // Reads d[0] without looking at the length, so it relies on a size check made before it. 0xff
    // stands for data that can't be parsed.
    auto parse = [](std::span<const uint8_t> d) -> std::optional<Rec> {
        if (d[0] == 0xff)
            return std::nullopt;
        return Rec{d[0]};
    };
    // The second check, on a record that did parse. Its refusal is reported with the same text as
    // a failed parse.
    auto playable = [](const Rec& r) { return r.state < 10; };
    struct Case {
        std::vector<uint8_t> data;
        int code;
        const char* report; // null: none
        int32_t state;      // of the live record after
    };
    // The expected size is 2, so one and three bytes both fail on size. 12 parses but isn't below
    // 10, so playable refuses it. After each failure the live record keeps its starting 1.
    const Case cases[] = {
        {{3, 0}, 0, nullptr, 3},
        {{3}, -1, kLoadSizeErrorText, 1},
        {{3, 0, 0}, -1, kLoadSizeErrorText, 1},
        {{0xff, 0}, -1, kLoadInvalidText, 1},
        {{12, 0}, -1, kLoadInvalidText, 1},
    };
    for (const Case& c : cases) {
        testing::ScriptedServices s;
        Rec live{1};
        EXPECT_EQ(AcceptServerRecord(live, c.data, 2, s, parse, playable), c.code);
        EXPECT_EQ(live.state, c.state);
        EXPECT_EQ(s.playbackErrors,
                  c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    }

    testing::ScriptedServices s;
    std::vector<uint8_t> data;
    // The random folder name makes it all but certain that not even the parent folder exists, so
    // the store can't be opened.
    std::string missing = (std::filesystem::temp_directory_path() /
                           ("no-store-" + std::to_string(std::random_device{}())) / "x.dat")
                              .string();
    // The read error is returned as -18 and also reported once through the services.
    EXPECT_EQ(ReadServerRecord(1, "XX", "XXDATA", s, missing.c_str(), data), -18);
    EXPECT_EQ(s.playbackErrors, std::vector<std::string>{kLoadReadErrorText});
}

} // namespace
} // namespace lumbra
