#include "lumbra/Cash/server/LocalCashServer.h"

#include <cmath>
#include <cstdio>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Scan.h"

namespace lumbra::cash {
namespace {

void AddValue(MessageChannel& channel, const char* tag, const char* value)
{
    channel.AddTag(tag);
    channel.SetValue(value);
}

void Begin(MessageChannel& channel, const char* command)
{
    channel.BeginPacket();
    channel.AddCommand(command);
}

void AnswerAccountInfo(MessageChannel& channel, double balance)
{
    Begin(channel, "GETACCOUNTINFO");
    channel.AddAnswer(kAnswerOk);
    char sum[400]; // "%f" of the largest double is 316 characters
    std::snprintf(sum, sizeof sum, "%f", balance);
    AddValue(channel, "ACCOUNTSUM", sum);
    for (const char* tag : {"securitylimit", "currentsecuritylimit", "maxdepositper30days",
                            "maxwithdrawper30days", "maxdeposit", "maxwithdraw"})
        AddValue(channel, tag, "0.0");
}

void AnswerCardInfo(MessageChannel& channel)
{
    Begin(channel, "GETCREDITCARDINFO");
    channel.AddAnswer(kAnswerOk);
    for (const char* tag : {"CARDTYPE", "NUMBER", "EXPDATE", "NAME"})
        AddValue(channel, tag, "");
}

// The AMOUNT of the held order: one finite number of at least 0. A negative amount would
// turn a withdrawal into a deposit past the cap (and the balance towards infinity), so it
// is refused with the unreadable ones. The failure text, or null with `amount` set.
const char* ReadAmount(MessageChannel& channel, double& amount)
{
    channel.Rewind();
    if (!channel.FindTag("AMOUNT"))
        return kNoAmountTag;
    if (!ScanDouble(channel.TagValue(), amount) || !std::isfinite(amount) || amount < 0.0)
        return kBadAmount;
    return nullptr;
}

// Builds the DEPOSIT or WITHDRAW answer and books it when allowed. The next state.
int32_t AnswerOrder(LocalCashServer& server, MessageChannel& channel, bool withdraw)
{
    Begin(channel, withdraw ? "WITHDRAW" : "DEPOSIT");
    double amount = 0;
    if (const char* failure = ReadAmount(channel, amount)) {
        AnswerFail(channel, failure);
        channel.ReleasePacket();
        return kServerSendFail;
    }
    double balance = server.account->GetBalance();
    const char* message;
    const char* orderId = "0";
    if (!withdraw) {
        // Over the cap the deposit is not booked, and the answer says so.
        bool allowed = balance + amount <= kDepositCap;
        if (allowed)
            server.account->SetBalance(balance + amount);
        message = allowed ? kDepositDone : kDepositTooMuch;
    } else {
        bool allowed = balance - amount >= 0.0;
        if (allowed)
            server.account->SetBalance(balance - amount);
        message = allowed ? kWithdrawDone : kWithdrawTooMuch;
        orderId = allowed ? "42" : "0";
    }
    channel.AddAnswer(kAnswerOk);
    AddValue(channel, "MESSAGE", message);
    AddValue(channel, "ORDERID", orderId);
    channel.ReleasePacket();
    return withdraw ? kServerSendWithdraw : kServerSendDeposit;
}

bool IsCommand(MessageChannel& channel, const char* command)
{
    channel.Rewind();
    return channel.IsCommand(command) != 0;
}

// The reply to anything but the five commands; the request is released.
void AnswerUnexpected(MessageChannel& channel)
{
    channel.BeginPacket();
    channel.AddAnswerCommand();
    AnswerFail(channel, kUnexpectedCommand);
    channel.ReleasePacket();
}

void Idle(LocalCashServer& server, MessageChannel& channel)
{
    if (!channel.IsReady() || !channel.Poll())
        return;
    if (IsCommand(channel, "GETACCOUNTINFO")) {
        server.state = kServerAccountInfo;
    } else if (IsCommand(channel, "DEPOSIT")) {
        server.state = kServerDeposit;
    } else if (IsCommand(channel, "WITHDRAW")) {
        server.state = kServerWithdraw;
    } else if (IsCommand(channel, "GETCREDITCARDINFO")) {
        server.state = kServerCardInfo;
    } else if (IsCommand(channel, "ENDMODULE")) {
        Begin(channel, "ENDMODULE");
        channel.AddAnswer(kAnswerOk);
        channel.ReleasePacket();
        server.state = kServerSendEndModule;
    } else {
        AnswerUnexpected(channel);
        server.state = kServerSendFail;
    }
}

void SendThen(LocalCashServer& server, MessageChannel& channel, int32_t next)
{
    if (channel.Send())
        server.state = next;
}

} // namespace

std::unique_ptr<LocalCashServer> ServerInit(AccountRecord& account)
{
    auto server = std::make_unique<LocalCashServer>();
    server->account = &account;
    return server;
}

void ServerFree(std::unique_ptr<LocalCashServer> server)
{
    server.reset();
}

int ServerStep(LocalCashServer& server, MessageChannel& channel)
{
    channel.Flush();
    switch (server.state) {
    case kServerIdle:
        Idle(server, channel);
        break;
    case kServerAccountInfo:
        AnswerAccountInfo(channel, server.account->GetBalance());
        channel.ReleasePacket();
        server.state = kServerSendAccountInfo;
        break;
    case kServerSendAccountInfo:
    case kServerSendDeposit:
    case kServerSendWithdraw:
    case kServerSendCardInfo:
        SendThen(server, channel, kServerIdle);
        break;
    case kServerDeposit:
        server.state = AnswerOrder(server, channel, false);
        break;
    case kServerWithdraw:
        server.state = AnswerOrder(server, channel, true);
        break;
    case kServerCardInfo:
        AnswerCardInfo(channel);
        channel.ReleasePacket();
        server.state = kServerSendCardInfo;
        break;
    case kServerSendEndModule:
        SendThen(server, channel, kServerClosed);
        break;
    case kServerClosed:
        // The cashier sends nothing after ENDMODULE; anything that comes is unexpected.
        if (channel.IsReady() && channel.Poll()) {
            AnswerUnexpected(channel);
            server.state = kServerSendFail;
            break;
        }
        return -1;
    case kServerSendFail:
        // Staying failed would leave the client's next request (ENDMODULE too) unanswered
        // for ever: report the failure once and take requests again.
        if (channel.Send()) {
            server.state = kServerIdle;
            return -2;
        }
        break;
    default:
        server.state = kServerIdle;
        break;
    }
    return 0;
}

} // namespace lumbra::cash
