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

// A request is taken when nothing is being composed and one is held; the cursor is
// then on its first cell.
bool TakeRequest(MessageChannel& ch)
{
    if (!ch.IsReady() || !ch.Poll())
        return false;
    ch.Rewind();
    return true;
}

// Whether the held request's first command is `name`; rewinds first, so alternatives
// can be tested one after another.
bool RequestIs(MessageChannel& ch, const char* name)
{
    ch.Rewind();
    return ch.IsCommand(name) != 0;
}

// A request other than the awaited one: its own command with "answer", "fail" and
// `text`, or "Got <it> wanted <expected>" when `text` is null. Released; the server ends.
int32_t AnswerOutOfTurn(MessageChannel& ch, const char* expected, const char* text = nullptr)
{
    ch.BeginPacket();
    ch.AddAnswerCommand();
    ch.AddAnswer(kAnswerFail);
    if (text)
        ch.AddErrorMsg(text);
    else
        ch.AddUnexpected(expected);
    ch.ReleasePacket();
    return kSendFail;
}

// The awaited request answered "ok" with nothing more; released.
void AnswerOk(MessageChannel& ch, const char* answerName)
{
    ch.BeginPacket();
    ch.AddCommand(answerName);
    ch.AddAnswer(kAnswerOk);
    ch.ReleasePacket();
}

void AddValueTag(MessageChannel& ch, const char* tag, const std::string& value)
{
    ch.AddTag(tag);
    ch.SetValue(value.c_str());
}

// CLIENTINIT and BEGINPLAY: the balance, or the name of the code that refused it.
int32_t AnswerMoney(SlotLocalServer& server, MessageChannel& ch, int32_t userId, const char* answerName,
                    int32_t next)
{
    ch.BeginPacket();
    ch.AddCommand(answerName);
    double money = 0;
    int code = server.services->GetMoney(userId, money);
    ch.ReleasePacket();
    if (code != 0) {
        AnswerFail(ch, server.services->DbErrorName(code));
        return kSendFail;
    }
    ch.AddAnswer(kAnswerOk);
    AddValueTag(ch, "MONEYAMOUNT", SlotMoneyText(money));
    server.moneyAtBeginPlay = money;
    return next;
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
    ch.BeginPacket();
    ch.AddCommand("SPINANSWER");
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
    AddValueTag(ch, "WINLIST", SlotWinListText(stops, win));
    return kSendSpin;
}

int32_t SendThen(MessageChannel& ch, int32_t state, int32_t next)
{
    return ch.Send() ? next : state;
}

} // namespace

std::string SlotMoneyText(double dollars)
{
    return Printed("%f", dollars);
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
        if (!TakeRequest(ch))
            break;
        if (RequestIs(ch, "CLIENTINIT"))
            state = AnswerMoney(server, ch, userId, "CLIENTINITANSWER", kSendClientInit);
        else
            state = AnswerOutOfTurn(ch, "CLIENTINIT");
        break;
    case kSendClientInit:
        state = SendThen(ch, state, kWaitBeginPlay);
        break;
    case kWaitBeginPlay:
        if (!TakeRequest(ch))
            break;
        if (RequestIs(ch, "BEGINPLAY"))
            state = AnswerMoney(server, ch, userId, "BEGINPLAYANSWER", kSendBeginPlay);
        else
            state = AnswerOutOfTurn(ch, "BEGINPLAY");
        break;
    case kSendBeginPlay:
        state = SendThen(ch, state, kWaitSpin);
        break;
    case kWaitSpin:
        if (!TakeRequest(ch))
            break;
        if (RequestIs(ch, "SPIN")) {
            state = kSpin; // answered on the next step, the request still held
        } else if (RequestIs(ch, "ENDPLAY")) {
            AnswerOk(ch, "ENDPLAYANSWER");
            state = kSendEndPlayQuit;
        } else {
            state = AnswerOutOfTurn(ch, "SPIN", kExpectedSpinText);
        }
        break;
    case kSpin:
        if (!ch.IsReady())
            break;
        state = AnswerSpin(server, ch, userId);
        break;
    case kSendSpin:
        state = SendThen(ch, state, kWaitEndPlay);
        break;
    case kWaitEndPlay:
        if (!TakeRequest(ch))
            break;
        if (RequestIs(ch, "ENDPLAY")) {
            AnswerOk(ch, "ENDPLAYANSWER");
            state = kSendEndPlay;
        } else {
            state = AnswerOutOfTurn(ch, "ENDPLAY");
        }
        break;
    case kSendEndPlay:
        state = SendThen(ch, state, kWaitBeginPlay);
        break;
    case kSendEndPlayQuit:
        state = SendThen(ch, state, kWaitClientExit);
        break;
    case kWaitClientExit:
        if (!TakeRequest(ch))
            break;
        if (RequestIs(ch, "CLIENTEXIT")) {
            AnswerOk(ch, "CLIENTEXITANSWER");
            state = kSendClientExit;
        } else {
            state = AnswerOutOfTurn(ch, "CLIENTEXIT");
        }
        break;
    case kSendClientExit:
        state = SendThen(ch, state, kOver);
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
