/*
 * Tests the tab control, list view, progress and status bars, the print and open-file dialogs and
 * the input box, using messages and simulated input. The fixture opens a fresh 640 by 480 parent
 * for each test. ParentHook lets a test watch or answer messages that reach the parent. The
 * dialogs are modal, so their steps are handed to RunSteps before the call that opens them, and
 * run while that call waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/screenshot.h"
#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

struct CommonControlsTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        parent = MakeParent(640, 480);
        Pump();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    HWND parent = nullptr;
};

TEST_F(CommonControlsTest, TabControlNotifiesAndMayBeRefused)
{
    InitCommonControls();
    HWND tab = MakeControl(parent, WC_TABCONTROL, "", WS_TABSTOP, 50, 10, 10, 400, 300);
    for (const char* t : {"Deposit", "Withdraw", "History"}) {
        TCITEM it;
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<char*>(t);
        // Using the current count as the index appends each tab, so they keep the order of the
        // list.
        SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)),
                    reinterpret_cast<LPARAM>(&it));
    }
    // The first tab inserted is selected without being asked for.
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
    std::vector<UINT> codes;
    bool refuse = false;
    // Returning true marks the message as answered with *r. Only TCN_SELCHANGING gets TRUE, and
    // only while refuse is set, which turns the change down.
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m != WM_NOTIFY)
            return false;
        auto* n = reinterpret_cast<const NMHDR*>(l);
        codes.push_back(n->code);
        *r = n->code == TCN_SELCHANGING && refuse;
        return true;
    };
    RECT second;
    // The control itself says where the tab lies, so the click does not depend on the font's
    // widths.
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    headless::Click(tab, second.left + 5, second.top + 5);
    Pump();
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    refuse = true;
    SetFocus(tab);
    // Right would move from tab 1 to tab 2; the parent refuses, so 1 stays selected.
    headless::KeyPress(VK_RIGHT);
    Pump();
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    // Programmatic selection is silent.
    codes.clear();
    // The answer is the tab selected before, still 1 after the refusal.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 2, 0), 1);
    EXPECT_TRUE(codes.empty());
    char buf[16];
    TCITEM get;
    get.mask = TCIF_TEXT;
    get.pszText = buf;
    // The size counts the final zero, so three letters of "History" fit.
    get.cchTextMax = 4;
    SendMessage(tab, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(buf, "His");
    RECT page{0, 0, 400, 300};
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    // One row of 20 and a margin of 4 put the page's top at 24.
    EXPECT_GT(page.top, 20);
}

TEST_F(CommonControlsTest, ReportListViewColumnsRowsAndScrolling)
{
    HWND lv = MakeControl(parent, WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL, 60, 10, 10, 300, 120);
    SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const char* heads[] = {"Date", "Method", "Amount"};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMN c;
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = const_cast<char*>(heads[i]);
        c.cx = 90;
        SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    for (int r = 0; r < 20; ++r) {
        // date and amount end with each pass of the loop. The text read back from row 5 later
        // shows that the control keeps its own copy.
        std::string date = "2006-01-" + std::to_string(r + 1);
        LVITEM it;
        it.mask = LVIF_TEXT;
        it.iItem = r;
        it.pszText = date.data();
        int at = static_cast<int>(SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
        EXPECT_EQ(at, r);
        // Row 5 gets "50.00", the value checked below. Column 1 is left without text.
        std::string amount = std::to_string(10 * r) + ".00";
        LVITEM sub;
        sub.iSubItem = 2;
        sub.pszText = amount.data();
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
    }
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 20);
    char buf[32];
    LVITEM get;
    get.iSubItem = 2;
    get.pszText = buf;
    get.cchTextMax = sizeof buf;
    SendMessage(lv, LVM_GETITEMTEXT, 5, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(buf, "50.00");
    int perPage = static_cast<int>(SendMessage(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_LT(perPage, 20);
    SendMessage(lv, LVM_ENSUREVISIBLE, 19, FALSE);
    // Showing the last row puts it at the bottom of the view: with 5 rows to a page, the top row
    // would be 15.
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 20 - perPage);
    SendMessage(lv, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    int changes = 0;
    // Counts the notices and returns false, so the messages are still handled as usual.
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == LVN_ITEMCHANGED)
            ++changes;
        return false;
    };
    headless::Click(lv, 20, 40); // a row below the header
    Pump();
    // Starting from -1 makes the search include the first row.
    int sel = static_cast<int>(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    EXPECT_GE(sel, 0);
    // Nothing was selected before, so one click means exactly one change.
    EXPECT_EQ(changes, 1);
    SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(CommonControlsTest, ListViewHeaderClickNamesItsColumn)
{
    // Each press is made at y 5, inside the header; only the release can leave it. A click counts
    // when both fall in the same column: 100 and 150 both lie in 80 to 200 and give column 1,
    // while 20 and 150 lie in different ones and give nothing.
    struct Case {
        const char* what;
        DWORD style;
        int downX, upX, upY;
        int column; // -1: no LVN_COLUMNCLICK
    };
    // Columns 0..80, 80..200, 200..260; the header is the top row of the control.
    const Case cases[] = {
        {"press and release on the second", 0, 100, 150, 5, 1},
        {"the last", 0, 210, 210, 5, 2},
        {"released over another column", 0, 20, 150, 5, -1},
        {"released below the header", 0, 20, 20, 60, -1},
        {"past the last column", 0, 280, 280, 5, -1},
        {"a header that does not sort", LVS_NOSORTHEADER, 100, 100, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control for each case, so no state carries over from one to the next.
        HWND lv = MakeControl(parent, WC_LISTVIEW, "", LVS_REPORT | c.style, 61, 10, 10, 300, 120);
        const int widths[] = {80, 120, 60};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN col;
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = const_cast<char*>("Head");
            col.cx = widths[i];
            SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
        }
        std::vector<int> clicked;
        ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
            if (m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == LVN_COLUMNCLICK) {
                auto* n = reinterpret_cast<const NMLISTVIEW*>(l);
                // A header click belongs to no row: iItem is -1 and iSubItem names the column.
                EXPECT_EQ(n->iItem, -1);
                EXPECT_EQ(n->hdr.hwndFrom, lv);
                clicked.push_back(n->iSubItem);
            }
            return false;
        };
        // Press, move and release are separate steps so that the button can come up away from
        // where it went down.
        headless::MouseMoveClient(lv, c.downX, 5);
        headless::MouseDown();
        headless::MouseMoveClient(lv, c.upX, c.upY);
        headless::MouseUp();
        Pump();
        // The hook refers to clicked and lv, which end with this pass, so it is removed first.
        ParentHook() = nullptr;
        if (c.column < 0) {
            EXPECT_TRUE(clicked.empty());
        } else {
            ASSERT_EQ(clicked.size(), 1u);
            EXPECT_EQ(clicked[0], c.column);
        }
        // The mouse must be released even when the click came to nothing.
        EXPECT_NE(GetCapture(), lv);
        DestroyWindow(lv);
    }
}

TEST_F(CommonControlsTest, MultilineTabsWrapAndThePageStartsBelowTheirRows)
{
    // Both controls get the same size and labels, so the style alone makes the difference.
    auto make = [&](DWORD style) {
        HWND tab = MakeControl(parent, WC_TABCONTROL, "", style, 51, 10, 10, 240, 200);
        for (const char* t : {"CreditCard", "Bank Draft/Personal Check", "Wire Transfer",
                              "Western Union Quick Pay", "Western Union Money Transfer"}) {
            TCITEM it;
            it.mask = TCIF_TEXT;
            it.pszText = const_cast<char*>(t);
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)),
                        reinterpret_cast<LPARAM>(&it));
        }
        return tab;
    };
    HWND one = make(0), multi = make(TCS_MULTILINE);
    RECT last, first;
    ASSERT_TRUE(SendMessage(one, TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&last)));
    // Shows that the labels do need more than one row at this width; otherwise the wrapped control
    // would prove nothing.
    EXPECT_GT(last.right, 240) << "one row runs past the control";
    ASSERT_TRUE(SendMessage(multi, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
    int bottom = 0;
    // No wrapped tab may pass the right edge. bottom collects the lowest edge of all rows.
    for (int i = 0; i < 5; ++i) {
        RECT r;
        ASSERT_TRUE(
            SendMessage(multi, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        EXPECT_LE(r.right, 240) << i;
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    EXPECT_GT(bottom, first.bottom) << "more than one row";
    RECT page1{0, 0, 240, 200}, pageN{0, 0, 240, 200};
    SendMessage(one, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page1));
    SendMessage(multi, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pageN));
    // The page moves down by exactly the added rows: with three rows the tabs end at 62 against 22
    // for the first, and the page starts at 64 instead of 24, 40 in both cases.
    EXPECT_EQ(pageN.top - page1.top, bottom - first.bottom);
    // A click on a tab of the second row selects it.
    RECT fifth;
    SendMessage(multi, TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&fifth));
    headless::Click(multi, fifth.left + 5, fifth.top + 5);
    Pump();
    EXPECT_EQ(SendMessage(multi, TCM_GETCURSEL, 0, 0), 4);
}

TEST_F(CommonControlsTest, ListViewColumnsWiderThanTheControlScrollSideways)
{
    HWND lv = MakeControl(parent, WC_LISTVIEW, "", LVS_REPORT, 61, 10, 10, 300, 120);
    const char* heads[] = {"Date", "Id#", "Type", "State", "Amount"};
    for (int i = 0; i < 5; ++i) {
        LVCOLUMN c;
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = const_cast<char*>(heads[i]);
        c.cx = 100; // 500 pixels in 300
        SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    std::vector<int> clicked;
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == LVN_COLUMNCLICK)
            clicked.push_back(reinterpret_cast<const NMLISTVIEW*>(l)->iSubItem);
        return false;
    };
    auto clickHeader = [&](int x) {
        headless::Click(lv, x, 5);
        Pump();
    };
    // Not scrolled, x 250 falls in column 2, which covers 200 to 300.
    clickHeader(250);
    // Fully right, the columns are moved by 500 - 300 = 200 pixels, so x 290 stands for 490 in
    // column 4.
    SendMessage(lv, WM_HSCROLL, SB_RIGHT, 0);
    clickHeader(290); // the last column now lies there (away from the first click: no double click)
    SendMessage(lv, WM_HSCROLL, SB_LINELEFT, 0);
    // Goes back to the start whatever the line step before it did, so x 250 is column 2 again.
    SendMessage(lv, WM_HSCROLL, SB_LEFT, 0);
    clickHeader(250);
    EXPECT_EQ(clicked, (std::vector<int>{2, 4, 2}));
    // The bar along the bottom pages: its right half moves the columns left.
    RECT r;
    GetClientRect(lv, &r);
    // Three quarters along, the click lands past the thumb of a bar that stands at its start.
    headless::Click(lv, r.right * 3 / 4, r.bottom - 4);
    Pump();
    clickHeader(150);
    // x 150 now lies in column 3, so the page step moved the columns by at least 150 pixels; the
    // full 200 would make it 350.
    EXPECT_EQ(clicked.back(), 3);
}

TEST_F(CommonControlsTest, ProgressAndStatusBars)
{
    HWND bar = MakeControl(parent, PROGRESS_CLASS, "", 0, 70, 10, 10, 200, 16);
    SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50));
    // The answer is the position before the call, 0, and not the clamped new one.
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 80, 0), 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 50); // clamped to the range
    SendMessage(bar, PBM_SETPOS, 25, 0);
    SendMessage(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(RGB(255, 0, 0)));
    Pump();
    // At 25 of 50 the bar is filled to about x 100 of 200. Row 8 is the middle of its height, with
    // x 10 well inside the filled part and x 190 well inside the empty one.
    Surface s = headless::Snapshot(bar);
    EXPECT_EQ(s.Row(8)[10] & 0xFFFFFF, 0xFF0000u);  // the filled half (as 0xRRGGBB)
    EXPECT_EQ(s.Row(8)[190] & 0xFFFFFF, 0xC0C0C0u); // the empty half
    // Created with no size at all: the bar works out its own height and takes its width from the
    // parent.
    HWND status = MakeControl(parent, STATUSCLASSNAME, "Ready", 0, 71, 0, 0, 0, 0);
    RECT pc, sr;
    GetClientRect(parent, &pc);
    GetWindowRect(status, &sr);
    POINT o{sr.left, sr.top};
    ScreenToClient(parent, &o);
    EXPECT_EQ(o.y + (sr.bottom - sr.top), pc.bottom); // docked at the bottom
    // The first pane ends at 200, and -1 lets the second reach the end of the bar.
    int edges[] = {200, -1};
    EXPECT_TRUE(SendMessage(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Table 3"));
    char buf[16];
    // The answer is the length without the final zero, which is written to buf as well.
    EXPECT_EQ(SendMessage(status, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf)), 7);
    EXPECT_STREQ(buf, "Table 3");
    // With two panes set, number 5 does not exist and the text is refused.
    EXPECT_FALSE(SendMessage(status, SB_SETTEXT, 5, reinterpret_cast<LPARAM>("x")));
}

} // namespace

namespace {

TEST_F(CommonControlsTest, PrintDialogAndInputBox)
{
    PRINTDLG pd;
    pd.hwndOwner = parent;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
    RunSteps(parent, {[] {
                 HWND d = GetActiveWindow();
                 EXPECT_EQ(Text(GetDlgItem(d, 1100)), kPrinterName);
                 ui::SetControlText(GetDlgItem(d, kPrintDialogCopiesId), "0"); // refused: stays open
                 // If this closed the dialog, the second entry below would have no window to go to
                 // and the copies could not come out as 3.
                 ui::PressButtonByText(d, "OK");
                 ui::SetControlText(GetDlgItem(d, kPrintDialogCopiesId), "3");
                 ui::PressButtonByText(d, "OK");
             }});
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.nCopies, 3);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    // PD_RETURNDC hands the printer DC to the caller, who has to delete it.
    DeleteDC(pd.hDC);
    RunSteps(parent, {[] { headless::KeyPress(VK_ESCAPE); }});
    // Escape counts as Cancel, which PrintDlg reports as FALSE.
    EXPECT_FALSE(PrintDlg(&pd));

    RunSteps(parent, {[] {
                 // The result is "Bob" alone, so the typing must replace the whole of the starting
                 // text "Anne".
                 headless::TypeText("Bob");
                 headless::KeyPress(VK_RETURN);
             }});
    EXPECT_EQ(ui::InputBox(parent, "Your name?", "Name", "Anne"), std::optional<std::string>("Bob"));
    RunSteps(parent, {[] { headless::KeyPress(VK_ESCAPE); }});
    // Cancel gives no value, which a caller can tell from an empty answer.
    EXPECT_EQ(ui::InputBox(parent, "Your name?", "Name", "Anne"), std::nullopt);
}

} // namespace

namespace {

TEST_F(CommonControlsTest, OpenFileDialogFiltersEntersFoldersAndChooses)
{
    namespace fs = std::filesystem;
    // Paths as a program writes them: relative to the current folder.
    fs::path dir = fs::path("ui-open-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pics");
    // Horse.BMP checks that the filter ignores case, notes.txt must be filtered out, and top.bmp
    // must be gone from the list once the dialog is inside pics.
    for (const char* f : {"pics/Horse.BMP", "pics/notes.txt", "top.bmp"})
        std::ofstream(dir / f) << "x";
    std::string folder = dir.string();
    // The buffer serves both ways: its content going in is the starting name, here empty, and the
    // chosen path comes back in it.
    char file[260] = {};
    OPENFILENAME ofn;
    ofn.hwndOwner = parent;
    // Pairs of a label and its patterns, each ended by a zero; the literal's own zero adds the
    // second one that ends the list. nFilterIndex counts from 1, so 1 is the pictures.
    ofn.lpstrFilter = "Pictures\0*.bmp;*.dib\0All files\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::string> files;
    RunSteps(parent, {[&] {
                 HWND d = GetActiveWindow();
                 // Into the folder by its name, then the list shows the pictures only.
                 ui::SetControlText(GetDlgItem(d, 1152), "pics");
                 ui::PressButtonByText(d, "OK");
                 // The list is read after the folder has been entered and before a file is chosen,
                 // while the dialog is still open.
                 for (const auto& c : ui::ListControls(d))
                     if (c.id == 1120)
                         files = c.items;
                 // Chosen in lower case, yet the path returned below has the spelling of the file
                 // on disk.
                 ui::ChooseItem(GetDlgItem(d, 1120), "horse.bmp");
                 ui::PressButtonByText(d, "OK");
             }});
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(files, std::vector<std::string>{"Horse.BMP"});
    // The result continues the relative starting folder and joins the parts with backslashes.
    EXPECT_EQ(std::string(file), folder + "\\pics\\Horse.BMP");
    // Both offsets count characters from the start of the path: in "ui-open-7\pics\Horse.BMP" the
    // name starts at 15 and the extension, after its dot, at 21.
    EXPECT_STREQ(file + ofn.nFileOffset, "Horse.BMP");
    EXPECT_STREQ(file + ofn.nFileExtension, "BMP");
    // A name that does not exist is refused with a box; Cancel then ends it.
    HWND open = nullptr;
    RunSteps(parent, {[&] {
                 // The dialog is remembered in open because the message box will be the active
                 // window by the time Cancel has to be pressed.
                 HWND d = open = GetActiveWindow();
                 ui::SetControlText(GetDlgItem(d, 1152), "missing.bmp");
                 // Posted before OK is pressed: the press leads into the modal box and comes back
                 // only when that is closed, so the message that closes it must already be
                 // waiting.
                 PostMessage(parent, kStepMessage + 1, 0, 0);
                 ui::PressButtonByText(d, "OK");
             }});
    ParentHook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == kStepMessage + 1) {
            HWND box = GetActiveWindow();
            EXPECT_TRUE(ui::IsMessageBoxWindow(box));
            ui::PressButtonByText(box, "OK");
            // Cancel is pressed from a further message, so that the box can finish closing before
            // the dialog under it is ended.
            PostMessage(parent, kStepMessage + 2, 0, 0);
            return true;
        }
        if (m == kStepMessage + 2) {
            ui::PressButtonByText(open, "Cancel");
            return true;
        }
        return false;
    };
    EXPECT_FALSE(GetOpenFileName(&ofn));
    fs::remove_all(dir);
}

} // namespace
