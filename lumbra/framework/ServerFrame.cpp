/*
 * Shared steps for a server's state machine: take a request, compose an answer, send it and move
 * on. The waits build on TakeRequest or BeginAnswer, then test the command, and their result tells
 * the caller which case was met. An "ok" answer releases the request, while the refusals composed
 * here leave that to the caller. The balance helpers read amounts from the host and write them as
 * tags.
 */
#include "lumbra/framework/ServerFrame.h"

#include <cstdio>

#include "lumbra/framework/GameProtocol.h"

namespace lumbra {

bool TakeRequest(MessageChannel& channel)
{
    // Readiness comes first: while the channel is not ready, Poll is not called.
    if (!channel.IsReady() || !channel.Poll())
        return false;
    channel.Rewind();
    return true;
}

void StartAnswer(MessageChannel& channel, const char* answerName)
{
    channel.BeginPacket();
    channel.AddCommand(answerName);
}

void AnswerOk(MessageChannel& channel, const char* answerName)
{
    StartAnswer(channel, answerName);
    channel.AddAnswer(kAnswerOk);
    channel.ReleasePacket();
}

RequestTaken TakeExpected(MessageChannel& channel, const char* request)
{
    if (!TakeRequest(channel))
        return RequestTaken::None;
    if (!channel.IsCommand(request)) {
        ReplyUnexpected(channel, request);
        return RequestTaken::Other;
    }
    return RequestTaken::Expected;
}

RequestTaken BeginExpectedAnswer(MessageChannel& channel, const char* request)
{
    // The answer is begun before the command is known, so the refusal below joins a packet already
    // under way.
    if (!BeginAnswer(channel, AnswerName(request).c_str()))
        return RequestTaken::None;
    if (!channel.IsCommand(request)) {
        ReplyUnexpected(channel, request);
        return RequestTaken::Other;
    }
    return RequestTaken::Expected;
}

RequestTaken AnswerPlainRequest(MessageChannel& channel, const char* request)
{
    RequestTaken taken = TakeExpected(channel, request);
    // Other already has its refusal composed, so "ok" is added for Expected alone.
    if (taken == RequestTaken::Expected)
        AnswerOk(channel, AnswerName(request).c_str());
    return taken;
}

RoundRequest TakeRoundRequest(MessageChannel& channel, const char* play)
{
    if (!TakeRequest(channel))
        return RoundRequest::None;
    if (channel.IsCommand(play))
        return RoundRequest::Play;
    // The second command test must start from the front of the request, as the first did after
    // TakeRequest.
    channel.Rewind();
    if (channel.IsCommand("ENDPLAY")) {
        AnswerOk(channel, "ENDPLAYANSWER");
        return RoundRequest::EndPlay;
    }
    ReplyWrongCommand(channel, kExpectedPlayText);
    return RoundRequest::Other;
}

void ReplyWrongCommand(MessageChannel& channel, const char* text)
{
    channel.BeginPacket();
    channel.AddAnswerCommand();
    AnswerFail(channel, text);
}

void SendThen(MessageChannel& channel, int32_t& state, int32_t next)
{
    // A failed send leaves the state as it was, so the caller does not move past an answer that
    // has not gone.
    if (channel.Send())
        state = next;
}

std::string AmountText(double value)
{
    // The first call only measures: 0.25 needs 8 characters ("0.250000"), while 1e300 needs over
    // 300, so no fixed buffer is assumed.
    int size = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

int AddTextTag(MessageChannel& channel, const char* tag, const std::string& value)
{
    // The value is set only after its tag went in; otherwise it could end up under another tag.
    return channel.AddTag(tag) && channel.SetValue(value.c_str());
}

int AddAmountTag(MessageChannel& channel, const char* tag, double value)
{
    return AddTextTag(channel, tag, AmountText(value));
}

int ReadBalanceAndLimits(GameServerServices& services, int32_t userId, double& balance,
                         std::span<const BetLimitField> fields, std::span<double> limits)
{
    int code = services.GetMoney(userId, balance);
    // The first nonzero code ends the loop and is returned; later limits keep their old values.
    // The shorter span bounds the reads.
    for (std::size_t i = 0; code == 0 && i < fields.size() && i < limits.size(); ++i)
        code = services.GetBetLimit(userId, fields[i].dbName, &limits[i]);
    return code;
}

void AddBalanceAnswer(MessageChannel& channel, double balance, std::span<const BetLimitField> fields,
                      std::span<const double> limits)
{
    channel.AddAnswer(kAnswerOk);
    AddAmountTag(channel, "MONEYAMOUNT", balance);
    for (std::size_t i = 0; i < fields.size() && i < limits.size(); ++i)
        AddAmountTag(channel, fields[i].answerTag, limits[i]);
}

} // namespace lumbra
