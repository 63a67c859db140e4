/*
 * Builds windows full of controls, takes a headless snapshot of each and checks its size or single
 * pixels against the expected colours. Where pixels are checked, an at() helper maps a point of a
 * control into the snapshot. With UI_SCREENSHOT_DIR set, each test also saves its picture as a PNG
 * for viewing. There is no fixture, so a test destroys its own windows, and the one that installs
 * a parent hook removes it as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/screenshot.h"
#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

// A dialog with every kind of control; UI_SCREENSHOT_DIR keeps its picture.
DialogTemplate EveryControl()
{
    // Positions and sizes are in dialog units, which scale with the dialog's font, so the 260
    // units of width come out at more than 300 pixels. The test addresses the controls by the ids
    // given here, so both must change together. WS_GROUP on 9 starts the radio group that 10
    // belongs to.
    return DialogTemplate{
        107,
        "Every control",
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        0,
        0,
        260,
        170,
        {
            {1, "STATIC", "&Name:", WS_VISIBLE | SS_LEFT, 7, 9, 40, 8},
            {2, "EDIT", "Player One", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 90, 12},
            {3, "STATIC", "PIN:", WS_VISIBLE | SS_RIGHT, 7, 25, 40, 8},
            {4, "EDIT", "1234", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD, 50, 23, 90, 12},
            {5, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 50, 39,
             90, 60},
            {6, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 50, 56, 90, 60},
            {7, "BUTTON", "Options", WS_VISIBLE | BS_GROUPBOX, 150, 4, 103, 70},
            {8, "BUTTON", "&Sound effects", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 157, 16, 90, 10},
            {9, "BUTTON", "&Fast deal", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 157, 30, 90,
             10},
            {10, "BUTTON", "S&low deal", WS_VISIBLE | BS_AUTORADIOBUTTON, 157, 44, 90, 10},
            {11, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 7, 78, 80, 50},
            {12, "EDIT", "", WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 95, 78, 158,
             50},
            {13, PROGRESS_CLASS, "", WS_VISIBLE, 7, 134, 246, 10},
            {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 146, 150, 50, 14},
            {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 203, 150, 50, 14},
        },
    };
}

TEST(ScreenshotTest, EveryControlKindDraws)
{
    HWND owner = MakeParent(640, 480);
    DialogTemplate t = EveryControl();
    // With no dialog procedure the default handling does everything, so the test fills the
    // controls by messages.
    HWND dlg = CreateDialogIndirectParam(nullptr, &t, owner, nullptr, 0);
    ASSERT_NE(dlg, nullptr);
    for (const char* s : {"Sweden", "Austria", "Canada"})
        SendDlgItemMessage(dlg, 5, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The combo box sorts its entries, so they stand as Austria, Canada, Sweden and index 1 picks
    // Canada, not the second one added.
    SendDlgItemMessage(dlg, 5, CB_SETCURSEL, 1, 0);
    // Id 6 is a CBS_DROPDOWN box, whose edit part accepts text that is not in the list.
    SendDlgItemMessage(dlg, 6, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    for (const char* s : {"Blackjack", "Roulette", "Video Poker", "Pai Gow", "Slots", "Caribbean"})
        SendDlgItemMessage(dlg, 11, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // This list has no sort style, so index 1 is Roulette, in the order added.
    SendDlgItemMessage(dlg, 11, LB_SETCURSEL, 1, 0);
    // A multi-line edit breaks a line only at a carriage return with a line feed. The rest wraps
    // because the edit has no ES_AUTOHSCROLL.
    SetDlgItemText(dlg, 12,
                   "Terms of play.\r\nThe house pays even money on every winning bet placed before the "
                   "dealer's card is turned, and the rest of this text wraps over several lines.");
    CheckDlgButton(dlg, 8, BST_CHECKED);
    // Checks 10 and clears the other buttons from 9 to 10.
    CheckRadioButton(dlg, 9, 10, 10);
    // The range is left at its default of 0 to 100, so the bar is 60 percent full.
    SendDlgItemMessage(dlg, 13, PBM_SETPOS, 60, 0);
    // The template has no WS_VISIBLE, so the dialog must be shown before it is drawn.
    ShowWindow(dlg, SW_SHOW);
    Pump(dlg);
    Surface shot = headless::Snapshot(dlg);
    // Stops the test before pixels are read from a picture that is too small.
    ASSERT_GT(shot.width, 300);
    // The face of the dialog, a white field, a checked box's mark and the progress bar.
    auto at = [&](HWND c, int x, int y) {
        // The snapshot is indexed by the dialog's client coordinates, so the control's point goes
        // to the screen and from there into the dialog. Negative points are allowed and reach what
        // lies just outside the control.
        POINT p{x, y};
        ClientToScreen(c, &p);
        ScreenToClient(dlg, &p);
        // The mask drops the top byte and leaves red, green and blue.
        return shot.Row(p.y)[p.x] & 0xFFFFFF;
    };
    EXPECT_EQ(shot.Row(2)[2] & 0xFFFFFF, 0xC0C0C0u);
    // Id 2 is also the value of IDCANCEL; the lookup must give the edit, which stands earlier in
    // the template than the Cancel button.
    EXPECT_EQ(at(GetDlgItem(dlg, 2), 1, 1), 0xFFFFFFu);
    // A bordered edit's frame lies on the dialog, just outside the edit's client area.
    EXPECT_EQ(at(GetDlgItem(dlg, 2), -1, 3), 0x000000u);
    EXPECT_EQ(at(GetDlgItem(dlg, 13), 5, 5), 0x000080u);
    RECT pr;
    GetClientRect(GetDlgItem(dlg, 13), &pr);
    // At 60 percent the fill stops well short of the right end, so the face colour shows there.
    EXPECT_EQ(at(GetDlgItem(dlg, 13), pr.right - 5, 5), 0xC0C0C0u);
    if (const char* out = std::getenv("UI_SCREENSHOT_DIR"))
        SaveSurfacePng(shot, std::string(out) + "/every-control.png");
    DestroyWindow(dlg);
    DestroyWindow(owner);
}

// The cashier's kind of window: a tab control with a page, a report list and a status bar.
TEST(ScreenshotTest, TabsListViewAndStatusBarDraw)
{
    HWND frame = MakeParent(520, 360);
    HWND tab = MakeControl(frame, WC_TABCONTROL, "", WS_TABSTOP, 50, 8, 8, 500, 290);
    for (const char* t : {"Deposit", "Withdraw", "History"}) {
        TCITEM it;
        it.mask = TCIF_TEXT;
        // The field is not const because the same struct also serves for reading text back;
        // inserting only reads it.
        it.pszText = const_cast<char*>(t);
        // Index 9 lies past the end each time, so every tab is appended and the order of the list
        // is kept.
        SendMessage(tab, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&it));
    }
    SendMessage(tab, TCM_SETCURSEL, 2, 0);
    // The tab control's own rectangle in the frame: 8 + 500 gives 508 and 8 + 290 gives 298.
    // TCM_ADJUSTRECT with FALSE then shrinks it to the area left for a page.
    RECT page{8, 8, 508, 298};
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    // The list is a child of the frame, not of the tab control, so page can be used as it is. A
    // margin of 4 on each side takes 8 off the width and the height.
    HWND lv = MakeControl(frame, WC_LISTVIEW, "", LVS_REPORT, 60, page.left + 4, page.top + 4,
                          page.right - page.left - 8, page.bottom - page.top - 8);
    // A mask of 0 applies all the styles given.
    SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const char* heads[] = {"Date", "Method", "Amount"};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMN c;
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        c.pszText = const_cast<char*>(heads[i]);
        c.cx = i == 1 ? 200 : 120;
        SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    for (int r = 0; r < 30; ++r) {
        // Row 3, for example, is odd and gets "Credit card" and "75.00". The strings live until
        // the end of the round, and SendMessage returns before then.
        std::string date = "2006-02-" + std::to_string(r + 1), method = r % 2 ? "Credit card" : "Money order",
                    amount = std::to_string(25 * r) + ".00";
        LVITEM it;
        it.mask = LVIF_TEXT;
        // Rows go in at the end in order, so r is still the row's index when its other columns are
        // set.
        it.iItem = r;
        it.pszText = date.data();
        SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
        LVITEM sub;
        sub.iSubItem = 1;
        sub.pszText = method.data();
        // The row goes in wParam and the column in iSubItem; column 0 was filled by the insert.
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sub));
        sub.iSubItem = 2;
        sub.pszText = amount.data();
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sub));
    }
    LVITEM st;
    // The mask names the bits to change, so only the selection of row 2, the third one, is
    // touched.
    st.state = st.stateMask = LVIS_SELECTED;
    SendMessage(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&st));
    // Made with no size, since a status bar places itself along the bottom edge of its parent.
    HWND status = MakeControl(frame, STATUSCLASSNAME, "Balance: 1,250.00", 0, 70, 0, 0, 0, 0);
    (void)status;
    Pump();
    Surface shot = headless::Snapshot(frame);
    ASSERT_GT(shot.height, 300);
    if (const char* out = std::getenv("UI_SCREENSHOT_DIR"))
        SaveSurfacePng(shot, std::string(out) + "/cashier.png");
    DestroyWindow(frame);
}

// Scroll bars, a multiple-selection list, an owner-drawn list and an icon static.
TEST(ScreenshotTest, ScrollBarsListsAndIconDraw)
{
    HWND frame = MakeParent(360, 260);
    ParentHook() = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m != WM_DRAWITEM)
            return false;
        // The parent paints each owner-drawn row as a swatch of the colour it holds.
        auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        // Without LBS_HASSTRINGS an owner-drawn list keeps the value given to LB_ADDSTRING as item
        // data, so the colour itself arrives here.
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(di->itemData));
        RECT sw = di->rcItem;
        // The gap of 2 pixels on each side keeps neighbouring swatches apart.
        InflateRect(&sw, -2, -2);
        FillRect(di->hDC, &sw, b);
        // A brush is made for each row drawn, so each one has to be freed.
        DeleteObject(b);
        *r = TRUE;
        return true;
    };
    HWND vbar = MakeControl(frame, "SCROLLBAR", "", SBS_VERT, 1, 10, 10, 16, 150);
    HWND hbar = MakeControl(frame, "SCROLLBAR", "", SBS_HORZ, 2, 30, 144, 150, 16);
    SetScrollRange(vbar, SB_CTL, 0, 10, TRUE);
    // Position 5 in a range of 0 to 10 puts the thumb in the middle, where the pixel check looks
    // for it.
    SetScrollPos(vbar, SB_CTL, 5, TRUE);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 25;
    SetScrollInfo(hbar, SB_CTL, &si, TRUE);
    HWND multi = MakeControl(frame, "LISTBOX", "", WS_BORDER | LBS_EXTENDEDSEL, 3, 30, 10, 100, 120);
    for (const char* t : {"Blackjack", "Roulette", "Video Poker", "Pai Gow", "Slots"})
        SendMessage(multi, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Marks 1 and 3 leave row 2 between them clear, which shows that rows are marked singly and
    // not as one range.
    SendMessage(multi, LB_SETSEL, TRUE, 1);
    SendMessage(multi, LB_SETSEL, TRUE, 3);
    HWND swatches = MakeControl(frame, "LISTBOX", "", WS_BORDER | LBS_OWNERDRAWFIXED, 4, 140, 10, 80, 120);
    for (COLORREF c : {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200)})
        SendMessage(swatches, LB_ADDSTRING, 0, static_cast<LPARAM>(c));
    // Width and height may be 0 because an icon static takes the size of its icon.
    HWND icon = MakeControl(frame, "STATIC", "#32514", SS_ICON, 5, 240, 10, 0, 0); // IDI_QUESTION
    Pump();
    Surface shot = headless::Snapshot(frame);
    auto at = [&](HWND c, int x, int y) {
        POINT p{x, y};
        ClientToScreen(c, &p);
        ScreenToClient(frame, &p);
        return shot.Row(p.y)[p.x] & 0xFFFFFF;
    };
    // Rows are sampled at half their height. With a height of 16, row + row / 2 is 24, the middle
    // of the second row. At x = 90 the sample lies near the right edge, clear of the text.
    int row = static_cast<int>(SendMessage(multi, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(at(multi, 90, row + row / 2), 0x000080u);     // marked: Roulette
    EXPECT_EQ(at(multi, 90, 2 * row + row / 2), 0xFFFFFFu); // not: Video Poker
    EXPECT_EQ(at(multi, 90, 3 * row + row / 2), 0x000080u); // marked: Pai Gow
    int srow = static_cast<int>(SendMessage(swatches, LB_GETITEMHEIGHT, 0, 0));
    // The second swatch is RGB(0, 150, 0), and 150 is 0x96.
    EXPECT_EQ(at(swatches, 40, srow + srow / 2), 0x009600u);
    EXPECT_EQ(at(icon, 8, 16), 0x0000FFu);
    // The vertical thumb sits half way down its track; the arrows are button faces.
    EXPECT_EQ(at(vbar, 8, 75), 0xC0C0C0u);
    EXPECT_EQ(at(vbar, 3, 3), 0xC0C0C0u);
    if (const char* out = std::getenv("UI_SCREENSHOT_DIR"))
        SaveSurfacePng(shot, std::string(out) + "/scroll-lists-icon.png");
    // The hook outlives this test, so it is taken out before another test's parent gets its
    // messages.
    ParentHook() = nullptr;
    DestroyWindow(frame);
}

} // namespace
