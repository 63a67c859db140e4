// Every failure answer, and what a failure costs.
#include <gtest/gtest.h>

#include <functional>

#include "lumbra/VP/tests/VpHarness.h"

namespace vp {
namespace {

using test::Describe;
using test::Harness;
using test::TagPairs;

using ReachState = std::function<void(Harness&)>;

// Each of these functions brings a new harness to the point where the server waits for the command
// in its name, so a case can send its bad request right there.
void ToClientInit(Harness&) {}
void ToBeginPlay(Harness& h)
{
    h.Exchange({{"command", "CLIENTINIT"}});
}
void ToFirstDeal(Harness& h)
{
    h.Start();
}
void ToFinalDeal(Harness& h)
{
    h.Start();
    h.FirstDeal("5", "1");
}
void ToEndPlay(Harness& h)
{
    // The deck is stacked before the deal that uses it. The first five cards are dealt and the
    // other five replace them when nothing is held; neither five holds a pair, a straight or a
    // flush.
    h.Stack({"2C", "5D", "9H", "JS", "4C", "3D", "7S", "8C", "TD", "KH"}); // a losing hand
    ToFinalDeal(h);
    h.FinalDeal("00000");
}
void ToClientExit(Harness& h)
{
    h.Start();
    // The server also takes ENDPLAY in place of a first deal, so no hand has to be played to get
    // here.
    h.Exchange({{"command", "ENDPLAY"}});
}

// Holding all five cards takes nothing from the deck, so these requests suit checks made before
// the draw. kDraw replaces all five and so reaches the deck and the settlement.
const TagPairs kHoldAll = {{"command", "FINALDEAL"}, {"HOLD1", "yes"}, {"HOLD2", "yes"},
                           {"HOLD3", "yes"},         {"HOLD4", "yes"}, {"HOLD5", "yes"}};
const TagPairs kDraw = {{"command", "FINALDEAL"}, {"HOLD1", "no"}, {"HOLD2", "no"},
                        {"HOLD3", "no"},          {"HOLD4", "no"}, {"HOLD5", "no"}};
// Five coins at 1 make a stake of 5, the amount behind the balances expected further down.
const TagPairs kBet = {{"command", "FIRSTDEAL"}, {"BET", "5"}, {"COINVALUE", "1"}};

struct FailureCase {
    const char* name;
    ReachState setup;
    TagPairs request;
    // The full list of tags in the order they are sent. It is compared as a whole, so a missing,
    // repeated or reordered tag fails the case.
    const char* answer;
};

const std::vector<FailureCase>& FailureCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<FailureCase> cases = {
        {"state 0, not CLIENTINIT",
         ToClientInit,
         {{"command", "BEGINPLAY"}},
         "command=CLIENTINITANSWER command=BEGINPLAYanswer answer=fail errormsg=Got BEGINPLAY wanted "
         "CLIENTINIT"},
        {"state 0, no command",
         ToClientInit,
         {{"x", "1"}},
         "command=CLIENTINITANSWER command=unknowncommand answer=fail errormsg=Got unknowncommand wanted "
         "CLIENTINIT"},
        {"state 0, the money call fails",
         [](Harness& h) { h.services.failures["GetMoney"] = {-3}; },
         {{"command", "CLIENTINIT"}},
         "command=CLIENTINITANSWER answer=fail errormsg=DB_CUSTOMER_NOT_FOUND_ERR"},
        {"state 2, not BEGINPLAY", ToBeginPlay, kBet,
         "command=BEGINPLAYANSWER command=FIRSTDEALanswer answer=fail errormsg=Got FIRSTDEAL wanted "
         "BEGINPLAY"},
        {"state 4, neither FIRSTDEAL nor ENDPLAY", ToFirstDeal, kHoldAll,
         "command=FINALDEALanswer answer=fail errormsg=Expected FIRSTDEAL/ENDPLAY command at this point"},
        {"FIRSTDEAL without BET",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"COINVALUE", "1"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Can't find bet tag"},
        {"FIRSTDEAL, BET no number",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "five"}, {"COINVALUE", "1"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Can't get bet data"},
        {"FIRSTDEAL, BET 6",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "6"}, {"COINVALUE", "1"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Invalid bet amount"},
        {"FIRSTDEAL without COINVALUE",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "5"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Can't get coin value"},
        {"FIRSTDEAL, COINVALUE no number",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "5"}, {"COINVALUE", "?"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Can't get coin value data"},
        {"FIRSTDEAL, COINVALUE 0.5",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "5"}, {"COINVALUE", "0.5"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Invalid coin value"},
        {"FIRSTDEAL above the balance",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "5"}, {"COINVALUE", "5"}},
         "command=FIRSTDEALANSWER answer=fail errormsg=Invalid bet amount"},
        {"FIRSTDEAL on a deck already dealt from",
         [](Harness& h) {
             h.Start();
             // A first deal wants an untouched deck; 47 is the count left after five of 52 cards
             // are dealt.
             h.record->deck.count = 47;
         },
         kBet, "command=FIRSTDEALANSWER answer=fail errormsg=Numberofcards when firstdeal is incorrect"},
        {"FIRSTDEAL, cards that cannot be taken",
         [](Harness& h) {
             h.Start();
             // Cards come off the end of the deck, so the first deal takes indexes 51 down to 47.
             // Value 0 and suit 4 lie just outside 1 to 13 and 0 to 3. Dealing goes on after a bad
             // card, so the answer has one error for each of the two and then a closing one.
             h.record->deck.cards[51].value = 0;
             h.record->deck.cards[49].suit = 4;
         },
         kBet,
         "command=FIRSTDEALANSWER answer=fail errormsg=Couldn't take card answer=fail errormsg=Couldn't take "
         "card "
         "answer=fail errormsg=Cant take card"},
        {"state 7, not FINALDEAL",
         ToFinalDeal,
         {{"command", "ENDPLAY"}},
         "command=ENDPLAYanswer answer=fail errormsg=Expected FINALDEAL at this point"},
        {"FINALDEAL without HOLD3",
         ToFinalDeal,
         {{"command", "FINALDEAL"}, {"HOLD1", "yes"}, {"HOLD2", "no"}, {"HOLD4", "no"}, {"HOLD5", "no"}},
         "command=FINALDEALANSWER answer=fail errormsg=Can't find tag HOLD3"},
        {"FINALDEAL without any HOLD",
         ToFinalDeal,
         {{"command", "FINALDEAL"}},
         "command=FINALDEALANSWER answer=fail errormsg=Can't find tag HOLD1"},
        {"FINALDEAL with a stake above five coins",
         [](Harness& h) {
             ToFinalDeal(h);
             // The stake is an amount of money. With coins of 1 it has to lie between 1 and 5, so
             // 5.5 and the 0.5 of the next case fall just outside.
             h.record->stake = 5.5;
         },
         kHoldAll, "command=FINALDEALANSWER answer=fail errormsg=Money amount is invalid at final deal"},
        {"FINALDEAL with a stake below one coin",
         [](Harness& h) {
             ToFinalDeal(h);
             h.record->stake = 0.5;
         },
         kHoldAll, "command=FINALDEALANSWER answer=fail errormsg=Money amount is invalid at final deal"},
        {"FINALDEAL on a deck of 46",
         [](Harness& h) {
             ToFinalDeal(h);
             h.record->deck.count = 46;
         },
         kHoldAll, "command=FINALDEALANSWER answer=fail errormsg=Numberofcards when finaldeal is incorrect"},
        {"FINALDEAL, a card that cannot be taken",
         [](Harness& h) {
             ToFinalDeal(h);
             // With 47 cards left, a full redraw takes indexes 46 down to 42, so index 44 is the
             // third card drawn. The request has to be kDraw, as holding all cards would never
             // touch it.
             h.record->deck.cards[44].value = 14;
         },
         kDraw, "command=FINALDEALANSWER answer=fail errormsg=Couldn't take card"},
        {"FINALDEAL, the loss cannot be taken",
         [](Harness& h) {
             ToFinalDeal(h);
             // The service's result code becomes the error name in the answer: -8 here, -1 in the
             // next case and -3 in the CLIENTINIT case above.
             h.services.failures["SubtractMoney"] = {-8};
         },
         kDraw, "command=FINALDEALANSWER answer=fail errormsg=DB_NOT_ENOUGH_MONEY_ERR"},
        {"FINALDEAL, the balance cannot be read",
         [](Harness& h) {
             ToFinalDeal(h);
             // Set only after the setup, because CLIENTINIT reads the balance too and would fail
             // first.
             h.services.failures["GetMoney"] = {-1};
         },
         kDraw, "command=FINALDEALANSWER answer=fail errormsg=DB_INVALID_DATA_ERR"},
        {"state 15, FIRSTDEAL after FINALDEALANSWER", ToEndPlay, kBet,
         "command=FIRSTDEALanswer answer=fail errormsg=Got FIRSTDEAL wanted ENDPLAY"},
        {"state 15, BEGINPLAY",
         ToEndPlay,
         {{"command", "BEGINPLAY"}},
         "command=BEGINPLAYanswer answer=fail errormsg=Got BEGINPLAY wanted ENDPLAY"},
        {"state 17, not ENDPLAY",
         [](Harness& h) { h.record->state = kWaitLeaveEndPlay; },
         {{"command", "CLIENTEXIT"}},
         "command=CLIENTEXITanswer answer=fail errormsg=Got CLIENTEXIT wanted ENDPLAY"},
        {"state 19, not CLIENTEXIT",
         ToClientExit,
         {{"command", "BEGINPLAY"}},
         "command=BEGINPLAYanswer answer=fail errormsg=Got BEGINPLAY wanted CLIENTEXIT"},
    };
    return cases;
}

TEST(VideoPokerFailures, EveryFailureIsAnsweredOnceAndEndsTheExchange)
{
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.name);
        // A balance of 20 covers five coins at 1 but not five at 5, which cost 25; the case above
        // the balance depends on this. Each case gets its own harness because a failure leaves the
        // record in its final state.
        Harness h(20.0);
        c.setup(h);
        // A setup that had already failed would make the case check the wrong failure.
        ASSERT_EQ(h.last, 0);
        EXPECT_EQ(Describe(h.Exchange(c.request)), c.answer);
        EXPECT_EQ(h.last, -2);
        EXPECT_EQ(h.record->state, kFatal);
        // Nothing more is answered, whatever comes.
        h.client.BeginPacket();
        h.client.AddCommand("BEGINPLAY");
        h.client.Send();
        EXPECT_EQ(h.Idle(4), 0);
        EXPECT_EQ(h.last, -2);
    }
}

TEST(VideoPokerFailures, TheStakeIsForfeitedOnlyForAHandDealtAndNotSettled)
{
    struct Case {
        const char* name;
        ReachState setup;
        TagPairs request;
        double balanceAfter;
    };
    // A request refused before the deal costs nothing. Once the hand is dealt, a failure costs the
    // stake of 5, and after settlement it changes nothing more: a lost hand stays at 95 and is not
    // charged again.
    const Case cases[] = {
        {"a failed FIRSTDEAL check",
         ToFirstDeal,
         {{"command", "FIRSTDEAL"}, {"BET", "5"}, {"COINVALUE", "0.5"}},
         100.0},
        {"the balance check",
         [](Harness& h) {
             h.Start();
             // Only the record's copy of the money is lowered, below the stake of 5. The service
             // still holds 100, so a charge would show in its balance.
             h.record->money = 4.0;
         },
         kBet, 100.0},
        {"the deck check",
         [](Harness& h) {
             h.Start();
             h.record->deck.count = 51;
         },
         kBet, 100.0},
        {"a wrong command in state 7", ToFinalDeal, {{"command", "ENDPLAY"}}, 95.0},
        {"a missing HOLD tag", ToFinalDeal, {{"command", "FINALDEAL"}}, 95.0},
        {"a failure after settlement", ToEndPlay, kBet, 95.0},
        {"a failure after a winning hand",
         [](Harness& h) {
             // A full house pays 7 a coin, so five coins at 1 bring 35. Less the stake of 5, the
             // balance goes from 100 to 130, and the later failure must leave it there.
             h.Stack({"AS", "AD", "AC", "KS", "KD"});
             ToFinalDeal(h);
             h.FinalDeal("11111");
         },
         kBet, 130.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(100.0);
        c.setup(h);
        auto answer = h.Exchange(c.request);
        ASSERT_TRUE(answer) << "no answer";
        EXPECT_EQ(h.last, -2) << Describe(answer);
        // The server gets a few more turns before the balance is read, so a late or second charge
        // would be seen.
        h.Idle(3);
        EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter);
        // The stake is cleared in every case, including those where nothing was charged.
        EXPECT_EQ(h.record->stake, 0.0);
    }
}

TEST(VideoPokerFailures, GameServerRemoveChargesOnlyAnOpenHandAndOnlyOnce)
{
    struct Case {
        int32_t state;
        double charged;
    };
    // A stake recorded in any state; only 6, 7 and 25 hold a hand dealt and not settled.
    const Case cases[] = {{6, 5.0}, {7, 5.0}, {25, 5.0}, {5, 0}, {15, 0}, {16, 0}, {22, 0}, {24, 0}, {2, 0}};
    for (const Case& c : cases) {
        lumbra::testing::ScriptedServices services;
        services.balance = 100.0;
        VideoPokerServerRecord r;
        r.state = c.state;
        r.stake = 5.0;
        EXPECT_EQ(GameServerRemove(r, 1, services), 0) << c.state;
        // The second call finds no stake left, so an open hand ends at 95 and not at 90.
        EXPECT_EQ(GameServerRemove(r, 1, services), 0) << c.state;
        EXPECT_DOUBLE_EQ(services.balance, 100.0 - c.charged) << c.state;
    }
    // SubtractMoney's result comes back, and the stake is gone either way.
    lumbra::testing::ScriptedServices services;
    // A balance of 2 cannot cover the stake of 5, so the charge is refused with -8 and the balance
    // stays as it was. The stake is cleared all the same, so a later call has nothing left to
    // charge.
    services.balance = 2.0;
    VideoPokerServerRecord r;
    r.state = kWaitFinalDeal;
    r.stake = 5.0;
    EXPECT_EQ(GameServerRemove(r, 1, services), -8);
    EXPECT_EQ(r.stake, 0.0);
    EXPECT_EQ(services.balance, 2.0);
}

} // namespace
} // namespace vp
