// The server's packet log and its playback: every packet the built-in server sent in the
// round is kept, and a restore answers the client's requests from a loaded log.
#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/Playback.h"

namespace lumbra {

// The length field counts the text and its closing NUL but not itself. "AB" stores 3 and takes 4 +
// 3 = 7 bytes; the last one is the NUL left by the zero fill.
std::vector<uint8_t> EncodePacketLogEntry(const std::string& text)
{
    std::vector<uint8_t> out(4 + text.size() + 1, 0);
    bytes::PutI32(out, 0, static_cast<int32_t>(text.size() + 1));
    for (std::size_t i = 0; i < text.size(); ++i)
        out[4 + i] = static_cast<uint8_t>(text[i]);
    return out;
}

std::optional<std::string> ParsePacketLogEntry(std::span<const uint8_t> in, const char** error)
{
    const char* why = nullptr;
    if (in.size() < 4) {
        why = "CPacketPlaybackServer::Load: dbRead read less than 4 bytes (packetlog)";
    } else {
        uint32_t length = bytes::GetU32(in, 0);
        // Added in 64 bits, so a length of 0xFFFFFFFF gives 4294967299 rather than wrapping round
        // to 3.
        if (static_cast<uint64_t>(length) + 4 != in.size())
            why = "CPacketPlaybackServer::Load: dbRead read an invalid amount of memory (amount specified in "
                  "packet != real amount)";
        else if (length == 0 || in[in.size() - 1] != 0)
            why = "CPacketPlaybackServer::Load: packet text does not end in NUL (packetlog)";
    }
    if (why) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    // Up to the first NUL, as the text reader would take it.
    std::string text;
    for (std::size_t i = 4; i < in.size() && in[i] != 0; ++i)
        text.push_back(static_cast<char>(in[i]));
    return text;
}

void CPacketLogServer::LogPacket(MessageChannel& channel)
{
    // Keeps a pending packet from being logged twice. The flag is raised only after the text was
    // made, so a failed conversion is tried again on the next call.
    if (loggedPending)
        return;
    auto text = channel.Out().ToText();
    if (!text)
        return;
    entries.push_back(*text);
    loggedPending = true;
}

// Reads the count, then records 0 to count - 1. One bad record clears all those already read, and
// state becomes 1 only at the end, so a partly read log does not start playback. A count of 0 or
// less still succeeds, with no entries.
int CPacketPlaybackServer::Load(int32_t userId, const char* game)
{
    std::vector<uint8_t> data;
    const char* file = owner.File().c_str();
    int code = dbRead(userId, game, kRecNumPcks, 0, data, file);
    if (code != 0) {
        owner.ReportPlaybackError("CPacketPlaybackServer::Load: dbRead returned error (num packets)", userId,
                                  game, 0, code);
        return -1;
    }
    // A count record shorter than 4 bytes counts as no packets.
    int32_t count = data.size() >= 4 ? bytes::GetI32(data, 0) : 0;
    if (count > kMaxLogRecords)
        count = kMaxLogRecords;
    entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        code = dbRead(userId, game, kRecPktLog, i, data, file);
        if (code != 0) {
            owner.ReportPlaybackError("CPacketPlaybackServer::Load: dbRead returned error (packetlog)",
                                      userId, game, i, code);
            entries.clear();
            return -1;
        }
        const char* why = nullptr;
        auto text = ParsePacketLogEntry(data, &why);
        if (!text) {
            owner.ReportPlaybackError(why, userId, game, i, 0);
            entries.clear();
            return -1;
        }
        entries.push_back(std::move(*text));
    }
    state = 1;
    return 0;
}

void CPacketPlaybackServer::Stop()
{
    entries.clear();
    state = 0;
}

// Does at most one state's work per call, so it must be called repeatedly. State 1 waits for a
// request and builds the reply, 2 sends it, and 3 waits for the channel and goes back to 1 while
// entries remain. After the last entry, mode 1 passes through 4 and other modes go straight to 5,
// which ends the restore.
void CPacketPlaybackServer::Step(MessageChannel& channel, int32_t userId)
{
    channel.Flush();
    switch (state) {
    case 1:
        if (channel.IsReady() && channel.Poll()) {
            channel.BeginPacket();
            channel.Out().Clear();
            if (!entries.empty()) {
                channel.Out().FromText(entries.front().c_str());
                entries.pop_front();
            }
            // Chosen after the pop, so the last entry already carries the done mark: two entries
            // go out as PLAYBACK, then PLAYBACKDONE. An empty log answers with the done mark
            // alone.
            channel.Out().Add(entries.empty() ? "PLAYBACKDONE" : "PLAYBACK", "");
            channel.Rewind();
            channel.ReleasePacket();
            state = 2;
        }
        break;
    case 2:
        if (channel.Send())
            state = 3;
        break;
    case 3:
        if (channel.IsReady())
            state = !entries.empty() ? 1 : (mode == 1 ? 4 : 5);
        break;
    case 4:
        // Mode 1 waits for one more packet from the client and releases it without using its
        // contents.
        if (channel.IsReady() && channel.Poll()) {
            channel.Rewind();
            channel.ReleasePacket();
            state = 5;
        }
        break;
    case 5:
        // Cleared before the call, so a state set from inside FinishRestore is not overwritten.
        state = 0;
        owner.FinishRestore(channel, userId, owner.Game());
        break;
    default:
        break;
    }
}

} // namespace lumbra
