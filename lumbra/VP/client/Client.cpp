// ClientStep: the Video Poker client's state machine, one state at a time.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/ClientFrame.h"

namespace vp {

using namespace client;
using lumbra::AnswerCheck;
using lumbra::AnswerNames;
using lumbra::MessageChannel;

namespace {

// The hold buttons take rows 13 to 17, one for each card slot.
constexpr int kRowDeal = 11, kRowHold1 = 13;
// Half a cent: from this difference on, WaitFinalDeal treats the server's and the client's money
// as unequal.
constexpr double kCent = 0.005;

using lumbra::kBeginPlayAnswer;
using lumbra::kClientInitAnswer;
using lumbra::kFirstDealAnswer;
constexpr AnswerNames kFinalDealAnswer{"FINALDEALANSWER",
                                       "WAITFINALDEALANSWER: Invalid answerstring: wanted FINALDEALANSWER",
                                       "WAITFINALDEALANSWER: Answer != ok"};
constexpr AnswerNames kEndPlayAnswer{"ENDPLAYANSWER",
                                     "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                                     "WAITENDPLAYANSWER: Answer != ok"};
// Expects the same answer as kEndPlayAnswer; only the texts differ, so a message tells whether the
// failure came while quitting or between rounds.
constexpr AnswerNames kQuitEndPlayAnswer{"ENDPLAYANSWER",
                                         "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                                         "WAITENDPLAYQUITANSWER: Answer != ok"};
constexpr AnswerNames kClientExitAnswer{"CLIENTEXITANSWER",
                                        "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
                                        "WAITCLIENTEXITANSWER: Answer != ok"};

// Six decimals are written, so 0.25 goes out as 0.250000. The tag must be added first, as the
// value belongs to it.
void AddAmount(MessageChannel& ch, const char* tag, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    ch.AddTag(tag);
    ch.SetValue(text);
}

// WONNR: missing is a failure; a value that does not read as 0 to 9 leaves the rank.
void ReadRank(AnswerCheck& a, MessageChannel& ch, int32_t& rank, const char* missing)
{
    a.Tag("WONNR", missing);
    if (!a)
        return;
    const char* text = ch.TagValue();
    char* end = nullptr;
    // strtol stops at the first character that is not a digit, so "7x" reads as 7. Without any
    // digit end stays at text, and a number too big for long comes back as the largest long; both
    // leave the rank alone.
    const long v = text ? std::strtol(text, &end, 10) : -1;
    if (text && end != text && v >= 0 && v <= 9)
        rank = static_cast<int32_t>(v);
}

// Holds of 1, 0, 0, 1, 0 give false, true, true, false, true: the cards that have to flip.
std::array<bool, 5> NotHeld(const VideoPokerClientRecord& r)
{
    std::array<bool, 5> parts{};
    for (std::size_t i = 0; i < 5; ++i)
        parts[i] = r.cards[i].hold != 1;
    return parts;
}

// Built anew for each ClientStep call and made of references, so whatever must last beyond one
// tick belongs in the record. Step runs one state and returns the next. Messages take three states
// each, build, send and wait, with f doing the common part and kFailWriteCfg as its failure state.
// A round goes from BEGINPLAY through betting, FIRSTDEAL, hold, FINALDEAL and ENDPLAY back to
// BEGINPLAY.
class Machine {
public:
    Machine(VideoPokerClientRecord& r, MessageChannel& ch, ClientHost& host, int& result)
        : r(r), ch(ch), host(host), result(result), f{ch, r.message, r.state, kFailWriteCfg}
    {
    }

    int32_t Step()
    {
        switch (r.state) {
        case kFirstDealSetup:
            host.DisableChipButtons();
            StaggerFlips(r.flip, {true, true, true, true, true});
            if (host.Animations())
                host.FlipSound(true);
            return kFirstDealFlip;
        case kFirstDealFlip:
            if (!Flip(FlipKind::Deal))
                return f.Stay();
            host.LightPaytable(static_cast<int>(r.money.coinsBet), r.rank);
            return kHoldSetup;
        case kFinalDealSetup:
            host.DrawMoneyPanel(false);
            if (host.Animations()) {
                StaggerFlips(r.flip, NotHeld(r));
                host.FlipSound(true);
            }
            return kFinalDealFlip;
        case kFinalDealFlip:
            return FinalDealFlip();
        case kDrawSetup:
            // The cards not held flip twice: here, before FINALDEAL is built, and again in
            // kFinalDealSetup once the answer has brought their new values.
            host.DisableGameButtons();
            host.DrawMoneyPanel(false);
            if (host.Animations()) {
                StaggerFlips(r.flip, NotHeld(r));
                host.FlipSound(true);
            }
            return kDrawFlip;
        case kDrawFlip:
            return Flip(FlipKind::Draw) ? kBuildFinalDeal : f.Stay();
        case kBuildClientInit:
            return f.Build("CLIENTINIT", kSendClientInit, [this] {
                // Bet, last bet and win start at zero; outside comes with the answer's
                // MONEYAMOUNT, and credits is left as it is.
                r.money.coinsBet = r.money.lastCoins = r.money.won = 0;
                r.rank = 0;
                host.PrintModeMsg();
            });
        case kSendClientInit:
            return f.Send(kWaitClientInit);
        case kWaitClientInit:
            return f.Await(
                kClientInitAnswer,
                [this](AnswerCheck& a) {
                    a.Amount("MONEYAMOUNT", r.money.outside,
                             "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT",
                             "WAITCLIENTINITANSWER: Can't get moneyamount");
                },
                [] { return kBuildBeginPlay; });
        case kBuildBeginPlay:
            return f.Build("BEGINPLAY", kSendBeginPlay, [this] {
                // Step numbers start again with each round; the change of state that follows makes
                // this 1 in ClientStep.
                r.stepCounter = 0;
                // The bet is saved before it is cleared; the other way round lastCoins would
                // become 0.
                r.money.lastCoins = r.money.coinsBet;
                r.money.coinsBet = 0;
            });
        case kSendBeginPlay:
            return f.Send(kWaitBeginPlay);
        case kWaitBeginPlay:
            return f.Await(kBeginPlayAnswer, {}, [this] {
                host.UpdateBetButtons();
                host.DrawMoneyPanel(true);
                // Replayed values are applied before the recording, so the log gets the amounts
                // the round really starts with.
                ReplayMachineState(r, host);
                host.UpdateBetButtons();
                RecordMachineState(r, host);
                return kBettingSetup;
            });
        case kBettingSetup:
            // Hold() leaves dealRequested set, so without this the Deal that ended the last round
            // would start the next one at once.
            ClearClientFlags(r);
            host.DisableGameButtons();
            host.DrawButtons();
            host.UpdateBetButtons();
            host.SetStatusMsg("Choose!");
            // Makes the first tick of Betting() open the betting, and only that one.
            r.bettingStarted = false;
            return kBetting;
        case kBetting:
            return Betting();
        case kBuildFirstDeal:
            return f.Build("FIRSTDEAL", kSendFirstDeal, [this] {
                // The bet is sent as a number of coins, with the value of one coin beside it.
                AddAmount(ch, "BET", r.money.coinsBet);
                AddAmount(ch, "COINVALUE", host.CoinValue());
            });
        case kSendFirstDeal:
            return f.Send(kWaitFirstDeal);
        case kWaitFirstDeal:
            return f.Await(
                kFirstDealAnswer,
                [this](AnswerCheck& a) {
                    ReadRank(a, ch, r.rank, "WAITFIRSTDEAL: Can't find tag WONNR");
                    ReadCards(a);
                },
                [] { return kFirstDealSetup; });
        case kHoldSetup:
            // Drops keys pressed while the cards were still turning, which would otherwise hold a
            // card or draw straight away.
            ClearClientFlags(r);
            host.DisableGameButtons();
            for (int row = kRowHold1; row < kRowHold1 + 5; ++row)
                host.EnableButton(row);
            host.EnableButton(kRowDeal);
            host.DrawButtons();
            host.SetStatusMsg("Hold and Deal...");
            return kHold;
        case kHold:
            return Hold();
        case kBuildFinalDeal:
            return f.Build("FINALDEAL", kSendFinalDeal, [this] {
                // Slots count from 0 and tags from 1, so slot 0 is sent as HOLD1; a card that is
                // not held is sent too, as a no.
                for (int i = 0; i < 5; ++i)
                    ch.AddYesNo(("HOLD" + std::to_string(i + 1)).c_str(),
                                r.cards[static_cast<std::size_t>(i)].hold == 1);
            });
        case kSendFinalDeal:
            return f.Send(kWaitFinalDeal);
        case kWaitFinalDeal:
            return WaitFinalDeal();
        case kBuildEndPlay:
            return f.Build("ENDPLAY", kSendEndPlay);
        case kSendEndPlay:
            return f.Send(kWaitEndPlay);
        case kWaitEndPlay:
            return f.Await(kEndPlayAnswer, {}, [] { return kBuildBeginPlay; });
        // Quitting happens during betting, when BEGINPLAY has already been answered, so the open
        // play is ended before CLIENTEXIT is sent.
        case kBuildQuitEndPlay:
            return f.Build("ENDPLAY", kSendQuitEndPlay);
        case kSendQuitEndPlay:
            return f.Send(kWaitQuitEndPlay);
        case kWaitQuitEndPlay:
            return f.Await(kQuitEndPlayAnswer, {}, [] { return kBuildClientExit; });
        case kBuildClientExit:
            return f.Build("CLIENTEXIT", kSendClientExit);
        case kSendClientExit:
            return f.Send(kWaitClientExit);
        case kWaitClientExit:
            return f.Await(kClientExitAnswer, {}, [] { return kLeaveWriteCfg; });
        case kLeaveWriteCfg:
            host.WriteCasinoCfg();
            return kLeave;
        case kLeave:
            // The result for ClientStep's caller: 0 while the client goes on, -1 for an ordinary
            // leave, -2 after the fatal box.
            return f.Leave(result, -1);
        case kFailWriteCfg:
            // Written before the box appears, so the configuration does not wait for the user to
            // close it.
            host.WriteCasinoCfg();
            return kFatalBox;
        case kFatalBox:
            // Switched off first, so that the sound cannot run on behind the box.
            host.FlipSound(false);
            host.Box(f.FatalText().c_str(), lumbra::kFatalErrorTitle, 0);
            return kLeaveFatal;
        case kLeaveFatal:
            return f.Leave(result, -2);
        default:
            return f.Fatal("ClientStep: Invalid state");
        }
    }

private:
    // One tick of a flip (done at once with animations off: the cards drawn flat for a
    // deal); true when it is over.
    bool Flip(FlipKind kind)
    {
        if (host.Animations()) {
            if (!StepFlips(kind, r.flip, host))
                return false;
            host.FlipSound(false);
        } else if (kind == FlipKind::Deal) {
            // Only a deal draws here. At a draw the new cards are not known yet, so with
            // animations off the old ones stay until FinalDealFlip.
            for (int slot = 0; slot < 5; ++slot)
                host.DrawCard(slot);
        }
        return true;
    }

    int32_t FinalDealFlip()
    {
        if (!Flip(FlipKind::Deal))
            return f.Stay();
        // The holds have done their work by now, in FINALDEAL and in choosing which cards flip.
        // Left set, they would carry over into the next hand. A card is redrawn because its hold
        // has changed.
        for (int slot = 0; slot < 5; ++slot)
            if (r.cards[static_cast<std::size_t>(slot)].hold == 1) {
                r.cards[static_cast<std::size_t>(slot)].hold = 0;
                host.DrawCard(slot);
            }
        host.LightPaytable(static_cast<int>(r.money.coinsBet), r.rank);
        // The win was already added to credits in WaitFinalDeal, so the amounts are the same when
        // this is skipped.
        if (host.Animations() && r.money.won != 0)
            host.StartPayout(r.money.won);
        return kBuildEndPlay;
    }

    int32_t Betting()
    {
        if (!r.bettingStarted) {
            r.bettingStarted = true;
            host.SetBettingOpen(true);
            host.UpdateBetButtons();
            host.DrawMoneyPanel(false);
        }
        // Quit is tested before Deal, so it wins when both are set.
        if (r.quitRequested)
            return kBuildQuitEndPlay;
        if (!r.dealRequested)
            return f.Stay();
        host.ShowFiveBacks();
        // Win and rank are cleared before the panel is drawn, so the last round's win is gone from
        // it when the new one starts.
        r.money.won = 0;
        r.rank = 0;
        host.DrawMoneyPanel(false);
        host.DisableGameButtons();
        host.SetBettingOpen(false);
        ClearClientFlags(r);
        return kBuildFirstDeal;
    }

    int32_t Hold()
    {
        // Deal wins over hold requests waiting in the same tick: they change no card and are
        // cleared in kBettingSetup.
        if (r.dealRequested) {
            host.DisableGameButtons();
            return kDrawSetup;
        }
        for (int slot = 0; slot < 5; ++slot) {
            int32_t& request = r.holdRequested[static_cast<std::size_t>(slot)];
            if (!request)
                continue;
            // Taken down before the change, so one press switches a card once. Two presses of a
            // key within one tick set the same flag and count as one.
            request = 0;
            int32_t& hold = r.cards[static_cast<std::size_t>(slot)].hold;
            hold = hold == 1 ? 0 : 1;
            host.DrawCard(slot);
        }
        return f.Stay();
    }

    // CARD1 to CARD5 through the range-checked card reader, into the slots once all read.
    void ReadCards(AnswerCheck& a)
    {
        lumbra::CardDeck read;
        for (int slot = 0; slot < 5; ++slot) {
            const std::string tag = "CARD" + std::to_string(slot + 1);
            a.Card(tag.c_str(), read, ("Can't find tag " + tag).c_str(),
                   ("Can't get " + tag + " data").c_str());
        }
        // After a bad or missing card the slots keep their old hand, so old and new cards do not
        // mix.
        if (!a)
            return;
        for (std::size_t i = 0; i < 5; ++i) {
            // Copied field by field so that hold survives: after FINALDEAL it still decides which
            // cards flip.
            r.cards[i].suit = read.cards[i].suit;
            r.cards[i].value = read.cards[i].value;
        }
    }

    int32_t WaitFinalDeal()
    {
        double left = 0;
        return f.Await(
            kFinalDealAnswer,
            [&](AnswerCheck& a) {
                ReadCards(a);
                ReadRank(a, ch, r.rank, "WAITFINALDEALANSWER: Can't find tag WONNR");
                double won = 0;
                a.Amount("MONEYWON", won, "WAITFINALDEALANSWER: Can't find tag MONEYWON",
                         "WAITFINALDEALANSWER: Can't get moneyWon")
                    .Require(won >= 0, "WAITFINALDEALANSWER: Can't get moneyWon")
                    .Amount("MONEYLEFT", left, "WAITFINALDEALANSWER: Can't find tag MONEYLEFT",
                            "WAITFINALDEALANSWER: Can't get moneyAmount");
                // won is kept in a local until both amounts have been read and it is known not to
                // be negative.
                if (a)
                    r.money.won = won;
                // The server sends B - stake + won; the client's parts add up to it only to
                // the cent when the amounts are not exact in binary.
                const double sum = r.money.outside + r.money.won + r.money.credits;
                // With 100 outside, 5 in credits and 2 won the sum is 107: a MONEYLEFT of 107.004
                // passes, 107.01 fails.
                if (a && std::fabs(sum - left) >= kCent) {
                    char text[200];
                    std::snprintf(text, sizeof text,
                                  "WAITFINALDEALANSWER: Server and client money amounts aren't equal! "
                                  "Server: %f Client: %f",
                                  left, sum);
                    a.Require(false, text);
                }
            },
            [this] {
                // The win moves into credits only after the comparison, whose sum takes won and
                // credits as separate amounts; added earlier, it would count twice.
                r.money.credits += r.money.won;
                return kFinalDealSetup;
            });
    }

    VideoPokerClientRecord& r;
    MessageChannel& ch;
    ClientHost& host;
    int& result;
    lumbra::ClientFrame f;
};

// Zero is refused even where low is 0, so it means "nothing to replay", and a recorded zero leaves
// the current value in place. NaN and infinity are refused as well.
bool Applicable(float v, double low, double high)
{
    return v != 0.0f && std::isfinite(v) && v >= low && v <= high;
}

} // namespace

std::unique_ptr<VideoPokerClientRecord> ClientInit()
{
    return std::make_unique<VideoPokerClientRecord>();
}

int ClientStep(VideoPokerClientRecord& r, MessageChannel& channel, ClientHost& host)
{
    // Comes before the step, so requests it raises are seen by the state that runs in this same
    // call.
    host.Replay(r.stepCounter);
    int result = 0;
    // Counts changes of state, not calls: a hundred ticks spent in kBetting are one step, so
    // replay does not depend on how long the player waited.
    const int32_t before = r.state;
    r.state = Machine(r, channel, host, result).Step();
    if (r.state != before)
        ++r.stepCounter;
    channel.Flush();
    return result;
}

// Resets the caller's own pointer, so it is null afterwards and a second call does nothing.
void ClientFree(std::unique_ptr<VideoPokerClientRecord>& r)
{
    r.reset();
}

// Turns a key into a request that a later step reads: '3' sets index 2, the third card. Other keys
// are ignored, a small 'd' among them.
void SetClientFlag(VideoPokerClientRecord& r, char key)
{
    if (key >= '1' && key <= '5')
        r.holdRequested[static_cast<std::size_t>(key - '1')] = 1;
    else if (key == 'D')
        r.dealRequested = 1;
}

// quitRequested is left alone on purpose of the flow: a quit asked for during a hand stays set
// until Betting() looks at it.
void ClearClientFlags(VideoPokerClientRecord& r)
{
    r.dealRequested = 0;
    r.holdRequested = {};
}

// A failure goes straight into the record, so the next ClientStep continues at kFailWriteCfg, and
// the caller must not set another state after false. slot must be 0 to 4, as it indexes the cards
// directly; the card's hold is not touched.
bool ReadCardTag(VideoPokerClientRecord& r, MessageChannel& channel, int slot)
{
    const std::string tag = "CARD" + std::to_string(slot + 1);
    if (!channel.FindTag(tag.c_str())) {
        r.message = "Can't find tag " + tag;
        r.state = kFailWriteCfg;
        return false;
    }
    // A fresh deck for one card, which is why the result is found at index 0.
    lumbra::CardDeck card;
    if (!lumbra::ReadCard(channel, card)) {
        r.message = "Can't get " + tag + " data";
        r.state = kFailWriteCfg;
        return false;
    }
    VpCard& c = r.cards[static_cast<std::size_t>(slot)];
    c.suit = card.cards[0].suit;
    c.value = card.cards[0].value;
    return true;
}

// The four values are handled independently: one that is unusable leaves its field as it was and
// does not keep the others from being applied.
void ReplayMachineState(VideoPokerClientRecord& r, ClientHost& host)
{
    bool applied = false;
    if (const float v = host.TakeValue(kCoinsBetButton); Applicable(v, 0, kMaxBetCoins)) {
        r.money.coinsBet = v;
        applied = true;
    }
    if (const float v = host.TakeValue(kCreditsButton); Applicable(v, 0, lumbra::kMaxAmount)) {
        r.money.credits = v;
        applied = true;
    }
    // 0.25, 1 and 5 are exact in a float, so comparing with == is reliable here.
    if (const float v = host.TakeValue(kCoinValueButton); v == 0.25f || v == 1.0f || v == 5.0f) {
        host.SetCoinValue(v);
        applied = true;
    }
    if (const float v = host.TakeValue(kMoneyOutsideButton); Applicable(v, 0, lumbra::kMaxAmount)) {
        r.money.outside = v;
        applied = true;
    }
    // Without a usable value nothing has changed, and the redrawing is left out.
    if (!applied)
        return;
    host.ShowCoinValue();
    host.ShowFiveBacks();
    host.UpdateBetButtons();
    host.DrawMoneyPanel(false);
}

// Writes the same four buttons that ReplayMachineState takes. A float keeps about seven digits, so
// 123456.78 is stored as 123456.78125 and a replayed amount can differ slightly from the original.
void RecordMachineState(const VideoPokerClientRecord& r, ClientHost& host)
{
    host.AddValue(kCoinsBetButton, static_cast<float>(r.money.coinsBet));
    host.AddValue(kCreditsButton, static_cast<float>(r.money.credits));
    host.AddValue(kCoinValueButton, static_cast<float>(host.CoinValue()));
    host.AddValue(kMoneyOutsideButton, static_cast<float>(r.money.outside));
}

} // namespace vp
