// Frames, documents and views: the frames the programs make, command routing, the
// status bar, the view's DC, the scroll view in 0.1 mm units, printing its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/afx/tests/afx_test_util.h"
#include "platform/ui/automation.h"
#include "platform/win/nonclient.h"

using namespace afx;
using namespace afxtest;

namespace {

// The handlers of all the test classes append to this one list, so its order is the order in which
// the route reached them. It is static and outlives a test, which is why SetUp empties it.
std::vector<std::string>& Routed()
{
    static std::vector<std::string> r;
    return r;
}

// Command ids each handled at one level of the route.
constexpr UINT kViewCmd = 40001, kDocCmd = 40002, kFrameCmd = 40003, kAppCmd = 40004;

// The document level of the route: its one row answers kDocCmd, which CView::OnCmdMsg reaches
// after the view's own map has no match.
class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
protected:
    DECLARE_MESSAGE_MAP()
    void OnDocCmd() { Routed().push_back("doc"); }
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(kDocCmd, OnDocCmd)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    // Counts the first updates, so a test can tell that a new document reached the same view: 1
    // after opening, 2 after ID_FILE_NEW.
    int initialUpdates = 0;
    void OnDraw(CDC* dc) override { dc->FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255)); }
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnViewCmd() { Routed().push_back("view"); }
    // Puts a text in pane 0 through the parent frame by string id in wParam. The status bar test
    // reaches this with kCmdRules and expects the string that belongs to 61206.
    void OnSpin() { GetParentFrame()->SendMessage(WM_SETMESSAGESTRING, 61206); }
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(kViewCmd, OnViewCmd)
ON_COMMAND(kCmdRules, OnSpin)
END_MESSAGE_MAP()

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The table's frame: caption and system menu, no sizing border, 650 x 508, a status bar.
class TableFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TableFrame)
public:
    CStatusBar bar;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The style is assigned, not or-ed, so a sizing border or minimize and maximize boxes set
        // by the caller do not survive. The size test checks that WS_THICKFRAME is absent.
        cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        cs.cx = 650;
        cs.cy = 508;
        return CFrameWnd::PreCreateWindow(cs);
    }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A base result of -1 is passed on at once, because it refuses the window and a status bar
        // must not be made for it.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // The bar takes this frame as its parent, so it can be made only now that the frame's
        // window exists. The indicators follow, since they set up panes of an existing bar.
        bar.Create(this);
        bar.SetIndicators(kIndicators, 4);
        return 0;
    }
    void OnFrameCmd() { Routed().push_back("frame"); }
    void OnHelp() { Routed().push_back("frame help"); }
    void OnSound()
    {
        // The flag flips before the check mark is set from it. It starts true, so the first
        // kCmdSound clears the mark and the second sets it again.
        CMenu* menu = GetMenu();
        sound_ = !sound_;
        menu->CheckMenuItem(kCmdSound, sound_ ? MF_CHECKED : MF_UNCHECKED);
    }
    bool sound_ = true;
};
IMPLEMENT_DYNCREATE(TableFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TableFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kFrameCmd, OnFrameCmd)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(kCmdSound, OnSound)
END_MESSAGE_MAP()

// The card table's frame: a thin border and a system menu only, 650 x 519, no menu.
class CardFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CardFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style = WS_BORDER | WS_SYSMENU;
        cs.cx = 650;
        cs.cy = 519;
        // Both coordinates centre the frame on the screen. The top is worked out from 525 rather
        // than from the 519 in cy: on a screen 768 high it is (768 - 525) / 2 = 121. The test
        // repeats the same expression, so the two must change together.
        cs.x = (GetSystemMetrics(SM_CXSCREEN) - 650) / 2;
        cs.y = (GetSystemMetrics(SM_CYSCREEN) - 525) / 2;
        // Clearing the menu handle before the base call keeps the frame without a menu, which the
        // card table test checks.
        cs.hMenu = nullptr;
        return CFrameWnd::PreCreateWindow(cs);
    }
};
IMPLEMENT_DYNCREATE(CardFrame, CFrameWnd)

// A frame whose creation fails: the template gives no document and the frame is gone.
class FailingFrame : public CFrameWnd {
    // Its WM_CREATE handler returns -1 without calling the base, so CreateWindowEx gives no handle
    // and CWnd::CreateEx returns FALSE.
    DECLARE_DYNCREATE(FailingFrame)
protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT) { return -1; }
};
IMPLEMENT_DYNCREATE(FailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(FailingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("afxtest") {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnAppCmd() { Routed().push_back("app"); }
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kAppCmd, OnAppCmd)
END_MESSAGE_MAP()

struct FrameTest : ::testing::Test {
    void SetUp() override
    {
        UseTestResources();
        uitest::Reset();
        Routed().clear();
    }
    // Destroying the main window runs CWnd::OnNcDestroy, which clears m_pMainWnd and posts
    // WM_QUIT. The loop takes that message out of the queue, as it would otherwise end a message
    // loop of the next test.
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        uitest::Pump();
        MSG m;
        while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // Registers a template for the given frame class and starts the program with a default,
    // unparsed command line, which opens a new document. Gives null when the start fails or the
    // main window is not a frame.
    CFrameWnd* Open(const CRuntimeClass* frame)
    {
        app.AddDocTemplate(
            new CSingleDocTemplate(kFrame, RUNTIME_CLASS(TestDoc), frame, RUNTIME_CLASS(TestView)));
        CCommandLineInfo info;
        if (!app.ProcessShellCommand(info))
            return nullptr;
        uitest::Pump();
        return dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    }
    // A fixture object is built anew for each test, so templates and the main window do not carry
    // over from one test to the next.
    TestApp app;
};

TEST_F(FrameTest, TheTablesFrameHasItsSizeMenuViewAndStatusBar)
{
    CFrameWnd* frame = Open(RUNTIME_CLASS(TableFrame));
    ASSERT_NE(frame, nullptr);
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 650);
    EXPECT_EQ(r.Height(), 508);
    EXPECT_FALSE(frame->GetStyle() & WS_THICKFRAME);
    EXPECT_NE(frame->GetMenu(), nullptr);
    EXPECT_EQ(uitest::Text(frame->m_hWnd), "Untitled - ROULETTE");
    // The frame made its view from the template's runtime class, so the cast also proves that the
    // right class was created.
    auto* view = dynamic_cast<TestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetFocus(), view->m_hWnd);
    // The view takes the client less the status bar.
    CRect client, vr, br;
    frame->GetClientRect(&client);
    // Window rectangles are in screen coordinates and the client rectangle starts at 0,0. Sizes
    // can be compared across the two, but edges only between the view and the bar.
    view->GetWindowRect(&vr);
    frame->GetStatusBar()->GetWindowRect(&br);
    EXPECT_EQ(vr.Width(), client.Width());
    EXPECT_EQ(vr.Height() + br.Height(), client.Height());
    EXPECT_EQ(vr.bottom, br.top);
    // A new document runs the view's first update again.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(view->initialUpdates, 2);
    // The keys of the standard template do nothing and show nothing.
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_TRUE(ui::MessageBoxLog().empty());
}

TEST_F(FrameTest, TheCardTablesFrameHasAThinBorderNoMenuAndAViewDcTwoPixelsOut)
{
    CFrameWnd* frame = Open(RUNTIME_CLASS(CardFrame));
    ASSERT_NE(frame, nullptr);
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 650);
    EXPECT_EQ(r.Height(), 519);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 525) / 2);
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_FALSE(frame->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    {
        // A window DC counts from the outer corner of the window. The client edge that
        // CView::PreCreateWindow adds is two pixels wide, so 2,2 here is 0,0 in the client. Open
        // has already pumped the first paint, so the view's blue square does not cover the red
        // pixel.
        CWindowDC dc(view);
        dc.FillSolidRect(2, 2, 1, 1, RGB(255, 0, 0));
    }
    Surface shot = headless::Snapshot(view->m_hWnd);
    ASSERT_GT(shot.width, 0);
    // RGB(255, 0, 0) is 0x0000FF as a colour value, while the surface keeps red in the high byte,
    // hence 0xFF0000.
    EXPECT_EQ(shot.Row(0)[0], 0xFF0000u);
}

TEST_F(FrameTest, AFrameThatCannotBeMadeGivesNoDocument)
{
    // The failure travels from OnCreate through CreateEx to ProcessShellCommand, and the
    // application must be left without a main window.
    EXPECT_EQ(Open(RUNTIME_CLASS(FailingFrame)), nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameTest, CommandsGoFromTheViewToTheApplication)
{
    CFrameWnd* frame = Open(RUNTIME_CLASS(TableFrame));
    ASSERT_NE(frame, nullptr);
    // SendMessage returns after the handler has run, so the list is complete after the loop. The
    // last id, 40099, has no row in the maps of these classes and must leave no entry.
    for (UINT id : {kViewCmd, kDocCmd, kFrameCmd, kAppCmd, 40099u})
        frame->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(Routed(), (std::vector<std::string>{"view", "doc", "frame", "app"}));
    // F1 on the view is ID_HELP to the active frame.
    Routed().clear();
    MSG f1;
    f1.hwnd = frame->GetActiveView()->m_hWnd;
    f1.message = WM_KEYDOWN;
    f1.wParam = VK_F1;
    // The message is handed straight to the translation step, without the queue. The frame's
    // ID_HELP row is the one that answers, so the list holds a single entry.
    EXPECT_TRUE(afx::detail::PreTranslate(f1));
    EXPECT_EQ(Routed(), (std::vector<std::string>{"frame help"}));
    // Ctrl+N through the frame's accelerators.
    CView* view = frame->GetActiveView();
    auto* tv = dynamic_cast<TestView*>(view);
    int before = tv->initialUpdates;
    // The keys go to the focus window, so the view needs the focus for the frame to see them on
    // their way up.
    SetFocus(view->m_hWnd);
    headless::KeyDown(VK_CONTROL);
    headless::KeyPress('N');
    headless::KeyUp(VK_CONTROL);
    MSG m;
    // Works like the application's own loop: a message goes to PreTranslateMessage first and is
    // dispatched only if that did not take it. Without this step Ctrl+N would arrive as plain key
    // messages and no new document would be made.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!app.PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    EXPECT_EQ(tv->initialUpdates, before + 1);
}

TEST_F(FrameTest, TheStatusBarShowsIdleTextPromptsViewTextsAndLocks)
{
    // The cast to TableFrame is needed to reach its bar member, which CFrameWnd does not have.
    auto* frame = dynamic_cast<TableFrame*>(Open(RUNTIME_CLASS(TableFrame)));
    ASSERT_NE(frame, nullptr);
    CStatusBar& bar = frame->bar;
    EXPECT_EQ(bar.GetPaneText(0), "Make your bets please.");
    // The low word of wParam is the item's id and lParam is the menu that holds it, here the
    // second submenu. Pane 0 then shows the item's prompt.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(kCmdSound, 0),
                       reinterpret_cast<LPARAM>(GetSubMenu(GetMenu(frame->m_hWnd), 1)));
    EXPECT_EQ(bar.GetPaneText(0), "Toggles sound effects on/off");
    // Flags of 0xFFFF with a null menu are the system's sign that the menu has closed, so the idle
    // text comes back.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(bar.GetPaneText(0), "Make your bets please.");
    frame->SendMessage(WM_COMMAND, kCmdRules);
    EXPECT_EQ(bar.GetPaneText(0), "The wheel is spinning now");
    // The lock indicators show while the lock is on.
    EXPECT_EQ(bar.GetPaneText(1), "");
    // Caps Lock toggles with a press. The panes are refreshed in idle time, so the test calls
    // OnIdle itself once the key messages are handled. Pane 1 is the second entry of kIndicators,
    // ID_INDICATOR_CAPS.
    headless::KeyPress(VK_CAPITAL);
    uitest::Pump();
    app.OnIdle(0);
    EXPECT_EQ(bar.GetPaneText(1), "CAP");
    headless::KeyPress(VK_CAPITAL);
    uitest::Pump();
    app.OnIdle(0);
    EXPECT_EQ(bar.GetPaneText(1), "");
    // The switch commands check and uncheck their items.
    HMENU effects = GetSubMenu(GetMenu(frame->m_hWnd), 1);
    frame->SendMessage(WM_COMMAND, kCmdSound);
    EXPECT_FALSE(GetMenuState(effects, kCmdSound, MF_BYCOMMAND) & MF_CHECKED);
    frame->SendMessage(WM_COMMAND, kCmdSound);
    EXPECT_TRUE(GetMenuState(effects, kCmdSound, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameTest, AModalDialogOverTheFrameDisablesFrameAndView)
{
    CFrameWnd* frame = Open(RUNTIME_CLASS(TableFrame));
    ASSERT_NE(frame, nullptr);
    SetActiveWindow(frame->m_hWnd);
    CDialog dlg(kDataDialog, frame);
    // Both start as true, so a step that never ran would fail the checks below instead of passing
    // unseen.
    bool frameOn = true, viewOn = true;
    // The step reads both states while the dialog is up and then ends it. DoModal would not return
    // without the EndDialog call.
    RunSteps({[&] {
        frameOn = frame->IsWindowEnabled() != FALSE;
        viewOn = frame->GetActiveView()->IsWindowEnabled() != FALSE;
        dlg.EndDialog(IDOK);
    }});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(frameOn);
    EXPECT_FALSE(viewOn);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(frame->GetActiveView()->IsWindowEnabled());
}

// A statement-like view: 0.1 mm units, a 100-unit line 10 mm down.
class Statement : public CScrollView {
    DECLARE_DYNCREATE(Statement)
public:
    // The sizes are set before a window exists, so SetScrollSizes only stores them. 2000 units are
    // 200 mm, or about 756 pixels at 96 dots per inch.
    Statement() { SetScrollSizes(MM_LOMETRIC, CSize(2000, 2000)); }
    void OnDraw(CDC* dc) override
    {
        // Pen widths are in logical units, so the printed line is 3 units or 0.3 mm thick, while
        // the screen gets a thin one.
        CPen pen(PS_SOLID, dc->IsPrinting() ? 3 : 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        // The y axis points up in MM_LOMETRIC, so a place below the top has a negative y: -100 is
        // 10 mm down.
        dc->MoveTo(100, -100);
        dc->LineTo(200, -100);
        // The old pen goes back before the local one is destroyed, as a pen must not be deleted
        // while a DC holds it.
        dc->SelectObject(old);
    }

protected:
    // This class's WM_CREATE row comes before the scroll view's, and its handler goes straight to
    // CWnd::OnCreate. CScrollView::OnCreate is skipped, so the bars are set up through OnSize.
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
};
IMPLEMENT_DYNCREATE(Statement, CScrollView)
BEGIN_MESSAGE_MAP(Statement, CScrollView)
ON_WM_CREATE()
END_MESSAGE_MAP()

struct LineSpan {
    int row = -1;
    int from = -1;
    int length = 0;
};
// The first row that holds dark pixels, and their run in it.
LineSpan DarkRun(const Surface& s)
{
    // A pixel is dark when its low byte is below 0x80. The length counts all dark pixels of the
    // row, adjoining or not, which equals the line's length as long as the row holds one line.
    for (int y = 0; y < s.height; ++y) {
        LineSpan l;
        for (int x = 0; x < s.width; ++x)
            if ((s.Row(y)[x] & 0xFF) < 0x80) {
                if (l.from < 0)
                    l.from = x;
                ++l.length;
            }
        if (l.length) {
            l.row = y;
            return l;
        }
    }
    // With no dark pixel the caller gets row -1 and length 0, which the length checks reject.
    return {};
}

struct ScrollViewTest : ::testing::Test {
    void SetUp() override
    {
        UseTestResources();
        uitest::Reset();
        parent = uitest::MakeParent(500, 400);
        view = static_cast<Statement*>(RUNTIME_CLASS(Statement)->CreateObject());
        // The window is 320 by 220 pixels and the drawing about 756 each way, so both bars are
        // needed. The null class name makes PreCreateWindow register the view's class.
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 330, 230),
                                 CWnd::FromHandle(parent), 4097));
        hwnd = view->m_hWnd;
        uitest::Pump();
    }
    void TearDown() override
    {
        // Destroying the parent destroys the view's window as well, and CView::PostNcDestroy then
        // deletes the view object. Deleting it here too would free it twice.
        DestroyWindow(parent);
        uitest::Pump();
    }
    HWND parent = nullptr;
    HWND hwnd = nullptr;
    Statement* view = nullptr;
};

TEST_F(ScrollViewTest, A100UnitLineIsAboutThirtyEightPixelsAndScrollsWithTheBars)
{
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_HSCROLL);
    // 100 units are 10 mm, and 10 / 25.4 * 96 = 37.8 pixels. The line's length, its distance from
    // the top and its left end are all about 38, with one pixel left for rounding.
    LineSpan l = DarkRun(headless::Snapshot(hwnd));
    EXPECT_GE(l.length, 37);
    EXPECT_LE(l.length, 39);
    EXPECT_NEAR(l.row, 38, 1);
    EXPECT_NEAR(l.from, 38, 1);
    // The bar's down arrow moves the origin: the line comes up by the new position.
    RECT v = win::detail::FrameScrollBarOnScreen(hwnd, SB_VERT);
    // The point lies inside the arrow at the lower end of the vertical bar, in screen coordinates.
    headless::MouseMove(v.left + 8, v.bottom - 4);
    headless::MouseDown();
    headless::MouseUp();
    uitest::Pump();
    int pos = GetScrollPos(hwnd, SB_VERT);
    EXPECT_GT(pos, 0);
    LineSpan moved = DarkRun(headless::Snapshot(hwnd));
    EXPECT_EQ(moved.row, l.row - pos);
    // The logical position is negative because y points up. Scrolled by 10 pixels, it is
    // -lround(10 * 254 / 96) = -26.
    EXPECT_EQ(view->GetScrollPosition().y, -static_cast<int>(std::lround(pos * 254.0 / 96)));
}

TEST_F(ScrollViewTest, TheSameDrawingPrintsOnOnePageAtItsLength)
{
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("afx-print-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    setenv("WIN_PRINTDIR", dir.c_str(), 1);
    CPrintDialog pd(FALSE);
    CDC dc;
    ASSERT_TRUE(dc.Attach(pd.CreatePrinterDC()));
    EXPECT_TRUE(dc.IsPrinting());
    ASSERT_GT(dc.StartDoc("Statement"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // OnPrepareDC is not called here, so the test sets the mapping mode that OnDraw relies on.
    dc.SetMapMode(MM_LOMETRIC);
    view->OnDraw(&dc);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();
    std::string pdf = (dir / "Statement.pdf").string();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // grep -c prints the number of matching lines, so the output is 1 and a line end when the
    // document has exactly one page.
    std::string cmd = "pdfinfo '" + pdf + "' | grep -c '^Pages: *1$'";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[16] = {};
    ASSERT_TRUE(p && fgets(buf, sizeof buf, p));
    pclose(p);
    EXPECT_STREQ(buf, "1\n");
    // 10 mm at 300 dots per inch: about 118 dots.
    std::string ppm = (dir / "page").string();
    // With -singlefile the tool adds no page number to the name, and -gray makes it write a .pgm
    // file, which is the name opened next.
    ASSERT_EQ(std::system(("pdftoppm -r 300 -gray -singlefile '" + pdf + "' '" + ppm + "'").c_str()), 0);
    FILE* f = std::fopen((ppm + ".pgm").c_str(), "rb");
    ASSERT_TRUE(f);
    int w = 0, h = 0, maxv = 0;
    ASSERT_EQ(std::fscanf(f, "P5 %d %d %d", &w, &h, &maxv), 3);
    // One white-space byte separates the header from the pixels. Left unread, it would shift the
    // picture by one pixel and make the read below come up short.
    std::fgetc(f);
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    ASSERT_EQ(std::fread(px.data(), 1, px.size(), f), px.size());
    std::fclose(f);
    // Counts the dark pixels of each row and keeps the highest count: 10 / 25.4 * 300 = 118.1 for
    // the line.
    int best = 0;
    for (int y = 0; y < h; ++y) {
        int run = 0;
        for (int x = 0; x < w; ++x)
            run += px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] < 128;
        best = std::max(best, run);
    }
    EXPECT_NEAR(best, 118, 3);
    std::filesystem::remove_all(dir);
    unsetenv("WIN_PRINTDIR");
}

TEST_F(ScrollViewTest, AJobThatCannotStartShowsTheStandardBoxAndCancelPrintsNothing)
{
    // No folder can be made under /proc, so StartDoc has nowhere to write and fails.
    setenv("WIN_PRINTDIR", "/proc/no-such-folder", 1);
    setenv("WIN_MSGBOX", "first", 1);
    ui::ClearMessageBoxLog();
    CPrintDialog pd(FALSE);
    CDC dc;
    ASSERT_TRUE(dc.Attach(pd.CreatePrinterDC()));
    if (dc.StartDoc("Statement") <= 0)
        AfxReportPrintStartFailure();
    auto log = ui::MessageBoxLog();
    // The report is called only after a failed StartDoc, so one logged box proves both the failure
    // and the message.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Failed to start the print job.");
    unsetenv("WIN_MSGBOX");
    unsetenv("WIN_PRINTDIR");
    // Cancel in the print dialog: no DC, nothing printed.
    CPrintDialog cancelled(FALSE);
    // The key step is set up before DoModal, because DoModal does not return until the dialog is
    // closed.
    RunSteps({[] { headless::KeyPress(VK_ESCAPE); }});
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
}

} // namespace
