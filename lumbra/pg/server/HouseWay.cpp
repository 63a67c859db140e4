// Open cases of the rules, decided here:
//  - A straight and a flush with exactly one pair where neither of its two tests
//    applies: the flush rules for one pair decide.
//  - Pairs of aces and kings (with a straight, a flush or both) that pass none of the
//    earlier tests: TwoPairSplitRule as for any other two pairs. It has no row for
//    them, so the kings go low.
//  - A joker that could fill either of two gaps: the run with the higher top T. The
//    walk from the highest rank down finds that run first.
// Whatever a rule names must be a valid split (the high hand not below the low). When
// a rule names a card the hand does not hold, or its split would not be valid, the
// pattern rules decide, and failing those the first valid split in position order.
#include "lumbra/pg/server/HouseWay.h"

#include <algorithm>
#include <functional>

#include "lumbra/pg/server/Settlement.h"

namespace pg {
namespace {

constexpr int32_t kKing = 13, kQueen = 12, kJack = 11, kTen = 10;

int32_t AsAce(int32_t rank)
{
    return rank == kJokerRank ? kAce : rank;
}

// The low hand as a rule names it: X, then Y. -1 for a card the hand does not hold.
struct Split {
    int x = -1;
    int y = -1;
    bool Held() const { return x >= 0 && y >= 0 && x != y; }
};

// Everything the rules read, worked out once.
struct Hand {
    const Seven& ranks;
    const Seven& suits;
    PatternFacts pattern;
    StraightFlushFacts sf;
    bool joker = false;
    int jokerPosition = -1;
    int count[15] = {}; // by rank, the joker as an ace
    Seven s{};          // pattern order: descending, the joker as an ace
    Seven t{};          // straight and flush order: descending, the joker last
    int32_t singles[7] = {};
    int singleCount = 0;
    int32_t pairs[3] = {}; // descending
    int pairCount = 0;
    int32_t threes[2] = {};
    int threeCount = 0;
    int32_t four = 0;

    Hand(const Seven& r, const Seven& su) : ranks(r), suits(su)
    {
        for (int i = 0; i < kHandSize; ++i) {
            if (r[i] == kJokerRank) {
                joker = true;
                jokerPosition = i;
            }
            if (r[i] >= kJokerRank && r[i] <= kAce)
                ++count[AsAce(r[i])];
            s[i] = AsAce(r[i]);
            t[i] = r[i];
        }
        std::sort(s.begin(), s.end(), std::greater<>());
        std::sort(t.begin(), t.end(), std::greater<>());
        for (int32_t k = kAce; k >= 2; --k) {
            if (count[k] == 1)
                singles[singleCount++] = k;
            else if (count[k] == 2)
                pairs[pairCount++] = k;
            else if (count[k] == 3)
                threes[threeCount++] = k;
            else if (count[k] == 4)
                four = k;
        }
        pattern = ClassifySevenCards(r);
        sf = FindSevenCardStraightFlush(r, su);
    }
    int32_t Single(int i) const { return i < singleCount ? singles[i] : 0; }
    bool IsS(int i) const { return suits[i] == sf.suit || ranks[i] == kJokerRank; }
};

// Takes cards one at a time in deal order, never the same card twice.
class Picker {
public:
    explicit Picker(const Hand& h) : h(h) {}

    // The first card of the rank. With `jokerAsAce` the joker is a card of rank 14.
    int Rank(int32_t rank, bool jokerAsAce)
    {
        for (int i = 0; i < kHandSize; ++i) {
            bool match = h.ranks[i] == rank || (jokerAsAce && rank == kAce && h.ranks[i] == kJokerRank);
            if (match && !taken[i])
                return Take(i);
        }
        return -1;
    }
    // A card of the pattern rules: the joker is the ace of a single ace or an ace pair,
    // while a three, four or five of aces gives real aces.
    int Pattern(int32_t rank) { return Rank(rank, !(rank == kAce && h.count[kAce] >= 3)); }
    // A rank of the straight and flush order: rank 1 is the joker, others real cards.
    int Sorted(int32_t rank) { return rank == kJokerRank ? Joker() : Rank(rank, false); }
    int Joker() { return h.joker ? At(h.jokerPosition) : -1; }
    int At(int i)
    {
        if (i < 0 || i >= kHandSize || taken[i])
            return -1;
        return Take(i);
    }
    // Cards of neither suit S nor the joker ("off-suit"), and cards not of suit S.
    int OffSuit()
    {
        return First([&](int i) { return !h.IsS(i); });
    }
    int NotSuit()
    {
        return First([&](int i) { return h.suits[i] != h.sf.suit; });
    }
    int OfSuit()
    {
        return First([&](int i) { return h.suits[i] == h.sf.suit; });
    }
    int RealAceNotSuit()
    {
        return First([&](int i) { return h.ranks[i] == kAce && h.suits[i] != h.sf.suit; });
    }
    int RealThreeNotSuit(int32_t rank)
    {
        return First([&](int i) { return h.ranks[i] == rank && h.suits[i] != h.sf.suit; });
    }

private:
    template <class F> int First(F f)
    {
        for (int i = 0; i < kHandSize; ++i)
            if (!taken[i] && f(i))
                return Take(i);
        return -1;
    }
    int Take(int i)
    {
        taken[i] = true;
        return i;
    }
    const Hand& h;
    bool taken[kHandSize] = {};
};

// --- small helpers of the rules ---

Split Pair(const Hand& h, int32_t rank)
{
    Picker p(h);
    int x = p.Pattern(rank);
    return {x, p.Pattern(rank)};
}

Split Singles(const Hand& h)
{
    Picker p(h);
    int x = p.Pattern(h.Single(0));
    return {x, p.Pattern(h.Single(1))};
}

Split OffSuitTwo(const Hand& h)
{
    Picker p(h);
    int x = p.OffSuit();
    return {x, p.OffSuit()};
}

Split NotSuitTwo(const Hand& h)
{
    Picker p(h);
    int x = p.NotSuit();
    return {x, p.NotSuit()};
}

Split AceThenJoker(const Hand& h)
{
    Picker p(h);
    int x = p.Rank(kAce, false);
    return {x, p.Joker()};
}

Split AcesNotOfSuit(const Hand& h)
{
    Picker p(h);
    int x = p.RealAceNotSuit();
    return {x, p.RealAceNotSuit()};
}

// The five cards left when `low` goes low, sorted descending with the joker last.
Five Rest(const Hand& h, Split low)
{
    Five f{};
    int n = 0;
    for (int i = 0; i < kHandSize && n < 5; ++i)
        if (i != low.x && i != low.y)
            f[n++] = h.ranks[i];
    std::sort(f.begin(), f.end(), std::greater<>());
    return f;
}

bool RestIsStraight(const Hand& h, Split low)
{
    return low.Held() && IsStraight(Rest(h, low));
}

bool RestIsSuited(const Hand& h, Split low)
{
    if (!low.Held())
        return false;
    for (int i = 0; i < kHandSize; ++i)
        if (i != low.x && i != low.y && !h.IsS(i))
            return false;
    return true;
}

bool Consecutive(const Seven& t, int from, int n)
{
    for (int i = from + 1; i < from + n; ++i)
        if (t[i - 1] - t[i] != 1)
            return false;
    return true;
}

// Two pairs with a straight, a flush or both, past their own tests.
Split TwoPairsByTable(const Hand& h)
{
    int32_t p1 = h.pairs[0], p2 = h.pairs[1];
    if (TwoPairSplitRule(p1, p2, h.Single(0), h.Single(1)) == 0)
        return Singles(h);
    return Pair(h, p2);
}

// H, then s0 (s1 when H is s0).
Split HighThenTop(const Hand& h)
{
    Picker p(h);
    int x = p.At(h.sf.highPosition);
    return {x, p.Sorted(h.sf.high == h.t[0] ? h.t[1] : h.t[0])};
}

Split OutsideTwo(const Hand& h)
{
    Picker p(h);
    int x = p.At(h.sf.highPosition);
    return {x, p.At(h.sf.nextPosition)};
}

bool JokerAtEnd(const Hand& h)
{
    return h.joker && h.sf.jokerInRun && !h.sf.jokerInGap;
}

// --- pattern rules: neither a straight nor a flush ---

int32_t FullHouseThreshold(int32_t three, int32_t pair)
{
    // The lowest second single w that sends the ace and w low; 0 for pairs not listed.
    struct Row {
        int32_t three;
        int32_t w[15]; // by pair rank
    };
    static constexpr Row rows[] = {
        {2, {0, 0, 0, 10, 11, 12, 12, 13, 13}}, {3, {0, 0, 10, 0, 11, 12, 12, 13, 13}},
        {4, {0, 0, 11, 12, 0, 12, 13, 13, 13}}, {5, {0, 0, 11, 12, 12, 0, 13, 13}},
        {6, {0, 0, 11, 12, 12, 13, 0, 13}},     {7, {0, 0, 12, 12, 13, 13, 13}},
        {8, {0, 0, 12, 12, 13, 13, 13}},        {9, {0, 0, 12, 12, 13, 13, 13}},
        {10, {0, 0, 12, 12, 13, 13}},           {11, {0, 0, 12, 13, 13, 13}},
        {12, {0, 0, 11, 13, 13, 13}},           {13, {0, 0, 11, 12, 12}},
    };
    for (const Row& r : rows)
        if (r.three == three)
            return pair >= 0 && pair < 15 ? r.w[pair] : 0;
    return 0;
}

// Two of the four go low (class 7), d the highest single and c the second.
bool SplitFour(int32_t four, int32_t d, int32_t c)
{
    switch (four) {
    case kAce:
        return true;
    case kKing:
        return !(d == kAce && c == kQueen);
    case kQueen:
        return !(d == kAce && c >= kTen);
    case kJack:
        return !(d == kAce && c >= 3);
    case kTen:
        return !(d == kAce || (d == kKing && c == kQueen));
    case 9:
        return !(d == kAce || (d == kKing && c >= 3));
    case 8:
        return !(d >= kKing || (d == kQueen && c == kJack));
    case 7:
        return !(d >= kKing || (d == kQueen && c >= 3));
    default:
        return false;
    }
}

Split PatternRule(const Hand& h)
{
    const Seven& s = h.s;
    Picker p(h);
    switch (h.pattern.patternClass) {
    case 0: {
        bool third = s[0] == kAce && (s[1] == kKing || s[1] == kQueen) &&
                     (s[2] == 9 || s[2] == 8 || (s[2] == kTen && s[3] < 9));
        int x = p.Pattern(s[1]);
        return {x, p.Pattern(third ? s[3] : s[2])};
    }
    case 1:
        return Singles(h);
    case 2:
        if (TwoPairSplitRule(h.pairs[0], h.pairs[1], h.Single(0), h.Single(1)) == 1)
            return Pair(h, h.pairs[1]);
        return Singles(h);
    case 3:
        return Pair(h, h.pairs[0]);
    case 4: {
        int32_t three = h.threes[0];
        if (three == kAce ||
            (three == kKing && (h.Single(0) < kJack || (h.Single(0) == kJack && h.Single(1) < kTen)))) {
            int x = p.Pattern(three);
            return {x, p.Pattern(h.Single(0))};
        }
        return Singles(h);
    }
    case 5:
        return Pair(h, h.threes[0]);
    case 6: {
        int32_t w = h.Single(1), threshold = FullHouseThreshold(h.threes[0], h.pairs[0]);
        if (h.Single(0) == kAce && threshold > 0 && w >= threshold)
            return Singles(h);
        return Pair(h, h.pairs[0]);
    }
    case 7:
        if (SplitFour(h.four, h.Single(0), h.Single(1)))
            return Pair(h, h.four);
        return Singles(h);
    case 8: {
        int32_t f = h.four, pr = h.pairs[0];
        bool split =
            (f == kAce && pr <= 5) || ((f == kKing || f == kQueen) && pr <= 4) || (f == kJack && pr <= 3);
        return Pair(h, split ? f : pr);
    }
    case 9:
        return Pair(h, h.four - h.threes[0] > 1 ? h.four : h.threes[0]);
    case 10:
        if (h.threes[0] == kAce && h.pairs[0] == 3 && h.pairs[1] == 2)
            return Pair(h, kAce);
        return Pair(h, h.pairs[0]);
    case 11:
        return Pair(h, kAce);
    case 12:
        return Pair(h, h.pairs[0]);
    default:
        return {};
    }
}

// --- straight rules: a straight, no flush ---

Split StraightNoPair(const Hand& h)
{
    const Seven& t = h.t;
    Picker p(h);
    switch (h.sf.length) {
    case 5:
        return OutsideTwo(h);
    case 6:
        if (JokerAtEnd(h)) {
            int x = p.At(h.sf.highPosition);
            return {x, p.Joker()};
        }
        return HighThenTop(h);
    default:
        if (!h.joker) {
            int x = p.Sorted(t[0]);
            return {x, p.Sorted(t[1])};
        }
        if (JokerAtEnd(h)) {
            int x = p.Sorted(t[0]);
            return {x, p.Joker()};
        }
        if (Consecutive(t, 0, 5)) {
            int x = p.Joker();
            return {x, p.Sorted(t[5])};
        }
        {
            int x = p.Sorted(t[0]);
            return {x, p.Sorted(t[1])};
        }
    }
}

Split StraightPairWithJoker(const Hand& h)
{
    const Seven& t = h.t;
    const StraightFlushFacts& f = h.sf;
    int32_t P = h.pairs[0];
    Split pair = Pair(h, P);
    if (RestIsStraight(h, pair))
        return pair;
    Picker p(h);
    if (P == kAce) {
        if ((f.top == kAce && f.length == 5) || f.top == 5) {
            int x = p.Sorted(t[1]);
            return {x, p.Sorted(t[2])};
        }
        if (f.length == 6) {
            if (JokerAtEnd(h)) {
                int x = p.At(f.highPosition);
                return {x, p.Joker()};
            }
            return HighThenTop(h);
        }
        if (f.length == 7) {
            if (JokerAtEnd(h)) {
                int x = p.Sorted(f.top == 7 ? t[1] : t[0]);
                return {x, p.Joker()};
            }
            int x = p.Sorted(t[0]);
            return {x, p.Sorted(t[1])};
        }
        return OutsideTwo(h);
    }
    // g, f and a0 decide between joker-and-top low and g with a card of the pair.
    int32_t g, fr, a0;
    int gPosition = -1; // g by position when it is H or E
    if (f.length == 6) {
        g = t[0];
        fr = t[1];
        a0 = t[2] == t[1] ? t[3] : t[2];
    } else {
        bool useNext = f.high == P;
        g = useNext ? f.next : f.high;
        gPosition = useNext ? f.nextPosition : f.highPosition;
        fr = t[0];
        if (g == fr) {
            fr = t[1];
            a0 = t[2] == t[1] ? t[3] : t[2];
        } else {
            a0 = t[0] == t[1] ? t[2] : t[1];
        }
    }
    bool c = (fr == kKing && (a0 == kQueen || (a0 == kJack && P != kKing))) || (fr == kQueen && g < kKing) ||
             (fr == kJack && g <= kJack);
    bool choice = fr == kTen ? (P < 9 ? c : (c || g < kJack)) : c;
    if (choice) {
        int x = p.Joker();
        return {x, p.Sorted(P == t[0] ? t[2] : t[0])};
    }
    int x = gPosition >= 0 ? p.At(gPosition) : p.Sorted(g);
    return {x, p.Pattern(P)};
}

Split StraightPairNoJoker(const Hand& h)
{
    int32_t P = h.pairs[0];
    if (h.sf.top == kAce && P >= kTen && P <= kKing && h.sf.length == 5)
        return Singles(h);
    if (h.sf.length == 5)
        return OutsideTwo(h);
    return HighThenTop(h);
}

Split TwoPairsStraight(const Hand& h)
{
    int32_t p1 = h.pairs[0], p2 = h.pairs[1];
    Split high = Pair(h, p1), low = Pair(h, p2);
    if (RestIsStraight(h, high))
        return high;
    if (RestIsStraight(h, low))
        return low;
    if (!h.joker && p1 <= 4 && p2 == 2 && h.t[0] != kAce) {
        Picker p(h);
        int x = p.Pattern(p1);
        return {x, p.Pattern(p2)};
    }
    return TwoPairsByTable(h);
}

Split StraightRule(const Hand& h)
{
    switch (h.pattern.patternClass) {
    case 0:
        return StraightNoPair(h);
    case 1:
        return h.joker ? StraightPairWithJoker(h) : StraightPairNoJoker(h);
    case 2:
        return TwoPairsStraight(h);
    case 3:
        return AceThenJoker(h);
    case 4:
        // Mended: three aces made with the joker around a five-card run would break the
        // run with two aces low; the run stays and its two outside cards go low.
        if (h.threes[0] == kAce && h.joker && h.sf.length == 5)
            return OutsideTwo(h);
        return Pair(h, h.threes[0]);
    case 6: {
        int32_t three = h.threes[0];
        return Pair(h, three >= kJack && three <= kKing ? three : h.pairs[0]);
    }
    case 7:
        if (h.four == kAce && h.joker) {
            Picker p(h);
            int x = p.Rank(kAce, false);
            return {x, p.Rank(kAce, false)};
        }
        return {};
    default:
        return {};
    }
}

// --- flush rules: a flush, no straight ---

Split FlushNoPair(const Hand& h)
{
    Picker p(h);
    switch (h.sf.count) {
    case 5:
        return OffSuitTwo(h);
    case 6:
        if (h.joker)
            return NotSuitTwo(h);
        {
            int x = p.OffSuit();
            if (x < 0)
                return {};
            return {x, p.Sorted(h.ranks[x] == h.t[0] ? h.t[1] : h.t[0])};
        }
    default: {
        int x = p.Sorted(h.t[0]);
        return {x, h.joker ? p.Joker() : p.Sorted(h.t[1])};
    }
    }
}

// Keep the pair with the flush broken, or the flush with the pair low.
Split FlushOrPair(const Hand& h, int32_t P, bool jokerForm)
{
    int32_t dE = 0;
    for (int i = 0; i < kHandSize; ++i)
        if (!h.IsS(i) && h.ranks[i] != P) {
            dE = h.ranks[i];
            break;
        }
    auto candidate = [&](int i) {
        int32_t r = h.ranks[i];
        if (AsAce(r) == P || r == dE)
            return false;
        if (jokerForm && P == kAce && (r == kAce || r == kJokerRank))
            return false;
        return true;
    };
    // dG: the joker (joker form, unless the pair is aces) or the highest candidate;
    // W: the highest real candidate after it.
    int dG = jokerForm && P != kAce && h.joker ? h.jokerPosition : -1;
    int W = -1;
    for (int32_t r = kAce; r >= 2 && W < 0; --r)
        for (int i = 0; i < kHandSize && W < 0; ++i) {
            if (h.ranks[i] != r || !candidate(i))
                continue;
            if (dG < 0)
                dG = i;
            else
                W = i;
        }
    if (dG >= 0 && W >= 0 && AsAce(h.ranks[dG]) == kAce) {
        int32_t w = h.ranks[W];
        bool low =
            (w == kJack && ((P == 9 && dE < 8) || (P == kTen && dE < kTen))) ||
            (w == kQueen && ((P == 8 && dE < kTen) || (P == 9 && dE <= kTen) || (P == kTen && dE < kTen) ||
                             (P == kJack && dE <= kTen))) ||
            (w == kKing && (((P == 7 || P == 8) && dE <= kTen) || ((P == 9 || P == kTen) && dE < kQueen) ||
                            (P == kJack && dE <= kTen) || P == kQueen));
        if (low)
            return {dG, W};
    }
    return jokerForm ? OffSuitTwo(h) : NotSuitTwo(h);
}

Split FlushPairWithJoker(const Hand& h)
{
    int32_t P = h.pairs[0];
    Split pair = Pair(h, P);
    if (RestIsSuited(h, pair))
        return pair;
    Picker p(h);
    if (h.sf.count == 6) {
        int x = p.Joker();
        return {x, p.OffSuit()};
    }
    if (h.sf.count == 7) {
        int x = p.Joker();
        return {x, p.Sorted(h.t[0])};
    }
    bool suitedAce = false;
    for (int i = 0; i < kHandSize; ++i)
        suitedAce = suitedAce || (h.ranks[i] == kAce && h.suits[i] == h.sf.suit);
    if (suitedAce) {
        auto firstIsSuited = [&](int32_t rank) {
            for (int i = 0; i < kHandSize; ++i)
                if (h.ranks[i] == rank)
                    return h.suits[i] == h.sf.suit;
            return false;
        };
        const Seven& t = h.t;
        bool tops = (t[1] == kKing && firstIsSuited(kKing)) ||
                    (t[1] == kQueen && firstIsSuited(kQueen) && (t[2] == kTen || t[2] == kJack) &&
                     firstIsSuited(t[2]));
        if (tops) {
            int x = p.Sorted(t[1]);
            return {x, p.Sorted(t[2])};
        }
        return OffSuitTwo(h);
    }
    return FlushOrPair(h, P, true);
}

Split FlushPairNoJoker(const Hand& h)
{
    int32_t P = h.pairs[0];
    if (h.sf.count == 6)
        return Pair(h, P);
    int suited = 0;
    for (int i = 0; i < kHandSize; ++i)
        suited += h.ranks[i] == P && h.suits[i] == h.sf.suit;
    if (h.sf.count == 5 && suited == 1)
        return FlushOrPair(h, P, false);
    return Pair(h, P);
}

Split TwoPairsFlush(const Hand& h)
{
    int32_t p1 = h.pairs[0], p2 = h.pairs[1];
    Split high = Pair(h, p1), low = Pair(h, p2);
    if (RestIsSuited(h, high))
        return high;
    if (RestIsSuited(h, low))
        return low;
    const Seven& t = h.t;
    if (!h.joker && ((p1 + p2 < 8 && t[0] < kQueen) || (t[0] == kQueen && t[1] < kJack)))
        return OffSuitTwo(h);
    if (p1 == kAce && !h.joker && (p2 == 2 || p2 == kKing))
        return OffSuitTwo(h);
    return TwoPairsByTable(h);
}

Split FlushRule(const Hand& h)
{
    switch (h.pattern.patternClass) {
    case 0:
        return FlushNoPair(h);
    case 1:
        return h.joker ? FlushPairWithJoker(h) : FlushPairNoJoker(h);
    case 2:
        return TwoPairsFlush(h);
    case 3:
        return AceThenJoker(h);
    case 4:
        if (h.sf.count == 6 && h.threes[0] == kAce && h.joker) {
            // Mended: only three aces made with the joker reach six suited cards, and the
            // suited ace with the joker low would be a pair over a broken flush. The
            // off-suit ace and the highest suited card below it go low instead.
            Picker p(h);
            int x = p.OffSuit();
            int y = -1;
            for (int32_t r = kKing; r >= 2 && y < 0; --r)
                for (int i = 0; i < kHandSize && y < 0; ++i)
                    if (h.ranks[i] == r && h.suits[i] == h.sf.suit)
                        y = p.At(i);
            return {x, y};
        }
        if (h.sf.count == 6) {
            Picker p(h);
            int x = p.OfSuit();
            return {x, p.Joker()};
        }
        if (h.sf.count == 5)
            return OffSuitTwo(h);
        return {};
    case 6: {
        int32_t three = h.threes[0];
        if (three == kAce)
            return Pair(h, h.pairs[0]);
        return Pair(h, three >= kTen && three <= kKing ? three : h.pairs[0]);
    }
    case 7:
        if (h.four == kAce && h.joker)
            return AcesNotOfSuit(h);
        return {};
    default:
        return {};
    }
}

// --- straight-and-flush rules ---

Split StraightFlushNoPair(const Hand& h)
{
    const Seven& t = h.t;
    const StraightFlushFacts& f = h.sf;
    Split straight;
    {
        Picker p(h);
        if (f.length == 5) {
            straight = OutsideTwo(h);
        } else if (f.length == 6) {
            if (JokerAtEnd(h)) {
                int x = p.Joker();
                straight = {x, p.At(f.highPosition)};
            } else {
                straight = HighThenTop(h);
            }
        } else if (JokerAtEnd(h)) {
            int x = p.Joker();
            straight = {x, p.Sorted(t[0])};
        } else {
            int x = p.Sorted(t[0]);
            straight = {x, p.Sorted(t[1])};
        }
    }
    Split flush = FlushNoPair(h);
    if (!straight.Held() || !flush.Held())
        return straight.Held() ? straight : flush;
    auto highLow = [&](Split sp, int32_t& hi, int32_t& lo, int& hiPos, int& loPos) {
        int32_t a = AsAce(h.ranks[sp.x]), b = AsAce(h.ranks[sp.y]);
        bool xHigh = a >= b;
        hi = xHigh ? a : b;
        lo = xHigh ? b : a;
        hiPos = xHigh ? sp.x : sp.y;
        loPos = xHigh ? sp.y : sp.x;
    };
    int32_t l, m, o, w;
    int lPos, mPos, oPos, wPos;
    highLow(straight, l, m, lPos, mPos);
    highLow(flush, o, w, oPos, wPos);
    if ((l > o && l >= kJack) || (l == o && m > w && m >= (o == kAce ? kJack : 9)))
        return {lPos, mPos};
    return flush;
}

Split TwoPairsStraightFlush(const Hand& h)
{
    int32_t p1 = h.pairs[0], p2 = h.pairs[1];
    Split high = Pair(h, p1), low = Pair(h, p2);
    if (RestIsSuited(h, high) || RestIsStraight(h, high))
        return high;
    if (RestIsSuited(h, low) || RestIsStraight(h, low))
        return low;
    if (p1 == 6 && (p2 == 4 || p2 == 5) && h.sf.top == 6)
        return NotSuitTwo(h);
    if (p1 + p2 < 10)
        return OffSuitTwo(h);
    return TwoPairsByTable(h);
}

Split StraightAndFlushRule(const Hand& h)
{
    switch (h.pattern.patternClass) {
    case 0:
        return StraightFlushNoPair(h);
    case 1: {
        Split pair = Pair(h, h.pairs[0]);
        if (RestIsStraight(h, pair) || RestIsSuited(h, pair))
            return pair;
        return h.joker ? FlushPairWithJoker(h) : FlushPairNoJoker(h);
    }
    case 2:
        return TwoPairsStraightFlush(h);
    case 3:
        return AceThenJoker(h);
    case 4: {
        int32_t three = h.threes[0];
        // Mended: the off-suit cards go low for any top of the run, not only an ace (a
        // wheel there would lose the hand to two aces low).
        if (three == kAce && h.joker && h.sf.count == 5 && h.sf.length == 5)
            return OffSuitTwo(h);
        return Pair(h, three);
    }
    case 6: {
        int32_t three = h.threes[0];
        if (three == kAce)
            return Pair(h, h.pairs[0]);
        if (h.sf.top == kAce) {
            Picker p(h);
            int x = p.RealThreeNotSuit(three);
            return {x, p.RealThreeNotSuit(three)};
        }
        return Pair(h, h.pairs[0]);
    }
    case 7:
        if (h.four == kAce && h.joker)
            return AcesNotOfSuit(h);
        return {};
    default:
        return {};
    }
}

Split Rule(const Hand& h)
{
    switch (h.sf.sfClass) {
    case 1:
        return StraightRule(h);
    case 2:
        return FlushRule(h);
    case 3:
        return StraightAndFlushRule(h);
    default:
        return PatternRule(h);
    }
}

bool Valid(const Hand& h, Split sp)
{
    return sp.Held() && IsValidSplit(h.ranks, h.suits, sp.y, sp.x);
}

int Encode(Split sp)
{
    return sp.y + 10 * sp.x;
}

void KeepWork(const Hand& h, std::array<int32_t, kHouseWorkFields>& work)
{
    const StraightFlushFacts& f = h.sf;
    work = {h.pattern.patternClass, h.pattern.mainRank, h.pattern.secondRank, f.sfClass, f.suit, f.count,
            f.length, f.top,
            // joker in the run, filling a gap, and the straight-flush test, as bits
            (f.jokerInRun ? 1 : 0) | (f.jokerInGap ? 2 : 0) | (f.straightFlush ? 4 : 0), f.high, f.next};
}

} // namespace

PatternFacts ClassifySevenCards(const Seven& ranks)
{
    int count[15] = {};
    for (int32_t r : ranks)
        if (r >= kJokerRank && r <= kAce)
            ++count[AsAce(r)];
    int32_t five = 0, four = 0, threes[2] = {}, pairs[3] = {};
    int nThree = 0, nPair = 0;
    for (int32_t k = kAce; k >= 2; --k) {
        if (count[k] >= 5)
            five = k;
        else if (count[k] == 4)
            four = k;
        else if (count[k] == 3 && nThree < 2)
            threes[nThree++] = k;
        else if (count[k] == 2 && nPair < 3)
            pairs[nPair++] = k;
    }
    if (five)
        return nPair ? PatternFacts{12, pairs[0], 0} : PatternFacts{11, 0, 0};
    if (four) {
        if (nThree)
            return {9, four, threes[0]};
        if (nPair)
            return {8, four, pairs[0]};
        return {7, four, 0};
    }
    if (nThree == 2)
        return {5, threes[0], threes[1]};
    if (nThree == 1) {
        if (nPair == 2)
            return {10, threes[0], pairs[0]};
        if (nPair == 1)
            return {6, threes[0], pairs[0]};
        return {4, threes[0], 0};
    }
    if (nPair == 3)
        return {3, pairs[0], pairs[1]};
    if (nPair == 2)
        return {2, pairs[0], pairs[1]};
    if (nPair == 1)
        return {1, pairs[0], 0};
    return {};
}

StraightFlushFacts FindSevenCardStraightFlush(const Seven& ranks, const Seven& suits)
{
    StraightFlushFacts f;
    bool joker = false;
    int firstOf[15];
    std::fill(std::begin(firstOf), std::end(firstOf), -1);
    int perSuit[4] = {};
    for (int i = 0; i < kHandSize; ++i) {
        int32_t r = ranks[i];
        if (r == kJokerRank) {
            joker = true;
            continue;
        }
        if (r < 2 || r > kAce)
            continue;
        if (firstOf[r] < 0)
            firstOf[r] = i;
        if (suits[i] >= 0 && suits[i] < 4)
            ++perSuit[suits[i]];
    }
    for (int s = 0; s < 4; ++s)
        if (perSuit[s] + (joker ? 1 : 0) >= 5) {
            f.suit = s;
            f.count = perSuit[s] + (joker ? 1 : 0);
        }
    auto held = [&](int32_t r) { return r >= 2 && r <= kAce && firstOf[r] >= 0; };
    bool runRank[15] = {};
    bool straight = false;

    // The wheel first: four of A-2-3-4-5 with the joker, all five without.
    int wheelHeld = held(kAce) + held(2) + held(3) + held(4) + held(5);
    if (wheelHeld == 5 || (joker && wheelHeld == 4)) {
        straight = true;
        runRank[kAce] = held(kAce);
        int32_t top = 5;
        for (int32_t r = 2; r <= 5; ++r)
            runRank[r] = held(r);
        while (held(top + 1))
            runRank[++top] = true;
        f.length = top - 5 + 5;
        f.top = top;
        if (joker) {
            f.jokerInRun = true;
            f.jokerInGap = wheelHeld == 4;
            if (!f.jokerInGap) {
                ++f.length;
                f.top = top + 1;
            }
        }
    } else {
        for (int32_t top = kAce; top >= 2 && !straight; --top) {
            if (!held(top))
                continue;
            int32_t cur = top;
            int cards = 1;
            bool gap = false;
            for (;;) {
                if (held(cur - 1)) {
                    --cur;
                    ++cards;
                } else if (joker && !gap && held(cur - 2)) {
                    gap = true;
                    cur -= 2;
                    cards += 2;
                } else {
                    break;
                }
            }
            int total = cards + (joker && !gap ? 1 : 0);
            if (total < 5)
                continue;
            straight = true;
            for (int32_t r = cur; r <= top; ++r)
                runRank[r] = held(r);
            f.length = total;
            f.top = top;
            if (joker) {
                f.jokerInRun = true;
                f.jokerInGap = gap;
                // Above the top, or below the lowest card under an ace.
                if (!gap && top != kAce)
                    f.top = top + 1;
            }
        }
    }
    if (straight) {
        for (int32_t r = 2; r <= kAce; ++r)
            if (runRank[r])
                f.inRun[firstOf[r]] = true;
        for (int i = 0; i < kHandSize; ++i)
            if (ranks[i] == kJokerRank)
                f.inRun[i] = true;
        // Outside cards, highest first, deal order within a rank.
        for (int32_t r = kAce; r >= 2 && f.nextPosition < 0; --r)
            for (int i = 0; i < kHandSize && f.nextPosition < 0; ++i) {
                if (ranks[i] != r || f.inRun[i])
                    continue;
                if (f.highPosition < 0) {
                    f.highPosition = i;
                    f.high = r;
                } else {
                    f.nextPosition = i;
                    f.next = r;
                }
            }
    }
    f.sfClass = (straight ? 1 : 0) + (f.suit >= 0 ? 2 : 0);
    if (f.sfClass == 3) {
        for (int mask = 0; mask < (1 << kHandSize) && !f.straightFlush; ++mask) {
            if (__builtin_popcount(static_cast<unsigned>(mask)) != 5)
                continue;
            Five r{};
            int n = 0;
            bool suited = true;
            for (int i = 0; i < kHandSize; ++i) {
                if (!(mask & (1 << i)))
                    continue;
                suited = suited && (suits[i] == f.suit || ranks[i] == kJokerRank);
                r[n++] = ranks[i];
            }
            std::sort(r.begin(), r.end(), std::greater<>());
            f.straightFlush = suited && IsStraight(r);
        }
    }
    return f;
}

int TwoPairSplitRule(int32_t higherPair, int32_t lowerPair, int32_t a, int32_t b)
{
    // Both pairs stay high when a >= aAny, or a == aIs and b lies in [bMin, bMax].
    struct Row {
        int32_t high, lowMin, lowMax, aAny, aIs, bMin, bMax;
    };
    constexpr int32_t kNone = 99;
    static constexpr Row rows[] = {
        {3, 2, 2, kQueen, kJack, kTen, kTen},      {4, 2, 2, kKing, kQueen, 5, kAce},
        {4, 3, 3, kKing, kQueen, 6, kAce},         {5, 2, 3, kKing, kQueen, kTen, kAce},
        {5, 4, 4, kKing, kQueen, kJack, kJack},    {6, 2, 2, kKing, kQueen, kJack, kJack},
        {6, 3, 3, kAce, kKing, 4, kAce},           {6, 4, 5, kAce, kKing, 3, kAce},
        {7, 2, 3, kAce, kKing, 4, kAce},           {7, 4, 4, kAce, kKing, 3, kAce},
        {7, 5, 5, kAce, kKing, kTen, kAce},        {7, 6, 6, kAce, kKing, kJack, kQueen},
        {8, 2, 2, kAce, kKing, 4, kAce},           {8, 3, 3, kAce, kKing, 5, kAce},
        {8, 4, 5, kAce, kKing, kJack, kQueen},     {8, 6, 7, kAce, kKing, kQueen, kQueen},
        {9, 2, 2, kAce, kKing, kTen, kAce},        {9, 3, 3, kAce, kKing, kJack, kQueen},
        {9, 4, 6, kAce, kKing, kQueen, kQueen},    {9, 7, 8, kNone, kAce, 3, kAce},
        {kTen, 2, 4, kAce, kKing, kQueen, kQueen}, {kTen, 5, 6, kNone, kAce, 3, kAce},
        {kTen, 7, 7, kNone, kAce, 6, kAce},        {kTen, 8, 9, kNone, kAce, kJack, kAce},
        {kJack, 2, 3, kNone, kAce, 4, kAce},       {kJack, 4, 4, kNone, kAce, 3, kAce},
        {kJack, 5, 5, kNone, kAce, 8, kAce},       {kJack, 6, 6, kNone, kAce, kTen, kAce},
        {kJack, 7, 9, kNone, kAce, kQueen, kKing}, {kJack, kTen, kTen, kNone, kAce, kKing, kKing},
        {kQueen, 2, 2, kNone, kAce, 8, kAce},      {kQueen, 3, 3, kNone, kAce, 9, kAce},
        {kQueen, 4, 4, kNone, kAce, kTen, kAce},   {kQueen, 5, 5, kNone, kAce, kJack, kAce},
        {kQueen, 6, 9, kNone, kAce, kKing, kKing}, {kKing, 5, 5, kNone, kAce, kQueen, kQueen},
    };
    if (a == kJokerRank)
        a = kAce;
    if (b == kJokerRank)
        b = kAce;
    for (const Row& r : rows) {
        if (r.high != higherPair || lowerPair < r.lowMin || lowerPair > r.lowMax)
            continue;
        bool stay = a >= r.aAny || (a == r.aIs && b >= r.bMin && b <= r.bMax);
        return stay ? 0 : 1;
    }
    return 1;
}

int HouseWayRule(const Seven& ranks, const Seven& suits)
{
    Hand h(ranks, suits);
    Split sp = Rule(h);
    return sp.Held() ? Encode(sp) : -1;
}

int HouseWay(const Seven& ranks, const Seven& suits, std::array<int32_t, kHouseWorkFields>* work)
{
    Hand h(ranks, suits);
    if (work)
        KeepWork(h, *work);
    Split sp = Rule(h);
    if (!Valid(h, sp))
        sp = PatternRule(h);
    for (int x = 0; x < kHandSize && !Valid(h, sp); ++x)
        for (int y = 0; y < kHandSize && !Valid(h, sp); ++y)
            sp = {x, y};
    if (!Valid(h, sp))
        sp = {1, 0}; // cards outside the evaluation form: still two positions
    return Encode(sp);
}

int HouseWay(PaiGowServerRecord& r)
{
    return HouseWay(r.dealerRanks, r.dealerSuits, &r.houseWay);
}

} // namespace pg
