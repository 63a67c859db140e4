#include "lumbra/VP/server/VideoPokerServer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lumbra/VP/server/VideoPokerPaytable.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/LongValue.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/ServerFrame.h"

namespace vp {

using lumbra::GameServerServices;
using lumbra::MessageChannel;

namespace {

constexpr int kFullDeck = 52;
constexpr int kDeckAfterFirstDeal = kFullDeck - 5;

// shuffledeck takes a plain function; the step points it at its host's generator for
// the length of the shuffle.
thread_local GameServerServices* shuffleServices = nullptr;

int DrawFromServices()
{
    return shuffleServices->Random();
}

int ShuffleFrom(lumbra::CardDeck& deck, GameServerServices& services)
{
    shuffleServices = &services;
    int ok = lumbra::shuffledeck(deck, DrawFromServices);
    shuffleServices = nullptr;
    return ok;
}

void AddRankTag(MessageChannel& ch, int rank)
{
    ch.AddTag("WONNR");
    lumbra::SetLongValue(ch, rank);
}

void AddHandTags(MessageChannel& ch, const VpHand& cards)
{
    for (std::size_t i = 0; i < cards.size(); ++i) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "CARD%zu", i + 1);
        ch.AddTag(tag);
        lumbra::AddCardTags(ch, cards[i].suit, cards[i].value);
    }
}

bool HandOpen(int32_t state)
{
    return state == kSendFirstDeal || state == kWaitFinalDeal || state == kFinalDeal;
}

// The stake of the open hand, taken once a failure has ended it. Only a hand dealt and
// not yet settled carries one.
int ForfeitStake(VideoPokerServerRecord& r, int32_t userId, GameServerServices& services)
{
    if (r.stake == 0)
        return 0;
    int result = services.SubtractMoney(userId, r.stake);
    r.stake = 0;
    return result;
}

void WaitClientInit(VideoPokerServerRecord& r, MessageChannel& ch, int32_t userId,
                    GameServerServices& services)
{
    // The answer is begun before the test: a wrong command gets two command tags.
    const lumbra::RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "CLIENTINIT");
    if (taken == lumbra::RequestTaken::None)
        return;
    if (taken == lumbra::RequestTaken::Other) {
        r.state = kFail;
        return;
    }
    double balance = 0;
    int code = services.GetMoney(userId, balance);
    if (code != 0) {
        lumbra::AnswerFail(ch, services.DbErrorName(code));
        ch.ReleasePacket();
        r.state = kFail;
        return;
    }
    lumbra::AddBalanceAnswer(ch, balance);
    r.money = balance;
    ch.ReleasePacket();
    r.state = kSendClientInit;
}

void WaitBeginPlay(VideoPokerServerRecord& r, MessageChannel& ch, GameServerServices& services)
{
    const lumbra::RequestTaken taken = lumbra::BeginExpectedAnswer(ch, "BEGINPLAY");
    if (taken == lumbra::RequestTaken::None)
        return;
    if (taken == lumbra::RequestTaken::Other) {
        r.state = kFail;
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    VideoPokerServerRecord fresh;
    fresh.gameName = r.gameName;
    fresh.money = r.money;
    r = fresh;
    // A shuffle that fails leaves the deck short; FIRSTDEAL then refuses it.
    ShuffleFrom(r.deck, services);
    services.ResetPlaybackLogs();
    ch.ReleasePacket();
    r.state = kSendBeginPlay;
}

void WaitFirstDeal(VideoPokerServerRecord& r, MessageChannel& ch)
{
    switch (lumbra::TakeRoundRequest(ch, "FIRSTDEAL")) {
    case lumbra::RoundRequest::None:
        return;
    case lumbra::RoundRequest::Play:
        r.state = kFirstDeal; // the request stays held for the checks
        return;
    case lumbra::RoundRequest::EndPlay:
        r.state = kSendLeaveEndPlay;
        return;
    case lumbra::RoundRequest::Other:
        r.state = kFail;
        return;
    }
}

// The cursor on the request's first `tag`, searched from its first tag whatever the
// order the client wrote them in.
bool FindRequestTag(MessageChannel& ch, const char* tag)
{
    ch.Rewind();
    return ch.FindTag(tag) != 0;
}

// The checks in their order; the first that fails gives its text.
const char* CheckFirstDeal(VideoPokerServerRecord& r, MessageChannel& ch, double& bet)
{
    if (!FindRequestTag(ch, "BET"))
        return "Can't find bet tag";
    if (!lumbra::ScanDouble(ch.TagValue(), bet))
        return "Can't get bet data";
    // Written so that NaN fails: the coins pick a pay-table row.
    if (!(bet >= kMinCoins && bet <= kMaxCoins))
        return "Invalid bet amount";
    if (!FindRequestTag(ch, "COINVALUE"))
        return "Can't get coin value";
    double coinValue = 0;
    if (!lumbra::ScanDouble(ch.TagValue(), coinValue))
        return "Can't get coin value data";
    r.coinValue = coinValue;
    if (!IsCoinValue(coinValue))
        return "Invalid coin value";
    if (!(bet * coinValue <= r.money))
        return "Invalid bet amount";
    if (r.deck.count != kFullDeck)
        return "Numberofcards when firstdeal is incorrect";
    return nullptr;
}

void FirstDeal(VideoPokerServerRecord& r, MessageChannel& ch)
{
    ch.BeginPacket();
    ch.AddCommand("FIRSTDEALANSWER");
    double bet = 0;
    if (const char* failure = CheckFirstDeal(r, ch, bet)) {
        lumbra::AnswerFail(ch, failure);
        ch.ReleasePacket();
        r.state = kFail;
        return;
    }
    bool drawn = true;
    for (VpCard& c : r.cards)
        if (!lumbra::TakeTopCard(r.deck, c.suit, c.value)) {
            lumbra::AnswerFail(ch, "Couldn't take card");
            drawn = false;
        }
    ch.ReleasePacket();
    if (!drawn) {
        lumbra::AnswerFail(ch, "Cant take card");
        r.state = kFail;
        return;
    }
    // Only a hand actually dealt has a stake to settle or forfeit.
    r.stake = bet * r.coinValue;
    ch.AddAnswer(lumbra::kAnswerOk);
    AddRankTag(ch, EvaluatePokerHand(r.cards));
    AddHandTags(ch, r.cards);
    r.state = kSendFirstDeal;
}

void WaitFinalDeal(VideoPokerServerRecord& r, MessageChannel& ch)
{
    if (!lumbra::TakeRequest(ch))
        return;
    if (ch.IsCommand("FINALDEAL")) {
        r.state = kFinalDeal;
        return;
    }
    lumbra::ReplyWrongCommand(ch, "Expected FINALDEAL at this point");
    r.state = kFail;
}

// The HOLD flags, the checks and the draw; the failure's text, or empty.
std::string DrawFinalDeal(VideoPokerServerRecord& r, MessageChannel& ch)
{
    for (std::size_t i = 0; i < r.cards.size(); ++i) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "HOLD%zu", i + 1);
        int hold = ch.GetYesNo(tag);
        if (hold < 0)
            return std::string("Can't find tag ") + tag;
        r.cards[i].hold = hold;
    }
    if (!(r.stake >= r.coinValue && r.stake <= kMaxCoins * r.coinValue))
        return "Money amount is invalid at final deal";
    if (r.deck.count != kDeckAfterFirstDeal)
        return "Numberofcards when finaldeal is incorrect";
    for (VpCard& c : r.cards)
        if (c.hold == 0 && !lumbra::TakeTopCard(r.deck, c.suit, c.value))
            return "Couldn't take card";
    return {};
}

void FinalDeal(VideoPokerServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    ch.BeginPacket();
    ch.AddCommand("FINALDEALANSWER");
    std::string failure = DrawFinalDeal(r, ch);
    ch.ReleasePacket();
    if (!failure.empty()) {
        lumbra::AnswerFail(ch, failure.c_str());
        r.state = kFail;
        return;
    }

    // The money moves before the answer says "ok", so a failed call is answered "fail".
    int rank = EvaluatePokerHand(r.cards);
    // Cut to whole coins: a fractional BET falls to the row below. The final-deal checks
    // keep this within 1 to 5; anything else would pay nothing.
    double wholeCoins = std::floor(r.stake / r.coinValue);
    int coins = wholeCoins >= kMinCoins && wholeCoins <= kMaxCoins ? static_cast<int>(wholeCoins) : 0;
    double won = r.coinValue * PaytableCoins(coins, rank);
    double difference = won - r.stake;
    int code = 0;
    if (difference < 0)
        code = services.SubtractMoney(userId, -difference);
    else if (difference > 0)
        code = services.AddMoney(userId, difference);
    double balance = 0;
    if (code == 0) {
        r.stake = 0; // settled: nothing is left to forfeit
        code = services.GetMoney(userId, balance);
    }
    if (code != 0) {
        lumbra::AnswerFail(ch, services.DbErrorName(code));
        r.state = kFail;
        return;
    }
    r.money = balance;
    ch.AddAnswer(lumbra::kAnswerOk);
    AddHandTags(ch, r.cards);
    AddRankTag(ch, rank);
    lumbra::AddAmountTag(ch, "MONEYWON", won);
    lumbra::AddAmountTag(ch, "MONEYLEFT", balance);
    r.state = kSendFinalDeal;
}

// States 15, 17 and 19: one command is accepted, anything else is unexpected.
void WaitFor(VideoPokerServerRecord& r, MessageChannel& ch, const char* command, int32_t next)
{
    switch (lumbra::AnswerPlainRequest(ch, command)) {
    case lumbra::RequestTaken::None:
        return;
    case lumbra::RequestTaken::Expected:
        r.state = next;
        return;
    case lumbra::RequestTaken::Other:
        r.state = kFail;
        return;
    }
}

} // namespace

std::unique_ptr<VideoPokerServerRecord> ServerInit(const char* gameName, GameServerServices& services)
{
    auto r = std::make_unique<VideoPokerServerRecord>();
    std::size_t n = gameName ? std::strlen(gameName) : 0;
    if (n >= kGameNameSize)
        services.ReportPlaybackError("ServerInit: gameName inputstring to long");
    else if (n > 0)
        std::memcpy(r->gameName.data(), gameName, n);
    return r;
}

void ServerFree(std::unique_ptr<VideoPokerServerRecord>& record)
{
    record.reset();
}

int ServerStep(VideoPokerServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
{
    ch.Flush();
    switch (r.state) {
    case kWaitClientInit:
        WaitClientInit(r, ch, userId, services);
        break;
    case kSendClientInit:
        lumbra::SendThen(ch, r.state, kWaitBeginPlay);
        break;
    case kWaitBeginPlay:
        WaitBeginPlay(r, ch, services);
        break;
    case kSendBeginPlay:
        lumbra::SendThen(ch, r.state, kWaitFirstDeal);
        break;
    case kWaitFirstDeal:
        WaitFirstDeal(r, ch);
        break;
    case kFirstDeal:
        FirstDeal(r, ch);
        break;
    case kSendFirstDeal:
        lumbra::SendThen(ch, r.state, kWaitFinalDeal);
        break;
    case kWaitFinalDeal:
        WaitFinalDeal(r, ch);
        break;
    case kWaitEndPlay:
        WaitFor(r, ch, "ENDPLAY", kSendEndPlay);
        break;
    case kSendEndPlay:
        lumbra::SendThen(ch, r.state, kWaitBeginPlay);
        break;
    case kWaitLeaveEndPlay:
        WaitFor(r, ch, "ENDPLAY", kSendLeaveEndPlay);
        break;
    case kSendLeaveEndPlay:
        lumbra::SendThen(ch, r.state, kWaitClientExit);
        break;
    case kWaitClientExit:
        WaitFor(r, ch, "CLIENTEXIT", kSendClientExit);
        break;
    case kSendClientExit:
        lumbra::SendThen(ch, r.state, kOver);
        break;
    case kOver:
    case kEnded:
        r.state = kEnded;
        return -1;
    case kFail:
        if (!ch.Send())
            break;
        ForfeitStake(r, userId, services);
        r.state = kFatal;
        return -2;
    case kFatal:
        return -2;
    case kFinalDeal:
        FinalDeal(r, ch, userId, services);
        break;
    case kSendFinalDeal:
        lumbra::SendThen(ch, r.state, kWaitEndPlay);
        break;
    default: // 8 to 14: nothing to do
        break;
    }
    return 0;
}

int GameServerLoad(VideoPokerServerRecord& r, int32_t userId, const char* game, GameServerServices& services,
                   const char* file)
{
    std::vector<uint8_t> data;
    int code = lumbra::dbRead(userId, game, kRecordName, 0, data, file);
    if (code != 0) {
        services.ReportPlaybackError("GameServerLoad: dbRead returned error (trying to load game data)");
        return code;
    }
    if (data.size() != kRecordSize) {
        services.ReportPlaybackError(
            "GameServerLoad: size of data read is invalid (trying to load game data)");
        return -1;
    }
    std::optional<VideoPokerServerRecord> loaded = ParseRecord(data);
    if (!loaded || !IsValidRecord(*loaded)) {
        services.ReportPlaybackError("GameServerLoad: data read is invalid (trying to load game data)");
        return -1;
    }
    r = *loaded;
    // Only a hand dealt and not settled has a stake. Records written before the stake was
    // cleared at settlement still carry it until the next BEGINPLAY; a failure there
    // must not charge it again.
    if (!HandOpen(r.state))
        r.stake = 0;
    return 0;
}

int GameServerRemove(VideoPokerServerRecord& r, int32_t userId, GameServerServices& services)
{
    if (!HandOpen(r.state))
        return 0;
    return ForfeitStake(r, userId, services);
}

} // namespace vp
