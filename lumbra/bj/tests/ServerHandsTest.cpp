// Whole hands from stacked decks: every answer checked tag by tag, the settlement by the
// flags and the balance.
#include <gtest/gtest.h>

#include <cmath>

#include "lumbra/bj/testing/BjHarness.h"

namespace bj {
namespace {

using lumbra::testing::TagPairs;
using test::Harness;

// One hand as data: the cards to stack, the decisions to send and the settlement to expect. Cards
// and decisions must agree, because the harness takes its expected cards from the same stack one
// by one; with a hit card left out, it would expect a dealer's card as the player's.
struct HandCase {
    // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores.
    const char* name;
    // In the order they are dealt: the player's two cards, the up card, the player's
    // hits and split cards, then the dealer's draws.
    std::vector<std::string> cards;
    // H hit, B hit that busts, S stand, D double, P split.
    std::string decisions;
    // An insured hand stakes half its bet and is paid two to one: 5 on a bet of 10 brings 10
    // against a dealer natural, which cancels the lost bet and leaves 1000.
    bool insure1;
    bool insure2;
    // Counts the cards after the up card. It is 0 when no draw can change the result, as for a
    // single uninsured hand that busts.
    int dealerDraws;
    std::vector<std::string> flags; // WINFLAG1, WINFLAG2, WININS1FLAG, WININS2FLAG
    double balanceAfter;            // from 1000, bet 10
};

// The balances follow from the stakes. In SplitEightsThenDoubleOnTheSecond the hands reach 18 and
// 8+3+9=20 while the dealer goes 6, 16, 23, so 10 and the doubled 20 are won: 1030. In
// SplitAcesTwentyOneIsNoNatural ace and king win 10, not 15, and the second hand's 16 loses 10 to
// 17: 1000.
const HandCase kHands[] = {
    {"NaturalAgainstSeven",
     {"AS", "KH", "7D"},
     "S",
     false,
     false,
     0,
     {"WIN2.5", "NOPLAY", "NOPLAY", "NOPLAY"},
     1015},
    {"NaturalAgainstAceDrawsOneCardAndPushes",
     {"AS", "KH", "AD", "KC"},
     "S",
     false,
     false,
     1,
     {"PUSH", "NOPLAY", "NOPLAY", "NOPLAY"},
     1000},
    {"NaturalAgainstTenDrawsOneCard",
     {"AS", "KH", "TD", "7C"},
     "S",
     false,
     false,
     1,
     {"WIN2.5", "NOPLAY", "NOPLAY", "NOPLAY"},
     1015},
    {"PushOnTwenty",
     {"KS", "QH", "TD", "QC"},
     "S",
     false,
     false,
     1,
     {"PUSH", "NOPLAY", "NOPLAY", "NOPLAY"},
     1000},
    {"BustDealerDrawsNothing",
     {"TS", "6H", "9D", "KC"},
     "B",
     false,
     false,
     0,
     {"LOOSE", "NOPLAY", "NOPLAY", "NOPLAY"},
     990},
    {"DealerStandsOnSoftSeventeen",
     {"TS", "8H", "6D", "AC"},
     "S",
     false,
     false,
     1,
     {"WIN", "NOPLAY", "NOPLAY", "NOPLAY"},
     1010},
    {"DealerDrawsWhileSixteenOrLess",
     {"TS", "7H", "2D", "3C", "4S", "5H", "6D"},
     "S",
     false,
     false,
     4,
     {"LOOSE", "NOPLAY", "NOPLAY", "NOPLAY"},
     990},
    {"DealerBusts",
     {"TS", "2H", "6D", "TC", "9S"},
     "S",
     false,
     false,
     2,
     {"WIN", "NOPLAY", "NOPLAY", "NOPLAY"},
     1010},
    {"DoubleWins",
     {"5S", "6H", "6D", "9C", "TC", "2S"},
     "DHS",
     false,
     false,
     2,
     {"WIN", "NOPLAY", "NOPLAY", "NOPLAY"},
     1020},
    {"DoubleLoses",
     {"5S", "6H", "TD", "2C", "8S"},
     "DHS",
     false,
     false,
     1,
     {"LOOSE", "NOPLAY", "NOPLAY", "NOPLAY"},
     980},
    {"SplitEightsThenDoubleOnTheSecond",
     {"8S", "8H", "6D", "TC", "3C", "9D", "TS", "7H"},
     "PSDHS",
     false,
     false,
     2,
     {"WIN", "WIN", "NOPLAY", "NOPLAY"},
     1030},
    {"SplitAcesTwentyOneIsNoNatural",
     {"AS", "AH", "9D", "KC", "5D", "8C"},
     "PSS",
     false,
     false,
     1,
     {"WIN", "LOOSE", "NOPLAY", "NOPLAY"},
     1000},
    {"SplitFirstHandBustsDealerStillPlays",
     {"9S", "9H", "6D", "5C", "TD", "KS", "TC", "8S"},
     "PBS",
     false,
     false,
     2,
     {"LOOSE", "WIN", "NOPLAY", "NOPLAY"},
     1000},
    {"SplitKingAndQueen",
     {"KS", "QH", "7D", "9C", "TD", "TH"},
     "PSS",
     false,
     false,
     1,
     {"WIN", "WIN", "NOPLAY", "NOPLAY"},
     1020},
    {"InsuranceTakenDealerNatural",
     {"TS", "9H", "AD", "KC"},
     "S",
     true,
     false,
     1,
     {"LOOSE", "NOPLAY", "WIN", "NOPLAY"},
     1000},
    {"InsuranceTakenNoNatural",
     {"TS", "9H", "AD", "7C"},
     "S",
     true,
     false,
     1,
     {"WIN", "NOPLAY", "LOOSE", "NOPLAY"},
     1005},
    {"InsuranceDeclinedDealerNatural",
     {"TS", "9H", "AD", "KC"},
     "S",
     false,
     false,
     1,
     {"LOOSE", "NOPLAY", "NOPLAY", "NOPLAY"},
     990},
    {"InsuredBustShowsOneCard",
     {"TS", "6H", "AD", "KC", "QD"},
     "B",
     true,
     false,
     1,
     {"LOOSE", "NOPLAY", "WIN", "NOPLAY"},
     1000},
    {"DealerNaturalBeatsThreeCardTwentyOne",
     {"7S", "4H", "AD", "TC", "KD"},
     "HS",
     false,
     false,
     1,
     {"LOOSE", "NOPLAY", "NOPLAY", "NOPLAY"},
     990},
    {"SplitAcesBothInsured",
     {"AS", "AH", "AD", "7C", "8D", "TH"},
     "PSS",
     true,
     true,
     1,
     {"LOOSE", "LOOSE", "WIN", "WIN"},
     1000},
};

class ServerHands : public ::testing::TestWithParam<HandCase> {};

TEST_P(ServerHands, PlaysAndSettles)
{
    const HandCase& c = GetParam();
    Harness h;
    h.Stack(c.cards);
    // An ASSERT inside a harness method only returns from that method. The wrapper ends the test
    // as well; without it the following requests would run against a server in the wrong state and
    // bury the first failure.
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(10));
    // A double draws no card by itself, so D is followed by H for the one card it is owed. After S
    // or B the harness counts a D towards the second hand's stake.
    for (char d : c.decisions) {
        switch (d) {
        case 'H':
            ASSERT_NO_FATAL_FAILURE(h.Hit(false));
            break;
        case 'B':
            ASSERT_NO_FATAL_FAILURE(h.Hit(true));
            break;
        case 'S':
            ASSERT_NO_FATAL_FAILURE(h.Stand());
            break;
        case 'D':
            ASSERT_NO_FATAL_FAILURE(h.Double());
            break;
        case 'P':
            ASSERT_NO_FATAL_FAILURE(h.Split());
            break;
        }
    }
    // The insurance request is part of each hand, whatever the up card; with two "no" flags the
    // answer must show MONEYLEFT unchanged.
    ASSERT_NO_FATAL_FAILURE(h.Insurance(c.insure1, c.insure2));
    ASSERT_NO_FATAL_FAILURE(h.DealerCards(c.dealerDraws, c.balanceAfter, c.flags));
    // The answer's MONEYLEFT is only text from the server; this checks the money actually held by
    // the services.
    EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter);
    ASSERT_NO_FATAL_FAILURE(h.EndPlay());
    // After a played hand the server waits for another BEGINPLAY, whereas an ENDPLAY sent in place
    // of the deal leads to the client's exit.
    EXPECT_EQ(h.record->state, kWaitBeginPlay);
    EXPECT_EQ(h.record->stake1 + h.record->stake2 + h.record->insuranceStake1 + h.record->insuranceStake2, 0);
    // The next hand starts from a fresh deck.
    h.BeginPlay();
    EXPECT_EQ(h.record->deck.count, 52);
    EXPECT_EQ(h.last, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerHands, ::testing::ValuesIn(kHands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bj

namespace bj {
namespace {

// The exact return of a player who always stands on his first two cards, worked out
// apart from the server's own arithmetic: every deal of one deck (by count, the four
// ten-valued ranks together), the dealer drawing by his rule with the cards removed.
class StandReturn {
public:
    // Sums over ordered triples of player's two cards and up card, each weighted by its chance
    // without replacement.
    double Exact()
    {
        double total = 0;
        for (int p1 = 1; p1 <= 10; ++p1)
            for (int p2 = 1; p2 <= 10; ++p2)
                for (int up = 1; up <= 10; ++up) {
                    // The order in which the three calls run is unspecified, but the product
                    // doesn't depend on it: the divisors are 52, 51 and 50 either way, and three
                    // fives give 4, 3 and 2 above them.
                    double prob = Take(p1) * Take(p2) * Take(up);
                    if (prob > 0) {
                        player = Hand{p1 + p2, p1 == 1 || p2 == 1, 2};
                        playerNatural = player.Best() == 21;
                        // A natural sees one more card only when the up card could make one.
                        int draws = playerNatural ? (up == 1 || up == 10 ? 1 : 0) : -1;
                        // For a natural against an ace the dealer gets one card: 15 of the 49 left
                        // are tens and push, the other 34 pay 2.5, so the expected factor is
                        // 100/49, about 2.04.
                        total += prob * Dealer(Hand{up, up == 1, 1}, draws);
                    }
                    // Puts the three cards back so that the next triple starts from the full deck.
                    Put(up);
                    Put(p2);
                    Put(p1);
                }
        return total;
    }

private:
    // The hard total counts each ace as 1, and Best raises one ace to 11 if that stays within 21;
    // two would already make 22. Ace and six have hard 7 and Best 17; with a ten added, 27 is too
    // much and Best is 17 again.
    struct Hand {
        int hard;
        bool ace;
        int cards;
        int Best() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
    };

    // Reads the chance before removing the card, since the count and the deck size must both still
    // include it. Each Take needs a matching Put.
    double Take(int v)
    {
        double p = static_cast<double>(counts[v]) / left;
        --counts[v];
        --left;
        return p < 0 ? 0 : p;
    }
    void Put(int v)
    {
        ++counts[v];
        ++left;
    }
    // What the standing hand returns against the dealer's final hand.
    double Factor(const Hand& dealer) const
    {
        // The result is the multiple of the bet that comes back: 0 for a loss, 1 for a push, 2 for
        // a win, 2.5 for a natural. The player holds two cards and can't pass 21, so only the
        // dealer's total is tested for a bust.
        int p = player.Best(), d = dealer.Best();
        bool dealerNatural = dealer.cards == 2 && d == 21;
        if (d > 21 || p > d)
            return playerNatural ? 2.5 : 2;
        if (p == d)
            return playerNatural ? (dealerNatural ? 1 : 2.5) : (dealerNatural ? 0 : 1);
        return 0;
    }
    // The expected factor from here: `draws` cards more (-1: while 16 or less).
    double Dealer(const Hand& dealer, int draws)
    {
        // By his rule the dealer stops on a soft 17 too, because Best already counts the ace as
        // 11.
        bool more = draws < 0 ? dealer.Best() <= 16 : draws > 0;
        if (!more)
            return Factor(dealer);
        double e = 0;
        for (int v = 1; v <= 10; ++v) {
            if (counts[v] == 0)
                continue;
            double p = Take(v);
            // The recursion sees the deck without v; the Put after it restores the counts before
            // the next value is tried.
            e += p * Dealer(Hand{dealer.hard + v, dealer.ace || v == 1, dealer.cards + 1},
                            draws < 0 ? -1 : draws - 1);
            Put(v);
        }
        return e;
    }

    // Indexed by card value, so slot 0 is unused; nine values of 4 and 16 tens make the 52 in
    // left.
    int counts[11] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 16};
    int left = 52;
    Hand player{};
    bool playerNatural = false;
};

// Plays many hands on the server and compares the mean return with the exact one, within the
// sampling error.
TEST(ServerReturn, StandingMatchesTheExactReturn)
{
    double exact = StandReturn().Exact();
    // Large enough that 20000 lost bets of 10, 200000 in all, can't exhaust it and cause a
    // refusal.
    test::Harness h(1e9);
    ASSERT_NO_FATAL_FAILURE(h.Start());
    const TagPairs deal = {{"command", "FIRSTDEAL"}, {"BET", "10"}};
    const TagPairs insurance = test::InsuranceRequest("no", "no");
    // Hides the table of the same name declared above.
    constexpr int kHands = 20000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < kHands; ++i) {
        double before = h.services.balance;
        ASSERT_TRUE(h.Exchange(deal));
        ASSERT_TRUE(h.Command("PLAYERSTAND"));
        ASSERT_TRUE(h.Exchange(insurance));
        ASSERT_TRUE(h.Command("WANTDEALERCARDS"));
        ASSERT_TRUE(h.Command("ENDPLAY"));
        // Each hand needs its own fresh deck, as the exact figure assumes one.
        ASSERT_TRUE(h.Command("BEGINPLAY"));
        ASSERT_EQ(h.last, 0);
        // A loss of 10 gives 0, a push 1, a win 2 and a natural's gain of 15 gives 2.5, the same
        // scale as Factor.
        double factor = 1 + (h.services.balance - before) / 10;
        sum += factor;
        sumSq += factor * factor;
    }
    double mean = sum / kHands;
    // Standard error is the root of variance over hands. For a variance of 1 it is about 0.007, so
    // the tolerance of four of them is about 0.028.
    double stderrOfMean = std::sqrt((sumSq / kHands - mean * mean) / kHands);
    EXPECT_NEAR(mean, exact, 4 * stderrOfMean) << "exact " << exact;
}

} // namespace
} // namespace bj
