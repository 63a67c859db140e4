// A child window's own scroll bars: beside its client, drawn, clicked and dragged.
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_test_util.h"
#include "platform/win/nonclient.h"

using namespace win;
using namespace uitest;

namespace {

// For WM_SIZE the code is 0 and pos holds the new client width, not a scroll position.
struct Scroll {
    UINT msg;
    WORD code;
    int pos;
};

// The list outlives a single test, so the fixture empties it before and after building the pane.
std::vector<Scroll>& Seen()
{
    static std::vector<Scroll> s;
    return s;
}

// Scroll messages are recorded and answered without SetScrollPos, so the bar's stored position
// stays where a test put it. The drag test relies on this.
LRESULT PaneProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_VSCROLL || m == WM_HSCROLL) {
        Seen().push_back({m, LOWORD(w), HIWORD(w)});
        return 0;
    }
    if (m == WM_SIZE)
        Seen().push_back({m, 0, LOWORD(l)});
    return DefWindowProc(h, m, w, l);
}

struct WindowBarsTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        Seen().clear();
        // The class name may be registered once per process, while SetUp runs for each test.
        static bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = PaneProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
            wc.lpszClassName = "BarsTestPane";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        parent = MakeParent();
        pane = CreateWindowEx(0, "BarsTestPane", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10,
                              200, 150, parent, nullptr, nullptr, nullptr);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 999;
        // With a range of 0 to 999 and a page of 134, the furthest scroll position is 999 - 134 +
        // 1 = 866.
        si.nPage = 134;
        si.nPos = 0;
        SetScrollInfo(pane, SB_VERT, &si, TRUE);
        si.nPage = 184;
        SetScrollInfo(pane, SB_HORZ, &si, TRUE);
        Pump();
        // Drops the WM_SIZE messages that creating the pane and its bars caused, so tests count
        // from an empty list.
        Seen().clear();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    // Presses at a screen point, moves to another and lets go.
    void Drag(POINT from, POINT to)
    {
        // The whole gesture is given before Pump runs, so the release is already waiting if the
        // press is tracked in a loop of its own.
        headless::MouseMove(from.x, from.y);
        headless::MouseDown();
        headless::MouseMove(to.x, to.y);
        headless::MouseUp();
        Pump();
    }
    HWND parent = nullptr;
    HWND pane = nullptr;
};

TEST_F(WindowBarsTest, BarsTakeTheirRoomFromTheClientAndShowOrHide)
{
    RECT c;
    GetClientRect(pane, &c);
    EXPECT_EQ(c.right, 200 - detail::kScrollBarSize);
    EXPECT_EQ(c.bottom, 150 - detail::kScrollBarSize);
    RECT v = detail::FrameScrollBarOnScreen(pane, SB_VERT);
    POINT o{0, 0};
    ClientToScreen(pane, &o);
    EXPECT_EQ(v.left, o.x + c.right);
    // The vertical bar is as tall as the client, so it ends where the horizontal bar's strip
    // begins.
    EXPECT_EQ(v.bottom - v.top, c.bottom);
    EXPECT_EQ(SendMessage(pane, WM_NCHITTEST, 0, MAKELPARAM(v.left + 3, v.top + 40)), HTVSCROLL);

    // Hiding a bar must hand its strip back to the client and announce the new size with WM_SIZE.
    ShowScrollBar(pane, SB_HORZ, FALSE);
    GetClientRect(pane, &c);
    EXPECT_EQ(c.bottom, 150);
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().back().msg, static_cast<UINT>(WM_SIZE));
    EXPECT_TRUE(IsRectEmpty(&(v = detail::FrameScrollBarOnScreen(pane, SB_HORZ))));

    // A list box keeps its bar inside: its client stays whole.
    HWND list = MakeControl(parent, "LISTBOX", "", WS_VSCROLL, 9, 250, 10, 100, 100);
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, 100);
}

TEST_F(WindowBarsTest, ArrowsAndPageAreasScrollOnce)
{
    RECT v = detail::FrameScrollBarOnScreen(pane, SB_VERT);
    struct Case {
        int y; // from the bar's top
        WORD code;
    };
    // Offset 4 hits an arrow at either end. Offset 24 from the bottom is past the arrow, in the
    // track below the thumb, which rests at the top because the position is 0.
    const Case cases[] = {
        {4, SB_LINEUP}, {v.bottom - v.top - 4, SB_LINEDOWN}, {v.bottom - v.top - 24, SB_PAGEDOWN}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y);
        Seen().clear();
        POINT p{v.left + 8, v.top + k.y};
        Drag(p, p);
        // One click gives one scroll code and then SB_ENDSCROLL; an automatic repeat would add
        // entries.
        ASSERT_EQ(Seen().size(), 2u);
        EXPECT_EQ(Seen()[0].msg, static_cast<UINT>(WM_VSCROLL));
        EXPECT_EQ(Seen()[0].code, k.code);
        EXPECT_EQ(Seen()[1].code, SB_ENDSCROLL);
    }
    RECT h = detail::FrameScrollBarOnScreen(pane, SB_HORZ);
    Seen().clear();
    Drag(POINT{h.right - 4, h.top + 8}, POINT{h.right - 4, h.top + 8});
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].msg, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(Seen()[0].code, SB_LINERIGHT);
}

TEST_F(WindowBarsTest, TheThumbFollowsADrag)
{
    RECT v = detail::FrameScrollBarOnScreen(pane, SB_VERT);
    // The thumb starts just below the top arrow.
    Drag(POINT{v.left + 8, v.top + 20}, POINT{v.left + 8, v.top + 70});
    ASSERT_GE(Seen().size(), 3u);
    EXPECT_EQ(Seen()[0].code, SB_THUMBTRACK);
    int pos = Seen()[0].pos;
    EXPECT_GT(pos, 300);
    EXPECT_LT(pos, 700);
    // Counted from the end, because the number of SB_THUMBTRACK messages before it may vary.
    EXPECT_EQ(Seen()[Seen().size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(Seen()[Seen().size() - 2].pos, pos);
    EXPECT_EQ(Seen().back().code, SB_ENDSCROLL);
    // The position is the window's to set; the bar did not move by itself.
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 0);
}

TEST_F(WindowBarsTest, BarsAreDrawnBesideTheClient)
{
    // 500 of the furthest 866 puts the thumb a little past half of its travel.
    SetScrollPos(pane, SB_VERT, 500, TRUE);
    Surface shot = headless::Snapshot(parent);
    RECT v = detail::FrameScrollBarOnScreen(pane, SB_VERT);
    POINT po{0, 0};
    ClientToScreen(parent, &po);
    // Takes screen coordinates and subtracts the parent's client origin to index the snapshot.
    auto at = [&](int x, int y) { return shot.Row(y - po.y)[x - po.x]; };
    // The arrow's face, and the thumb's lit top edge halfway down the track.
    EXPECT_EQ(at(v.left + 8, v.top + 2), 0xC0C0C0u);
    int mid = (v.top + v.bottom) / 2, edge = -1;
    // Starting 17 pixels in skips the arrows, whose own lit edges could match. If no white pixel
    // is found, edge stays -1 and the first check below fails.
    for (int y = v.top + 17; y < v.bottom - 17 && edge < 0; ++y)
        if (at(v.left + 8, y) == 0xFFFFFFu)
            edge = y;
    EXPECT_GT(edge, mid - 40);
    EXPECT_LT(edge, mid + 10);
    // The client itself is the window colour up to its right edge.
    RECT c;
    GetClientRect(pane, &c);
    POINT co{0, 0};
    ClientToScreen(pane, &co);
    EXPECT_EQ(at(co.x + c.right - 1, co.y + 5), 0xFFFFFFu);
}

} // namespace
