#include "lumbra/sl/server/SlotServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/ScanList.h"

namespace lumbra::sl {

namespace {

// Room for four numbers of the widest "%f" (a double's 309 digits, sign, point, six
// decimals).
constexpr std::size_t kPrintedMax = 4 * 320;

std::string Printed(const char* format, auto... args)
{
    char text[kPrintedMax];
    int size = std::snprintf(text, sizeof text, format, args...);
    if (size < 0)
        return {};
    return std::string(text, std::min(static_cast<std::size_t>(size), sizeof text - 1));
}

// A request out of turn: its refusal is composed; released, and the server ends.
int32_t Refused(MessageChannel& ch)
{
    ch.ReleasePacket();
    return kSendFail;
}

// CLIENTINIT and BEGINPLAY: the balance, or the name of the code that refused it.
int32_t AnswerMoney(SlotLocalServer& server, MessageChannel& ch, int32_t userId, const char* answerName,
                    int32_t next)
{
    StartAnswer(ch, answerName);
    double money = 0;
    int code = server.services->GetMoney(userId, money);
    ch.ReleasePacket();
    if (code != 0) {
        AnswerFail(ch, server.services->DbErrorName(code));
        return kSendFail;
    }
    AddBalanceAnswer(ch, money);
    server.moneyAtBeginPlay = money;
    return next;
}

// The wait for CLIENTINIT or BEGINPLAY: the command is tested before the answer begins.
int32_t WaitMoney(SlotLocalServer& server, MessageChannel& ch, int32_t userId, const char* request,
                  int32_t next)
{
    switch (TakeExpected(ch, request)) {
    case RequestTaken::Expected:
        return AnswerMoney(server, ch, userId, AnswerName(request).c_str(), next);
    case RequestTaken::Other:
        return Refused(ch);
    case RequestTaken::None:
        break;
    }
    return server.state;
}

// The wait for ENDPLAY or CLIENTEXIT, answered "ok" alone.
int32_t WaitPlain(MessageChannel& ch, int32_t state, const char* request, int32_t next)
{
    switch (AnswerPlainRequest(ch, request)) {
    case RequestTaken::Expected:
        return next;
    case RequestTaken::Other:
        return Refused(ch);
    case RequestTaken::None:
        break;
    }
    return state;
}

// The draw: a fresh number for each reel in order.
SlotStops DrawStops(GameServerServices& services)
{
    SlotStops stops{};
    for (int32_t& s : stops)
        s = ((services.Random() % kSlotStops) + kSlotStops) % kSlotStops;
    return stops;
}

// The held SPIN: the bet read and checked, the stops drawn, the balance settled, then
// either the win list or the failure. Released.
int32_t AnswerSpin(SlotLocalServer& server, MessageChannel& ch, int32_t userId)
{
    StartAnswer(ch, "SPINANSWER");
    ch.Rewind();
    const char* failure = nullptr;
    double coins = 0, value = 0;
    if (!ch.FindTag("BET"))
        failure = kNoBetTagText;
    else if (ScanList(ch.TagValue(), ',', {&coins, &value}) != 2)
        failure = kBadBetListText;
    else if (!SlotBetAccepted(coins, value, server.moneyAtBeginPlay))
        failure = kInvalidBetText;
    ch.ReleasePacket();
    if (failure) {
        AnswerFail(ch, failure);
        return kSendFail;
    }

    SlotStops stops = DrawStops(*server.services);
    // The pay goes by whole coins, the settlement by the coins as sent.
    double win = SlotWinCoins(stops, static_cast<int>(coins));
    int code = 0;
    if (win > coins)
        code = server.services->AddMoney(userId, (win - coins) * value);
    else if (win < coins)
        code = server.services->SubtractMoney(userId, (coins - win) * value);
    if (code != 0) {
        AnswerFail(ch, server.services->DbErrorName(code));
        return kSendFail;
    }
    ch.AddAnswer(kAnswerOk);
    AddTextTag(ch, "WINLIST", SlotWinListText(stops, win));
    return kSendSpin;
}

} // namespace

std::string SlotMoneyText(double dollars)
{
    return AmountText(dollars);
}

std::string SlotBetText(double coins, double coinValue)
{
    return Printed("%f,%f", coins, coinValue);
}

std::string SlotWinListText(const SlotStops& stops, double winCoins)
{
    return Printed("%d,%d,%d,%f", stops[0], stops[1], stops[2], winCoins);
}

bool SlotBetAccepted(double coins, double value, double moneyAtBeginPlay)
{
    return coins >= 1 && coins <= 3 && value >= 0.25 && value <= 5 && coins * value <= moneyAtBeginPlay;
}

std::unique_ptr<SlotLocalServer> ServerInit(GameServerServices& services, const char* gameName)
{
    std::unique_ptr<SlotLocalServer> server(new (std::nothrow) SlotLocalServer);
    if (!server)
        return nullptr;
    server->services = &services;
    SetServerGameName(server->game, gameName, services);
    return server;
}

void ServerFree(std::unique_ptr<SlotLocalServer>) {}

int ServerStep(SlotLocalServer& server, MessageChannel& ch, int32_t userId)
{
    ch.Flush();
    int32_t& state = server.state;
    switch (state) {
    case kWaitClientInit:
        state = WaitMoney(server, ch, userId, "CLIENTINIT", kSendClientInit);
        break;
    case kSendClientInit:
        SendThen(ch, state, kWaitBeginPlay);
        break;
    case kWaitBeginPlay:
        state = WaitMoney(server, ch, userId, "BEGINPLAY", kSendBeginPlay);
        break;
    case kSendBeginPlay:
        SendThen(ch, state, kWaitSpin);
        break;
    case kWaitSpin:
        switch (TakeRoundRequest(ch, "SPIN")) {
        case RoundRequest::Play:
            state = kSpin; // answered on the next step, the request still held
            break;
        case RoundRequest::EndPlay:
            state = kSendEndPlayQuit;
            break;
        case RoundRequest::Other:
            state = Refused(ch);
            break;
        case RoundRequest::None:
            break;
        }
        break;
    case kSpin:
        if (!ch.IsReady())
            break;
        state = AnswerSpin(server, ch, userId);
        break;
    case kSendSpin:
        SendThen(ch, state, kWaitEndPlay);
        break;
    case kWaitEndPlay:
        state = WaitPlain(ch, state, "ENDPLAY", kSendEndPlay);
        break;
    case kSendEndPlay:
        SendThen(ch, state, kWaitBeginPlay);
        break;
    case kSendEndPlayQuit:
        SendThen(ch, state, kWaitClientExit);
        break;
    case kWaitClientExit:
        state = WaitPlain(ch, state, "CLIENTEXIT", kSendClientExit);
        break;
    case kSendClientExit:
        SendThen(ch, state, kOver);
        break;
    case kOver:
        state = kDone;
        break;
    case kSendFail:
        if (ch.Send()) {
            GameServerRemove(server, userId);
            state = kFailed;
        }
        break;
    case kDone:
    case kFailed:
        break;
    default:
        // Only a corrupted record gets here; it ends as a failure without an answer.
        state = kFailed;
        break;
    }
    if (state == kDone)
        return -1;
    if (state == kFailed)
        return -2;
    return 0;
}

} // namespace lumbra::sl
