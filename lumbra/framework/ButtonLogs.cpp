// The press logs: the client's presses going out with its requests, the server's
// collection of them, and the client's replay of presses that a restore sent back.
#include <bit>
#include <cstdio>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/Scan.h"

namespace lumbra {

// Button at byte 0, step at 4, value at 8. The float travels as its raw bits, so it comes back
// exactly.
std::array<uint8_t, kBtnLogSize> SerializeBtnLog(const BtnLog& b)
{
    std::array<uint8_t, kBtnLogSize> out{};
    bytes::PutI32(out, 0, b.button);
    bytes::PutI32(out, 4, b.step);
    bytes::PutU32(out, 8, std::bit_cast<uint32_t>(b.value));
    return out;
}

std::optional<BtnLog> ParseBtnLog(std::span<const uint8_t> in)
{
    if (in.size() != kBtnLogSize)
        return std::nullopt;
    BtnLog b;
    b.button = bytes::GetI32(in, 0);
    b.step = bytes::GetI32(in, 4);
    b.value = std::bit_cast<float>(bytes::GetU32(in, 8));
    return b;
}

namespace {

// Writes the tags in the order ReadEvents looks for them and leaves the list as it is; clearing is
// up to the caller.
void WriteEvents(MessageChannel& channel, std::list<BtnLog>& events)
{
    char text[32];
    for (const BtnLog& e : events) {
        std::snprintf(text, sizeof text, "%d", e.button);
        channel.AddTag("BTN");
        channel.SetValue(text);
        std::snprintf(text, sizeof text, "%d", e.step);
        channel.AddTag("STE");
        channel.SetValue(text);
        std::snprintf(text, sizeof text, "%f", static_cast<double>(e.value));
        channel.AddTag("VAL");
        channel.SetValue(text);
    }
}

// Every complete BTN/STE/VAL triple from the packet's start; the first missing or
// unreadable item ends the reading. The cursor goes back to the first tag.
void ReadEvents(MessageChannel& channel, std::list<BtnLog>& into)
{
    channel.Rewind();
    for (;;) {
        BtnLog e;
        if (!channel.FindTag("BTN") || !ScanLong(channel.TagValue(), e.button))
            break;
        if (!channel.FindTag("STE") || !ScanLong(channel.TagValue(), e.step))
            break;
        if (!channel.FindTag("VAL") || !ScanFloat(channel.TagValue(), e.value))
            break;
        into.push_back(e);
    }
    channel.Rewind();
}

} // namespace

void CBtnLogClient::WriteTags(MessageChannel& channel)
{
    WriteEvents(channel, events);
    // Cleared so that each press goes out with one request only.
    events.clear();
}

// Any packet sets `started`, even one without presses. The markers are found by walking the cells,
// not by the cursor, and if a packet holds both, the later one decides.
void CBtnPlaybackClient::OnPacket(MessageChannel& channel)
{
    started = 1;
    ReadEvents(channel, events);
    for (TagCell* c = channel.In().Head(); c; c = c->Next()) {
        const char* tag = c->Tag();
        if (!tag)
            continue;
        if (std::string_view(tag) == "PLAYBACK") {
            replayingPackets = 1;
            replayFlag = 1;
        } else if (std::string_view(tag) == "PLAYBACKDONE") {
            replayingPackets = 0;
            replayFlag = 1;
        }
    }
    channel.ResetCursor();
}

void CBtnPlaybackClient::Replay(int32_t step)
{
    for (auto it = events.begin(); it != events.end();) {
        if (it->step > step) {
            ++it;
            continue;
        }
        // A disabled button ends the whole pass, so later presses cannot overtake it; the event
        // stays for the next call. Without this hook every button counts as enabled.
        if (owner.hooks.isButtonEnabled && !owner.hooks.isButtonEnabled(it->button))
            break;
        int32_t button = it->button;
        // Removed before the hook runs, so the hook no longer finds this press pending.
        it = events.erase(it);
        if (owner.hooks.replayButton)
            owner.hooks.replayButton(button);
    }
}

// A recorded step of 0 looks the same as no event; pseudo buttons avoid this by starting at 10000.
int32_t CBtnPlaybackClient::TakeButton(int32_t button)
{
    for (auto it = events.begin(); it != events.end(); ++it)
        if (it->button == button) {
            int32_t step = it->step;
            events.erase(it);
            return step;
        }
    return 0;
}

// Removes the whole event, so a caller gets either its step or its value, not both.
float CBtnPlaybackClient::TakeButtonValue(int32_t button)
{
    for (auto it = events.begin(); it != events.end(); ++it)
        if (it->button == button) {
            float value = it->value;
            events.erase(it);
            return value;
        }
    return 0.0f;
}

// Reports 1 before the first packet, during a packet replay and while presses remain. After a
// replay each further call advances `tail`, so it counts calls, not time: from 0 it gives
// kReplayTail + 1 more answers of 1.
int CBtnPlaybackClient::IsPlaying()
{
    if (replayingPackets == 1 || started == 0)
        return 1;
    if (!events.empty())
        return 1;
    if (replayFlag == 0)
        return 0;
    if (tail <= kReplayTail) {
        ++tail;
        return 1;
    }
    return 0;
}

// Asks IsPlaying, so polling this also uses up the tail. The end of a replay clears `replayFlag`,
// after which the answer is simply `started`.
int CBtnPlaybackClient::IsFinished()
{
    if (replayFlag == 1 && IsPlaying() == 0) {
        replayFlag = 0;
        return 1;
    }
    return replayFlag == 0 ? started : 0;
}

void CBtnLogServer::ReadTags(MessageChannel& channel)
{
    ReadEvents(channel, events);
}

// Unlike the client's log, the list is kept, so another call writes the same presses again.
void CBtnPlaybackServer::WriteTags(MessageChannel& channel)
{
    WriteEvents(channel, events);
}

} // namespace lumbra
