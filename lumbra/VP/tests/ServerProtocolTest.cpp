// Whole exchanges through a joined channel pair, with stacked decks.
#include <gtest/gtest.h>

#include "lumbra/VP/tests/VpHarness.h"

namespace vp {
namespace {

using test::CardTags;
using test::Concat;
using test::Describe;
using test::Harness;
using test::TagPairs;

// The pairs stand in the order the server must write them, because Describe joins tags in sequence
// and a swapped tag makes the texts differ. Here WONNR comes before the cards, while the final
// answer carries it after them.
TagPairs FirstDealAnswer(int rank, const std::vector<std::string>& cards)
{
    return Concat({{"command", "FIRSTDEALANSWER"}, {"answer", "ok"}, {"WONNR", std::to_string(rank)}},
                  CardTags(cards));
}

// The amounts are passed as text because the comparison is made on text: "15.000000" matches, "15"
// would not.
TagPairs FinalDealAnswer(const std::vector<std::string>& cards, int rank, const char* won, const char* left)
{
    return Concat(Concat({{"command", "FINALDEALANSWER"}, {"answer", "ok"}}, CardTags(cards)),
                  {{"WONNR", std::to_string(rank)}, {"MONEYWON", won}, {"MONEYLEFT", left}});
}

// One hand is followed through the channel, and the record and the balance are checked between the
// requests, so that a wrong step shows where it happens and not just in the final sum.
TEST(VideoPokerProtocol, AWholeHandWithHoldsThenTheLeaveSequence)
{
    Harness h(100.0);
    auto init = h.Exchange({{"command", "CLIENTINIT"}});
    EXPECT_EQ(Describe(init), "command=CLIENTINITANSWER answer=ok MONEYAMOUNT=100.000000");

    // The stack has to be set before BEGINPLAY, which shuffles with these draws. The first five
    // cards are the deal, and the last three fill the slots that are not held.
    h.Stack({"JH", "JD", "4C", "8S", "2H", "JC", "5D", "9S"});
    h.BeginPlay();
    EXPECT_EQ(h.services.resets, 1) << "BEGINPLAY starts a new round of the playback logs";

    auto first = h.FirstDeal("5.000000", "1.000000");
    EXPECT_EQ(Describe(first), Describe(FirstDealAnswer(1, {"JH", "JD", "4C", "8S", "2H"})));
    EXPECT_EQ(h.services.balance, 100.0) << "no money moves at the first deal";
    // 52 cards less the five dealt.
    EXPECT_EQ(h.record->deck.count, 47);
    // The stake is bet times coin value, 5 * 1. It is recorded here but not yet taken from the
    // balance.
    EXPECT_EQ(h.record->stake, 5.0);

    // Slots 1 and 2 are held, so JC, 5D and 9S go to slots 3 to 5. Three jacks are rank 3 and pay
    // 3 per coin: 3 * 5 * 1 = 15, and 100 - 5 + 15 = 110.
    auto final = h.FinalDeal("11000");
    EXPECT_EQ(Describe(final),
              Describe(FinalDealAnswer({"JH", "JD", "JC", "5D", "9S"}, 3, "15.000000", "110.000000")));
    EXPECT_EQ(h.services.balance, 110.0);
    EXPECT_EQ(h.record->money, 110.0);
    EXPECT_EQ(h.record->stake, 0.0) << "a settled hand leaves nothing to forfeit";

    EXPECT_EQ(Describe(h.Exchange({{"command", "ENDPLAY"}})), "command=ENDPLAYANSWER answer=ok");
    // The next hand, left right after BEGINPLAYANSWER.
    h.BeginPlay();
    // ENDPLAY is accepted here in place of FIRSTDEAL, so a player can leave without having bet.
    EXPECT_EQ(Describe(h.Exchange({{"command", "endplay"}})), "command=ENDPLAYANSWER answer=ok");
    EXPECT_EQ(Describe(h.Exchange({{"command", "CLIENTEXIT"}})), "command=CLIENTEXITANSWER answer=ok");
    // After the exit answer the server sends nothing more, and its step result changes from 0 to
    // -1 to report the normal end, as distinct from the -2 of a failure.
    EXPECT_EQ(h.Idle(3), 0);
    EXPECT_EQ(h.last, -1);
    EXPECT_EQ(h.record->state, kEnded);
}

TEST(VideoPokerProtocol, SettlementOfTheEdgeCases)
{
    // In each row balanceAfter is balance - bet * coinValue + won. The royal flush stakes 5 * 0.25
    // = 1.25 and ends at 100 - 1.25 + 1250 = 1348.75.
    struct Case {
        const char* name;
        double balance;
        std::vector<std::string> deck; // dealt first, then the replacements
        const char* bet;
        const char* coinValue;
        const char* holds;
        std::vector<std::string> finalHand;
        int rank;
        const char* won;
        double balanceAfter;
    };
    // The fractional row charges the full bet of 2.5 but is paid as two coins: 100 - 2.5 + 2 =
    // 99.5. In the last row slots 1 and 5 are open, so KH goes to slot 1 and 2C to slot 5.
    const Case cases[] = {
        {"royal flush at five coins of 0.25",
         100.0,
         {"AS", "KS", "QS", "JS", "2D", "TS"},
         "5.000000",
         "0.250000",
         "11110",
         {"AS", "KS", "QS", "JS", "TS"},
         9,
         "1250.000000",
         1348.75},
        {"losing hand at three coins of 1",
         100.0,
         {"2C", "5D", "9H", "JS", "4C", "3D", "7S", "8C", "TD", "KH"},
         "3.000000",
         "1.000000",
         "00000",
         {"3D", "7S", "8C", "TD", "KH"},
         0,
         "0.000000",
         97.0},
        {"stand pat on a flush, one coin of 5",
         10.0,
         {"2H", "7H", "9H", "JH", "KH"},
         "1",
         "5",
         "11111",
         {"2H", "7H", "9H", "JH", "KH"},
         5,
         "25.000000",
         30.0},
        {"a fractional bet falls to the row below",
         100.0,
         {"AC", "AD", "4C", "8S", "2H", "3D", "5S", "9C"},
         "2.5",
         "1",
         "11000",
         {"AC", "AD", "3D", "5S", "9C"},
         1,
         "2.000000",
         99.5},
        {"the whole balance at stake",
         25.0,
         {"2C", "5D", "9H", "JS", "4C"},
         "5",
         "5",
         "11111",
         {"2C", "5D", "9H", "JS", "4C"},
         0,
         "0.000000",
         0.0},
        {"the held cards stay and the draw goes in slot order",
         100.0,
         {"3H", "KD", "3S", "KC", "8D", "KH", "2C"},
         "4",
         "0.25",
         "01110",
         {"KH", "KD", "3S", "KC", "2C"},
         3,
         "3.000000",
         102.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row keeps the balance, deck and state of one case out of the
        // next.
        Harness h(c.balance);
        h.Stack(c.deck);
        h.Start();
        auto first = h.FirstDeal(c.bet, c.coinValue);
        ASSERT_TRUE(first && first->size() > 1 && (*first)[1].second == "ok") << Describe(first);
        char left[64];
        // "%f" writes six decimals, the form in which the server sends MONEYLEFT.
        std::snprintf(left, sizeof left, "%f", c.balanceAfter);
        EXPECT_EQ(Describe(h.FinalDeal(c.holds)),
                  Describe(FinalDealAnswer(c.finalHand, c.rank, c.won, left)));
        EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter);
        EXPECT_EQ(h.last, 0);
    }
}

TEST(VideoPokerProtocol, BetAndCoinValueChecks)
{
    struct Case {
        double balance;
        const char* bet;
        const char* coinValue;
        const char* answer; // "ok" or the errormsg
    };
    // The first two rows sit on both sides of the limit: a stake of 5 * 5 needs a balance of 25.
    // NaN has rows of its own because every ordered comparison with it is false, so a check
    // written as "below 1 or above 5" would let it through. Text that is not a number gets a
    // different message from a number out of range.
    const Case cases[] = {
        {24.99, "5.000000", "5.000000", "Invalid bet amount"},
        {25.0, "5.000000", "5.000000", "ok"},
        {100, "1", "0.5", "Invalid coin value"},
        {100, "1", "1.000000", "ok"},
        {100, "1", "0.250000", "ok"},
        {100, "1", "0.2500001", "Invalid coin value"},
        {100, "1", "nan", "Invalid coin value"},
        {100, "1", "inf", "Invalid coin value"},
        {100, "1", "-1", "Invalid coin value"},
        {100, "1", "x", "Can't get coin value data"},
        {100, "1", "", "Can't get coin value data"},
        {100, "0.999", "1", "Invalid bet amount"},
        {100, "5.0001", "1", "Invalid bet amount"},
        {100, "nan", "1", "Invalid bet amount"},
        {100, "NAN", "1", "Invalid bet amount"},
        {100, "-nan", "1", "Invalid bet amount"},
        {100, "inf", "1", "Invalid bet amount"},
        {100, "-inf", "1", "Invalid bet amount"},
        {100, "1e308", "1", "Invalid bet amount"},
        {100, "abc", "1", "Can't get bet data"},
        {100, "1.5", "1", "ok"},
        {100, " 3", "1", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("BET=") + c.bet + " COINVALUE=" + c.coinValue);
        Harness h(c.balance);
        h.Start();
        auto first = h.FirstDeal(c.bet, c.coinValue);
        ASSERT_TRUE(first && first->size() >= 2) << Describe(first);
        // No deck is stacked here, so an accepted bet is judged by its answer tag and not by its
        // cards.
        if (std::string(c.answer) == "ok") {
            EXPECT_EQ((*first)[1].second, "ok") << Describe(first);
            EXPECT_EQ(h.last, 0);
        } else {
            // A refusal carries these three tags and no cards. It also ends the session, since the
            // step result becomes -2.
            EXPECT_EQ(Describe(first),
                      std::string("command=FIRSTDEALANSWER answer=fail errormsg=") + c.answer);
            EXPECT_EQ(h.last, -2);
        }
        EXPECT_EQ(h.services.balance, c.balance) << "no money moves at the first deal";
    }
}

TEST(VideoPokerProtocol, CommandsAndTagsIgnoreCaseAndHoldsOtherThanYesCountAsNo)
{
    Harness h(100.0);
    h.Stack({"AS", "KS", "QS", "JS", "TS", "2C", "3C", "4C", "5C", "6C"});
    EXPECT_EQ(Describe(h.Exchange({{"COMMAND", "clientinit"}})),
              "command=CLIENTINITANSWER answer=ok MONEYAMOUNT=100.000000");
    EXPECT_EQ(Describe(h.Exchange({{"Command", "BeginPlay"}})), "command=BEGINPLAYANSWER answer=ok");
    // COINVALUE is sent ahead of BET to show that the server does not depend on the order of the
    // request's tags.
    auto first = h.Exchange({{"command", "firstdeal"}, {"coinvalue", "1"}, {"bet", "1"}});
    EXPECT_EQ(Describe(first), Describe(FirstDealAnswer(9, {"AS", "KS", "QS", "JS", "TS"})));
    // Only the first card is kept: "YES" is yes, everything else is no.
    auto final = h.Exchange({{"command", "FinalDeal"},
                             {"hold1", "YES"},
                             {"HOLD2", "y"},
                             {"HOLD3", ""},
                             {"HOLD4", "true"},
                             {"HOLD5", "1"}});
    // AS is kept and 2C to 5C are drawn, which makes a straight with the ace low: rank 4, paying 4
    // on a stake of 1, so 100 - 1 + 4 = 103.
    EXPECT_EQ(Describe(final),
              Describe(FinalDealAnswer({"AS", "2C", "3C", "4C", "5C"}, 4, "4.000000", "103.000000")));
}

TEST(VideoPokerProtocol, NothingIsAnsweredBeforeARequestOrWhileTheAnswerCannotGo)
{
    Harness h;
    // Waiting for a request is not an error: the result stays 0 and no packet goes out.
    EXPECT_EQ(h.Idle(5), 0);
    EXPECT_EQ(h.last, 0);
    // A refused send is tried again on the next step.
    auto* link = static_cast<lumbra::LoopbackLink*>(h.server.GetLink());
    // The refusal is set on the server's link, so the client's request still gets through and just
    // the answer is held back.
    link->SetRefusing(true);
    h.client.BeginPacket();
    h.client.AddCommand("CLIENTINIT");
    ASSERT_EQ(h.client.Send(), 1);
    EXPECT_EQ(h.Idle(5), 0);
    // The request has already been taken in, and the server stays in its sending state. The answer
    // is therefore kept for a later step and the client need not ask again.
    EXPECT_EQ(h.record->state, kSendClientInit);
    link->SetRefusing(false);
    EXPECT_EQ(h.Idle(1), 1);
    EXPECT_EQ(h.record->state, kWaitBeginPlay);
}

TEST(VideoPokerProtocol, UnusedStatesDoNothing)
{
    // The state is set directly because GameServerLoad refuses records in this range. A request is
    // left waiting so that the test also shows it does not move the machine.
    for (int32_t state = 8; state <= 14; ++state) {
        Harness h;
        h.record->state = state;
        h.client.BeginPacket();
        h.client.AddCommand("CLIENTINIT");
        h.client.Send();
        EXPECT_EQ(h.Idle(3), 0) << state;
        EXPECT_EQ(h.last, 0) << state;
        EXPECT_EQ(h.record->state, state);
    }
}

} // namespace
} // namespace vp
