// One end of a command/answer conversation: composes one outgoing packet at a time as a
// TagList, hands its text to a Link, and holds one incoming packet at a time for the
// program to read tag by tag.
//
// Results are 1 for success and 0 for failure. The send and receive states keep their
// numbers (1/3 and 2/4): the playback restore stores and reloads them as numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lumbra/framework/Link.h"
#include "lumbra/framework/TagList.h"

namespace lumbra {

// sendAllocated
inline constexpr int32_t kSendFree = 1;      // no packet being composed
inline constexpr int32_t kSendComposing = 3; // BeginPacket done, not yet sent
// recvAllocated
inline constexpr int32_t kRecvEmpty = 2; // no incoming packet held
inline constexpr int32_t kRecvHeld = 4;  // a packet is held until ReleasePacket

// Codes of the event hook.
inline constexpr int kEventSent = 1;     // a packet went out
inline constexpr int kEventReceived = 0; // Poll found a packet held
inline constexpr int kEventNothing = -1; // Poll found nothing

// Longest text of AddAnswerCommand and AddUnexpected (a 160-byte buffer with its NUL).
inline constexpr std::size_t kReplyTextMax = 159;

class MessageChannel {
public:
    using Hook = std::function<void(MessageChannel&)>;
    using EventHook = std::function<void(MessageChannel&, int code)>;

    // Constructed in the state Init gives.
    MessageChannel();
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // --- set-up ---
    // Send state 1, receive state 2, both lists emptied, no lastOut and no cursor,
    // recvJustInit 0, default hooks. The two log names are kept and never opened. The
    // link stays. Returns 1.
    int Init(const char* outLogName = nullptr, const char* inLogName = nullptr);
    // Every hook becomes one that does nothing.
    void ResetCallbacks();
    void SetBeforeSendHook(Hook fn);
    void SetBeforeReceiveHook(Hook fn);
    void SetAfterReceiveHook(Hook fn);
    void SetEventCallback(EventHook fn);
    // Destroys the link attached before, if any, and attaches this one.
    void SetLink(std::unique_ptr<Link> newLink);
    // Nothing to do; called for each channel when the module leaves.
    void Close() {}

    // --- composing and sending ---
    // 1 when no packet is being composed; otherwise notes that the channel waits
    // (wantToSleep) and gives 0.
    int IsReady();
    // Only in send state 1: send state 3, `out` emptied, lastOut forgotten, 1. While a
    // packet is being composed nothing changes and the result is 0: the tags added so far
    // stay.
    int BeginPacket();
    // While composing: appends `name` with an empty value and makes it lastOut.
    int AddTag(const char* name);
    // While composing and with a lastOut: replaces its value by a copy of `text`.
    int SetValue(const char* text);
    // Append `command`, `answer` or `errormsg` with the text, even outside composing;
    // lastOut does not change. 1.
    int AddCommand(const char* text);
    int AddAnswer(const char* text);
    int AddErrorMsg(const char* text);
    // Appends `command` = the held packet's command followed by "answer" (the command cut
    // to fit 159 characters), or "unknowncommand" when no packet with a command is held.
    // Rewinds the held packet first.
    int AddAnswerCommand();
    // Appends `errormsg` = "Got <received command> wanted <expected>" (the received one
    // "unknowncommand" when there is none), cut to 159 characters.
    int AddUnexpected(const char* expected);
    // Before-send hook (on every try), the text with its NUL to the link. 1 when the
    // packet went out (send state 1, after-send hook, event 1 unless the packet's command
    // is heartbeat or asyncmsg); 0 when nothing was composed, there is no link or the link
    // refused: a refused packet stays composed for the next try.
    int Send();
    // The link's Flush; every step that uses the channel calls it once.
    void Flush();
    // 1 when there is a link and its NotifyExit succeeded.
    int NotifyExit();

    // --- receiving and reading ---
    // Called by the transport with a packet's text. 1 when taken; 0 while a packet is
    // still held (the transport reports that to the sender, which retries). A heartbeat
    // is taken and dropped at once.
    int Receive(const char* text);
    // The transport's form: takes only data whose last byte, within `length`, is the NUL
    // that ends the text; anything else is refused with 0. Nothing past `length` is read.
    int Receive(const char* data, std::size_t length);
    // 1 when a packet is held (event 0 unless its command is heartbeat or asyncmsg); else
    // event -1, wantToSleep set, 0. The events come on every call.
    int Poll();
    // Cursor on the first incoming cell, recvJustInit 1, receive state 4. A caller must
    // hold a packet (Poll gave 1): rewinding an empty channel would mark it as holding
    // one and refuse every further packet, so that is stopped as a programming error.
    void Rewind();
    // Moves the cursor forward to the next cell with the tag `name` (the cell under the
    // cursor itself right after Rewind). 1 when found; else the cursor is gone and every
    // search fails until the next Rewind.
    int FindTag(const char* name);
    // 1 when a packet is held, FindTag of `command` (or `answer`) succeeds and its value
    // equals `text` without regard to case. Both move the cursor: a caller that tests
    // alternatives rewinds before each test.
    int IsCommand(const char* text);
    int IsAnswer(const char* text);
    // 1 when a packet is held and the cursor is on a cell.
    int AtTag() const;
    // Cursor to the following cell; 1 when it lands on one.
    int NextTag();
    // Tag or value under the cursor; null at the end.
    const char* TagName() const;
    const char* TagValue() const;
    // Cursor to the first incoming cell; recvJustInit stays.
    void ResetCursor();
    // Frees the incoming packet, no cursor, receive state 2.
    void ReleasePacket();
    // Sets the four numbers for the playback restore. Values read back from a saved game
    // are checked here: a send state other than 1 or 3 or a receive state other than 2
    // or 4 changes nothing and gives 0.
    int RestoreState(int32_t recvJustInit, int32_t sendAllocated, int32_t recvAllocated, int32_t wantToSleep);

    // --- the main client's additions ---
    // 1 when wantToSleep is 1 and the link owes its peer nothing (no link owes nothing).
    int IsAsleep() const;
    void ClearSleep() { wantToSleep = 0; }
    // Ready for the next module: no lastOut and no cursor, send state 1, receive state 2,
    // both lists emptied. recvJustInit, the hooks, the link and wantToSleep stay.
    void Reset();

    // --- Video Poker's yes/no flags ---
    // Appends `tag` with "yes" when `flag` is non-zero, else "no", as AddTag does: only
    // while composing, and the cell becomes lastOut. 0 outside composing.
    int AddYesNo(const char* tag, int flag);
    // Looks for `tag` in the held packet from its first cell, without moving the cursor:
    // -1 when absent (or nothing held), 1 when its value is "yes" (any case), 0 otherwise.
    int GetYesNo(const char* tag) const;

    // --- state, for the playback, the main client and tests ---
    int32_t SendAllocated() const { return sendAllocated; }
    int32_t RecvAllocated() const { return recvAllocated; }
    int32_t RecvJustInit() const { return recvJustInit; }
    int32_t WantToSleep() const { return wantToSleep; }
    // 1 while a packet is held.
    int IsHolding() const { return recvAllocated == kRecvHeld ? 1 : 0; }
    TagList& Out() { return out; }
    const TagList& Out() const { return out; }
    TagList& In() { return in; }
    const TagList& In() const { return in; }
    TagCell* LastOut() const { return lastOut; }
    TagCell* Cursor() const { return cursor; }
    Link* GetLink() const { return link.get(); }
    const std::string& OutLogName() const { return outLogName; }
    const std::string& InLogName() const { return inLogName; }

private:
    TagCell* lastOut = nullptr;
    TagCell* cursor = nullptr;
    int32_t recvJustInit = 0;
    int32_t sendAllocated = kSendFree;
    int32_t recvAllocated = kRecvEmpty;
    int32_t wantToSleep = 0;
    Hook beforeSend;
    Hook afterSend;
    EventHook event;
    Hook beforeReceive;
    Hook afterReceive;
    TagList out;
    TagList in;
    std::unique_ptr<Link> link;
    std::string outLogName;
    std::string inLogName;
};

// True for the two commands that never raise an event: "heartbeat" and "asyncmsg".
bool IsQuietCommand(const char* command);

} // namespace lumbra
