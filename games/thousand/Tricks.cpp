/*
 * Maps clicks to cards, picks the computer seats' cards, checks the human's follow and settles the
 * trick. Playing a card overwrites its one entry in cardState with a table state, so it leaves the
 * hand and reaches the table in one step. The lead is played first, in mode 0, because it records
 * ledSuit and ledRank, which the mode 1 cards and FindTrickWinner read. FindTrickWinner has to run
 * while the cards still have their table states.
 */
#include <array>

#include "games/thousand/Rules.h"
#include "games/thousand/thousand_layout.h"

namespace thousand {

namespace L = layout;

int PlayPositionAt(int x, int y, int handSize)
{
    if (handSize < 1 || handSize > 7 || x < L::kPlayX0 || x > L::kPlayX1 || y < L::kPlayY0 || y > L::kPlayY1)
        return 0;
    // Each card but the last answers to a strip ending at 227, 257, 287 and so on. With three
    // cards, x = 240 gives 2, while x = 258 passes the loop and is tested against the last card.
    for (int k = 1; k < handSize; ++k)
        if (x <= 227 + 30 * (k - 1))
            return k;
    int lastLeft = handSize == 1 ? L::kPlayX0 : 228 + 30 * (handSize - 2);
    return x >= lastLeft && x <= L::kPlayLastRight[static_cast<size_t>(handSize)] ? handSize : 0;
}

int DiscardPositionAt(int x, int y, int handSize)
{
    if (handSize < 8 || handSize > 10 || x < L::kDiscardX0 || y < L::kDiscardY0 || y > L::kDiscardY1)
        return 0;
    // Up to 408 the strips are 30 wide whatever the hand size: 65 pixels right of kDiscardX0 is 65
    // / 30 + 1 = position 3.
    if (x <= 408)
        return (x - L::kDiscardX0) / 30 + 1;
    // The entry test sets no right limit, so a point past or between the bands gets its 0 here.
    auto find = [x](const auto& bands) {
        for (const auto& b : bands)
            if (x >= b.x0 && x <= b.x1)
                return b.position;
        return 0;
    };
    if (handSize == 10)
        return find(L::kDiscard10);
    if (handSize == 9)
        return find(L::kDiscard9);
    return find(L::kDiscard8);
}

namespace {

bool HoldsSuit(const GameState& g, int seat, int suit)
{
    for (int r = Nine; r <= Ace; ++r)
        if (Holds(g, seat, CardIndex(suit, r)))
            return true;
    return false;
}

bool Gone(const GameState& g, int suit, int rank)
{
    // States from 4 up include the cards now on the table, so a card counts as gone as soon as it
    // is played.
    return g.cardState[static_cast<size_t>(CardIndex(suit, rank))] >= 4;
}

// The follower's walk over one suit: the first held card above the led rank, jumping
// from the queen to the ten while queen, king and ten are held; else the fallback order.
int WalkSuit(const GameState& g, int seat, int suit, int ledRank)
{
    auto held = [&](int r) { return Holds(g, seat, CardIndex(suit, r)); };
    for (int r = Nine; r <= Ace; ++r) {
        // Keeps a marriage whole when the ten can be tried instead: holding queen, king and ten
        // against a led nine, the walk jumps to the ten and plays it.
        if (r == Queen && held(Queen) && held(King) && held(Ten))
            r = Ten;
        if (held(r) && r > ledRank)
            return CardIndex(suit, r);
    }
    struct Step {
        int rank;
        int unlessHeld; // -1: always
    };
    static constexpr std::array<Step, 8> kFallback{{{Nine, -1},
                                                    {Jack, -1},
                                                    {Queen, King},
                                                    {King, Queen},
                                                    {Ten, -1},
                                                    {Ace, -1},
                                                    {Queen, -1},
                                                    {King, -1}}};
    // Reached when no held card outranks the lead. Queen and king block each other at first, so
    // queen, king and ten under a led ace give up the ten; with just queen and king, the later
    // unconditional entry gives the queen.
    for (const Step& s : kFallback)
        if (held(s.rank) && (s.unlessHeld < 0 || !held(s.unlessHeld)))
            return CardIndex(suit, s.rank);
    return -1;
}

CardChoice Lead(const GameState& g, int seat)
{
    auto held = [&](int s, int r) { return Holds(g, seat, CardIndex(s, r)); };
    auto marriage = [&](int s) { return held(s, Queen) && held(s, King); };
    // A seat other than the declarer declares its first marriage before looking for high cards;
    // the declarer does so only after the next loop finds nothing.
    if (seat != g.declarer)
        for (int s = Hearts; s <= Spades; ++s)
            if (marriage(s))
                return {CardIndex(s, Queen), s};
    // Looks, suit by suit, for a card with no higher one left in hand: the ten needs the ace gone,
    // the king needs both gone, and so on down to the nine.
    for (int s = Hearts; s <= Spades; ++s) {
        if (held(s, Ace))
            return {CardIndex(s, Ace), -1};
        if (held(s, Ten) && Gone(g, s, Ace))
            return {CardIndex(s, Ten), -1};
        // Leading the king while the queen is still held also declares the marriage.
        if (held(s, King) && Gone(g, s, Ace) && Gone(g, s, Ten))
            return {CardIndex(s, King), held(s, Queen) ? s : -1};
        if (held(s, Queen) && Gone(g, s, Ace) && Gone(g, s, Ten) && Gone(g, s, King))
            return {CardIndex(s, Queen), -1};
        if (held(s, Jack) && Gone(g, s, Ace) && Gone(g, s, Ten) && Gone(g, s, King) && Gone(g, s, Queen))
            return {CardIndex(s, Jack), -1};
        if (held(s, Nine) && Gone(g, s, Ace) && Gone(g, s, Ten) && Gone(g, s, King) && Gone(g, s, Queen) &&
            Gone(g, s, Jack))
            return {CardIndex(s, Nine), -1};
    }
    for (int s = Hearts; s <= Spades; ++s)
        if (marriage(s))
            return {CardIndex(s, Queen), s};
    for (int c = 0; c < kCardCount; ++c)
        if (Holds(g, seat, c))
            return {c, -1};
    return {};
}

// Follows the led suit if possible, then trump, and otherwise throws the lowest rank held, the
// earlier suit winning a tie.
CardChoice Follow(const GameState& g, int seat)
{
    if (HoldsSuit(g, seat, g.ledSuit))
        return {WalkSuit(g, seat, g.ledSuit, g.ledRank), -1};
    if (g.trump >= 0 && HoldsSuit(g, seat, g.trump))
        return {WalkSuit(g, seat, g.trump, g.ledRank), -1};
    for (int r = Nine; r <= Ace; ++r)
        for (int s = Hearts; s <= Spades; ++s)
            if (Holds(g, seat, CardIndex(s, r)))
                return {CardIndex(s, r), -1};
    return {};
}

} // namespace

bool IsLegalFollow(const GameState& g, int seat, int card)
{
    if (!Holds(g, seat, card))
        return false;
    if (SuitOf(card) == g.ledSuit)
        return true;
    if (HoldsSuit(g, seat, g.ledSuit))
        return false;
    // With no card of the led suit, a held trump must be played; any card will do if there is no
    // trump suit or none is held.
    return g.trump < 0 || SuitOf(card) == g.trump || !HoldsSuit(g, seat, g.trump);
}

void PlayHumanCard(GameState& g, int mode)
{
    // Cleared first, so a missed or illegal click leaves 0 and the hand unchanged.
    g.selectedPosition = 0;
    std::vector<int> hand = CardsOf(g, kHuman);
    int k = PlayPositionAt(g.clickX, g.clickY, static_cast<int>(hand.size()));
    if (k == 0)
        return;
    int card = hand[static_cast<size_t>(k - 1)];
    if (mode == 1 && !IsLegalFollow(g, kHuman, card))
        return;
    g.cardState[static_cast<size_t>(card)] = TableOf(kHuman);
    g.selectedPosition = k;
    if (mode != 0)
        return;
    g.ledSuit = SuitOf(card);
    g.ledRank = RankOf(card);
    int partner = RankOf(card) == Queen ? King : RankOf(card) == King ? Queen : -1;
    // The partner must still be in hand after the card has moved to the table. Trump is not set
    // here; the marriage is only raised as a question.
    if (partner >= 0 && Holds(g, kHuman, CardIndex(SuitOf(card), partner))) {
        g.marriageQuestion = 1;
        g.marriageAnswer = 0;
    }
}

CardChoice SelectComputerCard(const GameState& g, int mode, int seat)
{
    if (!IsSeat(seat))
        return {};
    if (mode == 0)
        return Lead(g, seat);
    if (mode == 1)
        return Follow(g, seat);
    return {};
}

void PlayComputerCard(GameState& g, int mode, int seat)
{
    CardChoice c = SelectComputerCard(g, mode, seat);
    if (c.card < 0)
        return;
    g.cardState[static_cast<size_t>(c.card)] = TableOf(seat);
    if (mode != 0)
        return;
    g.ledSuit = SuitOf(c.card);
    g.ledRank = RankOf(c.card);
    if (c.marriageSuit >= 0) {
        // A computer seat's marriage takes effect at once, with no question, and replaces any
        // earlier trump.
        g.trump = c.marriageSuit;
        g.marriageOwner[static_cast<size_t>(c.marriageSuit)] = seat;
    }
}

void ChooseComputerCard(GameState& g, int mode, int seat)
{
    if ((mode != 0 && mode != 1) || (seat != 1 && seat != 2))
        return;
    PlayComputerCard(g, mode, seat);
}

void FindTrickWinner(GameState& g)
{
    g.highTrumpRank = -1;
    g.highTrumpPlayer = 0;
    g.highLedRank = -1;
    g.highLedPlayer = 0;
    for (int c = 0; c < kCardCount; ++c) {
        int h = g.cardState[static_cast<size_t>(c)];
        if (h < 4 || h > 6)
            continue;
        int s = SuitOf(c), r = RankOf(c);
        // Table states 4 to 6 stand for seats 1 to 3, hence h - 3.
        if (g.trump >= 0 && s == g.trump && r > g.highTrumpRank) {
            g.highTrumpRank = r;
            g.highTrumpPlayer = h - 3;
        }
        if (s == g.ledSuit && r > g.highLedRank) {
            g.highLedRank = r;
            g.highLedPlayer = h - 3;
        }
    }
    // Any trump beats the led suit: a trump nine from seat 3 takes the trick from a led ace. With
    // no cards on the table the winner is 0.
    g.trickWinner = g.highTrumpPlayer != 0 ? g.highTrumpPlayer : g.highLedPlayer;
    if (IsSeat(g.trickWinner))
        g.leader = g.trickWinner;
}

} // namespace thousand
