/*
 * Runs the server side of a blackjack game as a state machine, one state per ServerStep call. What
 * must last between calls sits in the record; a Step only joins it to the channel, the host
 * services and the stakes for one call. Request states check what the client sent and build an
 * answer, and sending states pass it on and select the next wait. A round goes from BEGINPLAY
 * through the deal, the decisions, insurance and the dealer's cards to ENDPLAY. Errors lead to
 * kFail, which sends the answer and has GameServerRemove take the recorded stakes.
 */
#include "lumbra/bj/server/BlackJackServer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/bj/server/BlackJackStakes.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/LongValue.h"
#include "lumbra/framework/Scan.h"
#include "lumbra/framework/ServerFrame.h"

namespace bj {

using lumbra::Card;
using lumbra::CardDeck;
using lumbra::GameServerServices;
using lumbra::MessageChannel;

namespace {

// FirstDeal insists on exactly this count, so no card may have left the deck between the shuffle
// and the deal.
constexpr int kFullDeck = 52;

// The table limits: their names in the host's table and their tags in CLIENTINITANSWER.
constexpr lumbra::BetLimitField kBetLimits[] = {{kMinBetLimit, "MINBET"}, {kMaxBetLimit, "MAXBET"}};

// shuffledeck takes a plain function; the step points it at its host's generator for
// the length of the shuffle.
thread_local GameServerServices* shuffleServices = nullptr;

// Works only while ShuffleFrom is running, because the pointer is null at other times. Being
// thread_local, it keeps shuffles on different threads from using each other's host.
int DrawFromServices()
{
    return shuffleServices->Random();
}

int ShuffleFrom(CardDeck& deck, GameServerServices& services)
{
    shuffleServices = &services;
    int ok = lumbra::shuffledeck(deck, DrawFromServices);
    // Cleared at once so that the pointer never outlives the reference it was taken from.
    shuffleServices = nullptr;
    return ok;
}

bool IsAce(const Card& c)
{
    return c.value == 1;
}

bool IsTenCard(const Card& c)
{
    return CountValue(c.value) == 10;
}

// The dealer's draw at WANTDEALERCARDS.
enum class DrawMode { None, OneCard, Normal };

// Exact comparison of doubles works here because PayoutFactor returns the literals 0, 1, 2 and
// 2.5, which a double holds without rounding. Any other value falls through to the losing flag.
const char* WinFlag(double factor)
{
    if (factor == 2)
        return "WIN";
    if (factor == 2.5)
        return "WIN2.5";
    if (factor == 1)
        return "PUSH";
    return "LOOSE";
}

// One step of the machine: the record, its channel and its host together.
class Step {
public:
    // A Step is built anew for each ServerStep call, so a value that a later call needs has to go
    // into the record, not into a member here.
    Step(BlackJackServerRecord& r, MessageChannel& ch, int32_t userId, GameServerServices& services)
        : r(r), ch(ch), userId(userId), services(services), stakes(r, userId, services)
    {
    }

    int Run();

private:
    // --- building answers ---
    void AddAmount(const char* tag, double v) { lumbra::AddAmountTag(ch, tag, v); }
    void AddCard(const char* tag, const Card& c)
    {
        ch.AddTag(tag);
        lumbra::AddCardTags(ch, c.suit, c.value);
    }
    // The refusal of a known request. An answer already begun keeps its tags (BeginPacket
    // changes nothing then), so the answer name comes a second time before the failure.
    void Refuse(const char* answerName, const char* text)
    {
        ch.BeginPacket();
        ch.AddCommand(answerName);
        lumbra::AnswerFail(ch, text);
        r.state = kFail;
    }
    // "fail" and the text on the answer being built.
    void Fail(const char* text)
    {
        lumbra::AnswerFail(ch, text);
        // Setting the state is enough to end the game: a following call to Run sends the answer
        // and then takes the stakes. The caller only has to return without setting another state
        // afterwards.
        r.state = kFail;
    }
    // Needs an answer that has already been begun, since Fail adds only the failure to it. Where
    // none may be open yet, use Refuse.
    void MoneyFail(int code) { Fail(services.DbErrorName(code)); }
    void SendThen(int32_t next) { lumbra::SendThen(ch, r.state, next); }

    // --- states ---
    void WaitClientInit();
    void WaitBeginPlay();
    void WaitFirstDeal();
    void FirstDeal();
    void WaitDecision();
    void PlayerHit();
    void PlayerStand();
    void Double();
    void Split();
    void WaitInsurance();
    void WaitDealerCards();
    bool DealerDraws(std::vector<Card>& drawn);
    void WaitFor(const char* command, int32_t next);

    BlackJackServerRecord& r;
    MessageChannel& ch;
    int32_t userId;
    GameServerServices& services;
    Stakes stakes;
};

void Step::WaitClientInit()
{
    // The answer is begun before the test: a wrong command gets two command tags.
    switch (lumbra::BeginExpectedAnswer(ch, "CLIENTINIT")) {
    // No request has come yet. The state stays as it is, so the next step looks again.
    case lumbra::RequestTaken::None:
        return;
    case lumbra::RequestTaken::Other:
        r.state = kFail;
        return;
    case lumbra::RequestTaken::Expected:
        break;
    }
    double balance = 0;
    double limits[2] = {0, 0};
    if (int code = lumbra::ReadBalanceAndLimits(services, userId, balance, kBetLimits, limits)) {
        MoneyFail(code);
        return;
    }
    // The limits come back in the order of kBetLimits, minimum first. They are kept in the record
    // because FirstDeal and Double check stakes against them later.
    r.minBet = limits[0];
    r.maxBet = limits[1];
    lumbra::AddBalanceAnswer(ch, balance, kBetLimits, limits);
    ch.ReleasePacket();
    r.state = kSendClientInit;
}

void Step::WaitBeginPlay()
{
    switch (lumbra::BeginExpectedAnswer(ch, "BEGINPLAY")) {
    case lumbra::RequestTaken::None:
        return;
    case lumbra::RequestTaken::Other:
        r.state = kFail;
        return;
    case lumbra::RequestTaken::Expected:
        break;
    }
    double balance = 0;
    if (int code = services.GetMoney(userId, balance)) {
        MoneyFail(code);
        return;
    }
    lumbra::AddBalanceAnswer(ch, balance);

    // A fresh record drops the hands, stakes and flags of the round before. The name and limits
    // are carried over because a new round starts at BEGINPLAY and does not pass through
    // CLIENTINIT again. The assignment overwrites r.state too, so every way out below it has to
    // set the state.
    BlackJackServerRecord fresh;
    fresh.gameName = r.gameName;
    fresh.minBet = r.minBet;
    fresh.maxBet = r.maxBet;
    r = fresh;
    if (!ShuffleFrom(r.deck, services)) {
        ch.AddAnswerCommand();
        Fail("WAITBEGINPLAY: Error in shuffledeck - unable to shuffle cards");
        return;
    }
    // A saved game covers the hand from its BEGINPLAY on.
    services.ResetPlaybackLogs();
    ch.ReleasePacket();
    r.state = kSendBeginPlay;
}

void Step::WaitFirstDeal()
{
    switch (lumbra::TakeRoundRequest(ch, "FIRSTDEAL")) {
    case lumbra::RoundRequest::Play:
        r.state = kFirstDeal; // the request stays held for the deal
        break;
    case lumbra::RoundRequest::EndPlay:
        // Ending play instead of betting leaves the table: this state leads on to kWaitClientExit.
        // The ENDPLAY that follows a finished round goes through kSendEndPlay and back to
        // kWaitBeginPlay.
        r.state = kSendLeaveEndPlay;
        break;
    case lumbra::RoundRequest::Other:
        r.state = kFail;
        break;
    case lumbra::RoundRequest::None:
        break;
    }
}

// Checks the bet, places it as the first stake and only then draws cards, so a refused bet or
// stake reveals nothing of the deck. Refusals after PlaceStake1 end in kFail like the earlier
// ones, and the recorded stake is then taken by GameServerRemove.
void Step::FirstDeal()
{
    const char* answer = "FIRSTDEALANSWER";
    // From the request's first tag; a record loaded in this state may hold nothing.
    if (ch.IsHolding())
        ch.Rewind();
    if (!ch.FindTag("BET")) {
        Refuse(answer, "Can't find bet tag");
        return;
    }
    ch.BeginPacket();
    ch.AddCommand(answer);
    double bet = 0;
    if (!lumbra::ScanDouble(ch.TagValue(), bet)) {
        Refuse(answer, "Can't get bet data");
        return;
    }
    // Written so that NaN fails.
    if (!(r.minBet <= bet && bet <= r.maxBet)) {
        Refuse(answer, "Invalid bet amount");
        return;
    }
    r.bet = bet;
    if (int code = stakes.PlaceStake1(bet)) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    // A record can be loaded straight into this state, so a full deck and empty hands can't be
    // taken for granted from WaitBeginPlay.
    if (r.deck.count != kFullDeck || r.hand.count != 0 || r.dealerHand.count != 0) {
        Refuse(answer, "Player/Dealer/Numberofcards when firstdeal is incorrect");
        return;
    }
    // All three cards are drawn before any is added to the answer, because Refuse would leave card
    // tags that were already written in place.
    Card p1, p2, up;
    if (!lumbra::TakeTopCard(r.deck, p1.suit, p1.value)) {
        Refuse(answer, "Couldn't take player card 1");
        return;
    }
    if (!lumbra::TakeTopCard(r.deck, p2.suit, p2.value)) {
        Refuse(answer, "Couldn't take player card 2");
        return;
    }
    // The dealer gets one card only. The others stay in the deck until WANTDEALERCARDS, so there
    // is no hidden card to keep from the client.
    if (!lumbra::TakeTopCard(r.deck, up.suit, up.value)) {
        Refuse(answer, "Couldn't take dealer card");
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    AddCard("PLAYERCARD", p1);
    AddCard("PLAYERCARD", p2);
    AddCard("DEALERCARD", up);
    lumbra::AddCardToHand(r.hand, p1.suit, p1.value);
    lumbra::AddCardToHand(r.hand, p2.suit, p2.value);
    lumbra::AddCardToHand(r.dealerHand, up.suit, up.value);
    double left = 0;
    if (int code = stakes.MoneyLeft(left)) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    AddAmount("MONEYLEFT", left);
    ch.ReleasePacket();
    r.state = kSendFirstDeal;
}

// Tests the request against each command in turn, with a Rewind before each further test so that
// it reads from the first tag again. It only checks whether the move is allowed and picks the
// state; the cards and stakes change in the next step.
void Step::WaitDecision()
{
    if (!lumbra::TakeRequest(ch))
        return;
    // After two aces were split each hand gets its one card and stands.
    bool free = r.splitAces != 1;
    if (free && ch.IsCommand("PLAYERHIT")) {
        // doubleState is 0 without a double, 1 when the doubled hand still owes its one hit, and 2
        // once that hit is under way. DOUBLE sets 1, the hit makes it 2, and from then on only
        // PLAYERSTAND is accepted for the hand.
        if (r.doubleState == 2) {
            Refuse("PLAYERHITANSWER", "Player have already done a hit after the double");
            return;
        }
        if (r.doubleState == 1)
            r.doubleState = 2;
        r.state = kPlayerHit;
        return;
    }
    ch.Rewind();
    if (ch.IsCommand("PLAYERSTAND")) {
        if (r.doubleState == 1) {
            Refuse("PLAYERSTANDANSWER", "Player must do a hit after a double");
            return;
        }
        r.state = kPlayerStand;
        return;
    }
    ch.Rewind();
    if (free && ch.IsCommand("SPLIT")) {
        if (r.doubleState != 0) {
            Refuse("SPLITANSWER", "a split occured in the middle of a double");
            return;
        }
        // splitState stays above 0 for the rest of the round, so neither of the two hands can be
        // split again. A double is still possible on each of them, since NextHand sets doubleState
        // back to 0.
        if (r.splitState != 0) {
            Refuse("SPLITANSWER", "You can split only once");
            return;
        }
        r.state = kSplit;
        return;
    }
    ch.Rewind();
    if (free && ch.IsCommand("DOUBLE")) {
        if (r.doubleState != 0) {
            Refuse("DOUBLEANSWER", "Invalid double");
            return;
        }
        r.state = kDouble;
        return;
    }
    lumbra::ReplyWrongCommand(ch, "Expected PLAYERHIT/PLAYERSTAND/DOUBLE/SPLIT at this point");
    r.state = kFail;
}

void Step::PlayerHit()
{
    // The low total decides, so ace and six (7 or 17) may hit. Ace, five and five has a hard sum
    // of 11, but HandTotal reports its soft 21 as low, and the hit is refused. An empty hand gives
    // 0 and is refused too.
    int32_t low = LowTotal(r.hand);
    if (low > 20 || low < 1) {
        Refuse("PLAYERHITANSWER", "Player can't hit at this point");
        return;
    }
    ch.BeginPacket();
    ch.AddCommand("PLAYERHITANSWER");
    Card c;
    if (!lumbra::TakeTopCard(r.deck, c.suit, c.value)) {
        Fail("Couldn't take card");
        return;
    }
    lumbra::AddCardToHand(r.hand, c.suit, c.value);
    ch.AddAnswer(lumbra::kAnswerOk);
    AddCard("PLAYERCARD", c);
    // Exactly 21 does not finish the hand: king, six and five go back to the client, which still
    // has to stand. With a nine in place of the five the total is 25, and NextHand files the hand
    // without a stand.
    if (LowTotal(r.hand) < 22) {
        r.state = kSendPlayerHit;
    } else {
        ch.AddTag("BUST");
        r.state = NextHand(r);
    }
    ch.ReleasePacket();
}

void Step::PlayerStand()
{
    ch.BeginPacket();
    ch.AddCommand("PLAYERSTANDANSWER");
    int32_t low = LowTotal(r.hand);
    if (low > 21 || low < 1) {
        Fail("Player is fat");
        return;
    }
    // The dealer draws only after all the player's hands are finished, so more than the up card at
    // this point means the record is out of step.
    if (r.dealerHand.count != 1) {
        Fail("Dealer didn't have exactly one card");
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    r.state = NextHand(r);
    ch.ReleasePacket();
}

void Step::Double()
{
    const char* answer = "DOUBLEANSWER";
    if (r.hand.count != 2) {
        Refuse(answer, "Player doesn't have exactly two cards");
        return;
    }
    // splitState 2 means the second hand is in play, so its own stake is the one to double. In
    // state 1 the first hand is still being played.
    bool second = r.splitState == 2;
    double stake = second ? r.stake2 : r.stake1;
    // The limits apply to the stake before it is doubled. With a maximum of 100, a stake of 80
    // passes here and can become 160.
    if (!(r.minBet <= stake && stake <= r.maxBet)) {
        Refuse(answer, "The old betamount is invalid");
        return;
    }
    double left = 0;
    if (int code = stakes.MoneyLeft(left)) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    // Doubling costs one more stake. With a stake of 10 and 25 left, 15 remain, and that is the
    // MONEYLEFT sent below; exactly 10 left is still enough and leaves 0.
    if (left - stake < 0) {
        Refuse(answer, "Not enough money to double");
        return;
    }
    ch.BeginPacket();
    ch.AddCommand(answer);
    int code = second ? stakes.RaiseStake2(2 * stake) : stakes.RaiseStake1(2 * stake);
    if (code) {
        MoneyFail(code);
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    // Obliges the client to hit next: WaitDecision refuses a stand, a split or another double
    // while this is 1.
    r.doubleState = 1;
    AddAmount("MONEYLEFT", left - stake);
    ch.ReleasePacket();
    r.state = kSendDouble;
}

void Step::Split()
{
    const char* answer = "SPLITANSWER";
    if (r.hand.count != 2) {
        Refuse(answer, "You can't do a split if you don't have exactly two cards");
        return;
    }
    // The second hand carries the same stake as the first. It is placed before the cards are
    // compared, which is why the branch for unequal cards has to clear stake2 before kFail takes
    // the stakes.
    if (int code = stakes.PlaceStake2(r.stake1)) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    Card first = r.hand.cards[0];
    Card second = r.hand.cards[1];
    // Counts are compared, not ranks, so a king and a ten can be split.
    if (CountValue(first.value) != CountValue(second.value)) {
        // No second hand comes into play, so it has no stake to lose with the others.
        r.stake2 = 0;
        Refuse(answer, "You don't have two cards with the same value");
        return;
    }
    ch.BeginPacket();
    ch.AddCommand(answer);
    Card moved, new1, new2;
    // The chain stops at its first failure, possibly with a card already moved. That is tolerable
    // only because Fail ends the game and the hands are not played on.
    if (!lumbra::TakeTopCard(r.hand, moved.suit, moved.value) ||
        !lumbra::AddCardToHand(r.splitHand, moved.suit, moved.value) ||
        !lumbra::TakeTopCard(r.deck, new1.suit, new1.value) ||
        !lumbra::TakeTopCard(r.deck, new2.suit, new2.value)) {
        Fail("Couldn't take a new card for player");
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    AddCard("NEWHAND1CARD", new1);
    lumbra::AddCardToHand(r.hand, new1.suit, new1.value);
    AddCard("NEWHAND2CARD", new2);
    lumbra::AddCardToHand(r.splitHand, new2.suit, new2.value);
    double left = 0;
    if (int code = stakes.MoneyLeft(left)) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    AddAmount("MONEYLEFT", left);
    if (IsAce(first) && IsAce(moved))
        r.splitAces = 1;
    // The first of the two hands is now in play. NextHand raises this to 2 when the split hand
    // follows, and does not touch splitAces, so the one-card rule covers both hands.
    r.splitState = 1;
    ch.ReleasePacket();
    r.state = kSendSplit;
}

// Comes after the last hand is finished and before the dealer draws. The client has to send this
// request even when it insures nothing, because both hand tags and both flags are required; any
// value other than the accepted word counts as no.
void Step::WaitInsurance()
{
    if (!lumbra::TakeRequest(ch))
        return;
    if (!ch.IsCommand("INSURANCE")) {
        lumbra::ReplyUnexpected(ch, "INSURANCE");
        r.state = kFail;
        return;
    }
    ch.BeginPacket();
    ch.AddCommand("INSURANCEANSWER");
    r.insurance1 = 0;
    r.insurance2 = 0;
    // The four tags in their order, each searched after the one before.
    struct Question {
        const char* tag;
        const char* missingTag;
        const char* missingFlag;
        const char* missingData;
        // A pointer to member lets one loop body set either flag of the record.
        int32_t BlackJackServerRecord::*flag;
    };
    static constexpr Question kQuestions[] = {
        {"INSURANCE1", "Can't find tag INSURANCE1", "Can't find tag INSURANCEFLAG (1)",
         "Can't get insuranceflag data (1)", &BlackJackServerRecord::insurance1},
        {"INSURANCE2", "Can't find tag INSURANCE2", "Can't find tag INSURANCEFLAG (2)",
         "Can't get insuranceflag data (2)", &BlackJackServerRecord::insurance2},
    };
    for (const Question& q : kQuestions) {
        if (!ch.FindTag(q.tag)) {
            Fail(q.missingTag);
            return;
        }
        if (!ch.FindTag("INSURANCEFLAG")) {
            Fail(q.missingFlag);
            return;
        }
        const char* value = ch.TagValue();
        if (!value) {
            Fail(q.missingData);
            return;
        }
        // Only the exact, lower-case word insures.
        if (std::strcmp(value, "yes") == 0)
            r.*q.flag = 1;
    }
    bool upAce = r.dealerHand.count > 0 && IsAce(r.dealerHand.cards[0]);
    // Insurance needs an ace as the dealer's up card and a finished hand to attach to. Without a
    // split hand2Done is empty, so asking to insure the second hand fails.
    if ((r.insurance1 && !(upAce && r.hand1Done.count > 0)) ||
        (r.insurance2 && !(upAce && r.hand2Done.count > 0))) {
        Fail("Invalid insurance request (hand1)");
        return;
    }
    double balance = 0;
    if (int code = services.GetMoney(userId, balance)) {
        MoneyFail(code);
        return;
    }
    // The price is half the stake as it stands now, so a stake of 20 is insured for 10.
    if (r.insurance1)
        if (int code = stakes.PlaceInsurance1(r.stake1 / 2)) {
            MoneyFail(code);
            return;
        }
    if (r.insurance2)
        if (int code = stakes.PlaceInsurance2(r.stake2 / 2)) {
            MoneyFail(code);
            return;
        }
    double left = 0;
    if (int code = stakes.MoneyLeft(left)) {
        MoneyFail(code);
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    AddAmount("MONEYLEFT", left);
    ch.ReleasePacket();
    r.state = kSendInsurance;
}

// Draws only as many dealer cards as the result depends on, and puts them both in dealerHand and
// in drawn. Returns false when a card can't be taken from the deck.
bool Step::DealerDraws(std::vector<Card>& drawn)
{
    const Card& up = r.dealerHand.cards[0];
    bool upCouldBeNatural = r.dealerHand.count > 0 && (IsAce(up) || IsTenCard(up));
    // Against a natural only a dealer's natural matters, and only an ace or a ten-count card can
    // grow into one. With a nine up no card is drawn, and PayoutFactor compares 21 with 9.
    DrawMode naturalMode = upCouldBeNatural ? DrawMode::OneCard : DrawMode::None;
    DrawMode mode = DrawMode::Normal;
    int32_t low1 = LowTotal(r.hand1Done);
    if (r.splitState != 2) {
        if (low1 >= 22)
            mode = DrawMode::None;
        else if (low1 == 21 && IsNatural(r.hand1Done))
            mode = naturalMode;
    } else {
        // After a split the draw is shortened only when both hands are busted or both are two-card
        // 21s. One busted hand beside a two-card 21 still gets the normal draw.
        int32_t low2 = LowTotal(r.hand2Done);
        if (low1 >= 22 && low2 >= 22)
            mode = DrawMode::None;
        else if (low1 == 21 && low2 == 21 && IsNatural(r.hand1Done) && IsNatural(r.hand2Done))
            mode = naturalMode;
    }
    // An insured hand must see whether the dealer has a natural.
    if (mode == DrawMode::None && (r.insurance1 || r.insurance2))
        mode = DrawMode::OneCard;

    auto take = [&] {
        Card c;
        if (!lumbra::TakeTopCard(r.deck, c.suit, c.value))
            return false;
        lumbra::AddCardToHand(r.dealerHand, c.suit, c.value);
        drawn.push_back(c);
        return true;
    };
    if (mode == DrawMode::OneCard)
        return take();
    // An ace alone counts 11. A two makes it 13, and a king then makes the soft sum 23, so
    // BestTotal falls back to the hard 13 and the dealer draws again. A busted total is above 16
    // and ends the loop as well.
    if (mode == DrawMode::Normal)
        // The dealer stands on every 17, soft 17 included.
        while (BestTotal(r.dealerHand) <= 16)
            if (!take())
                return false;
    return true;
}

// Finishes the round: the dealer draws first, since both factors and the insurance depend on the
// complete dealer hand, then the stakes are settled, and the balance is read last so that it
// reflects the settlements.
void Step::WaitDealerCards()
{
    if (!lumbra::TakeRequest(ch))
        return;
    if (!ch.IsCommand("WANTDEALERCARDS")) {
        lumbra::ReplyUnexpected(ch, "WANTDEALERCARDS");
        r.state = kFail;
        return;
    }
    const char* answer = "WANTDEALERCARDSANSWER";
    ch.BeginPacket();
    ch.AddCommand(answer);
    std::vector<Card> drawn;
    if (!DealerDraws(drawn)) {
        Fail("Couldn't take dealercard");
        return;
    }
    ch.AddAnswer(lumbra::kAnswerOk);
    ch.AddTag("NUMCARDDEALER");
    // Counts only the cards drawn now, which can be 0. The up card went out with FIRSTDEALANSWER.
    lumbra::SetLongValue(ch, static_cast<int32_t>(drawn.size()));
    for (const Card& c : drawn)
        AddCard("DEALERCARD", c);

    bool split = r.splitState == 2;
    double factor1 = PayoutFactor(r, r.hand1Done);
    double factor2 = split ? PayoutFactor(r, r.hand2Done) : 0;
    bool dealerNatural = IsNatural(r.dealerHand);
    const char* ins1 = "NOPLAY";
    const char* ins2 = "NOPLAY";
    int code = factor1 != 0 ? stakes.SettleStake1(factor1) : stakes.ForfeitStake1();
    // Each further settlement runs only while code is 0, so the first error is the one reported
    // and nothing more is settled after it.
    if (code == 0)
        code = factor2 != 0 ? stakes.SettleStake2(factor2) : stakes.ForfeitStake2();
    // Insurance is settled apart from the hand. Against a dealer's natural a 20 loses its stake
    // with factor 0, while its insurance is paid and flagged as won.
    if (code == 0 && r.insurance1) {
        code = dealerNatural ? stakes.PayInsurance1() : stakes.ForfeitInsurance1();
        ins1 = dealerNatural ? "WIN" : "LOOSE";
    }
    if (code == 0 && split && r.insurance2) {
        code = dealerNatural ? stakes.PayInsurance2() : stakes.ForfeitInsurance2();
        ins2 = dealerNatural ? "WIN" : "LOOSE";
    }
    double left = 0;
    if (code == 0)
        code = stakes.MoneyLeft(left);
    if (code) {
        Refuse(answer, services.DbErrorName(code));
        return;
    }
    AddAmount("MONEYLEFT", left);
    // All four flags are sent every time, and NOPLAY marks a second hand or an insurance that was
    // not in play.
    ch.AddTag("WINFLAG1");
    ch.SetValue(WinFlag(factor1));
    ch.AddTag("WINFLAG2");
    ch.SetValue(split ? WinFlag(factor2) : "NOPLAY");
    ch.AddTag("WININS1FLAG");
    ch.SetValue(ins1);
    ch.AddTag("WININS2FLAG");
    ch.SetValue(ins2);
    ch.ReleasePacket();
    r.state = kSendDealerCards;
}

// States 15, 17 and 19: one command is accepted and answered "ok", anything else is
// unexpected.
void Step::WaitFor(const char* command, int32_t next)
{
    switch (lumbra::AnswerPlainRequest(ch, command)) {
    case lumbra::RequestTaken::Expected:
        r.state = next;
        break;
    case lumbra::RequestTaken::Other:
        r.state = kFail;
        break;
    case lumbra::RequestTaken::None:
        break;
    }
}

// Handles one state per call. Returns 0 while the game goes on, -1 once it has ended and -2 after
// a failure has been sent and the stakes taken.
int Step::Run()
{
    ch.Flush();
    switch (r.state) {
    case kWaitClientInit:
        WaitClientInit();
        break;
    case kSendClientInit:
        SendThen(kWaitBeginPlay);
        break;
    case kWaitBeginPlay:
        WaitBeginPlay();
        break;
    case kSendBeginPlay:
        SendThen(kWaitFirstDeal);
        break;
    case kWaitFirstDeal:
        WaitFirstDeal();
        break;
    case kFirstDeal:
        FirstDeal();
        break;
    // After each of these answers a hand is still in play, either the same one or the split hand
    // that follows it, so they all return to the decision.
    case kSendFirstDeal:
    case kSendPlayerHit:
    case kSendNextHand:
    case kSendDouble:
    case kSendSplit:
        SendThen(kWaitDecision);
        break;
    case kWaitDecision:
        WaitDecision();
        break;
    case kPlayerStand:
        PlayerStand();
        break;
    case kDouble:
        Double();
        break;
    case kPlayerHit:
        PlayerHit();
        break;
    case kWaitEndPlay:
        WaitFor("ENDPLAY", kSendEndPlay);
        break;
    case kSendEndPlay:
        SendThen(kWaitBeginPlay);
        break;
    case kWaitLeaveEndPlay:
        WaitFor("ENDPLAY", kSendLeaveEndPlay);
        break;
    case kSendLeaveEndPlay:
        SendThen(kWaitClientExit);
        break;
    case kWaitClientExit:
        WaitFor("CLIENTEXIT", kSendClientExit);
        break;
    case kSendClientExit:
        SendThen(kOver);
        break;
    // Both states give -1, so stepping a finished game again changes nothing.
    case kOver:
    case kEnded:
        r.state = kEnded;
        return -1;
    // While Send reports false the state stays kFail and the next call tries again. The stakes are
    // taken once it succeeds, and kFatal keeps that from being repeated.
    case kFail:
        if (!ch.Send())
            break;
        GameServerRemove(r, userId, services);
        r.state = kFatal;
        return -2;
    case kFatal:
        return -2;
    case kWaitDealerCards:
        WaitDealerCards();
        break;
    case kSendHandsDone:
        SendThen(kWaitInsurance);
        break;
    case kSendInsurance:
        SendThen(kWaitDealerCards);
        break;
    case kSendDealerCards:
        SendThen(kWaitEndPlay);
        break;
    case kWaitInsurance:
        WaitInsurance();
        break;
    case kSplit:
        Split();
        break;
    default: // 10, 11 and 13: nothing to do
        break;
    }
    return 0;
}

} // namespace

// The caller owns the record and passes it to each ServerStep until ServerFree.
std::unique_ptr<BlackJackServerRecord> ServerInit(const char* gameName, GameServerServices& services)
{
    auto r = std::make_unique<BlackJackServerRecord>();
    lumbra::SetServerGameName(r->gameName, gameName, services);
    return r;
}

// Leaves the caller's pointer null, so a second call does nothing.
void ServerFree(std::unique_ptr<BlackJackServerRecord>& record)
{
    record.reset();
}

int ServerStep(BlackJackServerRecord& r, MessageChannel& channel, int32_t userId,
               GameServerServices& services)
{
    return Step(r, channel, userId, services).Run();
}

// Passes on the code of a failed dbRead; unsuitable data gives -1 from LoadRecordData. In either
// case r keeps its former contents.
int GameServerLoad(BlackJackServerRecord& r, int32_t userId, const char* game, GameServerServices& services,
                   const char* file)
{
    std::vector<uint8_t> data;
    int code = lumbra::dbRead(userId, game, kRecordName, 0, data, file);
    if (code != 0) {
        services.ReportPlaybackError("GameServerLoad: dbRead returned error (trying to load game data)");
        return code;
    }
    return LoadRecordData(r, data, services);
}

int LoadRecordData(BlackJackServerRecord& r, std::span<const uint8_t> data, GameServerServices& services)
{
    // The size must match exactly, so longer data is refused just as shorter data is.
    if (data.size() != kRecordSize) {
        services.ReportPlaybackError(
            "GameServerLoad: size of data read is invalid (trying to load game data)");
        return -1;
    }
    std::optional<BlackJackServerRecord> loaded = ParseRecord(data);
    if (!loaded || !IsPlayableRecord(*loaded)) {
        services.ReportPlaybackError("GameServerLoad: data read is invalid (trying to load game data)");
        return -1;
    }
    // Assigned only after the size, the parsing and the playability test have passed, so a failed
    // load can't leave a half-filled record.
    r = *loaded;
    return 0;
}

// Takes all four stakes from the player's money. Each one is zeroed after it is subtracted, so
// calling this again takes nothing more: two stakes of 10 cost 20 once.
void GameServerRemove(BlackJackServerRecord& r, int32_t userId, GameServerServices& services)
{
    for (double* stake : {&r.stake1, &r.stake2, &r.insuranceStake1, &r.insuranceStake2}) {
        services.SubtractMoney(userId, *stake);
        *stake = 0;
    }
}

} // namespace bj
