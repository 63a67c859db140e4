#include "lumbra/cs/server/CaribbeanServer.h"

#include <string>

#include "lumbra/cs/server/EvaluateCaribbean.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/ServerFrame.h"
#include "lumbra/framework/ServerRecord.h"

namespace cs {
namespace {

using lumbra::AddAmountTag;
using lumbra::AddTextTag;
using lumbra::GameServerServices;
using lumbra::MessageChannel;
using lumbra::RequestTaken;
using lumbra::StartAnswer;

// The ante limits, answered as the bet limits the client reads.
constexpr lumbra::BetLimitField kAnteLimits[] = {{kMinAnteLimit, "MINBET"}, {kMaxAnteLimit, "MAXBET"}};

// "%i,%i,..." of the slots [from, from + n).
std::string CardList(const CaribbeanServerRecord& r, int from, int n)
{
    std::string s;
    for (int i = from; i < from + n; ++i) {
        if (i > from)
            s += ',';
        s += std::to_string(r.cards[i]);
    }
    return s;
}

// A state that works on the request its wait kept: it needs the request still held
// (a restored record may stand here before one came) and room for the answer.
bool Kept(MessageChannel& ch)
{
    if (!ch.IsReady() || !ch.IsHolding())
        return false;
    ch.Rewind();
    return true;
}

// The failure is composed; state 18 sends it.
void Fail(CaribbeanServerRecord& r)
{
    r.state = kSendFailure;
}

void FailWith(CaribbeanServerRecord& r, MessageChannel& ch, const char* text)
{
    lumbra::AnswerFail(ch, text);
    ch.ReleasePacket();
    Fail(r);
}

// The state of a new round: zero but the name and the limits, then the ten cards, all
// different, drawn before the ante is known.
void ResetAndDeal(CaribbeanServerRecord& r, double balance, GameServerServices& services)
{
    CaribbeanServerRecord fresh;
    fresh.gameName = r.gameName;
    fresh.minAnte = r.minAnte;
    fresh.maxAnte = r.maxAnte;
    fresh.money = balance;
    r = fresh;
    for (int s = 0; s < kSlots; ++s) {
        int32_t c;
        bool repeat;
        do {
            // Taken unsigned, so a host generator that gives a negative number still
            // gives a card.
            c = static_cast<int32_t>(static_cast<unsigned>(services.Random()) % kDeckSize);
            repeat = false;
            for (int k = 0; k < s; ++k)
                repeat = repeat || r.cards[k] == c;
        } while (repeat);
        r.cards[s] = c;
        r.lastCard = c;
    }
    services.ResetPlaybackLogs();
}

void StepClientInit(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId,
                    GameServerServices& services)
{
    RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "CLIENTINIT");
    if (taken == RequestTaken::Other)
        return Fail(r);
    if (taken == RequestTaken::None)
        return;
    double balance = 0, limits[2] = {};
    if (int code = lumbra::ReadBalanceAndLimits(services, userId, balance, kAnteLimits, limits))
        return FailWith(r, ch, services.DbErrorName(code));
    r.minAnte = limits[0];
    r.maxAnte = limits[1];
    lumbra::AddBalanceAnswer(ch, balance, kAnteLimits, limits);
    ch.ReleasePacket();
    r.state = kSendClientInit;
}

void StepBeginPlay(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "BEGINPLAY");
    if (taken == RequestTaken::Other)
        return Fail(r);
    if (taken == RequestTaken::None)
        return;
    double balance = 0;
    if (int code = services.GetMoney(userId, balance))
        return FailWith(r, ch, services.DbErrorName(code));
    lumbra::AddBalanceAnswer(ch, balance);
    ResetAndDeal(r, balance, services);
    ch.ReleasePacket();
    r.state = kSendBeginPlay;
}

void StepWaitFirstDeal(CaribbeanServerRecord& r, MessageChannel& ch)
{
    switch (lumbra::TakeRoundRequest(ch, "FIRSTDEAL")) {
    case lumbra::RoundRequest::Play:
        r.state = kCheckAnte; // the request stays held for its ANTE
        break;
    case lumbra::RoundRequest::EndPlay:
        r.state = kSendLeaveEndPlay;
        break;
    case lumbra::RoundRequest::Other:
        ch.ReleasePacket();
        Fail(r);
        break;
    case lumbra::RoundRequest::None:
        break;
    }
}

void StepCheckAnte(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    if (!Kept(ch))
        return;
    bool found = ch.FindTag("ANTE");
    const char* text = found ? ch.TagValue() : nullptr;
    StartAnswer(ch, "FIRSTDEALANSWER");
    if (!found) {
        ch.AddErrorMsg("Can't find bet tag"); // no answer tag, as the client expects
        ch.ReleasePacket();
        return Fail(r);
    }
    double ante = 0;
    if (!lumbra::ScanDouble(text, ante))
        return FailWith(r, ch, "Can't get bet data");
    // Written so that NaN fails; an ante of 0 or less is refused even if a host's
    // minimum allowed it, since the third-of-the-balance test would divide by it.
    if (!(ante >= r.minAnte && ante <= r.maxAnte && ante > 0))
        return FailWith(r, ch, "Invalid ante amount");
    if (!(r.money / ante >= 3.0))
        return FailWith(r, ch, "Ante is less than 1/3 of total");
    if (services.SubtractMoney(userId, ante) != 0)
        return FailWith(r, ch, "Ante too big");
    r.ante = ante;
    r.money = r.money - ante;
    ch.AddAnswer(lumbra::kAnswerOk);
    AddTextTag(ch, "FIRSTCARDS", CardList(r, 0, 6));
    AddAmountTag(ch, "MONEYLEFT", r.money);
    ch.ReleasePacket();
    r.state = kSendFirstDeal;
}

void StepWaitDecision(CaribbeanServerRecord& r, MessageChannel& ch)
{
    if (!lumbra::TakeRequest(ch))
        return;
    if (ch.IsCommand("PLAYERBET")) {
        r.state = kSettle;
        return;
    }
    ch.Rewind();
    if (ch.IsCommand("PLAYERSUR")) {
        r.state = kSurrender;
        return;
    }
    StartAnswer(ch, "PLAYERBETANSWER");
    FailWith(r, ch, "UNKNOWN LAME-O-RIBBEAN ERROR!");
}

void StepSurrender(CaribbeanServerRecord& r, MessageChannel& ch)
{
    if (!Kept(ch))
        return;
    StartAnswer(ch, "PLAYERSURANSWER");
    ch.AddAnswer(lumbra::kAnswerOk);
    ch.ReleasePacket();
    r.state = kSendDecision;
}

// The money moves before "ok" is written: a refused debit or credit is answered "fail"
// with its name instead of an "ok" whose balance was never charged.
void StepSettle(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    if (!Kept(ch))
        return;
    StartAnswer(ch, "PLAYERBETANSWER");
    const double a = r.ante;
    r.bet = a * 2.0;
    r.credit = 0;
    int code = EvaluateCaribbean(r);
    if (code == kTie) {
        r.credit = a;
        r.result = 3;
    } else if (code == kDealerNotQualified) {
        r.credit = 2.0 * a;
        r.result = 2;
    } else if (code > 0) {
        r.credit = 2.0 * a + r.bet * PayMultiplier(code);
        r.result = 0;
    } else {
        if (int db = services.SubtractMoney(userId, r.bet))
            return FailWith(r, ch, services.DbErrorName(db));
        r.money = r.money - r.bet;
        r.result = 1;
    }
    if (r.credit != 0) {
        if (int db = services.AddMoney(userId, r.credit))
            return FailWith(r, ch, services.DbErrorName(db));
        r.money = r.money + r.credit;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    AddTextTag(ch, "SECONDCARDS",
               CardList(r, 6, 4) + "," + std::to_string(r.result) + "," + lumbra::AmountText(r.money));
    ch.ReleasePacket();
    r.state = kSendDecision;
}

// A plain wait for one request answered "ok" with no tags of its own.
void StepWaitSimple(CaribbeanServerRecord& r, MessageChannel& ch, const char* request, int32_t next)
{
    RequestTaken taken = lumbra::AnswerPlainRequest(ch, request);
    if (taken == RequestTaken::Expected)
        r.state = next;
    else if (taken == RequestTaken::Other)
        Fail(r);
}

void StepSend(CaribbeanServerRecord& r, MessageChannel& ch, int32_t next)
{
    lumbra::SendThen(ch, r.state, next);
}

} // namespace

std::unique_ptr<CaribbeanServerRecord> ServerInit(const char* gameName, GameServerServices& services)
{
    auto r = std::make_unique<CaribbeanServerRecord>();
    lumbra::SetServerGameName(r->gameName, gameName, services);
    return r;
}

void ServerFree(std::unique_ptr<CaribbeanServerRecord>& record)
{
    record.reset();
}

int ServerStep(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    ch.Flush();
    switch (r.state) {
    case kWaitClientInit:
        StepClientInit(r, ch, userId, services);
        return 0;
    case kSendClientInit:
        StepSend(r, ch, kWaitBeginPlay);
        return 0;
    case kWaitBeginPlay:
        StepBeginPlay(r, ch, userId, services);
        return 0;
    case kSendBeginPlay:
        StepSend(r, ch, kWaitFirstDeal);
        return 0;
    case kWaitFirstDeal:
        StepWaitFirstDeal(r, ch);
        return 0;
    case kCheckAnte:
        StepCheckAnte(r, ch, userId, services);
        return 0;
    case kSendFirstDeal:
        StepSend(r, ch, kWaitDecision);
        return 0;
    case kWaitDecision:
        StepWaitDecision(r, ch);
        return 0;
    case kSurrender:
        StepSurrender(r, ch);
        return 0;
    case kSettle:
        StepSettle(r, ch, userId, services);
        return 0;
    case kSendDecision:
        StepSend(r, ch, kWaitEndPlay);
        return 0;
    case kWaitEndPlay:
        StepWaitSimple(r, ch, "ENDPLAY", kSendEndPlay);
        return 0;
    case kSendEndPlay:
        StepSend(r, ch, kWaitBeginPlay);
        return 0;
    case kSendLeaveEndPlay:
        StepSend(r, ch, kWaitClientExit);
        return 0;
    case kWaitClientExit:
        StepWaitSimple(r, ch, "CLIENTEXIT", kSendClientExit);
        return 0;
    case kSendClientExit:
        StepSend(r, ch, kExit);
        return 0;
    case kExit:
        r.state = kExited;
        return -1;
    case kSendFailure:
        if (ch.Send()) {
            GameServerRemove(r, userId);
            r.state = kFailed;
        }
        return 0;
    case kExited:
        return -1;
    case kFailed:
        return -2;
    default:
        // No state of the table (13 or a number from nowhere): the server has nothing to
        // answer with, so it ends rather than going silent.
        return -2;
    }
}

int LoadRecordData(CaribbeanServerRecord& r, std::span<const uint8_t> data, GameServerServices& services)
{
    return lumbra::AcceptServerRecord(r, data, kRecordSize, services, ParseRecord, IsPlayableRecord);
}

int GameServerLoad(CaribbeanServerRecord& r, int32_t userId, const char* game, GameServerServices& services,
                   const char* file)
{
    std::vector<uint8_t> data;
    if (int code = lumbra::ReadServerRecord(userId, game, kRecordName, services, file, data))
        return code;
    return LoadRecordData(r, data, services);
}

void GameServerRemove(CaribbeanServerRecord&, int32_t) {}

} // namespace cs
