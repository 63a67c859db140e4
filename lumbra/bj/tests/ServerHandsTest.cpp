// Whole hands from stacked decks: every answer checked tag by tag, the settlement by the
// flags and the balance.
#include <gtest/gtest.h>

#include "lumbra/bj/tests/BjHarness.h"

namespace bj {
namespace {

using test::Harness;

struct HandCase {
    const char* name;
    // In the order they are dealt: the player's two cards, the up card, the player's
    // hits and split cards, then the dealer's draws.
    std::vector<std::string> cards;
    // H hit, B hit that busts, S stand, D double, P split.
    std::string decisions;
    bool insure1;
    bool insure2;
    int dealerDraws;
    std::vector<std::string> flags; // WINFLAG1, WINFLAG2, WININS1FLAG, WININS2FLAG
    double balanceAfter;            // from 1000, bet 10
};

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
    ASSERT_NO_FATAL_FAILURE(h.Start());
    ASSERT_NO_FATAL_FAILURE(h.Deal(10));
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
    ASSERT_NO_FATAL_FAILURE(h.Insurance(c.insure1, c.insure2));
    ASSERT_NO_FATAL_FAILURE(h.DealerCards(c.dealerDraws, c.balanceAfter, c.flags));
    EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter);
    ASSERT_NO_FATAL_FAILURE(h.EndPlay());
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
