#include "lumbra/cs/server/CaribbeanServer.h"

#include <cstdio>
#include <string>

#include "lumbra/cs/server/EvaluateCaribbean.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Scan.h"

namespace cs {
namespace {

using lumbra::GameServerServices;
using lumbra::MessageChannel;

// "%lf" of any double fits: 309 digits, the point and six decimals.
std::string FormatAmount(double v)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

void AddValue(MessageChannel& ch, const char* tag, const std::string& value)
{
    ch.AddTag(tag);
    ch.SetValue(value.c_str());
}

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

// The start of each wait: room to answer and a request held, rewound for the test.
bool Wait(MessageChannel& ch)
{
    if (!ch.IsReady() || !ch.Poll())
        return false;
    ch.Rewind();
    return true;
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

void Answer(MessageChannel& ch, const char* name)
{
    ch.BeginPacket();
    ch.AddCommand(name);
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
    if (!lumbra::BeginAnswer(ch, "CLIENTINITANSWER"))
        return;
    if (!ch.IsCommand("CLIENTINIT")) {
        lumbra::ReplyUnexpected(ch, "CLIENTINIT");
        return Fail(r);
    }
    double balance = 0, minAnte = 0, maxAnte = 0;
    int code = services.GetMoney(userId, balance);
    if (code == 0)
        code = services.GetBetLimit(userId, kMinAnteLimit, &minAnte);
    if (code == 0)
        code = services.GetBetLimit(userId, kMaxAnteLimit, &maxAnte);
    if (code != 0)
        return FailWith(r, ch, services.DbErrorName(code));
    r.minAnte = minAnte;
    r.maxAnte = maxAnte;
    ch.AddAnswer(lumbra::kAnswerOk);
    AddValue(ch, "MONEYAMOUNT", FormatAmount(balance));
    AddValue(ch, "MINBET", FormatAmount(minAnte));
    AddValue(ch, "MAXBET", FormatAmount(maxAnte));
    ch.ReleasePacket();
    r.state = kSendClientInit;
}

void StepBeginPlay(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    if (!lumbra::BeginAnswer(ch, "BEGINPLAYANSWER"))
        return;
    if (!ch.IsCommand("BEGINPLAY")) {
        lumbra::ReplyUnexpected(ch, "BEGINPLAY");
        return Fail(r);
    }
    double balance = 0;
    if (int code = services.GetMoney(userId, balance))
        return FailWith(r, ch, services.DbErrorName(code));
    ch.AddAnswer(lumbra::kAnswerOk);
    AddValue(ch, "MONEYAMOUNT", FormatAmount(balance));
    ResetAndDeal(r, balance, services);
    ch.ReleasePacket();
    r.state = kSendBeginPlay;
}

void StepWaitFirstDeal(CaribbeanServerRecord& r, MessageChannel& ch)
{
    if (!Wait(ch))
        return;
    if (ch.IsCommand("FIRSTDEAL")) {
        r.state = kCheckAnte; // the request stays held for its ANTE
        return;
    }
    ch.Rewind();
    if (ch.IsCommand("ENDPLAY")) {
        Answer(ch, "ENDPLAYANSWER");
        ch.AddAnswer(lumbra::kAnswerOk);
        ch.ReleasePacket();
        r.state = kSendLeaveEndPlay;
        return;
    }
    ch.BeginPacket();
    ch.AddAnswerCommand();
    FailWith(r, ch, "Expected FIRSTDEAL/ENDPLAY command at this point");
}

void StepCheckAnte(CaribbeanServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    if (!Kept(ch))
        return;
    bool found = ch.FindTag("ANTE");
    const char* text = found ? ch.TagValue() : nullptr;
    Answer(ch, "FIRSTDEALANSWER");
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
    AddValue(ch, "FIRSTCARDS", CardList(r, 0, 6));
    AddValue(ch, "MONEYLEFT", FormatAmount(r.money));
    ch.ReleasePacket();
    r.state = kSendFirstDeal;
}

void StepWaitDecision(CaribbeanServerRecord& r, MessageChannel& ch)
{
    if (!Wait(ch))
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
    Answer(ch, "PLAYERBETANSWER");
    FailWith(r, ch, "UNKNOWN LAME-O-RIBBEAN ERROR!");
}

void StepSurrender(CaribbeanServerRecord& r, MessageChannel& ch)
{
    if (!Kept(ch))
        return;
    Answer(ch, "PLAYERSURANSWER");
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
    Answer(ch, "PLAYERBETANSWER");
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
    AddValue(ch, "SECONDCARDS",
             CardList(r, 6, 4) + "," + std::to_string(r.result) + "," + FormatAmount(r.money));
    ch.ReleasePacket();
    r.state = kSendDecision;
}

// A plain wait for one request answered "ok" with no tags of its own.
void StepWaitSimple(CaribbeanServerRecord& r, MessageChannel& ch, const char* request, const char* answer,
                    int32_t next)
{
    if (!Wait(ch))
        return;
    if (!ch.IsCommand(request)) {
        lumbra::ReplyUnexpected(ch, request);
        return Fail(r);
    }
    Answer(ch, answer);
    ch.AddAnswer(lumbra::kAnswerOk);
    ch.ReleasePacket();
    r.state = next;
}

void StepSend(CaribbeanServerRecord& r, MessageChannel& ch, int32_t next)
{
    if (ch.Send())
        r.state = next;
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
        StepWaitSimple(r, ch, "ENDPLAY", "ENDPLAYANSWER", kSendEndPlay);
        return 0;
    case kSendEndPlay:
        StepSend(r, ch, kWaitBeginPlay);
        return 0;
    case kSendLeaveEndPlay:
        StepSend(r, ch, kWaitClientExit);
        return 0;
    case kWaitClientExit:
        StepWaitSimple(r, ch, "CLIENTEXIT", "CLIENTEXITANSWER", kSendClientExit);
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
    if (data.size() != kRecordSize) {
        services.ReportPlaybackError(
            "GameServerLoad: size of data read is invalid (trying to load game data)");
        return -1;
    }
    std::optional<CaribbeanServerRecord> loaded = ParseRecord(data);
    if (!loaded || !IsPlayableRecord(*loaded)) {
        services.ReportPlaybackError("GameServerLoad: data read is invalid (trying to load game data)");
        return -1;
    }
    r = *loaded;
    return 0;
}

int GameServerLoad(CaribbeanServerRecord& r, int32_t userId, const char* game, GameServerServices& services,
                   const char* file)
{
    std::vector<uint8_t> data;
    if (int code = lumbra::dbRead(userId, game, kRecordName, 0, data, file)) {
        services.ReportPlaybackError("GameServerLoad: dbRead returned error (trying to load game data)");
        return code;
    }
    return LoadRecordData(r, data, services);
}

void GameServerRemove(CaribbeanServerRecord&, int32_t) {}

} // namespace cs
