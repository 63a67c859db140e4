/*
 * Runs a pai gow table as a state machine: ServerStep does the work of the state stored in the
 * record, sets the next one and returns to the host. A round goes from BEGINPLAY through the stake
 * and the player's split to settlement, then back to waiting for BEGINPLAY. Both hands are drawn
 * at BEGINPLAY, before any stake, and the dealer's seven stay in the record until settlement. The
 * stake leaves the balance when the bet is accepted, and a win or push is credited at settlement.
 * Some answers are built across several steps, so the order of the states matters as much as the
 * code within each.
 */
#include "lumbra/pg/server/PaiGowServer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/ServerFrame.h"
#include "lumbra/framework/ServerRecord.h"
#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/Settlement.h"

namespace pg {
namespace {

using lumbra::AddTextTag;
using lumbra::GameServerServices;
using lumbra::MessageChannel;
using lumbra::RequestTaken;
using lumbra::StartAnswer;

// The order counts: StepClientInit takes limits[0] as the minimum and limits[1] as the maximum.
constexpr lumbra::BetLimitField kBetLimits[] = {{kMinBetLimit, "MINBET"}, {kMaxBetLimit, "MAXBET"}};

std::string CardList(const int32_t* cards, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ',';
        s += std::to_string(cards[i]);
    }
    return s;
}

// The failure already composed goes out from state 20.
int Fail(PaiGowServerRecord& r)
{
    // Returning 0 keeps the host stepping, so the reply can be sent before ServerStep reports -2.
    r.state = kFail;
    return 0;
}

// Starts from a fresh record so that the last round's stake, split, result and work fields cannot
// leak into this one. Name, limits and state are carried over by hand; another field that must
// outlive a round has to be added to that list.
void Deal(PaiGowServerRecord& r, double balance, GameServerServices& services)
{
    PaiGowServerRecord fresh;
    fresh.gameName = r.gameName;
    fresh.minBet = r.minBet;
    fresh.maxBet = r.maxBet;
    fresh.money = balance;
    fresh.state = r.state;
    r = fresh;
    bool drawn[kCardCount] = {};
    for (int i = 0; i < 14; ++i) {
        int32_t card;
        // A card already out is drawn again. At most 13 of the 53 are taken at that point, so a
        // free one remains. The unsigned cast keeps the remainder from going negative when
        // Random() returns a negative number.
        do
            card = static_cast<int32_t>(static_cast<unsigned>(services.Random()) % kCardCount);
        while (drawn[card]);
        drawn[card] = true;
        // Positions 0-6 are the player's hand and 7-13 the dealer's; the stake and settlement
        // steps rely on this layout.
        r.cards[i] = card;
        r.lastCard = card;
    }
    DecodeHands(r.cards, r);
    services.ResetPlaybackLogs();
}

int StepClientInit(PaiGowServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "CLIENTINIT");
    // A different request fails the game. With no request the state is unchanged, so the next step
    // looks again.
    if (taken != RequestTaken::Expected)
        return taken == RequestTaken::Other ? Fail(r) : 0;
    double balance = 0, limits[2] = {};
    if (int code = lumbra::ReadBalanceAndLimits(services, userId, balance, kBetLimits, limits)) {
        lumbra::AnswerFail(ch, services.DbErrorName(code));
        return Fail(r);
    }
    r.minBet = limits[0];
    r.maxBet = limits[1];
    r.money = balance;
    lumbra::AddBalanceAnswer(ch, balance, kBetLimits, limits);
    ch.ReleasePacket();
    r.state = kSendClientInit;
    return 0;
}

int StepBeginPlay(PaiGowServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "BEGINPLAY");
    if (taken != RequestTaken::Expected)
        return taken == RequestTaken::Other ? Fail(r) : 0;
    double balance = 0;
    if (int code = services.GetMoney(userId, balance)) {
        lumbra::AnswerFail(ch, services.DbErrorName(code));
        return Fail(r);
    }
    lumbra::AddBalanceAnswer(ch, balance);
    Deal(r, balance, services);
    ch.ReleasePacket();
    r.state = kSendBeginPlay;
    return 0;
}

// ENDPLAY here declines the dealt hand before a stake is taken and leads on to CLIENTEXIT, unlike
// the ENDPLAY after a settled round, which leads back to BEGINPLAY.
int StepWaitFirstDeal(PaiGowServerRecord& r, MessageChannel& ch)
{
    switch (lumbra::TakeRoundRequest(ch, "FIRSTDEAL")) {
    case lumbra::RoundRequest::Play:
        r.state = kCheckBet; // the request stays held for the stake
        return 0;
    case lumbra::RoundRequest::EndPlay:
        r.state = kSendLeaveEndPlay;
        return 0;
    case lumbra::RoundRequest::Other:
        return Fail(r); // the request stays held
    case lumbra::RoundRequest::None:
        break;
    }
    return 0;
}

int StepCheckBet(PaiGowServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    ch.Rewind();
    bool found = ch.FindTag("BET");
    const char* text = found ? ch.TagValue() : nullptr;
    StartAnswer(ch, "FIRSTDEALANSWER");
    if (!found) {
        ch.AddErrorMsg("Can't find bet tag"); // no answer tag, as the client expects
        return Fail(r);
    }
    double bet = 0;
    if (!lumbra::ScanDouble(text, bet)) {
        lumbra::AnswerFail(ch, "Can't get bet data");
        return Fail(r);
    }
    // Written so that NaN fails.
    if (!(bet >= r.minBet && bet <= r.maxBet)) {
        lumbra::AnswerFail(ch, "Invalid bet amount");
        return Fail(r);
    }
    // The account is charged before the record changes, so a refusal leaves r.bet and r.money as
    // they were. Any nonzero code gets the same message.
    if (services.SubtractMoney(userId, bet) != 0) {
        lumbra::AnswerFail(ch, "Bet too big");
        return Fail(r);
    }
    r.bet = bet;
    r.money -= bet;
    ch.AddAnswer(lumbra::kAnswerOk);
    // Sends just the player's seven cards; the dealer's go out with the result.
    AddTextTag(ch, "FIRSTCARDS", CardList(r.cards.data(), kHandSize));
    lumbra::AddAmountTag(ch, "MONEYLEFT", r.money);
    ch.ReleasePacket();
    r.state = kSendFirstDeal;
    return 0;
}

int StepWaitPlayerDone(PaiGowServerRecord& r, MessageChannel& ch)
{
    if (!lumbra::TakeRequest(ch))
        return 0;
    bool playerDone = ch.IsCommand("PLAYERDONE");
    // This answer is finished by a later step: StepSettle adds "ok" and the dealer's cards, or the
    // kCardFail state adds "cardfail".
    StartAnswer(ch, "PLAYERDONEANSWER");
    if (!playerDone) {
        lumbra::AnswerFail(ch, "UNKNOWN PAI GOW ERROR!");
        return Fail(r);
    }
    ch.Rewind();
    if (!ch.FindTag("SECONDCARDS")) {
        lumbra::AnswerFail(ch, "Can't find tag SECONDCARDS");
        return Fail(r);
    }
    int32_t first = 0, second = 0;
    bool read = ScanPositions(ch.TagValue(), first, second);
    ch.ReleasePacket();
    // Anything but two different positions 1-7 is a split that cannot stand.
    if (!read || first < 1 || first > kHandSize || second < 1 || second > kHandSize || first == second) {
        r.state = kCardFail;
        return 0;
    }
    r.lowFirst = first;
    r.lowSecond = second;
    r.state = kCheckSplit;
    return 0;
}

// Turns the client's positions 1-7 into indexes 0-6, so "3,7" becomes 2 and 6. It must run once
// per split, since a second pass would shift the positions again.
int StepCheckSplit(PaiGowServerRecord& r)
{
    r.lowFirst -= 1;
    r.lowSecond -= 1;
    r.state = CheckPlayerSplit(r.lowFirst, r.lowSecond, r) ? kSettle : kCardFail;
    return 0;
}

int StepSettle(PaiGowServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    int way = HouseWay(r);
    // Unpacks the two low-hand positions: 52 gives first 2 and second 5.
    int dealerFirst = way % 10, dealerSecond = way / 10;
    r.result = SettlePaiGow(r, dealerFirst, dealerSecond, r.lowFirst, r.lowSecond);
    // On a stake of 10, a win credits 19.5, a push returns 10 and a loss credits nothing.
    double credit = r.result == kPlayerWins ? kWinCredit * r.bet : r.result == kPush ? r.bet : 0;
    // Holds the amount only while the credit is being made; both outcomes reset it to 0.
    r.win = credit;
    // The credit is made before "ok" enters the answer: a refused credit is no win.
    if (credit != 0) {
        if (int code = services.AddMoney(userId, credit)) {
            r.win = 0;
            lumbra::AnswerFail(ch, services.DbErrorName(code));
            return Fail(r);
        }
        r.money += credit;
    }
    r.win = 0;
    // Seven dealer cards, the result, then the dealer's low-hand positions. Those positions go out
    // counted from 0, while the client sends its own counted from 1.
    int32_t numbers[10];
    for (int i = 0; i < kHandSize; ++i)
        numbers[i] = r.cards[kHandSize + i];
    numbers[7] = r.result;
    numbers[8] = dealerFirst;
    numbers[9] = dealerSecond;
    ch.AddAnswer(lumbra::kAnswerOk);
    AddTextTag(ch, "DEALERCARDS", CardList(numbers, 10));
    r.state = kSendPlayerDone;
    return 0;
}

int StepWaitLeave(PaiGowServerRecord& r, MessageChannel& ch, const char* request, PgState next)
{
    RequestTaken taken = lumbra::AnswerPlainRequest(ch, request);
    if (taken == RequestTaken::Other)
        return Fail(r);
    if (taken == RequestTaken::Expected)
        r.state = next;
    return 0;
}

} // namespace

// The outputs are written only when both numbers convert. Spaces may precede a number but not the
// comma: "3, 5" reads, "3 ,5" does not. Text after the second number is ignored.
bool ScanPositions(const char* text, int32_t& first, int32_t& second)
{
    if (!text)
        return false;
    auto scanInt = [](const char*& p, int32_t& out) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 0);
        if (end == p)
            return false;
        // Where long is 64 bits, a plain cast could wrap a huge number into range: 4294967299
        // would become 3. Clamped, it fails the caller's 1-7 check.
        if (v > INT32_MAX)
            v = INT32_MAX;
        if (v < INT32_MIN)
            v = INT32_MIN;
        out = static_cast<int32_t>(v);
        p = end;
        return true;
    };
    const char* p = text;
    int32_t a = 0, b = 0;
    if (!scanInt(p, a) || *p != ',')
        return false;
    ++p;
    if (!scanInt(p, b))
        return false;
    first = a;
    second = b;
    return true;
}

std::unique_ptr<PaiGowServerRecord> ServerInit(const char* gameName, lumbra::GameServerServices& services)
{
    auto r = std::make_unique<PaiGowServerRecord>();
    lumbra::SetServerGameName(r->gameName, gameName, services);
    return r;
}

void ServerFree(std::unique_ptr<PaiGowServerRecord>& record)
{
    record.reset();
}

// Each call handles one state. An accepted split, for example, passes through 7, 8, 9 and 10
// before the game waits in 13.
int ServerStep(PaiGowServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    ch.Flush();
    switch (r.state) {
    case kWaitClientInit:
        return StepClientInit(r, ch, userId, services);
    case kSendClientInit:
        lumbra::SendThen(ch, r.state, kWaitBeginPlay);
        return 0;
    case kWaitBeginPlay:
        return StepBeginPlay(r, ch, userId, services);
    case kSendBeginPlay:
        lumbra::SendThen(ch, r.state, kWaitFirstDeal);
        return 0;
    case kWaitFirstDeal:
        return StepWaitFirstDeal(r, ch);
    case kCheckBet:
        return StepCheckBet(r, ch, userId, services);
    case kSendFirstDeal:
        lumbra::SendThen(ch, r.state, kWaitPlayerDone);
        return 0;
    case kWaitPlayerDone:
        return StepWaitPlayerDone(r, ch);
    case kCheckSplit:
        return StepCheckSplit(r);
    case kSettle:
        return StepSettle(r, ch, userId, services);
    case kSendPlayerDone:
        lumbra::SendThen(ch, r.state, kWaitEndPlay);
        return 0;
    // The state returns to kWaitPlayerDone after sending, so the player can split the same cards
    // again with the stake still in play.
    case kCardFail:
        ch.AddAnswer("cardfail");
        r.state = kSendCardFail;
        return 0;
    case kSendCardFail:
        lumbra::SendThen(ch, r.state, kWaitPlayerDone);
        return 0;
    case kWaitEndPlay:
        return StepWaitLeave(r, ch, "ENDPLAY", kSendEndPlay);
    case kSendEndPlay:
        lumbra::SendThen(ch, r.state, kWaitBeginPlay);
        return 0;
    case kSendLeaveEndPlay:
        lumbra::SendThen(ch, r.state, kWaitClientExit);
        return 0;
    case kWaitClientExit:
        return StepWaitLeave(r, ch, "CLIENTEXIT", kSendClientExit);
    case kSendClientExit:
        lumbra::SendThen(ch, r.state, kEnd);
        return 0;
    case kEnd:
        r.state = kEnded;
        return -1;
    case kFail:
        // An unsent reply keeps the state at kFail, and the next step tries again.
        if (!ch.Send())
            return 0;
        GameServerRemove(r, userId);
        r.state = kFatal;
        return -2;
    case kEnded:
        return -1;
    default:
        return -2; // kFatal; no other state passes the load check
    }
}

int GameServerLoad(PaiGowServerRecord& r, int32_t userId, const char* game,
                   lumbra::GameServerServices& services, const char* file)
{
    std::vector<uint8_t> data;
    if (int code = lumbra::ReadServerRecord(userId, game, kRecordName, services, file, data))
        return code;
    // The steps act on the stored state, limits and split positions as they find them, so a loaded
    // record has to pass its checks before play resumes.
    return lumbra::AcceptServerRecord(r, data, kRecordSize, services, ParseRecord, IsValidRecord);
}

void GameServerRemove(PaiGowServerRecord&, int32_t) {}

} // namespace pg
