/*
 * Tests the COMBOBOX control through its messages and through simulated keys and clicks. The
 * fixture gives each test a parent window and a sorted drop-down list of five countries; the
 * editable combo is made in its own test. Notices reaching the parent are counted with Count, and
 * input is followed by Pump so that they have arrived before the checks.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

constexpr int kList = 30, kEditable = 31;

// Asks for the length first and leaves room for the final zero, which is cut off again. A bad
// index gives "<err>", so it shows up as a plain mismatch.
std::string Item(HWND c, int i)
{
    LRESULT n = SendMessage(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0)
        return "<err>";
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

struct ComboTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        parent = MakeParent();
        list = MakeControl(parent, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                           kList, 10, 10, 150, 120);
        // Added out of order, with one name in lower case: a sort by character code would put
        // "canada" after "Sweden".
        for (const char* s : {"Sweden", "canada", "Austria", "Brazil", "Chile"})
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        Pump();
        // Clears what creation and filling sent, so the tests count only their own notices.
        Notes().clear();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ComboTest, SortedInsertionAndSearchesWithoutRegardToCase)
{
    const char* order[] = {"Austria", "Brazil", "canada", "Chile", "Sweden"};
    ASSERT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Item(list, i), order[i]);
    struct Find {
        UINT msg;
        int after;
        const char* text;
        LRESULT index;
    };
    // A search starts after the given index and wraps round: after 2, "C" finds Chile at 3; after
    // 3 it passes the end and comes back to canada at 2. CB_FINDSTRING takes a beginning, while
    // CB_FINDSTRINGEXACT needs the whole text.
    const Find finds[] = {
        {CB_FINDSTRING, -1, "c", 2},
        {CB_FINDSTRING, 2, "C", 3},
        {CB_FINDSTRING, 3, "c", 2},
        {CB_FINDSTRING, -1, "BRA", 1},
        {CB_FINDSTRING, -1, "x", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, "CHILE", 3},
        {CB_FINDSTRINGEXACT, -1, "Chil", CB_ERR},
    };
    for (const Find& f : finds)
        EXPECT_EQ(SendMessage(list, f.msg, static_cast<WPARAM>(f.after), reinterpret_cast<LPARAM>(f.text)),
                  f.index)
            << f.text << " after " << f.after;
    // Errors and the count after deletes; an unsorted insert goes where it is asked.
    EXPECT_EQ(SendMessage(list, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    // CB_INSERTSTRING ignores the sort order, so "Zulu" lands at 0. Deleting it answers with the
    // five items left, and Chile is at 3 again for the selection below.
    EXPECT_EQ(SendMessage(list, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Zulu")), 0);
    EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessage(list, CB_DELETESTRING, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(Text(list), "Chile");
    // An index out of range answers CB_ERR and also clears the selection, as the next check shows.
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 0);
    // Programmatic selection sends no notice.
    EXPECT_EQ(Count(kList, CBN_SELCHANGE), 0);
}

TEST_F(ComboTest, KeyboardAndMouseSelectionSendSelChange)
{
    SetFocus(list);
    Pump();
    headless::TypeText("c");
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
    // The same letter again goes on to the next match, from canada to Chile. With the step down to
    // Sweden that makes three notices.
    headless::TypeText("c");
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 3);
    headless::KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 4);
    headless::KeyPress(VK_DOWN); // at the end: no change, no notice
    Pump();
    EXPECT_EQ(Count(kList, CBN_SELCHANGE), 3);
    // The mouse: a click drops the list, a click on a row chooses it.
    SendMessage(list, CB_SETCURSEL, 0, 0);
    headless::Click(list, 20, 8);
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(Count(kList, CBN_DROPDOWN), 1);
    HWND drop = nullptr;
    // The dropped list is a top-level window of its own, so it is looked for among those by its
    // class.
    EnumWindows(
        [](HWND h, LPARAM l) {
            if (ui::ClassOf(h) == "combolbox")
                *reinterpret_cast<HWND*>(l) = h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&drop));
    ASSERT_NE(drop, nullptr);
    int row = static_cast<int>(SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
    // One and a half rows down is the middle of the second row: with rows of 16 pixels, y is 24.
    headless::Click(drop, 20, row + row / 2); // the second row: Brazil
    Pump();
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count(kList, CBN_SELCHANGE), 4);
    EXPECT_EQ(Count(kList, CBN_CLOSEUP), 1);
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ComboTest, EditableComboKeepsTextNotInTheList)
{
    HWND c = MakeControl(parent, "COMBOBOX", "", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, kEditable, 10, 50, 150,
                         120);
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Roulette"));
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Poker"));
    SendMessage(c, CB_LIMITTEXT, 6, 0);
    SetFocus(c);
    Pump();
    Notes().clear();
    // The limit of 6 lets in "Blackj" and drops the last three letters. Only accepted letters send
    // CBN_EDITCHANGE, hence six notices and not nine.
    headless::TypeText("Blackjack");
    Pump();
    EXPECT_EQ(Text(c), "Blackj");
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Count(kEditable, CBN_EDITCHANGE), 6);
    // With nothing selected, Down takes the first item. Sorting put Poker before Roulette, and its
    // text replaces the typed one.
    headless::KeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(c), "Poker");
    EXPECT_EQ(Count(kEditable, CBN_SELCHANGE), 1);
}

} // namespace
