/*
 * Carries out single steps of a request and answer exchange and reads the amounts the answers
 * bring. The step functions return a state number and never assign the frame's own state, so the
 * caller has to store the result. Returning the current state means the same step is tried again
 * on the next call.
 */
#include "lumbra/framework/ClientFrame.h"

namespace lumbra {

int32_t ClientFrame::Build(const char* request, int32_t next, const std::function<void()>& tags)
{
    if (!BeginRequest(channel, request))
        return state;
    if (tags)
        tags();
    return next;
}

int32_t ClientFrame::Send(int32_t next)
{
    return channel.Send() ? next : state;
}

int32_t ClientFrame::Await(const AnswerNames& names, const std::function<void(AnswerCheck&)>& check,
                           const std::function<int32_t()>& then)
{
    if (!channel.Poll())
        return state;
    AnswerCheck a(channel);
    a.Command(names.command, names.wrongCommand).Ok(names.notOk);
    if (check)
        check(a);
    if (!a)
        return Fatal(a.Message());
    // The packet is released before `then` runs, so whatever `then` needs from the answer has to
    // be taken out in `check`.
    channel.ReleasePacket();
    return then ? then() : state;
}

int32_t ClientFrame::Fatal(const std::string& text)
{
    message = text;
    return fatalState;
}

int32_t ClientFrame::Leave(int& result, int code)
{
    // Success shows only in `result`, since the state returned is the same either way; until then
    // `result` is untouched.
    if (channel.NotifyExit())
        result = code;
    return state;
}

void ReadMoneyAndLimits(AnswerCheck& a, double& money, double& minimum, double& maximum)
{
    // A NaN fails both comparisons and is refused.
    const auto limit = [](double v) { return v > 0 && v <= kMaxAmount; };
    double m = 0, low = 0, high = 0;
    a.Amount("MONEYAMOUNT", m, "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT",
             "WAITCLIENTINITANSWER: Can't get moneyamount");
    a.Amount("MINBET", low, "WAITCLIENTINITANSWER: Can't find tag MINBET",
             "WAITCLIENTINITANSWER: Can't get minBet");
    // After a failed read `low` may still be 0, so the range is tested only while the chain holds.
    if (a)
        a.Require(limit(low), "WAITCLIENTINITANSWER: Can't get minBet");
    a.Amount("MAXBET", high, "WAITCLIENTINITANSWER: Can't find tag MAXBET",
             "WAITCLIENTINITANSWER: Can't get maxBet");
    if (a)
        a.Require(limit(high) && high >= low, "WAITCLIENTINITANSWER: Can't get maxBet");
    if (!a)
        return;
    money = m;
    minimum = low;
    maximum = high;
}

void ReadBeginPlayMoney(AnswerCheck& a, double& money)
{
    a.Amount("MONEYAMOUNT", money, "WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT",
             "WAITBEGINPLAYANSWER: Can't get moneyAmount");
}

const std::string& StatusWithSuffix(std::string& suffix, std::string& text, const char* s, std::size_t max)
{
    suffix.assign(s ? s : "");
    // With max 2, "abc" is stored as "ab" and the text becomes "ab " with its blank beyond the
    // limit.
    if (suffix.size() > max)
        suffix.resize(max);
    text = suffix + " ";
    return text;
}

} // namespace lumbra
