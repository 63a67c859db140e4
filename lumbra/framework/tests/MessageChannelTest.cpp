/*
 * Drives a MessageChannel by hand, with a recording link in place of a real peer. The send side
 * goes from 1 (free) to 3 (composing) at BeginPacket and back to 1 when the link accepts the text
 * in Send. The receive side goes from 2 (empty) to 4 (held) in Receive and back at ReleasePacket,
 * and a cursor walks the tags of the held packet. The event callback reports -1 for a Poll with
 * nothing held, 0 for a Poll with a packet and 1 for a completed send, with exceptions for
 * heartbeat and asyncmsg.
 */
#include "lumbra/framework/MessageChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/tests/RecordingLink.h"

namespace lumbra {
namespace {

using test::RecordingLink;

// The channel owns the link; the fixture's raw pointer is for steering and inspecting it, and is
// good only until a test calls SetLink again.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto l = std::make_unique<RecordingLink>();
        // Taken before the move, which leaves l null.
        link = l.get();
        ch.SetLink(std::move(l));
        ch.SetEventCallback([this](MessageChannel&, int code) { events.push_back(code); });
    }
    std::string OutText() { return *ch.Out().ToText(); }

    MessageChannel ch;
    RecordingLink* link = nullptr;
    std::vector<int> events;
};

TEST_F(ChannelTest, StartsFreeAndEmpty)
{
    MessageChannel fresh;
    EXPECT_EQ(fresh.SendAllocated(), 1);
    EXPECT_EQ(fresh.RecvAllocated(), 2);
    EXPECT_EQ(fresh.RecvJustInit(), 0);
    EXPECT_EQ(fresh.IsReady(), 1);
    EXPECT_EQ(fresh.Init("out.log", "in.log"), 1);
    EXPECT_EQ(fresh.OutLogName(), "out.log");
    EXPECT_EQ(fresh.InLogName(), "in.log");
}

TEST_F(ChannelTest, HeartbeatIsDroppedOnArrivalAsyncmsgHeldWithoutEvent)
{
    struct Case {
        const char* text;
        int held;
        std::vector<int> pollEvents;
    };
    // Receive answers 1 even for a heartbeat, though nothing is stored: the state stays 2 and Poll
    // then reports -1 as for an empty channel. An asyncmsg is stored and Poll returns 1, but
    // raises no event. Case is ignored in both names.
    const Case cases[] = {
        {"command=heartbeat", 0, {-1}},
        {"COMMAND=HeartBeat&x=1", 0, {-1}},
        {"command=asyncmsg&message=hi", 1, {}},
        {"command=ASYNCMSG", 1, {}},
        {"command=BEGINPLAY", 1, {0}},
        // Only the first command counts.
        {"command=BEGINPLAY&command=heartbeat", 1, {0}},
    };
    for (const Case& c : cases) {
        // Also drops the packet held from the previous row, which would make the next Receive
        // answer 0.
        ch.Init();
        // Set again so that the rows do not rely on Init keeping the callback. Reset does keep it,
        // as a later test checks.
        ch.SetEventCallback([this](MessageChannel&, int code) { events.push_back(code); });
        events.clear();
        EXPECT_EQ(ch.Receive(c.text), 1) << c.text;
        EXPECT_EQ(ch.Poll(), c.held) << c.text;
        EXPECT_EQ(events, c.pollEvents) << c.text;
        EXPECT_EQ(ch.RecvAllocated(), c.held ? 4 : 2) << c.text;
    }
}

TEST_F(ChannelTest, PollRaisesItsEventOnEveryCall)
{
    EXPECT_EQ(ch.Poll(), 0);
    EXPECT_EQ(ch.Poll(), 0);
    EXPECT_EQ(ch.WantToSleep(), 1);
    ch.Receive("command=X");
    EXPECT_EQ(ch.Poll(), 1);
    EXPECT_EQ(ch.Poll(), 1);
    // Receive itself adds no event; the two zeros come from the two Polls, which repeat for as
    // long as the packet is held.
    EXPECT_EQ(events, (std::vector<int>{-1, -1, 0, 0}));
}

TEST_F(ChannelTest, HoldsOnePacketAtATime)
{
    EXPECT_EQ(ch.Receive("command=FIRST"), 1);
    // There is no queue: a packet arriving while one is held is turned away, and the sender has to
    // offer it again after ReleasePacket.
    EXPECT_EQ(ch.Receive("command=SECOND"), 0);
    EXPECT_STREQ(ch.In().GetValue("command"), "FIRST");
    ch.ReleasePacket();
    EXPECT_EQ(ch.RecvAllocated(), 2);
    EXPECT_EQ(ch.Cursor(), nullptr);
    EXPECT_EQ(ch.Receive("command=SECOND"), 1);
    EXPECT_STREQ(ch.In().GetValue("command"), "SECOND");
}

TEST_F(ChannelTest, ReceiveWithLengthNeedsTheNulInside)
{
    struct Case {
        std::vector<char> data;
        int taken;
        const char* command;
    };
    // The last byte within the length has to be NUL. So "a", NUL, "b" is refused although it
    // contains one, while the row ending in "z", NUL is taken and read only up to its first NUL. A
    // lone NUL counts as a packet without tags and still occupies the receive side.
    const Case cases[] = {
        {{'c', 'o', 'm', 'm', 'a', 'n', 'd', '=', 'X', '\0'}, 1, "X"},
        {{'c', 'o', 'm', 'm', 'a', 'n', 'd', '=', 'X'}, 0, nullptr},
        {{'\0'}, 1, nullptr},
        {{}, 0, nullptr},
        {{'a', '\0', 'b'}, 0, nullptr},
        // Text ends at its first NUL.
        {{'c', 'o', 'm', 'm', 'a', 'n', 'd', '=', 'Y', '\0', 'z', '\0'}, 1, "Y"},
    };
    for (const Case& c : cases) {
        ch.Init();
        // An exact-size heap copy: the sanitizer build catches any read past the length.
        auto bytes = std::make_unique<char[]>(c.data.size() + (c.data.empty() ? 1 : 0));
        // For the empty row this copies nothing, but the pointer is still non-null, so the refusal
        // comes from the zero length.
        std::copy(c.data.begin(), c.data.end(), bytes.get());
        EXPECT_EQ(ch.Receive(bytes.get(), c.data.size()), c.taken);
        EXPECT_EQ(ch.RecvAllocated(), c.taken ? 4 : 2);
        const char* cmd = ch.In().GetValue("command");
        if (c.command) {
            EXPECT_STREQ(cmd, c.command);
        } else {
            EXPECT_EQ(cmd, nullptr);
        }
    }
    EXPECT_EQ(ch.Receive(nullptr, 4), 0);
}

TEST_F(ChannelTest, ReceiveRunsHooksAndPutsCursorBackOnFirstCell)
{
    std::vector<std::string> order;
    ch.SetBeforeReceiveHook(
        [&](MessageChannel& c) { order.push_back("before:" + std::to_string(c.In().Head() != nullptr)); });
    ch.SetAfterReceiveHook([&](MessageChannel& c) {
        order.push_back(std::string("after:") + c.TagName());
        c.FindTag("b"); // a hook reading tags moves the cursor
    });
    ch.Receive("a=1&b=2");
    // The first hook runs while the list is still empty (0), the second once the text is parsed
    // and the cursor is on "a".
    EXPECT_EQ(order, (std::vector<std::string>{"before:0", "after:a"}));
    EXPECT_STREQ(ch.TagName(), "a");
}

TEST_F(ChannelTest, ComposingOnlyBetweenBeginAndSend)
{
    EXPECT_EQ(ch.AddTag("x"), 0);
    EXPECT_EQ(ch.SetValue("v"), 0);
    // Unlike AddTag and SetValue, AddCommand does not look at the send state. What it adds here is
    // lost at the next BeginPacket.
    EXPECT_EQ(ch.AddCommand("OUTSIDE"), 1) << "appends even outside composing";

    EXPECT_EQ(ch.BeginPacket(), 1);
    EXPECT_EQ(ch.SendAllocated(), 3);
    // The send side is busy composing, so IsReady answers 0 and also sets the sleep mark checked
    // next.
    EXPECT_EQ(ch.IsReady(), 0);
    EXPECT_EQ(ch.WantToSleep(), 1);
    EXPECT_EQ(OutText(), "") << "BeginPacket empties the list";
    EXPECT_EQ(ch.SetValue("v"), 0) << "no lastOut yet";
    ch.AddCommand("FIRSTDEAL");
    EXPECT_EQ(ch.AddTag("BET"), 1);
    ch.AddAnswer("ok"); // does not become lastOut
    // Goes to BET, the last tag made by AddTag, although the answer was appended after it; hence
    // BET=10 ahead of answer=ok in the final text.
    EXPECT_EQ(ch.SetValue("10"), 1);
    EXPECT_EQ(ch.BeginPacket(), 0) << "a second BeginPacket keeps the packet";
    ch.AddErrorMsg("e");
    EXPECT_EQ(OutText(), "command=FIRSTDEAL&BET=10&answer=ok&errormsg=e");
}

TEST_F(ChannelTest, SendHandsTextWithNulAndFreesSendSide)
{
    EXPECT_EQ(ch.Send(), 0) << "nothing composed";
    ch.BeginPacket();
    EXPECT_EQ(ch.Send(), 1);
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0], std::string(1, '\0')) << "an empty list is one byte";
    EXPECT_EQ(ch.SendAllocated(), 1);

    ch.BeginPacket();
    ch.AddCommand("CLIENTINIT");
    EXPECT_EQ(ch.Send(), 1);
    // "command=CLIENTINIT" is 18 characters and the NUL makes 19. The explicit length is needed
    // because a std::string built from the bare literal would stop before the NUL.
    EXPECT_EQ(link->sent[1], std::string("command=CLIENTINIT\0", 19));
    EXPECT_EQ(events, (std::vector<int>{1, 1}));
}

TEST_F(ChannelTest, RefusedSendStaysComposedAndHookRunsOnEveryTry)
{
    int hookRuns = 0;
    // The hook runs before the link decides, so two refusals and one success make three runs. A
    // hook that edits the packet must cope with meeting the same packet again.
    ch.SetBeforeSendHook([&](MessageChannel&) { ++hookRuns; });
    ch.BeginPacket();
    ch.AddCommand("BEGINPLAY");
    link->refuse = true;
    EXPECT_EQ(ch.Send(), 0);
    EXPECT_EQ(ch.Send(), 0);
    EXPECT_EQ(ch.SendAllocated(), 3);
    EXPECT_TRUE(events.empty());
    link->refuse = false;
    EXPECT_EQ(ch.Send(), 1);
    EXPECT_EQ(hookRuns, 3);
    EXPECT_EQ(link->sent.back(), std::string("command=BEGINPLAY\0", 18));
}

TEST_F(ChannelTest, SendWithoutLinkFailsAndQuietCommandsRaiseNoEvent)
{
    MessageChannel bare;
    bare.BeginPacket();
    // Without a link, Send fails just as for a refusing link: the packet stays composed in state
    // 3.
    EXPECT_EQ(bare.Send(), 0);
    EXPECT_EQ(bare.SendAllocated(), 3);
    EXPECT_EQ(bare.NotifyExit(), 0);

    // These two are sent normally but skip event 1, whatever their case.
    for (const char* quiet : {"HEARTBEAT", "asyncmsg"}) {
        ch.BeginPacket();
        ch.AddCommand(quiet);
        EXPECT_EQ(ch.Send(), 1);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(ChannelTest, IsCommandMovesTheCursor)
{
    ch.Receive("command=clientinitanswer&answer=fail&errormsg=x");
    ch.Rewind();
    // IsCommand moves on to the next command tag and compares its value, ignoring case. The cursor
    // stays on that tag, so trying another name against the same command needs a Rewind first.
    EXPECT_EQ(ch.IsCommand("CLIENTINITANSWER"), 1);
    EXPECT_EQ(ch.IsCommand("CLIENTINITANSWER"), 0) << "looks for a second command";
    EXPECT_EQ(ch.FindTag("errormsg"), 0) << "after a failed search every search fails";
    EXPECT_EQ(ch.AtTag(), 0);
    ch.Rewind();
    EXPECT_EQ(ch.IsCommand("BEGINPLAYANSWER"), 0);
    ch.Rewind();
    EXPECT_EQ(ch.IsAnswer("ok"), 0);
    EXPECT_STREQ(ch.TagName(), "answer") << "the cursor stays on the answer tag";
    // Works without a Rewind because the failed IsAnswer left the cursor on "answer", with
    // errormsg still ahead of it.
    EXPECT_EQ(ch.FindTag("ERRORMSG"), 1);
    EXPECT_STREQ(ch.TagValue(), "x");
}

TEST_F(ChannelTest, FindTagAfterRewindTestsTheFirstCell)
{
    ch.Receive("a=1&b=2&a=3");
    // Rewind sets recvJustInit, which makes the next FindTag test the cell under the cursor; that
    // search clears it, and later ones start one cell further on. So the first search gives a=1
    // and the second a=3.
    ch.Rewind();
    EXPECT_EQ(ch.FindTag("a"), 1);
    EXPECT_STREQ(ch.TagValue(), "1");
    EXPECT_EQ(ch.FindTag("a"), 1);
    EXPECT_STREQ(ch.TagValue(), "3");
    // ResetCursor leaves recvJustInit alone (cleared here), so the first cell is skipped.
    ch.ResetCursor();
    EXPECT_EQ(ch.FindTag("a"), 1);
    EXPECT_STREQ(ch.TagValue(), "3");
}

TEST_F(ChannelTest, WalksTagsUnderTheCursor)
{
    EXPECT_EQ(ch.AtTag(), 0);
    EXPECT_EQ(ch.TagName(), nullptr);
    ch.Receive("a=1&b=2");
    EXPECT_EQ(ch.AtTag(), 1);
    EXPECT_STREQ(ch.TagName(), "a");
    EXPECT_EQ(ch.NextTag(), 1);
    EXPECT_STREQ(ch.TagValue(), "2");
    // Stepping off the end leaves no current tag. Further NextTag calls keep answering 0 until
    // ResetCursor returns to the first cell.
    EXPECT_EQ(ch.NextTag(), 0);
    EXPECT_EQ(ch.TagValue(), nullptr);
    EXPECT_EQ(ch.NextTag(), 0);
    ch.ResetCursor();
    EXPECT_STREQ(ch.TagName(), "a");
}

TEST_F(ChannelTest, OperationsThatNeedAPacketAnswerZeroWithoutOne)
{
    EXPECT_EQ(ch.IsCommand("X"), 0);
    EXPECT_EQ(ch.IsAnswer("ok"), 0);
    EXPECT_EQ(ch.FindTag("x"), 0);
    EXPECT_EQ(ch.AtTag(), 0);
    // -1 rather than 0, because 0 already means that the tag is there but does not say yes.
    EXPECT_EQ(ch.GetYesNo("HOLD1"), -1);
}

TEST_F(ChannelTest, AnswerCommandAndUnexpectedTexts)
{
    const std::string longCommand(200, 'C');
    struct Case {
        const char* received; // null: nothing held
        std::string command;
        std::string errormsg;
    };
    // The answer is the received command plus "answer". When no command is available the fallback
    // "unknowncommand" stands alone, without the suffix.
    const Case cases[] = {
        {"command=CLIENTINIT", "CLIENTINITanswer", "Got CLIENTINIT wanted BEGINPLAY"},
        {"command=FIRSTDEAL&BET=5", "FIRSTDEALanswer", "Got FIRSTDEAL wanted BEGINPLAY"},
        {"BET=5", "unknowncommand", "Got unknowncommand wanted BEGINPLAY"},
        {nullptr, "unknowncommand", "Got unknowncommand wanted BEGINPLAY"},
    };
    for (const Case& c : cases) {
        ch.Init();
        if (c.received)
            ch.Receive(c.received);
        ch.BeginPacket();
        EXPECT_EQ(ch.AddAnswerCommand(), 1);
        EXPECT_EQ(ch.AddUnexpected("BEGINPLAY"), 1);
        EXPECT_STREQ(ch.Out().GetValue("command"), c.command.c_str());
        EXPECT_STREQ(ch.Out().GetValue("errormsg"), c.errormsg.c_str());
        EXPECT_EQ(ch.RecvAllocated(), c.received ? 4 : 2) << "nothing held stays empty";
    }

    ch.Init();
    ch.Receive(("command=" + longCommand).c_str());
    ch.BeginPacket();
    ch.AddAnswerCommand();
    ch.AddUnexpected(longCommand.c_str());
    std::string cmd = ch.Out().GetValue("command");
    // The result is held to 159 characters by cutting the command rather than the suffix: 153 + 6
    // = 159. The error text below has the same limit.
    EXPECT_EQ(cmd, std::string(153, 'C') + "answer");
    std::string err = ch.Out().GetValue("errormsg");
    EXPECT_EQ(err.size(), 159u);
    EXPECT_EQ(err.substr(0, 6), "Got CC");
}

TEST_F(ChannelTest, RestoreStateTakesOnlyNumberedStates)
{
    // The arguments are recvJustInit, send state, receive state and sleep mark, in that order.
    EXPECT_EQ(ch.RestoreState(1, 3, 4, 1), 1);
    EXPECT_EQ(ch.RecvJustInit(), 1);
    EXPECT_EQ(ch.SendAllocated(), 3);
    EXPECT_EQ(ch.RecvAllocated(), 4);
    EXPECT_EQ(ch.WantToSleep(), 1);
    EXPECT_EQ(ch.RestoreState(0, 2, 4, 0), 0);
    // Send state 1 is valid, but 3 is no receive state, so the whole call is refused and the send
    // side stays 3. The call before it fails on send state 2.
    EXPECT_EQ(ch.RestoreState(0, 1, 3, 0), 0);
    EXPECT_EQ(ch.SendAllocated(), 3) << "a refused restore changes nothing";
    EXPECT_EQ(ch.RecvJustInit(), 1);
}

TEST_F(ChannelTest, ResetKeepsHooksLinkAndSleepMark)
{
    ch.Receive("command=X");
    ch.Rewind();
    ch.BeginPacket();
    ch.AddTag("t");
    ch.Poll();
    ch.IsReady(); // sets wantToSleep
    ch.Reset();
    EXPECT_EQ(ch.SendAllocated(), 1);
    EXPECT_EQ(ch.RecvAllocated(), 2);
    EXPECT_EQ(ch.Out().Head(), nullptr);
    EXPECT_EQ(ch.In().Head(), nullptr);
    EXPECT_EQ(ch.LastOut(), nullptr);
    EXPECT_EQ(ch.Cursor(), nullptr);
    // Rewind set this to 1 above, and it is still 1 after Reset; a new channel starts with 0.
    EXPECT_EQ(ch.RecvJustInit(), 1);
    EXPECT_EQ(ch.WantToSleep(), 1);
    EXPECT_EQ(ch.GetLink(), link);
    events.clear();
    ch.Poll();
    EXPECT_EQ(events, (std::vector<int>{-1})) << "the event hook stays";
}

TEST_F(ChannelTest, AsleepWhenMarkedAndLinkIdle)
{
    // Asleep needs both the channel's own sleep mark and an idle link. The steps below take away
    // one at a time.
    EXPECT_EQ(ch.IsAsleep(), 0);
    ch.Poll();
    EXPECT_EQ(ch.IsAsleep(), 1);
    link->idle = 0;
    EXPECT_EQ(ch.IsAsleep(), 0);
    link->idle = 1;
    ch.ClearSleep();
    EXPECT_EQ(ch.IsAsleep(), 0);
}

TEST_F(ChannelTest, SetLinkDestroysThePreviousOne)
{
    bool destroyed = false;
    // The fixture's link pointer dangles from here on, so the rest of the test goes through
    // GetLink.
    ch.SetLink(std::make_unique<RecordingLink>(&destroyed));
    EXPECT_FALSE(destroyed);
    ch.SetLink(std::make_unique<RecordingLink>());
    EXPECT_TRUE(destroyed);
    ch.Flush();
    EXPECT_EQ(static_cast<RecordingLink*>(ch.GetLink())->flushes, 1);
    // The link's own answer is passed on: 1 here, then 0 once exitResult is changed.
    EXPECT_EQ(ch.NotifyExit(), 1);
    static_cast<RecordingLink*>(ch.GetLink())->exitResult = 0;
    EXPECT_EQ(ch.NotifyExit(), 0);
}

TEST_F(ChannelTest, AddYesNoFollowsTheRulesOfAddTag)
{
    EXPECT_EQ(ch.AddYesNo("HOLD1", 1), 0) << "nothing is being composed";
    EXPECT_EQ(OutText(), "");

    ch.BeginPacket();
    EXPECT_EQ(ch.AddYesNo("HOLD1", 1), 1);
    EXPECT_EQ(ch.AddYesNo("HOLD2", 0), 1);
    EXPECT_EQ(ch.AddYesNo("HOLD3", -7), 1);
    EXPECT_STREQ(ch.LastOut()->Tag(), "HOLD3");
    // AddYesNo makes its tag lastOut, as AddTag does, so this overwrites HOLD3. The "no" in the
    // final text comes from here and not from the -7.
    ch.SetValue("no");
    EXPECT_EQ(OutText(), "HOLD1=yes&HOLD2=no&HOLD3=no");
}

TEST_F(ChannelTest, GetYesNoSearchesFromTheFirstTagWhateverTheCursor)
{
    EXPECT_EQ(ch.GetYesNo("HOLD1"), -1) << "nothing held";
    ch.Receive("HOLD5=yes&command=FINALDEAL&HOLD1=yes&HOLD2=YES&HOLD3=Yes&HOLD4=no&HOLD6=y&HOLD7=&"
               "HOLD8=yess&HOLD1=no");
    struct Case {
        const char* tag;
        int result;
    };
    // Only the whole word "yes" in any case gives 1; "y", "yess" and an empty value give 0. HOLD1
    // occurs twice and the first one, yes, wins.
    const Case cases[] = {
        {"HOLD1", 1}, {"hold2", 1}, {"HOLD3", 1}, {"HOLD4", 0},  {"HOLD5", 1},
        {"HOLD6", 0}, {"HOLD7", 0}, {"HOLD8", 0}, {"HOLD9", -1},
    };
    // The cursor at the start, on a later tag, and gone after a failed search.
    const char* cursorAt[] = {nullptr, "HOLD4", "NOSUCHTAG"};
    for (const char* at : cursorAt) {
        // The pass before may have moved the cursor or lost it altogether, and FindTag cannot
        // recover from that by itself.
        ch.Rewind();
        if (at)
            ch.FindTag(at);
        const TagCell* before = ch.Cursor();
        for (const Case& c : cases) {
            EXPECT_EQ(ch.GetYesNo(c.tag), c.result) << c.tag << " cursor at " << (at ? at : "start");
            EXPECT_EQ(ch.Cursor(), before) << "the cursor does not move";
        }
    }
}

// EXPECT_DEATH runs the call in a child process and matches its error output, so the abort does
// not end the test run. The DeathTest suffix makes googletest run this suite ahead of the ordinary
// ones.
TEST(ChannelDeathTest, RewindWithoutHeldPacketIsStopped)
{
    // Rewind would set the receive state to 4 and wedge an empty channel.
    MessageChannel ch;
    EXPECT_DEATH(ch.Rewind(), "Rewind without a held packet");
}

} // namespace
} // namespace lumbra
