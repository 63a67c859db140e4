/*
 * Starts requests and answers on a MessageChannel and checks the answers that come back. The
 * client's AnswerCheck chain shares one ok flag and one message, which the first failure settles.
 * Its tag checks depend on order: Tag moves the channel to the tag, and the value is read from
 * there. On the server side BeginAnswer opens the answer, and ReplyUnexpected or AnswerFail fills
 * it when the request can't be served.
 */
#include "lumbra/framework/GameProtocol.h"

#include <cmath>

#include "lumbra/framework/Scan.h"

namespace lumbra {

std::string AnswerName(const char* request)
{
    std::string name = request ? request : "";
    name += "ANSWER";
    return name;
}

int BeginRequest(MessageChannel& channel, const char* request)
{
    if (!channel.IsReady() || !channel.BeginPacket())
        return 0;
    channel.AddCommand(request);
    return 1;
}

AnswerCheck::AnswerCheck(MessageChannel& ch) : channel(ch), held(ch.IsHolding() != 0)
{
    if (held)
        channel.Rewind();
}

// Overwrites the message without a test, so callers must first know that ok is still true; that is
// what preserves the earliest failure.
AnswerCheck& AnswerCheck::Fail(const char* text)
{
    ok = false;
    message = text ? text : "";
    return *this;
}

AnswerCheck& AnswerCheck::Command(const char* answerName, const char* text)
{
    if (ok && !(held && channel.IsCommand(answerName)))
        Fail(text);
    return *this;
}

AnswerCheck& AnswerCheck::Ok(const char* text)
{
    if (ok && !(held && channel.IsAnswer(kAnswerOk)))
        Fail(text);
    return *this;
}

AnswerCheck& AnswerCheck::Tag(const char* tag, const char* missing)
{
    if (ok && !(held && channel.FindTag(tag)))
        Fail(missing);
    return *this;
}

AnswerCheck& AnswerCheck::Double(const char* tag, double& value, const char* missing, const char* unreadable)
{
    // Tag's result is false for a missing tag and for any earlier failure alike; either way
    // nothing is scanned and the first message stays.
    if (Tag(tag, missing) && !ScanDouble(channel.TagValue(), value))
        Fail(unreadable);
    return *this;
}

AnswerCheck& AnswerCheck::Amount(const char* tag, double& value, const char* missing, const char* unreadable)
{
    double v = 0;
    if (Double(tag, v, missing, unreadable) && Require(std::isfinite(v), unreadable))
        value = v;
    return *this;
}

AnswerCheck& AnswerCheck::Card(const char* tag, CardDeck& deck, const char* missing, const char* unreadable)
{
    // ReadCard runs as an argument, before Require looks at ok, so the Tag test has to guard it.
    if (Tag(tag, missing))
        Require(ReadCard(channel, deck), unreadable);
    return *this;
}

AnswerCheck& AnswerCheck::Long(const char* tag, int32_t& value, const char* missing, const char* unreadable)
{
    if (Tag(tag, missing) && !ScanLong(channel.TagValue(), value))
        Fail(unreadable);
    return *this;
}

AnswerCheck& AnswerCheck::Float(const char* tag, float& value, const char* missing, const char* unreadable)
{
    if (Tag(tag, missing) && !ScanFloat(channel.TagValue(), value))
        Fail(unreadable);
    return *this;
}

AnswerCheck& AnswerCheck::Text(const char* tag, std::string& value, const char* missing)
{
    if (Tag(tag, missing)) {
        const char* v = channel.TagValue();
        value = v ? v : "";
    }
    return *this;
}

AnswerCheck& AnswerCheck::Require(bool good, const char* text)
{
    if (ok && !good)
        Fail(text);
    return *this;
}

int BeginAnswer(MessageChannel& channel, const char* answerName)
{
    // The order matters: no answer packet is begun until Poll has reported a request.
    if (!channel.IsReady() || !channel.Poll() || !channel.BeginPacket())
        return 0;
    channel.AddCommand(answerName);
    channel.Rewind();
    return 1;
}

void ReplyUnexpected(MessageChannel& channel, const char* expected)
{
    channel.BeginPacket();
    channel.AddAnswerCommand();
    channel.AddAnswer(kAnswerFail);
    channel.AddUnexpected(expected);
}

void AnswerFail(MessageChannel& channel, const char* text)
{
    channel.AddAnswer(kAnswerFail);
    channel.AddErrorMsg(text);
}

std::string FatalProtocolText(const MessageChannel& channel, const char* clientMessage)
{
    std::string text = "CLIENT: ";
    text += clientMessage ? clientMessage : "";
    // The incoming packet is read only while one is held.
    const char* server = channel.IsHolding() ? channel.In().GetValue("ERRORMSG") : nullptr;
    if (server) {
        text += "\nSERVER: ";
        text += server;
    }
    // Without the length test, resize would pad a shorter text with NUL characters.
    if (text.size() > kFatalTextMax)
        text.resize(kFatalTextMax);
    return text;
}

} // namespace lumbra
