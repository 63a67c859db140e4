/*
 * Tests the window layer through a class that logs each message its windows receive. A test
 * creates windows, acts on them, and then checks the log, the geometry or the return values. The
 * log and the hook are shared by all tests, so the fixture resets both at the start and drops the
 * hook again at the end. Exact message order is part of what is checked.
 */
#include <gtest/gtest.h>

#include "platform/win/desktop.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

struct WindowTest : ::testing::Test {
    void SetUp() override
    {
        Log().clear();
        Hook() = nullptr;
    }
    // Hooks outlive the test that set them, so one left in place would change how later windows
    // behave.
    void TearDown() override { Hook() = nullptr; }
};

TEST_F(WindowTest, CreationAndDestructionOrder)
{
    HWND top = MakeTop();
    ASSERT_TRUE(top);
    HWND child = MakeChild(top, 7, 10, 10, 50, 20);
    std::vector<UINT> created;
    // Collected after the child exists, so the exact match below also shows that creating a child
    // sends its parent nothing.
    for (auto& s : Log())
        if (s.hwnd == top)
            created.push_back(s.msg);
    // WM_GETMINMAXINFO comes before WM_NCCREATE, so a procedure that sets up its state in
    // WM_NCCREATE must cope with one earlier message. WM_SHOWWINDOW is absent because the window
    // is created without WS_VISIBLE.
    std::vector<UINT> want{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(created, want);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    auto d = Only({WM_DESTROY, WM_NCDESTROY});
    ASSERT_EQ(d.size(), 4u);
    // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
    EXPECT_EQ(d[0].hwnd, top);
    EXPECT_EQ(d[0].msg, WM_DESTROY);
    EXPECT_EQ(d[1].hwnd, child);
    EXPECT_EQ(d[1].msg, WM_DESTROY);
    EXPECT_EQ(d[2].hwnd, child);
    EXPECT_EQ(d[2].msg, WM_NCDESTROY);
    EXPECT_EQ(d[3].hwnd, top);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // Sending to a destroyed handle returns 0 and must not reach the old procedure.
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow)
{
    // Answering WM_CREATE with -1 refuses the window. Other messages return false here and go on
    // to the default procedure.
    Hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE)
            return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(MakeTop(), nullptr);
    // A window refused at WM_CREATE still receives WM_NCDESTROY, so state made in WM_NCCREATE can
    // be released there.
    EXPECT_FALSE(Only({WM_NCDESTROY}).empty());
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A made-up parent handle must make creation fail; the child may not become a top-level window
    // instead.
    EXPECT_EQ(MakeChild(reinterpret_cast<HWND>(0x1234), 1, 0, 0, 1, 1), nullptr);
}

TEST_F(WindowTest, GeometryOfFramesAndChildren)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    struct Case {
        DWORD style, exStyle;
        BOOL menu;
        RECT want;
    };
    // Each row grows a 640 by 480 client area. The sizing frame adds 4 on each side, the fixed
    // frame 3, a plain border 1 and the client edge 2. A caption adds 19 at the top, giving -23 or
    // -22, and a menu another 19, giving -41.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -23, 644, 484}},
        {WS_CAPTION | WS_SYSMENU, 0, FALSE, {-3, -22, 643, 483}},
        {WS_CAPTION | WS_SYSMENU, 0, TRUE, {-3, -41, 643, 483}},
        {WS_POPUP, 0, FALSE, {0, 0, 640, 480}},
        {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 641, 481}},
        {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 642, 482}},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 640, 480};
        AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle);
        EXPECT_TRUE(EqualRect(&r, &c.want))
            << c.style << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // The outer size is the client size plus the frame: 640 + 4 + 4 = 648 and 480 + 23 + 4 = 507.
    HWND top = MakeTop("t", WS_OVERLAPPEDWINDOW, 100, 50, 648, 507);
    RECT cr;
    GetClientRect(top, &cr);
    EXPECT_EQ(cr.right, 640);
    EXPECT_EQ(cr.bottom, 480);
    // The surface has the size of the client area, not of the whole window.
    ASSERT_NE(GetWindowSurface(top), nullptr);
    EXPECT_EQ(GetWindowSurface(top)->width, 640);
    EXPECT_EQ(GetWindowSurface(top)->height, 480);
    HWND child = MakeChild(top, 3, 20, 30, 100, 40, WS_EX_CLIENTEDGE);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // Window left, frame, child offset and the child's own client edge, in that order: 126. The
    // vertical sum is 105.
    EXPECT_EQ(p.x, 100 + 4 + 20 + 2);
    EXPECT_EQ(p.y, 50 + 23 + 30 + 2);
    // The parent's client area starts at 104, 73 on the screen, so 126, 105 becomes 22, 32.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 22);
    EXPECT_EQ(p.y, 32);
    // The child's window rectangle into the parent's client area, and back.
    POINT pair[2] = {{124, 103}, {224, 143}};
    // A null window stands for the screen. Subtracting 104, 73 turns 124, 103 into 20, 30 and 224,
    // 143 into 120, 70.
    MapWindowPoints(nullptr, top, pair, 2);
    EXPECT_EQ(pair[0].x, 20);
    EXPECT_EQ(pair[1].y, 70);
    // The child's client area starts at 22, 32 in the parent, so the corner at 20, 30 lies at -2,
    // -2, on the client edge.
    MapWindowPoints(top, child, pair, 2);
    EXPECT_EQ(pair[0].x, -2);
    EXPECT_EQ(pair[0].y, -2);
    EXPECT_EQ(MapWindowPoints(top, reinterpret_cast<HWND>(0x7777), pair, 2), 0) << "no such window";
    RECT wr;
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, 124);
    EXPECT_EQ(wr.right, 224);
    EXPECT_EQ(GetDlgItem(top, 3), child);
    EXPECT_EQ(GetDlgItem(top, 4), nullptr);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
    // Size changes keep what was drawn and resize the surface.
    GetWindowSurface(top)->Row(5)[5] = 0x123456;
    // The new client width is 308 - 8 = 300. The pixel at row 5, column 5 lies inside both sizes,
    // so it must survive.
    MoveWindow(top, 0, 0, 308, 227, TRUE);
    EXPECT_EQ(GetWindowSurface(top)->width, 300);
    EXPECT_EQ(GetWindowSurface(top)->Row(5)[5], 0x123456u);
    DestroyWindow(top);
}

TEST_F(WindowTest, ShowStatesAndPlacement)
{
    HWND top = MakeTop("t", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    EXPECT_FALSE(IsWindowVisible(top));
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded;
    // hence false here and true for SW_HIDE below.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(top));
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    WINDOWPLACEMENT wp;
    GetWindowPlacement(top, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // While minimized, the placement still reports the restored rectangle: left 10, right 10 + 300
    // = 310.
    EXPECT_EQ(wp.rcNormalPosition.left, 10);
    EXPECT_EQ(wp.rcNormalPosition.right, 310);
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    RECT c;
    GetClientRect(top, &c);
    // A maximized window's client area is as wide as the 1024 pixel screen, so the side frames
    // take nothing from it.
    EXPECT_EQ(c.right, 1024);
    auto sizes = Only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    // Earlier state changes may have logged WM_SIZE too, so just the last one is compared.
    EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));
    DestroyWindow(top);
}

// A program started on its own (no parent passed a show command) shows its first
// window normally when it asks for the default.
TEST_F(WindowTest, DefaultShowCommandOfAProgramStartedAloneShows)
{
    HWND top = MakeTop("t", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    ShowWindow(top, SW_SHOWDEFAULT);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_FALSE(IsIconic(top));
    DestroyWindow(top);
}

TEST_F(WindowTest, TextAndDefaultBehaviours)
{
    HWND top = MakeTop("Lobby");
    char buf[8];
    EXPECT_EQ(GetWindowText(top, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Lobby");
    SetWindowText(top, "A much longer title");
    EXPECT_EQ(GetWindowTextLength(top), 19);
    // Eight bytes hold seven characters and the terminator. The return value counts the copied
    // characters, while GetWindowTextLength gives the full 19.
    EXPECT_EQ(GetWindowText(top, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "A much ");
    // The default close destroys; SC_CLOSE becomes WM_CLOSE.
    SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(Only({WM_CLOSE}).size(), 1u);
}

TEST_F(WindowTest, SubclassSeesMessagesFirstAndCallsTheOldProcedure)
{
    HWND top = MakeTop();
    // Static because a lambda converts to a WNDPROC only if it captures nothing.
    static WNDPROC old = nullptr;
    static std::vector<UINT> seen;
    // A static keeps its contents if the test is run again in the same process.
    seen.clear();
    WNDPROC sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        seen.push_back(m);
        if (m == WM_USER + 1)
            return 99; // swallowed
        return CallWindowProc(old, h, m, w, l);
    };
    // The call hands back the replaced procedure, which the subclass needs in order to pass
    // messages on.
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
    EXPECT_EQ(old, &RecordingProc);
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(sub));
    Log().clear();
    EXPECT_EQ(SendMessage(top, WM_USER + 1, 0, 0), 99);
    SendMessage(top, WM_USER + 2, 0, 0);
    // Posted messages reach the subclass through DispatchMessage during Pump, while the sent ones
    // arrive directly.
    PostMessage(top, WM_USER + 3, 0, 0);
    Pump();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    ASSERT_EQ(Log().size(), 2u); // the old procedure saw only what was passed on
    EXPECT_EQ(Log()[0].msg, WM_USER + 2);
    // The user data of a new window starts at 0, and setting it returns the previous value.
    EXPECT_EQ(SetWindowLongPtr(top, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_USERDATA), 1234);
    DestroyWindow(top);
}

TEST_F(WindowTest, RegisteredMessagesAreOnePerNameWithoutRegardToCase)
{
    UINT a = RegisterWindowMessage("-=! single message idstring !=-");
    UINT b = RegisterWindowMessage("-=! SINGLE message idstring !=-");
    UINT c = RegisterWindowMessage("-=! wake up main client idstring !=-");
    // Registered numbers start at 0xC000, above the WM_USER and WM_APP ranges, so they cannot
    // collide with private messages.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // An empty name is refused, and 0 reports the failure.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

} // namespace

TEST_F(WindowTest, FindWindowTakesTheDialogClassAtom)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "#32770";
    RegisterClass(&wc);
    HWND dialog =
        CreateWindowEx(0, "#32770", "Ostrel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dialog);
    // MAKEINTRESOURCE puts the number in the pointer itself, so FindWindow must recognise it
    // before treating it as a string. The next line shows that titles match without regard to
    // case.
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32770), "Ostrel"), dialog);
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32770), "ostrel"), dialog);
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32770), "Other"), nullptr);
    // Any other atom stays the process's own.
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32771), "Ostrel"), nullptr);
    DestroyWindow(dialog);
    EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32770), "Ostrel"), nullptr);
}

TEST_F(WindowTest, IconsAreKeptPerSizeAndTheOldOneComesBack)
{
    HWND top = MakeTop();
    // Invented handle values are enough, since the test just compares what comes back.
    auto big = reinterpret_cast<HICON>(uintptr_t{0x51}), small = reinterpret_cast<HICON>(uintptr_t{0x52});
    EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    // Setting an icon returns the one it replaces. A null icon clears the small slot and leaves
    // the big one alone.
    EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_SMALL, 0), 0);
    DestroyWindow(top);
}
