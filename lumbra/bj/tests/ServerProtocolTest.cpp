// Refusals, unexpected requests and failed money calls: the failure answer, the end of
// the server and what the balance keeps once the pending stakes are forfeited.
#include <gtest/gtest.h>

#include <functional>

#include "lumbra/bj/testing/BjHarness.h"

namespace bj {
namespace {

using lumbra::testing::TagPairs;
using test::Describe;
using test::Harness;
using test::InsuranceRequest;
using test::Refusal;

// The failure went out and the server is dead: a step after the answer returned -2.
void ExpectDead(Harness& h)
{
    // Harness::Exchange copies the runner's last result here, so this is the outcome of the
    // refused request itself.
    EXPECT_EQ(h.last, -2);
    EXPECT_EQ(h.record->state, kFatal);
    EXPECT_EQ(h.runner.Idle(3), 0);
    // Idle is called on the runner directly and doesn't update h.last, so the result must be read
    // from the runner. It has to stay at -2: the failure is final.
    EXPECT_EQ(h.runner.LastResult(), -2);
}

// A FIRSTDEAL the server must turn down, with the starting balance and the complete answer.
struct RefusedBet {
    const char* name;
    double balance;
    TagPairs request;
    TagPairs answer;
};

// The answer name stands twice when the failure comes after the server has begun its answer: once
// for the begun answer, once for the failure. Keep this above kRefusedBets: objects in one source
// file are initialized from top to bottom, and TwiceWith copies this one while that table is being
// built.
const TagPairs kTwice = {{"command", "FIRSTDEALANSWER"}, {"command", "FIRSTDEALANSWER"}, {"answer", "fail"}};

TagPairs TwiceWith(const char* text)
{
    TagPairs p = kTwice;
    p.emplace_back("errormsg", text);
    return p;
}

class RefusedBets : public ::testing::TestWithParam<RefusedBet> {};

// No stake has been placed when a bet is refused, so nothing is forfeited and the balance stays as
// it began.
TEST_P(RefusedBets, AnswerFailAndKeepTheBalance)
{
    const RefusedBet& c = GetParam();
    Harness h(c.balance);
    h.Stack({"TS", "9H", "7D"});
    ASSERT_NO_FATAL_FAILURE(h.Start());
    EXPECT_EQ(Describe(h.Exchange(c.request)), lumbra::testing::Describe(c.answer));
    ExpectDead(h);
    EXPECT_DOUBLE_EQ(h.services.balance, c.balance);
}

// 4.99 and 500.5 lie just outside the limits of 5 and 500. "nan" is read as a number and refused
// by the range, while "ten" isn't readable and gets another text. NaN compares false with both
// limits, so a test of only "below minimum or above maximum" would let it pass. Without a BET tag
// the refusal names the answer once.
const RefusedBet kRefusedBets[] = {
    {"BelowMinimum", 1000, {{"command", "FIRSTDEAL"}, {"BET", "4.99"}}, TwiceWith("Invalid bet amount")},
    {"AboveMaximum", 1000, {{"command", "FIRSTDEAL"}, {"BET", "500.5"}}, TwiceWith("Invalid bet amount")},
    {"NotANumber", 1000, {{"command", "FIRSTDEAL"}, {"BET", "nan"}}, TwiceWith("Invalid bet amount")},
    {"Unreadable", 1000, {{"command", "FIRSTDEAL"}, {"BET", "ten"}}, TwiceWith("Can't get bet data")},
    {"Missing",
     1000,
     {{"command", "FIRSTDEAL"}, {"STAKE", "10"}},
     Refusal("FIRSTDEALANSWER", "Can't find bet tag")},
    {"NotCovered", 8, {{"command", "FIRSTDEAL"}, {"BET", "10"}}, TwiceWith("DB_NOT_ENOUGH_MONEY_ERR")},
};

INSTANTIATE_TEST_SUITE_P(Table, RefusedBets, ::testing::ValuesIn(kRefusedBets),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits themselves are accepted: a bet of 5 leaves 995 and a bet of 500 leaves 500. Each bet
// has its own server, as a second deal can't follow the first directly.
TEST(ServerProtocol, BetLimitsAreInclusive)
{
    for (double bet : {5.0, 500.0}) {
        Harness h;
        h.Stack({"TS", "9H", "7D"});
        ASSERT_NO_FATAL_FAILURE(h.Start());
        ASSERT_NO_FATAL_FAILURE(h.Deal(bet));
    }
}

// A hand dealt at 10 from 1000 and then one request: its answer, the balance after the
// stakes were forfeited.
struct DecisionCase {
    // Used as the test's name, under the same limits as any gtest name: unique, with letters,
    // digits and underscores.
    const char* name;
    double balance;
    std::vector<std::string> cards;
    // Empty when the request follows the deal at once; the test checks for that before calling it.
    std::function<void(Harness&)> before; // decisions that succeed
    TagPairs request;
    TagPairs answer;
    // The starting balance less the stakes pending at the refusal. A stake that was itself refused
    // isn't among them.
    double balanceAfter;
};

// A request that doesn't fit the server's state is answered with its own name as received plus a
// lower-case "answer", whereas Refusal carries the fixed upper-case answer name of a request that
// was recognized there.
TagPairs Wrong(const char* received, const char* text)
{
    return {{"command", std::string(received) + "answer"}, {"answer", "fail"}, {"errormsg", text}};
}

// One fixed text for the whole decision state, so it lists PLAYERHIT even when the refused request
// is a PLAYERHIT after split aces.
const char* kDecisionText = "Expected PLAYERHIT/PLAYERSTAND/DOUBLE/SPLIT at this point";

// What is forfeited shows which stakes had been placed. A double that succeeded before the refusal
// costs 20, leaving 980. With 15, the second 10 of a double or split isn't covered, so only the
// first 10 goes and 5 remains. With 14, insurance would need 5 more on top of 10; it is refused
// and 4 remains.
const DecisionCase kDecisions[] = {
    {"StandBeforeTheHitOwedToADouble",
     1000,
     {"5S", "6H", "6D"},
     [](Harness& h) { h.Double(); },
     {{"command", "PLAYERSTAND"}},
     Refusal("PLAYERSTANDANSWER", "Player must do a hit after a double"),
     980},
    {"SecondHitAfterADouble",
     1000,
     {"2S", "3H", "6D", "4C"},
     [](Harness& h) {
         // The double must come first, since it is refused on three cards. The hit then makes
         // 2+3+4=9, far below 21, so the next hit can only be refused for the double.
         h.Double();
         h.Hit(false);
     },
     {{"command", "PLAYERHIT"}},
     Refusal("PLAYERHITANSWER", "Player have already done a hit after the double"),
     980},
    {"DoubleNotCovered",
     15,
     {"5S", "6H", "6D"},
     nullptr,
     {{"command", "DOUBLE"}},
     Refusal("DOUBLEANSWER", "Not enough money to double"),
     5},
    {"DoubleTwice",
     1000,
     {"5S", "6H", "6D"},
     [](Harness& h) { h.Double(); },
     {{"command", "DOUBLE"}},
     Refusal("DOUBLEANSWER", "Invalid double"),
     980},
    {"DoubleOnThreeCards",
     1000,
     {"2S", "3H", "6D", "4C"},
     [](Harness& h) { h.Hit(false); },
     {{"command", "DOUBLE"}},
     Refusal("DOUBLEANSWER", "Player doesn't have exactly two cards"),
     990},
    {"SplitTwice",
     1000,
     {"KS", "QH", "7D", "KC", "KD"},
     [](Harness& h) { h.Split(); },
     {{"command", "SPLIT"}},
     Refusal("SPLITANSWER", "You can split only once"),
     980},
    {"SplitAfterDouble",
     1000,
     {"5S", "5H", "6D"},
     [](Harness& h) { h.Double(); },
     {{"command", "SPLIT"}},
     Refusal("SPLITANSWER", "a split occured in the middle of a double"),
     980},
    // The second stake is cleared with the refusal: only the first hand's is forfeited.
    {"SplitOfUnequalCards",
     1000,
     {"9S", "TH", "6D"},
     nullptr,
     {{"command", "SPLIT"}},
     Refusal("SPLITANSWER", "You don't have two cards with the same value"),
     990},
    {"SplitNotCovered",
     15,
     {"9S", "9H", "6D"},
     nullptr,
     {{"command", "SPLIT"}},
     Refusal("SPLITANSWER", "DB_NOT_ENOUGH_MONEY_ERR"),
     5},
    {"SplitOnThreeCards",
     1000,
     {"2S", "2H", "6D", "2C"},
     [](Harness& h) { h.Hit(false); },
     {{"command", "SPLIT"}},
     Refusal("SPLITANSWER", "You can't do a split if you don't have exactly two cards"),
     990},
    {"HitOnTwentyOne",
     1000,
     {"AS", "KH", "6D"},
     nullptr,
     {{"command", "PLAYERHIT"}},
     Refusal("PLAYERHITANSWER", "Player can't hit at this point"),
     990},
    {"HitAfterSplitAces",
     1000,
     {"AS", "AH", "6D", "2C", "3C"},
     [](Harness& h) { h.Split(); },
     {{"command", "PLAYERHIT"}},
     Wrong("PLAYERHIT", kDecisionText),
     980},
    {"DoubleAfterSplitAces",
     1000,
     {"AS", "AH", "6D", "2C", "3C"},
     [](Harness& h) { h.Split(); },
     {{"command", "DOUBLE"}},
     Wrong("DOUBLE", kDecisionText),
     980},
    {"UnknownDecision",
     1000,
     {"TS", "9H", "6D"},
     nullptr,
     {{"command", "SURRENDER"}},
     Wrong("SURRENDER", kDecisionText),
     990},
    {"InsuranceAgainstAKing",
     1000,
     {"TS", "9H", "KD"},
     [](Harness& h) { h.Stand(); },
     InsuranceRequest("yes", "no"),
     Refusal("INSURANCEANSWER", "Invalid insurance request (hand1)"),
     990},
    {"InsuranceOfAHandNeverPlayed",
     1000,
     {"TS", "9H", "AD"},
     [](Harness& h) { h.Stand(); },
     InsuranceRequest("no", "yes"),
     Refusal("INSURANCEANSWER", "Invalid insurance request (hand1)"),
     990},
    {"InsuranceWithoutItsTags",
     1000,
     {"TS", "9H", "AD"},
     [](Harness& h) { h.Stand(); },
     {{"command", "INSURANCE"}, {"INSURANCEFLAG", "yes"}},
     Refusal("INSURANCEANSWER", "Can't find tag INSURANCE1"),
     990},
    {"InsuranceWithoutTheSecondFlag",
     1000,
     {"TS", "9H", "AD"},
     [](Harness& h) { h.Stand(); },
     {{"command", "INSURANCE"}, {"INSURANCE1", ""}, {"INSURANCEFLAG", "no"}, {"INSURANCE2", ""}},
     Refusal("INSURANCEANSWER", "Can't find tag INSURANCEFLAG (2)"),
     990},
    {"InsuranceNotCovered",
     14,
     {"TS", "9H", "AD"},
     [](Harness& h) { h.Stand(); },
     InsuranceRequest("yes", "no"),
     Refusal("INSURANCEANSWER", "DB_NOT_ENOUGH_MONEY_ERR"),
     4},
    {"DealerCardsBeforeInsurance",
     1000,
     {"TS", "9H", "AD"},
     [](Harness& h) { h.Stand(); },
     {{"command", "WANTDEALERCARDS"}},
     {{"command", "WANTDEALERCARDSanswer"},
      {"answer", "fail"},
      {"errormsg", "Got WANTDEALERCARDS wanted INSURANCE"}},
     990},
};

class Decisions : public ::testing::TestWithParam<DecisionCase> {};

// Brings a hand to the decision under test, sends the one request that must fail and checks the
// answer, the dead server and the forfeited money.
TEST_P(Decisions, RefusedAndStakesForfeited)
{
    const DecisionCase& c = GetParam();
    Harness h(c.balance);
    h.Stack(c.cards);
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(10));
    // Calling an empty std::function throws std::bad_function_call, so the rows with nullptr must
    // skip the call.
    if (c.before) {
        ASSERT_NO_FATAL_FAILURE(c.before(h));
    }
    EXPECT_EQ(Describe(h.Exchange(c.request)), lumbra::testing::Describe(c.answer));
    ExpectDead(h);
    // Read after ExpectDead has run the idle steps, so a stake taken a second time by a later step
    // would show up here.
    EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Decisions, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

// The boundary of a covered double: 25 and 25 more use up exactly 50, which must be accepted and
// not refused as too little.
TEST(ServerProtocol, DoubleWithJustEnoughLeavesNothing)
{
    Harness h(50);
    h.Stack({"5S", "6H", "6D"});
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(25));
    ASSERT_EQ(Describe(h.Command("DOUBLE")), "command=DOUBLEANSWER answer=ok MONEYLEFT=0.000000");
}

// The up card is an ace, so insurance is open and "yes" would leave 985. "YES" is no error: it
// counts as declined, and 990 stays.
TEST(ServerProtocol, OnlyLowerCaseYesInsures)
{
    Harness h;
    h.Stack({"TS", "9H", "AD"});
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(10));
    ASSERT_NO_FATAL_FAILURE(h.Stand());
    EXPECT_EQ(Describe(h.Insure("YES", "no")), "command=INSURANCEANSWER answer=ok MONEYLEFT=990.000000");
    EXPECT_EQ(h.record->insurance1, 0);
}

// The server has begun its CLIENTINIT answer before it looks at the request, so that name precedes
// the failure. Start is left out because it would send the expected request.
TEST(ServerProtocol, UnexpectedFirstRequestCarriesTheBegunAnswer)
{
    Harness h;
    EXPECT_EQ(Describe(h.Command("BEGINPLAY")),
              "command=CLIENTINITANSWER command=BEGINPLAYanswer answer=fail "
              "errormsg=Got BEGINPLAY wanted CLIENTINIT");
    ExpectDead(h);
}

// Unlike the wrong first request, this failure stands alone, with no begun answer name in front.
TEST(ServerProtocol, WrongRequestInsteadOfTheDeal)
{
    Harness h;
    ASSERT_NO_FATAL_FAILURE(h.Start());
    EXPECT_EQ(
        Describe(h.Command("PLAYERHIT")),
        lumbra::testing::Describe(Wrong("PLAYERHIT", "Expected FIRSTDEAL/ENDPLAY command at this point")));
    ExpectDead(h);
}

// ENDPLAY before any deal is a regular way out: the server then waits for CLIENTEXIT, answers it
// and ends with -1, which further idle steps must not change. A failure would end with -2.
TEST(ServerProtocol, EndPlayInsteadOfTheDealLeaves)
{
    Harness h;
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.EndPlay());
    EXPECT_EQ(h.record->state, kWaitClientExit);
    EXPECT_EQ(Describe(h.Command("CLIENTEXIT")), "command=CLIENTEXITANSWER answer=ok");
    EXPECT_EQ(h.last, -1);
    EXPECT_EQ(h.runner.Idle(2), 0);
    EXPECT_EQ(h.runner.LastResult(), -1);
}

// Leaving can't be undone: a BEGINPLAY that would be right after a played hand is fatal here.
TEST(ServerProtocol, OnlyClientExitAfterLeaving)
{
    Harness h;
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.EndPlay());
    EXPECT_EQ(Describe(h.Command("BEGINPLAY")),
              "command=BEGINPLAYanswer answer=fail errormsg=Got BEGINPLAY wanted "
              "CLIENTEXIT");
    ExpectDead(h);
}

// Requests are sent by hand since Start writes them in capitals. The answer names keep their own
// spelling, whatever the case of the request.
TEST(ServerProtocol, CommandsCompareWithoutCase)
{
    Harness h;
    h.Stack({"TS", "9H", "7D"});
    EXPECT_EQ(Describe(h.Command("clientinit")),
              "command=CLIENTINITANSWER answer=ok MONEYAMOUNT=1000.000000 MINBET=5.000000 MAXBET=500.000000");
    EXPECT_EQ(Describe(h.Command("BeginPlay")), "command=BEGINPLAYANSWER answer=ok MONEYAMOUNT=1000.000000");
    EXPECT_EQ(h.services.resets, 1);
}

// A money call that fails after "ok" and the dealt cards: the answer name again, then
// the failure, and the stakes left pending are forfeited.
TEST(ServerProtocol, FailedSettlementFollowsTheContent)
{
    // The player's 16 loses to 7 and 10, so the settlement has to take money and reaches the
    // failing call.
    Harness h;
    h.Stack({"TS", "6H", "7D", "TC"});
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(10));
    ASSERT_NO_FATAL_FAILURE(h.Stand());
    ASSERT_NO_FATAL_FAILURE(h.Insurance(false, false));
    // Set only now, so that the exchanges before it run normally and the failure falls in the
    // settlement.
    h.services.failures["SubtractMoney"] = {-3};
    auto answer = h.Command("WANTDEALERCARDS");
    // The cards were already written when the money call failed, so the client gets "ok" and the
    // content first and "fail" last; only the final answer tag tells the outcome.
    EXPECT_EQ(Describe(answer),
              "command=WANTDEALERCARDSANSWER answer=ok NUMCARDDEALER=1 DEALERCARD= TYPE=CLUB "
              "VALUE=10 command=WANTDEALERCARDSANSWER answer=fail "
              "errormsg=DB_CUSTOMER_NOT_FOUND_ERR");
    ExpectDead(h);
    // The forfeit failed and cleared the stake; nothing is taken twice.
    EXPECT_DOUBLE_EQ(h.services.balance, 1000);
}

// The balance is read before any content is written, so the answer name appears once and no "ok"
// comes first.
TEST(ServerProtocol, FailedBalanceAtClientInit)
{
    Harness h;
    h.services.failures["GetMoney"] = {-3};
    EXPECT_EQ(Describe(h.Command("CLIENTINIT")),
              "command=CLIENTINITANSWER answer=fail errormsg=DB_CUSTOMER_NOT_FOUND_ERR");
    ExpectDead(h);
}

// The balance and both limits are read before the answer says "ok": a limit the host
// refuses gives a plain failure, with no balance in front of it.
TEST(ServerProtocol, FailedLimitAtClientInit)
{
    // Removes one limit at a time, so each is shown to be required by itself. Every pass needs a
    // new harness, because the failure leaves the server dead.
    for (const char* name : {"minBetBlackJack", "maxBetBlackJack"}) {
        Harness h;
        // Both limits are put in place first, so that after the erase exactly one is missing.
        // Changing them after the harness is built still counts, as they are read at CLIENTINIT.
        h.services.limits = {{"minBetBlackJack", 5}, {"maxBetBlackJack", 500}};
        h.services.limits.erase(name);
        EXPECT_EQ(Describe(h.Command("CLIENTINIT")),
                  "command=CLIENTINITANSWER answer=fail errormsg=UNKNOWN DB ERROR")
            << name;
        ExpectDead(h);
    }
}

// Sixteen letters are already too many. The record is still created, but with an empty name
// instead of a shortened one, and the error is reported once. ServerInit is called directly
// because the harness always passes kServerTag.
TEST(ServerProtocol, LongGameNameIsReported)
{
    lumbra::testing::ScriptedServices services;
    auto r = ServerInit("ABCDEFGHIJKLMNOP", services);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gameName[0], '\0');
    // Must stop the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(services.playbackErrors.size(), 1u);
    EXPECT_EQ(services.playbackErrors[0], "ServerInit: gameName inputstring to long");
}

} // namespace
} // namespace bj
