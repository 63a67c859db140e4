/*
 * Checks the card rules on a bare GameState, with no window involved. A test deals the hands it
 * needs with the helpers, sets the led card and trump by hand, calls one rule function and reads
 * its result or the changed state. In cardState a value of 1 to 3 means that player's hand and 4
 * to 6 the same player's place on the table, so playing a card adds 3; player 3 is the human.
 */
#include <gtest/gtest.h>

#include "games/thousand/Rules.h"
#include "games/thousand/tests/Helpers.h"

namespace thousand {
namespace {

using namespace test;

TEST(ComputerCard, LeadsAndFollows)
{
    // In led, trump and marriage, -1 stands for none. Mode 0 leads to the trick and mode 1
    // follows, so led is set just for mode 1.
    struct Case {
        const char* name;
        int mode;
        std::vector<int> hand; // player 1's
        int led;               // follow: the led card, on player 2's table place
        int trump;
        int declarer;
        int card;
        int marriage;
    };
    // Ranks rise nine, jack, queen, king, ten, ace, so a ten beats a king. Ties go by card order,
    // not by the order in hand: the defender with two marriages leads hearts although clubs are
    // listed first.
    const Case cases[] = {
        {"defender leads the first marriage only",
         0,
         {C(Queen), C(King), H(Queen), H(King), S(Nine)},
         -1,
         -1,
         2,
         H(Queen),
         Hearts},
        {"declarer leads its ace before a marriage", 0, {H(Queen), H(King), D(Ace)}, -1, -1, 1, D(Ace), -1},
        {"declarer with a bare king and queen declares",
         0,
         {S(Queen), S(King), S(Nine)},
         -1,
         -1,
         1,
         S(Queen),
         Spades},
        {"queen, king and ten against a jack: the ten",
         1,
         {H(Queen), H(King), H(Ten)},
         H(Jack),
         -1,
         2,
         H(Ten),
         -1},
        {"queen and king against a jack: the queen",
         1,
         {H(Queen), H(King), D(Ace)},
         H(Jack),
         -1,
         2,
         H(Queen),
         -1},
        {"nothing above the led card: the fallback's first",
         1,
         {H(Nine), H(Jack)},
         H(Ace),
         -1,
         2,
         H(Nine),
         -1},
        {"void, only the trump marriage, against an ace: the queen",
         1,
         {D(Queen), D(King), C(Nine)},
         S(Ace),
         Diamonds,
         2,
         D(Queen),
         -1},
        {"void, trump marriage and nine, against an ace: the nine",
         1,
         {D(Queen), D(King), D(Nine)},
         S(Ace),
         Diamonds,
         2,
         D(Nine),
         -1},
        {"void, trump queen, king and ten against a jack: the ten",
         1,
         {D(Queen), D(King), D(Ten)},
         C(Jack),
         Diamonds,
         2,
         D(Ten),
         -1},
        {"void and no trump: the lowest rank, hearts first",
         1,
         {H(Ace), C(Jack), D(Jack)},
         S(Nine),
         -1,
         2,
         D(Jack),
         -1},
    };
    for (const Case& c : cases) {
        GameState g = Holding(3, {{1, c.hand}});
        g.declarer = c.declarer;
        g.trump = c.trump;
        if (c.led >= 0) {
            // Place 5 is player 2's card on the table. The led suit and rank are stored separately
            // and must match it.
            Give(g, 5, {c.led});
            g.ledSuit = SuitOf(c.led);
            g.ledRank = RankOf(c.led);
        }
        CardChoice choice = SelectComputerCard(g, c.mode, 1);
        EXPECT_EQ(choice.card, c.card) << c.name;
        EXPECT_EQ(choice.marriageSuit, c.marriage) << c.name;
    }
}

TEST(ComputerCard, ASecondMarriageReplacesTheTrump)
{
    GameState g = Holding(3, {{1, {C(Queen), C(King), S(Nine)}}});
    g.declarer = 2;
    g.trump = Hearts;
    g.marriageOwner[Hearts] = 2;
    // Player 1's queen of clubs moves from 1 to 4, and clubs take over as trump although player 2
    // had already declared hearts.
    ChooseComputerCard(g, 0, 1);
    EXPECT_EQ(g.trump, Clubs);
    EXPECT_EQ(g.marriageOwner[Clubs], 1);
    EXPECT_EQ(g.cardState[C(Queen)], 4);
    GameState untouched = g;
    // Neither a call for the human, player 3, nor one with mode 2 may move a card.
    ChooseComputerCard(g, 0, 3);
    ChooseComputerCard(g, 2, 1);
    EXPECT_EQ(g.cardState, untouched.cardState);
}

TEST(HumanCard, AVoidHumanHoldingATrumpCannotPlayAThirdSuit)
{
    // Hand in card order: jack of diamonds (position 1), jack of clubs (position 2).
    GameState g = Holding(2, {{3, {D(Jack), C(Jack)}}, {4, {S(Ace)}}});
    g.ledSuit = Spades;
    g.ledRank = Ace;
    g.trump = Diamonds;
    // Trick 1 is played from seven cards, so trick 6 goes with two left.
    g.trickCount = 6;
    // With two cards the columns are x 198 to 227 and 228 to 287, so 240 picks the club. It is
    // refused because the hand has no spade but does hold a trump.
    g.clickX = 240;
    g.clickY = 400;
    PlayHumanCard(g, 1);
    EXPECT_EQ(g.selectedPosition, 0);
    EXPECT_TRUE(Holds(g, 3, C(Jack)));
    g.clickX = 210;
    PlayHumanCard(g, 1);
    EXPECT_EQ(g.selectedPosition, 1);
    EXPECT_EQ(g.cardState[D(Jack)], 6);
}

TEST(HumanCard, LeadingAQueenWithItsKingAsksTheQuestion)
{
    GameState g = Holding(2, {{3, {H(Queen), H(King)}}});
    g.trickCount = 6;
    // The queen precedes the king in card order, so x 210 finds her at position 1.
    g.clickX = 210;
    g.clickY = 400;
    PlayHumanCard(g, 0);
    EXPECT_EQ(g.selectedPosition, 1);
    EXPECT_EQ(g.marriageQuestion, 1);
    EXPECT_EQ(g.ledSuit, Hearts);
    EXPECT_EQ(g.ledRank, Queen);
}

TEST(HitBands, PlayAndDiscardPositions)
{
    struct Case {
        bool discard;
        int x, y, n, position;
    };
    // Position 0 means no card was hit. In play the last card is wider and its right edge depends
    // on n: with 7 cards 450 still hits and 451 misses, with 6 the limit is 417. Rows 361 to 458
    // count. Discards start at 199 instead of 198, and their last card ends at 538, 508 or 478 for
    // 10, 9 or 8 cards.
    const Case cases[] = {
        {false, 198, 361, 7, 1}, {false, 227, 400, 7, 1},  {false, 228, 400, 7, 2},  {false, 377, 400, 7, 6},
        {false, 378, 400, 7, 7}, {false, 450, 400, 7, 7},  {false, 451, 400, 7, 0},  {false, 417, 400, 6, 6},
        {false, 418, 400, 6, 0}, {false, 269, 400, 1, 1},  {false, 270, 400, 1, 0},  {false, 200, 360, 7, 0},
        {false, 200, 459, 7, 0}, {false, 197, 400, 7, 0},  {true, 199, 400, 10, 1},  {true, 408, 400, 10, 7},
        {true, 409, 400, 10, 8}, {true, 469, 400, 10, 10}, {true, 538, 400, 10, 10}, {true, 539, 400, 10, 0},
        {true, 508, 400, 9, 9},  {true, 509, 400, 9, 0},   {true, 478, 400, 8, 8},   {true, 479, 400, 8, 0},
        {true, 198, 400, 10, 0},
    };
    for (const Case& c : cases) {
        int got = c.discard ? DiscardPositionAt(c.x, c.y, c.n) : PlayPositionAt(c.x, c.y, c.n);
        EXPECT_EQ(got, c.position) << (c.discard ? "discard " : "play ") << c.x << "," << c.y << " n=" << c.n;
    }
}

TEST(FindTrickWinner, TrumpBeatsTheLedSuitAndOtherSuitsNeverWin)
{
    GameState g = Holding(7, {{4, {S(Nine)}}, {5, {H(Ace)}}, {6, {S(Ten)}}});
    g.ledSuit = Spades;
    g.ledRank = Nine;
    // Without a trump the ace of hearts cannot win, so player 3's ten beats the led nine.
    g.trump = -1;
    FindTrickWinner(g);
    EXPECT_EQ(g.trickWinner, 3);
    EXPECT_EQ(g.leader, 3);
    g.trump = Hearts;
    FindTrickWinner(g);
    EXPECT_EQ(g.trickWinner, 2);
    // Nobody played a club, so the led suit decides again. The winner is worked out afresh on
    // every call, without a reset in between.
    g.trump = Clubs;
    FindTrickWinner(g);
    EXPECT_EQ(g.trickWinner, 3);
}

} // namespace
} // namespace thousand
