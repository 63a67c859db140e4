// The table's chips, the ante circle, the repeat of the last ante and the rows that share
// a place, on a table without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/cs/client/Table.h"
#include "lumbra/cs/tests/ClientHarness.h"
#include "lumbra/framework/testing/ChipBench.h"
#include "platform/win/user_constants.h"

namespace cs::test {
namespace {

namespace L = lumbra::cs::layout;

// The base class is built before the members, so Outside() is ready when the table is constructed.
// The table works on the record in place, which is how the tests read the effect of a press.
struct Bench : lumbra::testing::RecordingOutside {
    lumbra::GameCfg game;
    CaribbeanTable table{game, Outside()};
    CaribbeanClientRecord record;

    Bench(double money, double ante, double lastAnte = 0)
    {
        record.money = money;
        record.ante = ante;
        record.lastAnte = lastAnte;
        record.minAnte = 5;
        record.maxAnte = 500;
        record.chipsAllowed = 1;
        table.Attach(&record, nullptr, nullptr, nullptr, nullptr);
        // The record's money still includes the ante on the table, so the amount shown is the
        // difference.
        table.ShowMoney(money - ante);
        table.EnableButton(L::kRowAnte);
        // Deal starts out enabled only when the ante already reaches the minimum of 5.
        if (ante >= record.minAnte)
            table.EnableButton(L::kRowDeal);
    }
    // Both coordinates are 0 because the row number alone picks the target of the press.
    void Left(int row) { table.OnTableMouse(0, 0, lumbra::kPressLeft, 0, row); }
};

// The last three fields are the expected ante, the number of message boxes and whether Deal ends
// up enabled.
struct Case {
    const char* name;
    double money, ante, lastAnte;
    std::vector<lumbra::testing::ChipAction> actions;
    double ante2;
    int boxes;
    bool deal;
};

// Rows 4, 5 and 6 are the $1, $5 and $25 chips, and 12 is the ante circle. In the first case the
// second $25 would need 150 of 100 and raises the box; the $5 chip then fits, since 3 * 30 = 90. A
// repeat is cut to whole dollars without a box: 140 / 3 gives 46. A fifth dollar needs 15, just
// over 14.99.
const Case kCases[] = {
    {"a third of the money", 100, 0, 0, {{'L', 6}, {'L', 6}, {'L', 5}}, 30, 1, true},
    {"the maximum caps a chip", 5000, 490, 0, {{'L', 6}}, 500, 0, true},
    {"circle takes $5 of 30", 5000, 30, 0, {{'R', 12}}, 25, 0, true},
    {"circle takes $100 of 100", 5000, 100, 0, {{'R', 12}}, 0, 0, false},
    {"circle takes $500 of 500", 5000, 500, 0, {{'R', 12}}, 0, 0, false},
    {"circle takes $1 of 1", 5000, 1, 0, {{'R', 12}}, 0, 0, false},
    {"a $25 right click takes all of 10", 5000, 10, 0, {{'R', 6}}, 0, 0, false},
    {"repeat capped to a third", 140, 0, 50, {{'P', 0}}, 46, 0, true},
    {"repeat of the last ante", 150, 0, 50, {{'P', 0}}, 50, 0, true},
    {"left click on the circle repeats", 150, 0, 50, {{'L', 12}}, 50, 0, true},
    {"a fifth dollar of 14.99", 14.99, 4, 0, {{'L', 4}}, 4, 1, false},
};

TEST(CaribbeanTable, ChipsCircleAndRepeat)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bench b(c.money, c.ante, c.lastAnte);
        lumbra::testing::Press(b.table, c.actions);
        EXPECT_DOUBLE_EQ(b.record.ante, c.ante2);
        EXPECT_EQ(static_cast<int>(b.boxes.size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(b.boxes.back(), "Invalid Ante: Ante must be 1/3 of total money!");
        }
        // Deal is compared only when the ante moved or a repeat was pressed. The 14.99 row leaves
        // the ante at 4, so its deal value is not checked.
        if (c.ante2 != c.ante || c.actions[0].kind == 'P') {
            EXPECT_EQ(b.table.GetButtons().IsEnabled(L::kRowDeal), c.deal);
        }
    }
}

TEST(CaribbeanTable, ChipEnablingAndRepeatTest)
{
    // A positive row asks about adding the chip and a negative one about taking it back. At the
    // maximum of 500 only taking back is possible; at 0 only adding.
    Bench full(5000, 500, 500);
    EXPECT_FALSE(full.table.IsChipEnabled(6));
    EXPECT_TRUE(full.table.IsChipEnabled(-6));
    EXPECT_FALSE(full.table.CanRepeatBet()); // the ante is already the last one
    Bench empty(5000, 0, 0);
    EXPECT_TRUE(empty.table.IsChipEnabled(4));
    EXPECT_FALSE(empty.table.IsChipEnabled(-4));
    EXPECT_FALSE(empty.table.CanRepeatBet()); // no last ante
    Bench again(5000, 5, 25);
    EXPECT_TRUE(again.table.CanRepeatBet());
    // A repeat places chips, so it is refused along with them even though the last ante of 25
    // differs from the present 5.
    again.record.chipsAllowed = 0;
    EXPECT_FALSE(again.table.CanRepeatBet());
    again.table.AddBetChips(5);
    EXPECT_DOUBLE_EQ(again.record.ante, 5); // no chips outside the ante
}

TEST(CaribbeanTable, CircleReplaysOnlyWhileChipsCanBePlaced)
{
    Bench b(5000, 0);
    EXPECT_EQ(b.table.IsButtonEnabled(L::kRowAnte), 1);
    // Only the chip buttons are switched off here, yet the circle stops answering as enabled too.
    b.table.GetButtons().DisableChipButtons();
    EXPECT_EQ(b.table.IsButtonEnabled(L::kRowAnte), 0);
}

TEST(CaribbeanTable, SurrenderPlaceIsNewGameInThePause)
{
    Bench b(1000, 0);
    b.record.chipsAllowed = 0;
    b.table.DisableGameButtons();
    b.table.EnableButton(L::kRowNewGame);
    // The two rows share a place, so a press on surrender counts as new game while that button is
    // the enabled one. It then disables itself, and surrender stays 0.
    b.Left(L::kRowSurrender);
    EXPECT_EQ(b.record.continueFlag, 1);
    EXPECT_EQ(b.record.surrender, 0);
    EXPECT_FALSE(b.table.GetButtons().IsEnabled(L::kRowNewGame));

    // With the new-game switch off any left click ends the pause.
    Bench off(1000, 0);
    // Changed after the table was built, and still seen by it, so the table reads the
    // configuration at the time of the click. Row -1 means no button was hit.
    off.game.newGameButton = 0;
    off.table.OnTableMouse(5, 5, win::WM_LBUTTONUP, 0, -1);
    EXPECT_EQ(off.record.continueFlag, 1);
}

TEST(CaribbeanTable, ActionRowsRaiseTheClientsCommands)
{
    Bench b(1000, 10);
    b.table.EnableButton(L::kRowDeal);
    b.Left(L::kRowDeal);
    EXPECT_EQ(b.record.deal, 1);
    // Dealing stores the ante as the last one, which a later repeat places again.
    EXPECT_DOUBLE_EQ(b.record.lastAnte, 10);
    b.table.EnableButton(L::kRowSurrender);
    b.table.EnableButton(L::kRowBet);
    b.Left(L::kRowBet);
    b.Left(L::kRowSurrender);
    EXPECT_EQ(b.record.bet, 1);
    EXPECT_EQ(b.record.surrender, 1);
    // A replayed press on a disabled row does nothing.
    b.table.DisableGameButtons();
    // The flag from the earlier bet has to be cleared first, or the check below could not tell it
    // from a new one.
    ClearClientCommands(b.record);
    b.Left(L::kRowBet);
    EXPECT_EQ(b.record.bet, 0);
}

} // namespace
} // namespace cs::test
