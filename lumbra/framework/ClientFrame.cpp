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
    if (channel.NotifyExit())
        result = code;
    return state;
}

} // namespace lumbra
