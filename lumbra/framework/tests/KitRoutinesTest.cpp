// The routines every card table shares: the curved flight, the chip stack, the card
// reader and the finite-amount check, and the last ante carried across a restore.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/AnteLog.h"
#include "lumbra/framework/ChipStack.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/Tween.h"

namespace lumbra {
namespace {

// Black Jack's form: t = 128 x step / steps in whole numbers, h = 128.
int BlackJackCurve(int start, double a, int end, double b, int step, int steps)
{
    // Whole-number division drops the fraction before the curve is computed, so 1 of 7 steps gives
    // t = 18. Keeping 18.29 would move some results by a pixel. `steps` must not be 0 here.
    const int t = 128 * step / steps;
    // Each bend is multiplied by t and by 128 - t, so it vanishes at both ends: t = 0 gives
    // exactly `start` and t = 128 exactly `end`.
    return static_cast<int>(((128 - t) * (start + a * t) + t * (end + b * (128 - t))) / 128);
}

TEST(Tween, IsBlackJacksCurveForEveryStepCountTheGamesUse)
{
    for (int steps = 1; steps <= 39; ++steps)
        for (int step = 0; step <= steps; ++step) {
            // Equal bends curve both halves alike; the next check uses unequal ones with opposite
            // signs.
            ASSERT_EQ(Tween(37, 0.25, 337, 0.25, step, steps),
                      BlackJackCurve(37, 0.25, 337, 0.25, step, steps))
                << step << "/" << steps;
            ASSERT_EQ(Tween(505, 1.8, 222, -0.25, step, steps),
                      BlackJackCurve(505, 1.8, 222, -0.25, step, steps))
                << step << "/" << steps;
            // From 0 to 128 without bends the result is t itself, which isolates the division.
            ASSERT_EQ(Tween(0, 0, 128, 0, step, steps), 128 * step / steps) << step << "/" << steps;
        }
}

TEST(Tween, TheGamesFlights)
{
    struct Case {
        int start;
        double bend1;
        int end;
        double bend2;
        int step, steps, expected;
    };
    // Results are cut, not rounded: the Caribbean rows come to 60.9, 246.6 and 178.8 and give 60,
    // 246 and 178.
    const Case cases[] = {
        {0, 0.25, 100, 0.25, 1, 2, 66},     // Black Jack's middle: (64 x 16 + 64 x 116) / 128
        {505, 0.25, 337, 0.25, 0, 13, 505}, // the ends
        {505, 0.25, 337, 0.25, 13, 13, 337},
        {0, 1.8, 222, -0.25, 13, 13, 222},
        {0, 0, 128, 0, 4, 7, 73}, // t for 7 steps: 0, 18, 36, 54, 73, 91, 109, 128
        {0, 0, 128, 0, 6, 7, 109},
        {37, -0.9f, 200, -0.9f, 5, 10, 60}, // Caribbean's deal x: (-20.6 x 64 + 64 x 142.4) / 128
        {300, 0, 0, 0.9f, 1, 4, 246},       // Caribbean's pile y: (300 x 96 + 32 x 86.4) / 128
        {300, 0, 0, 0.9f, 2, 4, 178},
        {176, 0, -100, 0, 1, 7, 137}, // a payout to the dealer: (176 x 110 - 1800) / 128
        {0, 0, -3, 0, 1, 2, -1},      // cut toward zero
        {10, 1.9f, 20, -1.5f, 0, 39, 10},
        {10, 1.9f, 20, -1.5f, 39, 39, 20},
        {5, 0, 9, 0, 3, 0, 9}, // no steps: the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tween(c.start, c.bend1, c.end, c.bend2, c.step, c.steps), c.expected)
            << c.start << " " << c.step << "/" << c.steps;
}

// A face gives its value, the amount from which it is paid and its x in the chip sheet, where
// chips lie 4 pixels apart. Larger values must come first, as the stack is built in this order.
constexpr ChipFace kExact[5] = {
    {500, 500, 0, 0}, {100, 100, 4, 0}, {25, 25, 8, 0}, {5, 5, 12, 0}, {1, 1, 16, 0}};
// Thresholds just below the values let an amount that fell slightly short, such as 499.99995,
// still take the $500 chip.
constexpr ChipFace kLess[5] = {{500, 499.9999, 0, 0},
                               {100, 99.9999, 4, 0},
                               {25, 24.9999, 8, 0},
                               {5, 4.9999, 12, 0},
                               {1, 0.99999, 16, 0}};
constexpr ChipFace kHalf{0.5, 0.5, 20, 0};

// The style keeps a span, not a copy, so the array behind `faces` must outlive it; the constants
// above do. Chips are 4 x 2 and stand 3 apart, small enough to check pixel by pixel.
ChipStackStyle Style(std::span<const ChipFace> faces, ChipFace fraction, FractionChip mode, int most = 60)
{
    ChipStackStyle s;
    s.faces = faces;
    s.fraction = fraction;
    s.fractionMode = mode;
    s.chipW = 4;
    s.chipH = 2;
    s.step = 3;
    s.maxChips = most;
    s.bufferAreaH = 20;
    s.bufferBase = 15;
    return s;
}

const ChipStackStyle kBlackJack = Style(kExact, kHalf, FractionChip::Repeat);
const ChipStackStyle kCaribbean = Style(kLess, {0.5, 0.49999, 20, 0}, FractionChip::Repeat);
// Repeat pays a half chip when the rest reaches its threshold, so 0.4 gives none in Black Jack.
// OnceAboveZero gives one for a rest above 0, so 0.3 gives one here.
const ChipStackStyle kPaiGow = Style(kExact, kHalf, FractionChip::OnceAboveZero);

// Lists the chips from the bottom of the stack up. Each is followed by a space, so counting spaces
// gives the number of chips. 0.5 is exact in binary, so comparing with == works.
std::string Faces(const ChipStackStyle& style, double amount)
{
    std::string out;
    StackChips(style, amount, [&](int, const ChipFace& f) {
        out += f.value == 0.5 ? "h" : std::to_string(static_cast<int>(f.value));
        out += ' ';
    });
    return out;
}

TEST(ChipStack, EachGamesEdges)
{
    struct Case {
        const char* game;
        const ChipStackStyle* style;
        double amount;
        const char* chips;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // With exact thresholds, 499.99995 misses the $500 chip. Four 100s leave 99.99995, three 25s
    // 24.99995, four 5s 4.99995 and four 1s 0.99995, which pays one half chip: 16 chips where
    // Caribbean shows one.
    const Case cases[] = {
        {"bj", &kBlackJack, 632.5, "500 100 25 5 1 1 h "},
        {"bj", &kBlackJack, 0.4, ""},
        {"bj", &kBlackJack, 0, ""},
        {"bj", &kBlackJack, -5, ""},
        {"bj", &kBlackJack, 1.75, "1 h "},
        {"bj", &kBlackJack, 499.99995, "100 100 100 100 25 25 25 5 5 5 5 1 1 1 1 h "},
        {"cs", &kCaribbean, 499.99995, "500 "}, // paid from 499.9999
        {"cs", &kCaribbean, 0.99999, "1 "},
        {"cs", &kCaribbean, 0.49999, "h "},
        {"cs", &kCaribbean, 0.00005, ""},
        {"cs", &kCaribbean, 632.5, "500 100 25 5 1 1 h "},
        {"pg", &kPaiGow, 632.5, "500 100 25 5 1 1 h "},
        {"pg", &kPaiGow, 0.3, "h "}, // one fraction chip for any rest above 0
        {"pg", &kPaiGow, 1.6, "1 h "},
        {"pg", &kPaiGow, 2, "1 1 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Faces(*c.style, c.amount), c.chips) << c.game << " " << c.amount;
        const std::string chips = c.chips;
        EXPECT_EQ(CountChips(*c.style, c.amount),
                  static_cast<int>(std::count(chips.begin(), chips.end(), ' ')))
            << c.game << " " << c.amount;
    }
    // A server's huge amount costs no more than a full stack.
    EXPECT_EQ(CountChips(kBlackJack, 5.6e34), 60);
    // Taking 500 from 1e308 does not change it, so a loop without the chip limit would not end.
    EXPECT_EQ(CountChips(kBlackJack, 1e308), 60);
    EXPECT_EQ(CountChips(kBlackJack, inf), 60);
    // NaN compares false with each threshold, so it pays no chip.
    EXPECT_EQ(CountChips(kBlackJack, std::nan("")), 0);
    EXPECT_EQ(CountChips(Style(kExact, kHalf, FractionChip::Repeat, 16), 1e9), 16);
    // 1200 needs four chips; the limit drops the last one and the larger values stay.
    EXPECT_EQ(Faces(Style(kExact, kHalf, FractionChip::Repeat, 3), 1200), "500 500 100 ");
}

TEST(ChipStack, DrawnIntoABufferFromTheBottomWithTheJitter)
{
    Dib sheet;
    // Six chips of 4 x 2 lie side by side, each in its own colour, so one pixel identifies the
    // chip drawn.
    ASSERT_EQ(sheet.Create(24, 2), 1);
    for (int i = 0; i < 6; ++i)
        sheet.Fill(4 * i, 0, 4, 2, 10 + i); // $500 is 10, $100 11, ... the half chip 15
    Dib into;
    ASSERT_EQ(into.Create(20, 30), 1);
    into.Fill(0, 0, 20, 30, 99);
    const int8_t jitter[] = {0, 1, -1};
    // 601.5 makes four chips: 500, 100, 1 and a half. There are three jitter values, and the
    // fourth chip stands at shift 0 like the first.
    EXPECT_EQ(DrawChipStackInto(into, &sheet, kBlackJack, jitter, 601.5, 5, 2, 3), 4);
    auto at = [&](int x, int y) { return static_cast<int>(*into.PixelAddress(x, y)); };
    // The area (4, 2) of 6 x 20 is the key; the chips stand from y 2 + 15 upward, 3 apart.
    EXPECT_EQ(at(4, 2), 3);
    // (9, 21) is the last pixel of the area. It is two wider than a chip, one on each side, which
    // leaves room for a jitter of 1 either way.
    EXPECT_EQ(at(9, 21), 3);
    EXPECT_EQ(at(3, 2), 99);
    EXPECT_EQ(at(10, 2), 99);
    EXPECT_EQ(at(5, 17), 10); // $500 at (5 + 0, 17)
    EXPECT_EQ(at(6, 14), 11); // $100 at (5 + 1, 14)
    // Still the key colour, because the $100 chip moved one to the right.
    EXPECT_EQ(at(5, 14), 3);
    EXPECT_EQ(at(4, 11), 14); // $1 at (5 - 1, 11)
    EXPECT_EQ(at(5, 8), 15);  // the half chip at (5 + 0, 8)
}

// Stands in for the button log: `recorded` is what a restore reads, `logged` and `errors` collect
// what the tested code writes.
class RecordedButtons : public PseudoButtons {
public:
    // Hands out the first step recorded for this button and removes it, so asking again gives the
    // next one. 0 means none is left.
    int32_t TakeButton(int32_t button) override
    {
        for (auto it = recorded.begin(); it != recorded.end(); ++it)
            if (it->first == button) {
                // The step is copied first because erasing the entry makes the iterator invalid.
                const int32_t step = it->second;
                recorded.erase(it);
                return step;
            }
        return 0;
    }
    void AddButton(int32_t button, int32_t step) override { logged.push_back({button, step}); }
    void PlaybackError(const char* text) override { errors.push_back(text); }

    std::vector<std::pair<int32_t, int32_t>> recorded, logged;
    std::vector<std::string> errors;
};

TEST(AnteLog, RestoresTheRecordedAnteWithinTheLimits)
{
    struct Case {
        int32_t recorded; // 0: nothing recorded
        int result;
        double ante;
    };
    // A step is the ante plus 10000, so 10040 restores 40, and both limits, 0 and 500, are still
    // accepted. Outside them the ante keeps its 5 and an error is reported. Taking 10000 from
    // -2147483647 does not fit in 32 bits, yet that step must be refused like the others.
    const Case cases[] = {
        {0, 0, 5}, // the ante stays
        {10040, 1, 40},
        {10000, 1, 0},
        {10500, 1, 500},
        {10501, -1, 5}, // above the maximum
        {9999, -1, 5},  // below 0
        {-2147483647, -1, 5},
    };
    for (const Case& c : cases) {
        RecordedButtons log;
        if (c.recorded != 0)
            log.recorded = {{kLastAnteButton + 1, 10007}, {kLastAnteButton, c.recorded}};
        double ante = 5;
        EXPECT_EQ(RestoreLastAnte(log, ante, 500), c.result) << c.recorded;
        EXPECT_EQ(ante, c.ante) << c.recorded;
        EXPECT_EQ(log.errors.size(), c.result < 0 ? 1u : 0u) << c.recorded;
    }
}

TEST(AnteLog, LogsTheWholeAmountAsTheStep)
{
    RecordedButtons log;
    // The fraction is dropped: 40.75 becomes 10040. The added 10000 also lets an ante of 0 be
    // logged as 10000, apart from the 0 that means nothing recorded.
    LogLastAnte(log, 40.75);
    LogLastAnte(log, 0);
    // Even the largest amount plus 10000 fits into the 32-bit step.
    LogLastAnte(log, kMaxAmount);
    EXPECT_EQ(log.logged,
              (std::vector<std::pair<int32_t, int32_t>>{
                  {kLastAnteButton, 10040}, {kLastAnteButton, 10000}, {kLastAnteButton, 1000010000}}));
}

TEST(AnswerCheck, AmountsMustBeFiniteAndCardsInRange)
{
    struct Case {
        const char* tags;
        const char* message; // "" when the whole chain reads
        double money;        // 3 when it is not written
    };
    // inf and nan parse as numbers and 1e400 is too large for a double, so each must be refused as
    // a bad amount. A card's value may reach 13 but not 14, and its type must be in capitals.
    const Case cases[] = {
        {"MONEYLEFT=12.5&CARD=&TYPE=CLUB&VALUE=13", "", 12.5},
        {"MONEYLEFT=inf&CARD=&TYPE=CLUB&VALUE=13", "money", 3},
        {"MONEYLEFT=nan&CARD=&TYPE=CLUB&VALUE=13", "money", 3},
        {"MONEYLEFT=1e400&CARD=&TYPE=CLUB&VALUE=13", "money", 3},
        {"MONEYLEFT=x&CARD=&TYPE=CLUB&VALUE=13", "money", 3},
        {"CARD=&TYPE=CLUB&VALUE=13", "no money", 3},
        {"MONEYLEFT=1&CARD=&TYPE=CLUB&VALUE=14", "card", 1},
        {"MONEYLEFT=1&CARD=&TYPE=club&VALUE=1", "card", 1},
        {"MONEYLEFT=1", "no card", 1},
    };
    for (const Case& c : cases) {
        MessageChannel ch;
        const std::string text = std::string("command=XANSWER&answer=ok&") + c.tags;
        ASSERT_TRUE(ch.Receive(text.c_str()));
        ASSERT_TRUE(ch.Poll());
        // The 3 stands for "not written", which shows that a refused amount leaves the variable
        // alone.
        double money = 3;
        CardDeck hand;
        AnswerCheck a(ch);
        a.Command("XANSWER", "command").Ok("ok").Amount("MONEYLEFT", money, "no money", "money");
        // After a failed amount this check must not add a card, though the card itself is good.
        a.Card("CARD", hand, "no card", "card");
        EXPECT_EQ(a.Message(), c.message) << c.tags;
        // A bad card does not undo the amount read before it, so callers must test the whole chain
        // before using what it wrote.
        EXPECT_EQ(money, c.money) << c.tags;
        EXPECT_EQ(hand.count, a ? 1 : 0) << c.tags;
    }
}

} // namespace
} // namespace lumbra
