// The table's chips within the limits and the money, its stacks in depth order, and the
// history.
#include <gtest/gtest.h>

#include <string>

#include "lumbra/ro/tests/ClientHarness.h"
#include "platform/win/user_constants.h"

namespace lumbra::ro::test {
namespace {

// The client record at the start of betting, as the server's CLIENTINIT and BEGINPLAY
// leave it, without a server.
struct Betting {
    // The recorder is declared before the table because the table is built from it. Money and
    // limits are put into the record before the table is attached and betting opens, so the table
    // starts with both in place.
    explicit Betting(double money) : table(recorder.Outside())
    {
        table.AttachDrawing(sheet.Draw());
        record = ClientInit(table);
        record->money = money;
        record->limits = {5, 500, 1, 100, 5, 500};
        table.Attach(record.get(), nullptr, nullptr);
        table.OpenBetting();
        table.EnableButton(L::kRowSpin);
    }
    Sheet sheet;
    Recorder recorder;
    RouletteTable table;
    std::unique_ptr<RouletteClientRecord> record;
};

// A chip that breaks a maximum is refused with a sound and a message box, and neither the bet nor
// the money changes. A chip the player cannot afford is refused without either. Minimums are not
// enforced here, since a bet is built up chip by chip.
TEST(RouletteTable, ChipsWithinTheMoneyAndTheLimits)
{
    struct Case {
        const char* what;
        double money;
        // Indexes 0 to 4 stand for chips of 1, 5, 25, 100 and 500.
        int chip;                                // index of the selected chip
        // Laid through PlaceChip like the tested click, so these chips have already been paid for:
        // 500 on red first leaves 500 of the 1000.
        std::vector<std::pair<int, int>> before; // spot and chip index, laid first
        int spot;                                // the spot clicked
        bool right;                              // a right click
        int32_t betAfter;                        // on the spot
        double moneyAfter;
        // In the first case 30 less the 25 chip leaves 5, so the selection drops from index 2 to
        // index 1, the 5 chip. A refused chip leaves the selection alone.
        int selectedAfter; // chip index
        const char* sound; // played by the click, or null
        const char* box;
    };
    const Case cases[] = {
        {"the selection moves to the dearest chip covered",
         30,
         2,
         {},
         kRedSpot,
         false,
         25,
         5,
         1,
         nullptr,
         nullptr},
        {"a chip dearer than the money", 20, 2, {}, kRedSpot, false, 0, 20, 2, nullptr, nullptr},
        {"101 on a straight number",
         1000,
         3,
         {{32, 0}},
         32,
         false,
         1,
         999,
         3,
         "../wav/yourmax.wav",
         "Roulette: The maximum limit on a number is set to $100!"},
        {"101 on the five-number bet",
         1000,
         0,
         {{185, 3}},
         185,
         false,
         100,
         900,
         0,
         "../wav/yourmax.wav",
         "Roulette: The maximum limit on a number is set to $100!"},
        {"above the table maximum",
         1000,
         4,
         {{kRedSpot, 4}},
         kBlackSpot,
         false,
         0,
         500,
         4,
         "../wav/TMax500.wav",
         "Roulette: The table's maximum is set to $500!"},
        {"below the minimums is taken while betting", 1000, 0, {}, 32, false, 1, 999, 0, nullptr, nullptr},
        {"a right click takes a chip's worth",
         1000,
         0,
         {{kRedSpot, 0}},
         kRedSpot,
         true,
         1,
         999,
         0,
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Betting b(c.money);
        for (auto [id, chip] : c.before) {
            b.table.SelectChip(chip);
            b.table.PlaceChip(id);
        }
        b.table.SelectChip(c.chip);
        b.table.PlaceChip(c.spot);
        // The left click above has already added a chip, so the right-click case goes from 1 to 2
        // and back to 1, with 999 left.
        if (c.right) {
            b.table.TakeChip(c.spot);
        }
        EXPECT_EQ(b.record->bets[static_cast<std::size_t>(c.spot)], c.betAfter);
        EXPECT_DOUBLE_EQ(b.record->money, c.moneyAfter);
        EXPECT_EQ(b.table.SelectedIndex(), c.selectedAfter);
        // If no sound is expected, the name "none" is counted, which must give 0.
        EXPECT_EQ(b.recorder.Count(c.sound ? c.sound : "none"), c.sound ? 1 : 0);
        if (c.box) {
            ASSERT_EQ(b.recorder.boxes.size(), 1u);
            EXPECT_EQ(b.recorder.boxes[0], c.box);
        } else {
            EXPECT_TRUE(b.recorder.boxes.empty());
        }
    }
}

// Taking a chip is limited by what lies on the spot: a 5 chip against a bet of 3 returns 3, so the
// bet ends at 0 and not below, and the money is back at 100.
TEST(RouletteTable, ARightClickOnThreeWithTheFiveChipReturnsTheThree)
{
    Betting b(100);
    // No chip has been selected yet, so these are 1 chips, the selection a new table starts with.
    for (int i = 0; i < 3; ++i)
        b.table.PlaceChip(kOddSpot);
    b.table.SelectChip(1);
    b.table.TakeChip(kOddSpot);
    EXPECT_EQ(b.record->bets[kOddSpot], 0);
    EXPECT_DOUBLE_EQ(b.record->money, 100);
    EXPECT_DOUBLE_EQ(b.record->totalBet, 0);
    EXPECT_EQ(b.table.Shown().total, "Total Bet $0.00");
}

// The minimums that PlaceChip lets pass are enforced when the spin is asked for. A refused spin
// shows one box, makes no request and leaves betting open so that the player can add chips.
TEST(RouletteTable, SpinChecksEveryLimitFirst)
{
    struct Case {
        std::vector<std::pair<int, int>> bets; // spot, chip index
        const char* box;                       // null: it spins
    };
    // Two chips of 1 total 2, under the table's 5. In the second row 4 on red and 1 on spot 32
    // reach the table's 5, but red is still under its own minimum of 5. An empty table may spin.
    const Case cases[] = {
        {{{32, 0}, {33, 0}}, "Roulette: The table's minimum is set to $5!"},
        {{{kRedSpot, 0}, {kRedSpot, 0}, {kRedSpot, 0}, {kRedSpot, 0}, {32, 0}},
         "Roulette: The minimum limit on all none numbers is set to $5!"},
        {{{kRedSpot, 1}}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        Betting b(1000);
        for (auto [spot, chip] : c.bets) {
            b.table.SelectChip(chip);
            b.table.PlaceChip(spot);
        }
        b.table.OnKey(win::WM_KEYDOWN, win::VK_RETURN, 0);
        if (c.box) {
            ASSERT_EQ(b.recorder.boxes.size(), 1u);
            EXPECT_EQ(b.recorder.boxes[0], c.box);
            EXPECT_EQ(b.record->spinRequest, 0);
            EXPECT_TRUE(b.table.BettingOpen());
        } else {
            EXPECT_TRUE(b.recorder.boxes.empty());
            EXPECT_EQ(b.record->spinRequest, 1);
            EXPECT_FALSE(b.table.BettingOpen());
        }
    }
}

TEST(RouletteTable, KeysAndClicksWhileBettingIsClosedChangeNoBet)
{
    Betting b(1000);
    b.table.CloseBetting();
    b.table.OnTableMouse(0, 0, kPressLeft, 0, 40); // a spot id is no row
    b.table.OnKey(win::WM_KEYDOWN, win::VK_SPACE, 0);
    b.table.OnKey(win::WM_KEYDOWN, 'A', 0);
    // "0,0" is the closing pair alone, so no bet was added. The key presses are still noted in the
    // two flags below.
    EXPECT_EQ(BetListText(b.record->bets), "0,0");
    EXPECT_TRUE(b.table.rebet);
    EXPECT_TRUE(b.table.keyPressed);
    b.table.OnKey(win::WM_KEYUP, win::VK_SPACE, 0);
    EXPECT_EQ(b.recorder.Count("../wav/chip.wav"), 1);
}

TEST(RouletteTable, StacksUseTheJitterAgainAboveTheThirtiethChip)
{
    // The top row of a stack's top chip, which nothing covers, starts at x - 11 + jitter.
    const int x = 320, y = 300;
    // Each amount is n chips of 500. Going up to 35 passes the end of the 30 jitter values, so
    // chip 30 must use entry 0 again and chip 34 entry 4.
    for (int n = 1; n <= 35; ++n) {
        Betting b(0);
        ASSERT_EQ(b.table.DrawChipStack(n * 500, x, y), n);
        const int row = y - 8 - L::kChipStep * (n - 1);
        // -99 means that no chip pixel was found; the scan itself can only give -3 to 10. It
        // starts three pixels left of the unshifted edge to catch a negative jitter.
        int left = -99;
        for (int px = x - 14; px < x && left == -99; ++px)
            if (b.sheet.At(px, row) != kTableIndex)
                left = px - (x - 11);
        EXPECT_EQ(left, L::kChipJitter[(n - 1) % 30]) << "chip " << n - 1;
        EXPECT_EQ(b.sheet.At(x, row), kChipIndex + 4);
        // Table colour one row higher proves that the row tested belongs to the top chip and that
        // exactly n chips are visible in height.
        EXPECT_EQ(b.sheet.At(x, row - 1), kTableIndex);
    }
    // A pile of any size draws in bounded time: only what reaches the top shows.
    Betting b(0);
    // The amount is worth 4,000,000 chips of 500, so the return value must be the cap and not the
    // number of chips.
    EXPECT_EQ(b.table.DrawChipStack(2000000000, 320, 470), L::kMaxStackChips);
}

// Lays the same two stacks in both orders and compares the pictures pixel by pixel. Laying the
// farther stack last must not put it over the nearer one, so the table has to repaint neighbours
// by depth.
TEST(RouletteTable, OverlappingNeighboursRepaintInDepthOrderWhicheverCameLast)
{
    // 33 (the split 1-2) is drawn before 32 (the straight 1), which stands nearer.
    auto draw = [](bool straightFirst) {
        auto b = std::make_unique<Betting>(1000);
        const int order[2] = {straightFirst ? 32 : 33, straightFirst ? 33 : 32};
        for (int id : order) {
            // Different chips give the two stacks different colours, so a pixel in the overlap
            // tells which stack is on top.
            b->table.SelectChip(id == 32 ? 1 : 0);
            for (int k = 0; k < 4; ++k)
                b->table.PlaceChip(id);
        }
        return b;
    };
    auto a = draw(true), c = draw(false);
    const L::SpotPoint p32 = L::RouletteSpotPositions[32], p33 = L::RouletteSpotPositions[33];
    int overlap = 0;
    // The layout (the chip selection's marker lies below it).
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(a->sheet.At(x, y), c->sheet.At(x, y)) << x << "," << y;
            const auto in = [&](L::SpotPoint p) {
                // The area of a stack of four: 8 rows above the point plus three chip steps, down
                // to 7 rows below it. The 9 columns to each side stay within the chip's unshifted
                // half width of 11.
                return std::abs(x - p.x) <= 9 && y >= p.y - 8 - 3 * L::kChipStep && y <= p.y + 7;
            };
            const bool in32 = in(p32), in33 = in(p33);
            if (in32 && in33 && a->sheet.At(x, y) != kTableIndex) {
                ++overlap;
                EXPECT_EQ(a->sheet.At(x, y), kChipIndex + 1) << "32's $5 chips cover 33's";
            }
        }
    // Without this the test would also pass if the two stacks never met, as the colour check above
    // would then not run.
    EXPECT_GT(overlap, 0);
}

TEST(RouletteTable, TheHistoryKeepsFifteenNewestFirst)
{
    Betting b(0);
    // Adds 0 to 15 and then 00, seventeen results for fifteen places. The two oldest, 0 and 1,
    // drop out, which leaves 00 at index 0, 15 at index 1 and 2 at index 14.
    for (int r = 0; r < 17; ++r)
        b.table.AddToHistory(r == 16 ? kDoubleZero : r);
    EXPECT_EQ(b.table.History()[0], kDoubleZero);
    EXPECT_EQ(b.table.History()[14], 2);
    // 00 in green in columns 3 and 4; 15 (black) in columns 1 and 2 of the second entry.
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x + 2 * L::kHistoryPitchX, L::kHistoryAt.y + 4), kDigitIndex + 2);
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x + 3 * L::kHistoryPitchX, L::kHistoryAt.y + 4), kDigitIndex + 2);
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x + 4 * L::kHistoryPitchX, L::kHistoryAt.y + 4), kTableIndex);
    const int y15 = L::kHistoryAt.y + L::kHistoryPitchY + 4;
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x, y15), kDigitIndex);
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x + L::kHistoryPitchX, y15), kDigitIndex);
    EXPECT_EQ(b.sheet.At(L::kHistoryAt.x + 3 * L::kHistoryPitchX, y15), kTableIndex);
    // 38 must be ignored, so the newest entry is still 00.
    b.table.AddToHistory(38);
    EXPECT_EQ(b.table.History()[0], kDoubleZero) << "no result outside 0 to 37";
}

} // namespace
} // namespace lumbra::ro::test
