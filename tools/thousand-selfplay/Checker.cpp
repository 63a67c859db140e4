/*
 * Works out from two snapshots of a Thousand game what a step was allowed to do, and returns the
 * first disagreement as text. AfterStep runs the checks that compare before with after, then
 * CheckCounts on after alone. CheckPlays counts finished tricks in tricksThisDeal_, which
 * CheckScoring reads and clears, so the steps of a deal must arrive in order. The checks also add
 * to stats_ on the way, so handing in a scoring step twice would count its deal twice.
 */
#include "Checker.h"

#include <array>
#include <sstream>

namespace selfplay {

using thousand::GameState;

namespace {

// Indexed by rank: a suit is worth 0 + 2 + 3 + 4 + 10 + 11 = 30, the four suits 120. The index is
// also the strength in a trick, so the ten (rank 4) beats the king (rank 3).
constexpr int kPoints[6] = {0, 2, 3, 4, 10, 11};
constexpr int kMarriage[4] = {100, 80, 60, 40};

// Cards are numbered suit * 6 + rank: card 15 is suit 2, rank 3.
int Suit(int c)
{
    return c / 6;
}
int Rank(int c)
{
    return c % 6;
}
// Holder codes: 0 is the talon, 1 to 3 are the hands, 4 to 6 the same seats' cards on the table, 7
// to 9 their piles. Seat p is thus also p + 3 and p + 6.
int HolderOf(const GameState& g, int c)
{
    return g.cardState[static_cast<size_t>(c)];
}

int Count(const GameState& g, int holder)
{
    int n = 0;
    for (int h : g.cardState)
        n += h == holder ? 1 : 0;
    return n;
}

int TableCount(const GameState& g)
{
    return Count(g, 4) + Count(g, 5) + Count(g, 6);
}
int PileCount(const GameState& g)
{
    return Count(g, 7) + Count(g, 8) + Count(g, 9);
}

// A suit is six consecutive cards, 12 to 17 for suit 2. Given a seat number this looks at the hand
// only, not at that seat's card on the table.
bool HasSuit(const GameState& g, int holder, int suit)
{
    for (int c = suit * 6; c < suit * 6 + 6; ++c)
        if (HolderOf(g, c) == holder)
            return true;
    return false;
}

} // namespace

// The phase selects one expected distribution of the cards; a phase that fits no branch gets only
// the tests in the first loop.
std::string Checker::CheckCounts(const GameState& g) const
{
    int points = 0;
    for (int c = 0; c < 24; ++c) {
        int h = HolderOf(g, c);
        if (h < 0 || h > 9)
            return std::string("holder outside 0..9");
        points += kPoints[Rank(c)];
    }
    if (points != 120)
        return std::string("card points are not 120");
    // In these cases the cards must still lie as dealt. The third void has to be caught here,
    // since the later Scoring branches expect discards in the declarer's pile.
    bool dealt = g.phase == thousand::Bidding || (g.phase == thousand::Deal && g.voidDeal) ||
                 (g.phase == thousand::Scoring && g.thirdVoid);
    if (dealt) {
        if (Count(g, 0) != 3 || Count(g, 1) != 7 || Count(g, 2) != 7 || Count(g, 3) != 7)
            return std::string("a fresh deal is not 3 + 7 + 7 + 7");
        return {};
    }
    int d = g.declarer;
    if (g.phase == thousand::Talon) {
        if (Count(g, 0) != 0 || !thousand::IsSeat(d))
            return std::string("talon not taken by one declarer");
        for (int p = 1; p <= 3; ++p) {
            // The declarer has 7 + 3 = 10 cards and moves three to its pile: after two discards, 8
            // in hand and 2 in the pile.
            int hand = p == d ? 10 - g.discardCount : 7, pile = p == d ? g.discardCount : 0;
            if (Count(g, p) != hand || Count(g, p + 6) != pile)
                return std::string("discard counts wrong");
        }
        return {};
    }
    if (g.phase == thousand::ContractStep || (g.phase == thousand::Scoring && !g.playStarted)) {
        for (int p = 1; p <= 3; ++p)
            if (Count(g, p) != 7 || Count(g, p + 6) != (p == d ? 3 : 0))
                return std::string("contract-step counts wrong (declarer 7 with 3 in its pile)");
        return {};
    }
    if (g.phase == thousand::HumanPlays || g.phase == thousand::CollectTrick ||
        g.phase == thousand::Scoring) {
        int piles = PileCount(g), table = TableCount(g);
        if (Count(g, 0) != 0 || (piles - 3) % 3 != 0 || piles < 3 || table > 3)
            return std::string("trick counts wrong");
        // The piles begin with the 3 discards and grow by 3 a trick. With 9 cards in them k is 2,
        // and every seat has 5 cards between hand and table.
        int k = (piles - 3) / 3;
        for (int p = 1; p <= 3; ++p)
            if (Count(g, p) + Count(g, p + 3) != 7 - k || Count(g, p + 3) > 1)
                return std::string("hand plus table card is not 7 - tricks");
        // trickCount starts at 1: the human chooses from 7 cards in trick 1 and from 1 in trick 7.
        if (g.phase == thousand::HumanPlays && !g.marriageQuestion && Count(g, 3) != 8 - g.trickCount)
            return std::string("the human's hand is not 8 - trick number");
    }
    return {};
}

// A play shows as a card going from hand p to table p + 3. One step may hold plays by several
// seats; each is judged by that seat's own hand in before, so their order does not matter.
std::string Checker::CheckPlays(const GameState& before, const GameState& after)
{
    int tableBefore = TableCount(before);
    // Three cards on the table are a finished trick not yet collected, so the next card played is
    // a lead, as on an empty table.
    bool newTrick = tableBefore == 0 || tableBefore == 3;
    int lead = after.ledSuit * 6 + after.ledRank;
    for (int c = 0; c < 24; ++c) {
        int hb = HolderOf(before, c), ha = HolderOf(after, c);
        if (!(hb >= 1 && hb <= 3 && ha == hb + 3))
            continue;
        if (newTrick && c == lead)
            continue;
        // A follow: the led suit when held; else a trump when one is declared and held.
        bool legal = Suit(c) == after.ledSuit ||
                     (!HasSuit(before, hb, after.ledSuit) &&
                      (after.trump < 0 || Suit(c) == after.trump || !HasSuit(before, hb, after.trump)));
        if (!legal)
            return std::string("illegal follow by player " + std::to_string(hb));
    }
    // The test on tableBefore keeps a finished trick that lies there for several steps from being
    // counted again.
    if (TableCount(after) == 3 && tableBefore != 3) {
        int best = -1, winner = 0;
        for (int c = 0; c < 24; ++c) {
            int h = HolderOf(after, c);
            if (h < 4 || h > 6)
                continue;
            // Any trump beats the led suit: a trump of rank 0 has key 100, the led ace 5. Other
            // cards get -1, which never exceeds the starting best.
            int key = after.trump >= 0 && Suit(c) == after.trump ? 100 + Rank(c)
                      : Suit(c) == after.ledSuit                 ? Rank(c)
                                                                 : -1;
            if (key > best) {
                best = key;
                winner = h - 3;
            }
        }
        if (winner != after.trickWinner)
            return std::string("trick winner disagrees");
        ++tricksThisDeal_;
    }
    return {};
}

std::string Checker::CheckBids(const GameState& before, const GameState& after)
{
    if (before.phase != thousand::Bidding)
        return {};
    for (int p = 1; p <= 3; ++p) {
        // An unchanged or zero lastBid means that this seat made no bid in the step.
        if (after.lastBid[p] == before.lastBid[p] || after.lastBid[p] == 0)
            continue;
        int bid = after.lastBid[p];
        if (before.biddingSubState == thousand::kBidOpening) {
            if (bid != 100 && bid != 120)
                return std::string("opening bid not 100 or 120");
            if (bid == 120 && after.blind)
                ++stats_.blinds;
            continue;
        }
        // The bid to beat is one seat back, with 3 before 1, or two back if that seat has passed.
        // For seat 3 with seat 2 out it is seat 1's: over 110 only 120 will do.
        int prev = p == 1 ? 3 : p - 1;
        if (before.passed[prev])
            prev = prev == 1 ? 3 : prev - 1;
        if (bid != before.lastBid[prev] + 10)
            return std::string("raise not 10 over the previous bid");
    }
    if (after.phase == thousand::Talon) {
        int open = 0, d = 0;
        for (int p = 1; p <= 3; ++p)
            if (!after.passed[p]) {
                ++open;
                d = p;
            }
        if (open != 1 || d != after.declarer || after.contract != after.lastBid[d])
            return std::string("bidding did not end with one declarer at its bid");
    }
    return {};
}

std::string Checker::CheckMarriages(const GameState& before, const GameState& after)
{
    for (int s = 0; s < 4; ++s) {
        int ob = before.marriageOwner[static_cast<size_t>(s)],
            oa = after.marriageOwner[static_cast<size_t>(s)];
        // An owner going back to 0 in the Deal phase is the reset between deals, not a
        // declaration.
        if (oa == ob || (oa == 0 && after.phase == thousand::Deal))
            continue;
        if (ob != 0 && oa != 0 && after.phase != thousand::Deal)
            return std::string("a second owner for one marriage");
        if (oa == 0)
            continue;
        int q = s * 6 + 2, k = s * 6 + 3;
        // The table counts as well as the hand, since the led card may already lie there in
        // before.
        auto his = [&](int c) { return HolderOf(before, c) == oa || HolderOf(before, c) == oa + 3; };
        int lead = after.ledSuit * 6 + after.ledRank;
        if (!his(q) || !his(k))
            return std::string("marriage declared without queen and king");
        if (HolderOf(after, lead) != oa + 3 || (lead != q && lead != k))
            return std::string("marriage declared by a player who did not lead its queen or king");
    }
    return {};
}

// Does its work only when a score row was added: it computes the three new totals from the old
// row, the piles and the marriages, and compares them with the engine's.
std::string Checker::CheckScoring(const GameState& before, const GameState& after)
{
    if (after.rowCount == before.rowCount)
        return {};
    if (after.rowCount < before.rowCount) { // a new game
        tricksThisDeal_ = 0;
        return {};
    }
    if (after.rowCount != before.rowCount + 1)
        return std::string("more than one row scored");
    ++stats_.deals;
    // P is the row before the deal and N the new one, both indexed by seat - 1, whereas
    // surrendered and unchanged are indexed by the seat itself.
    auto P = before.totals.at(static_cast<size_t>(before.rowCount));
    auto N = after.totals.at(static_cast<size_t>(after.rowCount));
    int s = 0;
    for (int p = 1; p <= 3; ++p)
        if (before.surrendered[p])
            s = p;
    std::array<int, 3> expect{};
    if (s == 0) {
        if (before.thirdVoid) {
            ++stats_.thirdVoids;
        } else if (tricksThisDeal_ != 7 || PileCount(after) != 24) {
            return std::string("a played deal without 7 tricks (" + std::to_string(tricksThisDeal_) + ")");
        }
        std::array<int, 3> score{};
        for (int c = 0; c < 24; ++c) {
            int h = HolderOf(after, c);
            if (h >= 7 && h <= 9)
                score[static_cast<size_t>(h - 7)] += kPoints[Rank(c)];
        }
        // Rounds to tens with 5 going up, before any doubling: a blind 45 becomes 50 and then 100,
        // not 90.
        for (auto& v : score)
            v = v % 10 >= 5 ? v - v % 10 + 10 : v - v % 10;
        for (int suit = 0; suit < 4; ++suit) {
            int o = before.marriageOwner[static_cast<size_t>(suit)];
            if (o >= 1 && o <= 3)
                score[static_cast<size_t>(o - 1)] += kMarriage[suit];
        }
        int factor = before.blind ? 2 : 1, contract = before.contract * factor;
        int d = before.declarer;
        if (d < 1 || d > 3)
            return std::string("scoring without a declarer");
        for (int p = 1; p <= 3; ++p) {
            auto i = static_cast<size_t>(p - 1);
            int v = score[i] * factor;
            if (p == d) {
                if (v >= contract) {
                    // From below 900 a won contract stops at 990: 880 with a contract of 120 gains
                    // 110. From 900 on it counts in full, so 900 + 120 = 1020 ends the game.
                    v = P[i] < 900 && P[i] + contract > 990 ? 990 - P[i] : contract;
                    if (!before.thirdVoid)
                        ++stats_.made;
                } else {
                    v = -contract;
                    if (!before.thirdVoid)
                        ++stats_.failed;
                }
                if (!(v == contract || v == -contract || P[i] + v == 990))
                    return std::string("declarer neither +/- contract nor landing on 990");
            } else if (P[i] >= 900) {
                v = 0;
            }
            expect[i] = P[i] + v;
        }
    } else {
        ++stats_.surrenders;
        int bonus = before.blind ? 120 : 60;
        for (int p = 1; p <= 3; ++p) {
            auto i = static_cast<size_t>(p - 1);
            expect[i] = P[i];
            // Only the blind bonus can pass 999 from below 900: 890 + 120 is entered as 990, 890 +
            // 60 as 950.
            if (p != s && P[i] < 900)
                expect[i] = P[i] + bonus > 999 ? 990 : P[i] + bonus;
        }
        if (after.marks.at(static_cast<size_t>(after.rowCount))[static_cast<size_t>(s - 1)] !=
            thousand::kSurrenderMark)
            return std::string("surrender without its mark");
    }
    // Three unchanged totals in a row cost 100; a surrender restarts its player's count.
    for (int p = 1; p <= 3; ++p) {
        auto i = static_cast<size_t>(p - 1);
        int counter = before.unchanged[p];
        if (p == s)
            counter = -1;
        // counter holds the unchanged rows before this one, so 2 makes this the third. The
        // surrendering seat's -1 only reaches 0 and costs nothing.
        if (expect[i] == P[i] && counter + 1 >= 3)
            expect[i] -= 100;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (N[i] != expect[i])
            return std::string("row " + std::to_string(after.rowCount) + " player " + std::to_string(i + 1) +
                               " is " + std::to_string(N[i]) + ", the rules give " +
                               std::to_string(expect[i]));
        if (N[i] % 10 != 0)
            return std::string("a total that is not a multiple of 10");
    }
    bool over = N[0] > 999 || N[1] > 999 || N[2] > 999;
    if (over != (after.phase == thousand::GameOverTotals))
        return std::string("the game did not end exactly when a total passed 999");
    if (over) {
        ++stats_.games;
        size_t best = 0;
        // Only a strictly larger total replaces best, so a tie goes to the lower seat.
        for (size_t i = 1; i < 3; ++i)
            if (N[i] > N[best])
                best = i;
        ++stats_.wins[best];
        stats_.longest = std::max<long>(stats_.longest, after.rowCount);
    }
    if (after.rowCount > 5000)
        return std::string("a game over 5,000 deals");
    tricksThisDeal_ = 0;
    return {};
}

// CheckPlays must come before CheckScoring, which needs the trick count up to date.
std::string Checker::AfterStep(const GameState& before, const GameState& after)
{
    if (after.voidDeal && after.redealCount > before.redealCount)
        ++stats_.voids;
    for (auto check :
         {&Checker::CheckPlays, &Checker::CheckScoring, &Checker::CheckBids, &Checker::CheckMarriages}) {
        std::string e = (this->*check)(before, after);
        if (!e.empty())
            return e;
    }
    return CheckCounts(after);
}

} // namespace selfplay
