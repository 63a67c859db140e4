/*
 * Runs the server side of a roulette exchange as a state machine that ServerStep advances by at
 * most one state per call. Wait states take a request and compose its answer, send states pass
 * that answer on, and a spin has a state of its own between the two. The record carries what later
 * steps depend on: limits from CLIENTINIT and the balance from the latest CLIENTINIT or BEGINPLAY,
 * against which StepSpin checks the bets before it draws and settles. A failure in any step leads
 * to kSendFail and from there to kFailed, which is never left.
 */
#include "lumbra/ro/server/RouletteServer.h"

#include <new>
#include <string>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/ServerFrame.h"
#include "lumbra/ro/server/BetList.h"
#include "lumbra/ro/server/RouletteTables.h"

namespace lumbra::ro {

namespace {

// Leaves the packet as it is: the callers that read the balance release it themselves afterwards,
// StepSpin does not.
void Fail(RouletteServerRecord& server, MessageChannel& channel, const char* text)
{
    AnswerFail(channel, text);
    server.state = kSendFail;
}

// The answer's command goes in before the command test, so an unexpected command is
// answered under the expected answer's name first and its own behind it.
bool BeginExpected(RouletteServerRecord& server, MessageChannel& channel, const char* request)
{
    // With neither the expected nor another request taken, the state stays as it is and the next
    // ServerStep tries again.
    RequestTaken taken = BeginExpectedAnswer(channel, request);
    if (taken == RequestTaken::Other)
        server.state = kSendFail;
    return taken == RequestTaken::Expected;
}

// For states 7 and 11, which test the command before composing.
void WaitPlain(RouletteServerRecord& server, MessageChannel& channel, const char* request, int32_t next)
{
    RequestTaken taken = AnswerPlainRequest(channel, request);
    if (taken == RequestTaken::Expected)
        server.state = next;
    else if (taken == RequestTaken::Other)
        server.state = kSendFail;
}

void StepClientInit(RouletteServerRecord& server, MessageChannel& channel, int32_t userId)
{
    if (!BeginExpected(server, channel, "CLIENTINIT"))
        return;
    GameServerServices& services = *server.services;
    // Read into locals first, so a failed call leaves the record's balance and limits untouched.
    double money = 0;
    RouletteLimits limits{};
    if (int code = ReadBalanceAndLimits(services, userId, money, kRouletteLimitNames, limits)) {
        Fail(server, channel, services.DbErrorName(code));
        channel.ReleasePacket();
        return;
    }
    AddBalanceAnswer(channel, money, kRouletteLimitNames, limits);
    server.money = money;
    server.limits = limits;
    channel.ReleasePacket();
    server.state = kSendClientInit;
}

void StepBeginPlay(RouletteServerRecord& server, MessageChannel& channel, int32_t userId)
{
    if (!BeginExpected(server, channel, "BEGINPLAY"))
        return;
    GameServerServices& services = *server.services;
    double money = 0;
    if (int code = services.GetMoney(userId, money)) {
        Fail(server, channel, services.DbErrorName(code));
        channel.ReleasePacket();
        return;
    }
    AddBalanceAnswer(channel, money);
    // Clears the stakes of the previous spin. The balance stored next is the one CheckBetLimits
    // compares the coming total with; the limits stay those of CLIENTINIT.
    server.bets.fill(0);
    server.money = money;
    channel.ReleasePacket();
    server.state = kSendBeginPlay;
}

void StepWaitSpin(RouletteServerRecord& server, MessageChannel& channel)
{
    // The refusal's text names the card games' request; the peer's clients know it so.
    switch (TakeRoundRequest(channel, "SPIN")) {
    // Nothing is answered yet. The next ServerStep enters StepSpin, which opens the answer and
    // reads BETLIST itself.
    case RoundRequest::Play:
        server.state = kSpin;
        break;
    case RoundRequest::EndPlay:
        // Leaving without a spin leads on to CLIENTEXIT, whereas the ENDPLAY after a spin leads
        // back to BEGINPLAY.
        server.state = kSendEndPlayQuit;
        break;
    case RoundRequest::Other:
        server.state = kSendFail;
        channel.ReleasePacket();
        break;
    case RoundRequest::None:
        break;
    }
}

// Every refusal here goes out under SPINANSWER and leaves the request held.
void StepSpin(RouletteServerRecord& server, MessageChannel& channel, int32_t userId)
{
    // Until the channel is ready the state remains kSpin, so nothing is drawn or charged and the
    // step is repeated.
    if (!channel.IsReady() || !channel.BeginPacket())
        return;
    channel.AddCommand("SPINANSWER");
    channel.Rewind();
    if (!channel.FindTag("BETLIST")) {
        Fail(server, channel, kNoBetTagText);
        return;
    }
    std::optional<BetList> list = ReadBetList(channel.TagValue());
    if (!list) {
        Fail(server, channel, kBadBetListText);
        return;
    }
    if (int code =
            CheckBetLimits(list->bets, static_cast<double>(list->total), server.limits, server.money)) {
        Fail(server, channel, RouletteLimitText(code, server.limits).c_str());
        return;
    }
    // Stored only once the list has been read and has passed every limit, so a refused list never
    // reaches the record.
    server.bets = list->bets;

    GameServerServices& services = *server.services;
    // The generator gives 0 to 32767; a host's negative draw still lands on a pocket.
    int result = services.Random() % kResultCount;
    // The remainder keeps the sign of the draw: -1 % 38 is -1, which becomes 37, the double zero.
    if (result < 0)
        result += kResultCount;
    std::string winList = std::to_string(result) + ",";
    int64_t returned = 0;
    // Walks only the spots that win on this result, in the table's order, which is also their
    // order in WINLIST. Spots that lose are not listed; their stakes still count in list->total.
    for (int32_t id : RouletteWinLists[static_cast<std::size_t>(result)]) {
        if (id == 0)
            break;
        int64_t bet = server.bets[static_cast<std::size_t>(id)];
        if (bet == 0)
            continue;
        int64_t payout = RoulettePayouts[static_cast<std::size_t>(id)];
        winList += std::to_string(id) + "," + std::to_string(bet * payout) + ",";
        // WINLIST shows the winnings alone, while the settlement also needs the stake back. $10 on
        // id 94, the straight 17, adds "94,350," to the list when 17 falls, but 360 to returned.
        returned += bet * (payout + 1);
    }
    winList += "0,0";

    // Settled before "ok" goes in, so a refused call answers only "fail".
    int code = 0;
    // Stakes and returns are settled as one net amount. With $10 on 94 and $20 on red, result 17
    // returns 360 against a total of 30, so 330 is added. $10 each on red and black returns 20 for
    // 20, and then no money call is made and code stays 0.
    if (list->total > returned)
        code = services.SubtractMoney(userId, static_cast<double>(list->total - returned));
    else if (list->total < returned)
        code = services.AddMoney(userId, static_cast<double>(returned - list->total));
    if (code != 0) {
        Fail(server, channel, services.DbErrorName(code));
        return;
    }
    channel.AddAnswer(kAnswerOk);
    AddTextTag(channel, "WINLIST", winList);
    channel.ReleasePacket();
    server.state = kSendSpin;
}

} // namespace

std::unique_ptr<RouletteServerRecord> ServerInit(GameServerServices& services, const char* gameName)
{
    std::unique_ptr<RouletteServerRecord> server(new (std::nothrow) RouletteServerRecord());
    if (!server)
        return nullptr;
    // Only the address is kept, so the host's services must outlive the record.
    server->services = &services;
    SetServerGameName(server->gameName, gameName, services);
    return server;
}

void ServerFree(std::unique_ptr<RouletteServerRecord> server)
{
    server.reset();
}

void GameServerRemove(RouletteServerRecord&, int32_t) {}

int ServerStep(RouletteServerRecord& server, MessageChannel& channel, int32_t userId)
{
    // Checked first because the steps dereference services without a test of their own.
    if (!server.services)
        return -2;
    channel.Flush();
    switch (server.state) {
    case kWaitClientInit:
        StepClientInit(server, channel, userId);
        break;
    case kSendClientInit:
        lumbra::SendThen(channel, server.state, kWaitBeginPlay);
        break;
    case kWaitBeginPlay:
        StepBeginPlay(server, channel, userId);
        break;
    case kSendBeginPlay:
        lumbra::SendThen(channel, server.state, kWaitSpin);
        break;
    case kWaitSpin:
        StepWaitSpin(server, channel);
        break;
    case kSpin:
        StepSpin(server, channel, userId);
        break;
    case kSendSpin:
        lumbra::SendThen(channel, server.state, kWaitEndPlay);
        break;
    case kWaitEndPlay:
        WaitPlain(server, channel, "ENDPLAY", kSendEndPlay);
        break;
    case kSendEndPlay:
        // Going back to BEGINPLAY makes every further spin start with a freshly read balance and
        // cleared stakes.
        lumbra::SendThen(channel, server.state, kWaitBeginPlay);
        break;
    case kSendEndPlayQuit:
        lumbra::SendThen(channel, server.state, kWaitClientExit);
        break;
    case kWaitClientExit:
        WaitPlain(server, channel, "CLIENTEXIT", kSendClientExit);
        break;
    case kSendClientExit:
        lumbra::SendThen(channel, server.state, kOver);
        break;
    // The step that sends CLIENTEXITANSWER still returns 0; -1 comes with the next call and with
    // each one after it.
    case kOver:
    case kDone:
        server.state = kDone;
        return -1;
    case kSendFail:
        // An unsent failure answer keeps this state and returns 0, so the caller goes on stepping.
        // Once it is sent, kFailed keeps the remove hook from running a second time.
        if (!channel.Send())
            break;
        GameServerRemove(server, userId);
        server.state = kFailed;
        return -2;
    case kFailed:
        return -2;
    default: // 9 is never entered
        break;
    }
    return 0;
}

} // namespace lumbra::ro
