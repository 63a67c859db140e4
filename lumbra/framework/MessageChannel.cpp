/*
 * Runs the two halves of a conversation, each a tag list guarded by its own state number. A packet
 * goes out through BeginPacket, the Add calls and Send, and the sending half is free again only
 * once the link has accepted it. An incoming packet enters by Receive, is noticed by Poll, is read
 * through the cursor and blocks the next one until ReleasePacket. lastOut points into `out` and
 * cursor into `in`, so the methods that empty a list also reset its pointer.
 */
#include "lumbra/framework/MessageChannel.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lumbra {

namespace {

constexpr const char* kUnknownCommand = "unknowncommand";

std::string CutTo(std::string text, std::size_t max)
{
    if (text.size() > max)
        text.resize(max);
    return text;
}

} // namespace

bool IsQuietCommand(const char* command)
{
    return TagTextEqual(command, "heartbeat") || TagTextEqual(command, "asyncmsg");
}

MessageChannel::MessageChannel() = default;
MessageChannel::~MessageChannel() = default;

// wantToSleep is not touched here, so a channel that was waiting still counts as waiting after
// Init.
int MessageChannel::Init(const char* outLog, const char* inLog)
{
    sendAllocated = kSendFree;
    recvAllocated = kRecvEmpty;
    out.Clear();
    in.Clear();
    lastOut = nullptr;
    cursor = nullptr;
    recvJustInit = 0;
    ResetCallbacks();
    outLogName = outLog ? outLog : "";
    inLogName = inLog ? inLog : "";
    return 1;
}

void MessageChannel::ResetCallbacks()
{
    beforeSend = nullptr;
    afterSend = nullptr;
    event = nullptr;
    beforeReceive = nullptr;
    afterReceive = nullptr;
}

void MessageChannel::SetBeforeSendHook(Hook fn)
{
    beforeSend = std::move(fn);
}

void MessageChannel::SetBeforeReceiveHook(Hook fn)
{
    beforeReceive = std::move(fn);
}

void MessageChannel::SetAfterReceiveHook(Hook fn)
{
    afterReceive = std::move(fn);
}

void MessageChannel::SetEventCallback(EventHook fn)
{
    event = std::move(fn);
}

void MessageChannel::SetLink(std::unique_ptr<Link> newLink)
{
    link = std::move(newLink);
}

int MessageChannel::IsReady()
{
    if (sendAllocated == kSendFree)
        return 1;
    // An empty Poll sets the same mark; IsAsleep reads it and ClearSleep removes it.
    wantToSleep = 1;
    return 0;
}

int MessageChannel::BeginPacket()
{
    if (sendAllocated != kSendFree)
        return 0;
    sendAllocated = kSendComposing;
    out.Clear();
    lastOut = nullptr;
    return 1;
}

int MessageChannel::AddTag(const char* name)
{
    if (sendAllocated != kSendComposing)
        return 0;
    TagCell* cell = out.Add(name, "");
    if (!cell)
        return 0;
    lastOut = cell;
    return 1;
}

int MessageChannel::SetValue(const char* text)
{
    if (sendAllocated != kSendComposing || !lastOut)
        return 0;
    lastOut->SetValue(text);
    return 1;
}

int MessageChannel::AddCommand(const char* text)
{
    // lastOut stays on the tag made by AddTag: after AddTag("bet") and AddCommand("deal"),
    // SetValue("5") still writes to "bet".
    return out.Add("command", text) ? 1 : 0;
}

int MessageChannel::AddAnswer(const char* text)
{
    return out.Add("answer", text) ? 1 : 0;
}

int MessageChannel::AddErrorMsg(const char* text)
{
    return out.Add("errormsg", text) ? 1 : 0;
}

int MessageChannel::AddAnswerCommand()
{
    std::string text = kUnknownCommand;
    // Only a held packet is rewound: see Rewind.
    if (recvAllocated == kRecvHeld) {
        // The search uses the reader's own cursor, so afterwards it stands on the command cell, or
        // nowhere if the packet has none. A caller that goes on reading must rewind.
        Rewind();
        if (FindTag("command")) {
            const char* received = cursor->Value();
            constexpr std::string_view kSuffix = "answer";
            // The command is cut before the suffix is added, to 159 - 6 = 153 characters, so that
            // "answer" always survives whole. A held "login" gives "loginanswer".
            text = CutTo(received ? received : "", kReplyTextMax - kSuffix.size());
            text += kSuffix;
        }
    }
    return AddCommand(text.c_str());
}

int MessageChannel::AddUnexpected(const char* expected)
{
    // The command is looked up in the list itself, so the cursor stays where it is. Here the
    // finished sentence is cut, so a very long received command can push the wanted part out.
    const char* received = recvAllocated == kRecvHeld ? in.GetValue("command") : nullptr;
    std::string text = "Got ";
    text += received ? received : kUnknownCommand;
    text += " wanted ";
    text += expected ? expected : "";
    return AddErrorMsg(CutTo(std::move(text), kReplyTextMax).c_str());
}

int MessageChannel::Send()
{
    // The hook runs before the text is built, so tags it adds still go out with this packet. After
    // a refusal it runs again on the same packet, and it must allow for that.
    if (sendAllocated == kSendComposing && beforeSend)
        beforeSend(*this);
    std::optional<std::string> text = out.ToText();
    if (!text)
        return 0;
    if (sendAllocated != kSendComposing || !link)
        return 0;
    // The NUL terminator goes out too, and the length counts it.
    if (!link->Send(text->c_str(), text->size() + 1))
        return 0;
    // The state is freed before the hooks run, so they find the channel ready. `out` is emptied
    // only by a later step such as BeginPacket, which lets the event hook still read what was
    // sent.
    sendAllocated = kSendFree;
    if (afterSend)
        afterSend(*this);
    if (event && !IsQuietCommand(out.GetValue("command")))
        event(*this, kEventSent);
    return 1;
}

void MessageChannel::Flush()
{
    if (link)
        link->Flush();
}

int MessageChannel::NotifyExit()
{
    return link && link->NotifyExit() ? 1 : 0;
}

int MessageChannel::Receive(const char* text)
{
    if (recvAllocated != kRecvEmpty || !text)
        return 0;
    // This hook runs while the channel still counts as empty, before the new text is parsed.
    if (beforeReceive)
        beforeReceive(*this);
    in.Clear();
    in.FromText(text);
    recvAllocated = kRecvHeld;
    recvJustInit = 1;
    cursor = in.Head();
    if (afterReceive)
        afterReceive(*this);
    // The hook above may have moved the cursor, so it goes back to the first cell for the program.
    cursor = in.Head();
    // A heartbeat is dropped only now, so both receive hooks have run for it although Poll will
    // not find it.
    if (TagTextEqual(in.GetValue("command"), "heartbeat"))
        ReleasePacket();
    return 1;
}

int MessageChannel::Receive(const char* data, std::size_t length)
{
    if (!data || length == 0 || data[length - 1] != '\0')
        return 0;
    // The text ends at its first NUL, which lies within the length.
    return Receive(data);
}

int MessageChannel::Poll()
{
    // Poll does not take the packet: each call reports the same one until ReleasePacket.
    if (recvAllocated == kRecvHeld) {
        if (event && !IsQuietCommand(in.GetValue("command")))
            event(*this, kEventReceived);
        return 1;
    }
    if (event)
        event(*this, kEventNothing);
    wantToSleep = 1;
    return 0;
}

void MessageChannel::Rewind()
{
    if (recvAllocated != kRecvHeld) {
        // Rewind sets the receive state to 4 whatever it was (the numbers are kept for the
        // restore), so on an empty channel it would refuse every packet from then on.
        std::fputs("MessageChannel::Rewind without a held packet\n", stderr);
        std::abort();
    }
    recvAllocated = kRecvHeld;
    recvJustInit = 1;
    cursor = in.Head();
}

// Searches only go forward, so different tags must be asked for in packet order. With the cells
// command, bet, bet, the first FindTag("bet") after Rewind finds the second cell, the next call
// the third, and one more gives 0 and loses the cursor.
int MessageChannel::FindTag(const char* name)
{
    if (!cursor)
        return 0;
    TagCell* from = cursor;
    if (recvJustInit)
        recvJustInit = 0;
    else
        from = cursor->Next();
    cursor = from ? in.Find(name, from) : nullptr;
    return cursor ? 1 : 0;
}

int MessageChannel::IsCommand(const char* text)
{
    // With nothing held the cursor does not move. When the value differs, it stays on the command
    // cell, and a second test without Rewind would look only beyond it.
    return recvAllocated == kRecvHeld && FindTag("command") && cursor->ValueIs(text) ? 1 : 0;
}

int MessageChannel::IsAnswer(const char* text)
{
    return recvAllocated == kRecvHeld && FindTag("answer") && cursor->ValueIs(text) ? 1 : 0;
}

int MessageChannel::AtTag() const
{
    return recvAllocated == kRecvHeld && cursor ? 1 : 0;
}

// recvJustInit is left alone: straight after Rewind and one NextTag, FindTag still includes the
// cell under the cursor.
int MessageChannel::NextTag()
{
    cursor = TagList::Next(cursor);
    return cursor ? 1 : 0;
}

const char* MessageChannel::TagName() const
{
    return cursor ? cursor->Tag() : nullptr;
}

const char* MessageChannel::TagValue() const
{
    return cursor ? cursor->Value() : nullptr;
}

void MessageChannel::ResetCursor()
{
    // If a search has already cleared recvJustInit, the next FindTag starts at the second cell;
    // Rewind makes the first one count again.
    cursor = in.Head();
}

void MessageChannel::ReleasePacket()
{
    in.Clear();
    cursor = nullptr;
    recvAllocated = kRecvEmpty;
}

int MessageChannel::RestoreState(int32_t justInit, int32_t sendState, int32_t recvState, int32_t sleep)
{
    // Both states are checked before anything is written, so a refusal leaves all four numbers as
    // they were. The lists, cursor and lastOut are not restored here.
    if ((sendState != kSendFree && sendState != kSendComposing) ||
        (recvState != kRecvEmpty && recvState != kRecvHeld))
        return 0;
    recvJustInit = justInit;
    sendAllocated = sendState;
    recvAllocated = recvState;
    wantToSleep = sleep;
    return 1;
}

int MessageChannel::IsAsleep() const
{
    // Only the exact value 1 counts as waiting; RestoreState can store other numbers, and they
    // read as awake.
    return wantToSleep == 1 && (!link || link->IsIdle()) ? 1 : 0;
}

void MessageChannel::Reset()
{
    lastOut = nullptr;
    cursor = nullptr;
    sendAllocated = kSendFree;
    recvAllocated = kRecvEmpty;
    out.Clear();
    in.Clear();
}

int MessageChannel::AddYesNo(const char* tag, int flag)
{
    // SetValue runs only if the tag was added; otherwise it could overwrite the value of an
    // earlier tag.
    return AddTag(tag) && SetValue(flag ? "yes" : "no") ? 1 : 0;
}

int MessageChannel::GetYesNo(const char* tag) const
{
    const TagCell* cell = recvAllocated == kRecvHeld ? in.Find(tag) : nullptr;
    // Absent is kept apart from "no". Compare the result with 1, because -1 also counts as true in
    // a condition.
    if (!cell)
        return -1;
    return cell->ValueIs("yes");
}

} // namespace lumbra
