/*
 * Drives list boxes through messages and simulated input, then checks their marks, caret and
 * notifications, and what an owner-drawn list or combo box asks of its parent. The fixture makes a
 * parent window for each test, and the controls report to it: notifications are counted with
 * Count, while ParentHook lets a test answer the measure and draw messages itself. Input goes
 * through the headless calls and takes effect when Pump runs, so each check comes after a Pump.
 * The hook has to be in place before an owner-drawn control is created, because measuring happens
 * during creation.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

struct ListBoxTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        parent = MakeParent();
        Pump();
    }
    void TearDown() override
    {
        // The hook goes first: it may hold references to locals of a test that has ended, and
        // destroying the parent sends messages that would reach it.
        ParentHook() = nullptr;
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    HWND parent = nullptr;
};

// Reads the marked rows in two ways, as a list and row by row with LB_GETSEL, and reports any
// disagreement. It uses EXPECT rather than ASSERT because it has to return a value.
std::set<int> Marked(HWND list)
{
    int n = static_cast<int>(SendMessage(list, LB_GETSELCOUNT, 0, 0));
    // Two spare places let a list that fills in more rows than it counted show up as a mismatch
    // below. The count may be LB_ERR, which is negative, hence the max.
    std::vector<int> got(static_cast<size_t>(std::max(n, 0)) + 2, -1);
    int filled = static_cast<int>(SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(got.size()),
                                              reinterpret_cast<LPARAM>(got.data())));
    EXPECT_EQ(filled, n);
    std::set<int> out(got.begin(), got.begin() + std::max(filled, 0));
    for (int i : out)
        EXPECT_EQ(SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0), 1);
    return out;
}

// One step of a user on the list: a click on a row (with Shift or Ctrl held) or a key.
struct Step {
    // When this is 0 or more the step is a click and the key is not used.
    int row = -1; // a click on this row, or
    UINT key = 0; // a key press
    // A virtual key such as VK_SHIFT, down for the whole step; 0 for none.
    UINT held = 0;
};

TEST_F(ListBoxTest, MultipleSelectionStylesTakeClicksAndKeysTheirOwnWay)
{
    struct Case {
        const char* what;
        DWORD style;
        std::vector<Step> steps;
        std::set<int> marked;
        // The row touched last, which need not be marked: clicks on 0, 2 and 0 leave only row 2
        // marked, with the caret on 0.
        int caret;
    };
    const Case cases[] = {
        {"multiple: clicks flip rows", LBS_MULTIPLESEL, {{0}, {2}, {0}}, {2}, 0},
        {"multiple: arrows move, Space flips",
         LBS_MULTIPLESEL,
         {{1}, {-1, VK_DOWN}, {-1, VK_DOWN}, {-1, VK_SPACE}},
         {1, 3},
         3},
        {"extended: a click selects only its row", LBS_EXTENDEDSEL, {{1}, {3}}, {3}, 3},
        {"extended: Shift+click takes the range", LBS_EXTENDEDSEL, {{1}, {3, 0, VK_SHIFT}}, {1, 2, 3}, 3},
        {"extended: Ctrl+click flips one",
         LBS_EXTENDEDSEL,
         {{1}, {3, 0, VK_SHIFT}, {2, 0, VK_CONTROL}},
         {1, 3},
         2},
        {"extended: Shift+Down grows from the anchor",
         LBS_EXTENDEDSEL,
         {{2}, {-1, VK_DOWN, VK_SHIFT}, {-1, VK_DOWN, VK_SHIFT}},
         {2, 3, 4},
         4},
        {"extended: Down alone moves the selection", LBS_EXTENDEDSEL, {{2}, {-1, VK_DOWN}}, {3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for every case, so no marks, caret or anchor carry over from the one before.
        HWND list = MakeControl(parent, "LISTBOX", "", c.style | LBS_NOTIFY, 5, 10, 10, 120, 120);
        for (const char* t : {"Ace", "King", "Queen", "Jack", "Ten", "Nine"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // With a height of 0 every click would land on the same spot.
        ASSERT_GT(row, 0);
        SetFocus(list);
        Pump();
        // Drops what creation and focus sent, so the count below covers the steps alone.
        Notes().clear();
        for (const Step& s : c.steps) {
            if (s.held)
                headless::KeyDown(s.held);
            // Aims at the middle of the row: with rows 16 high, row 3 is clicked at 3 * 16 + 8 =
            // 56.
            if (s.row >= 0)
                headless::Click(list, 20, s.row * row + row / 2);
            else
                headless::KeyPress(s.key);
            if (s.held)
                headless::KeyUp(s.held);
            // The step is handled before the next one begins, so each starts from the marks the
            // last one left.
            Pump();
        }
        EXPECT_EQ(Marked(list), c.marked);
        EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
        // One notification per step, even for arrows that only move the caret: the Space case has
        // four steps and expects four.
        EXPECT_EQ(Count(5, LBN_SELCHANGE), static_cast<int>(c.steps.size()));
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, SelectionMessagesOfMultipleAndSingleLists)
{
    HWND multi = MakeControl(parent, "LISTBOX", "", LBS_EXTENDEDSEL, 5, 10, 10, 120, 120);
    HWND single = MakeControl(parent, "LISTBOX", "", 0, 6, 140, 10, 120, 120);
    for (HWND l : {multi, single})
        for (const char* t : {"a", "b", "c", "d"})
            SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Index -1 means all rows.
    EXPECT_EQ(SendMessage(multi, LB_SETSEL, TRUE, -1), 0);
    EXPECT_EQ(Marked(multi), (std::set<int>{0, 1, 2, 3}));
    SendMessage(multi, LB_SETSEL, FALSE, 1);
    // The range includes both ends, so rows 2 and 3 are cleared and only row 0 stays marked.
    SendMessage(multi, LB_SELITEMRANGE, FALSE, MAKELPARAM(2, 3));
    EXPECT_EQ(Marked(multi), (std::set<int>{0}));
    EXPECT_EQ(SendMessage(multi, LB_SETSEL, TRUE, 9), LB_ERR);
    // Marks go with their items when others are taken out or put in before them.
    SendMessage(multi, LB_SETSEL, TRUE, 2);
    // Rows 0 and 2 are marked here. Deleting row 0 moves the other mark to 1, and the two
    // insertions at the front move it to 2 and then 3.
    SendMessage(multi, LB_DELETESTRING, 0, 0);
    SendMessage(multi, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z"));
    SendMessage(multi, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("y"));
    EXPECT_EQ(Marked(multi), (std::set<int>{3}));
    // LB_SETCURSEL belongs to single-selection lists, just as LB_SETSEL is refused by the single
    // list below.
    EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);
    // A single-selection list has no marks to count.
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_SETSEL, TRUE, 1), LB_ERR);
    SendMessage(single, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(single, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(single, LB_GETSEL, 1, 0), 0);
}

// A copy of the fields to check, since the structure behind the message's lParam is only good
// while the message is handled.
struct Drawn {
    UINT type, id, item, state;
    HWND control;
    RECT rc;
    ULONG_PTR data;
};

TEST_F(ListBoxTest, OwnerDrawnListAsksItsParentToMeasureAndDraw)
{
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<Drawn> drawn;
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_MEASUREITEM) {
            auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            // Copied before the height is filled in, so the record holds what the control sent.
            measured.push_back(*mi);
            // Different heights for the combo box field (18) and for items (20) show which answer
            // was used where.
            mi->itemHeight = mi->itemID == static_cast<UINT>(-1) ? 18 : 20;
            *r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            drawn.push_back(
                {di->CtlType, di->CtlID, di->itemID, di->itemState, di->hwndItem, di->rcItem, di->itemData});
            *r = TRUE;
            return true;
        }
        return false;
    };
    // Without LBS_HASSTRINGS the "strings" are the caller's values.
    HWND list = MakeControl(parent, "LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 7, 10, 10, 120, 100);
    // A fixed-height list asks once, on creation, and not again for each item.
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(measured[0].CtlID, 7u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    for (LPARAM v : {0x1111, 0x2222, 0x3333})
        SendMessage(list, LB_ADDSTRING, 0, v);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x2222);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // Forget earlier drawing, so that one repaint gives exactly one entry per row.
    drawn.clear();
    UpdateWindow(list);
    ASSERT_EQ(drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].type, ODT_LISTBOX);
        EXPECT_EQ(drawn[i].item, i);
        EXPECT_EQ(drawn[i].control, list);
        EXPECT_EQ(drawn[i].rc.top, static_cast<LONG>(i * 20));
        EXPECT_EQ(drawn[i].rc.bottom - drawn[i].rc.top, 20);
        // The values are multiples of 0x1111, so row 2 must carry 0x3333.
        EXPECT_EQ(drawn[i].data, 0x1111u * (i + 1));
        EXPECT_EQ((drawn[i].state & ODS_SELECTED) != 0, i == 1);
    }
    // Clicks land on rows of the measured height.
    headless::Click(list, 20, 45);
    Pump();
    // With rows 20 high, y = 45 falls in row 2, which covers 40 to 59.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);

    // A drop-down list combo box: the field (-1) and the items are measured; the field
    // is drawn by the parent too.
    measured.clear();
    HWND combo = MakeControl(parent, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             8, 150, 10, 120, 100);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(measured[1].itemID, 0u);
    EXPECT_EQ(measured[0].CtlType, ODT_COMBOBOX);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Red"));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Black"));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 20);
    drawn.clear();
    UpdateWindow(combo);
    // The list is not dropped down, so only the field is drawn, showing the selected item 0.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].type, ODT_COMBOBOX);
    EXPECT_EQ(drawn[0].control, combo);
    EXPECT_EQ(drawn[0].item, 0u);
    EXPECT_TRUE(drawn[0].state & ODS_COMBOBOXEDIT);
    char text[16] = {};
    SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    // CBS_HASSTRINGS makes the combo box keep the text itself, unlike the list above, which hands
    // back the caller's values.
    EXPECT_STREQ(text, "Black");
}

} // namespace
