// The protocol error box of the server session and the server's error text of an answer.
#include <string>
#include <string_view>

#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

namespace {

constexpr std::size_t kProtocolErrorMax = 299;
constexpr std::size_t kServerErrorMax = 300;

} // namespace

// Puts the server's ERRORMSG, when there is a non-empty one, on a second line below the client's
// text.
std::string ProtocolErrorText(const char* text, MessageChannel& channel)
{
    std::string out = std::string("CLIENT: ") + (text ? text : "");
    if (channel.IsHolding()) {
        // The search has to start at the beginning, wherever earlier reading left the channel.
        channel.Rewind();
        if (channel.FindTag("ERRORMSG") && channel.TagValue() && *channel.TagValue())
            out += std::string("\nSERVER: ") + channel.TagValue();
    }
    // The limit covers both lines with their prefixes, so a long client text costs the server's
    // part first.
    if (out.size() > kProtocolErrorMax)
        out.resize(kProtocolErrorMax);
    return out;
}

void MainClient::ShowProtocolError(const char* text, MessageChannel& channel)
{
    Box(mainWindow, ProtocolErrorText(text, channel).c_str(), "ERROR",
        kBoxOk | kBoxIconError | kBoxSetForeground);
}

// Null means no message or no tag; a tag without a value gives "". The pointer refers to a member
// and holds until the next call.
const char* MainClient::GetServerErrorText(MessageChannel& channel)
{
    if (!channel.IsHolding())
        return nullptr;
    channel.Rewind();
    if (!channel.FindTag("ERRORMSG"))
        return nullptr;
    const std::string_view value = channel.TagValue() ? channel.TagValue() : "";
    serverErrorText = std::string(value.substr(0, kServerErrorMax));
    return serverErrorText.c_str();
}

} // namespace lumbra::mainclient
