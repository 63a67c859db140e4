/*
 * Checks that a scroll bar control reports clicks, drags and keys to its parent and leaves its own
 * position alone, and that ranges, pages and positions set by calls are kept consistent. The
 * fixture's parent hook records each scroll message in seen, which the tests compare after
 * pumping. A test must store its control in bar before any input, because the hook checks the
 * sender against it.
 */
#include <gtest/gtest.h>

#include "platform/ui/tests/ui_test_util.h"

using namespace win;
using namespace uitest;

namespace {

// One recorded message, with the code from the low word of wParam and the position from the high
// word.
struct Scroll {
    UINT msg;
    WORD code;
    int pos;
};

struct ScrollBarTest : ::testing::Test {
    void SetUp() override
    {
        Reset();
        parent = MakeParent();
        Pump();
        ParentHook() = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
            if (m == WM_VSCROLL || m == WM_HSCROLL) {
                // A scroll bar control sends its own handle in lParam.
                EXPECT_EQ(reinterpret_cast<HWND>(l), bar);
                // The high word is unsigned, so the cast to short brings back a negative position:
                // 0xFFFB becomes -5.
                seen.push_back({m, LOWORD(w), static_cast<short>(HIWORD(w))});
            }
            // The hook only listens, and the message goes on to the usual handling.
            return false;
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it goes before the window is destroyed and
        // the fixture ends.
        ParentHook() = nullptr;
        DestroyWindow(parent);
        Pump();
        Reset();
    }
    HWND parent = nullptr;
    HWND bar = nullptr;
    std::vector<Scroll> seen;
};

TEST_F(ScrollBarTest, ClicksOnArrowsAndTrackAskTheParentToScroll)
{
    bar = MakeControl(parent, "SCROLLBAR", "", SBS_VERT, 7, 10, 10, 16, 200);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 100, TRUE));
    // The value returned is the position before the call.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 50, TRUE), 0);
    Pump();
    struct Case {
        int y;
        WORD code;
    };
    // Arrows are 16 pixels; the thumb sits near the middle at position 50.
    const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {24, SB_PAGEUP}, {180, SB_PAGEDOWN}};
    // The bar is 200 high, so 5 and 195 hit the arrows. The thumb covers about 92 to 108, so 24
    // lies in the track above it and 180 in the track below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        seen.clear();
        headless::Click(bar, 8, c.y);
        Pump();
        // One message for the action and one for its end; a repeat while the button is down would
        // make more.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].msg, WM_VSCROLL);
        EXPECT_EQ(seen[0].code, c.code);
        EXPECT_EQ(seen[1].code, SB_ENDSCROLL);
    }
    // The bar does not move itself: the parent decides.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    bar = MakeControl(parent, "SCROLLBAR", "", SBS_VERT, 7, 10, 10, 16, 200);
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    Pump();
    // Position 0: the thumb lies just under the top arrow (16..32).
    headless::MouseMoveClient(bar, 8, 24);
    headless::MouseDown();
    Pump();
    // The drag ends at 64, 40 pixels below the grab at 24. Travel is 200 less two arrows and the
    // thumb, 152 pixels, so the position is 40 * 100 / 152, about 26.
    for (int y = 34; y <= 64; y += 10) {
        headless::MouseMoveClient(bar, 8, y);
        Pump();
    }
    headless::MouseUp();
    Pump();
    ASSERT_GE(seen.size(), 3u);
    // Starts below the range, so a first position of 0 would still count as a rise.
    int last = -1;
    size_t i = 0;
    for (; i < seen.size() && seen[i].code == SB_THUMBTRACK; ++i) {
        EXPECT_GT(seen[i].pos, last);
        last = seen[i].pos;
    }
    // The loop stops at the first message that is not tracking, and exactly two must remain: the
    // final position and the end.
    ASSERT_EQ(seen.size(), i + 2);
    EXPECT_EQ(seen[i].code, SB_THUMBPOSITION);
    EXPECT_EQ(seen[i].pos, last);
    EXPECT_EQ(seen[i + 1].code, SB_ENDSCROLL);
    // 40 of the 152 pixels the thumb can travel: about a quarter of the range.
    EXPECT_NEAR(last, 26, 2);
    // The parent never set the position, so the bar is back at 0 after the drag.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollBarTest, KeysOfAHorizontalBarGiveHorizontalCodes)
{
    bar = MakeControl(parent, "SCROLLBAR", "", SBS_HORZ, 7, 10, 10, 200, 16);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    SetFocus(bar);
    Pump();
    struct Case {
        UINT vk;
        WORD code;
    };
    // The horizontal codes have the same values as the vertical ones, so only WM_HSCROLL tells the
    // directions apart.
    const Case cases[] = {{VK_RIGHT, SB_LINERIGHT},
                          {VK_LEFT, SB_LINELEFT},
                          {VK_NEXT, SB_PAGERIGHT},
                          {VK_HOME, SB_LEFT},
                          {VK_END, SB_RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        seen.clear();
        headless::KeyPress(c.vk);
        Pump();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].msg, WM_HSCROLL);
        EXPECT_EQ(seen[0].code, c.code);
        EXPECT_EQ(seen[1].code, SB_ENDSCROLL);
    }
    seen.clear();
    headless::KeyPress(VK_UP); // not this bar's direction
    Pump();
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScrollBarTest, ScrollInfoKeepsThePositionInsideRangeAndPage)
{
    bar = MakeControl(parent, "SCROLLBAR", "", SBS_VERT, 7, 10, 10, 16, 200);
    // The same rules are run on a scroll bar control and on the standard vertical bar of the
    // parent window.
    for (int which : {SB_CTL, SB_VERT}) {
        SCOPED_TRACE(which);
        HWND target = which == SB_CTL ? bar : parent;
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = 99;
        si.nPage = 10;
        si.nPos = 95;
        // From 90 a page of 10 covers 90 to 99 and just fits, so 95 is pulled back.
        EXPECT_EQ(SetScrollInfo(target, which, &si, TRUE), 90); // max - page + 1
        SCROLLINFO got;
        got.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(target, which, &got));
        EXPECT_EQ(got.nMin, 0);
        EXPECT_EQ(got.nMax, 99);
        EXPECT_EQ(got.nPage, 10u);
        EXPECT_EQ(got.nPos, 90);
        // Returns the old position, while the new one is raised from -5 to the minimum.
        EXPECT_EQ(SetScrollPos(target, which, -5, TRUE), 90);
        EXPECT_EQ(GetScrollPos(target, which), 0);
        int lo = 0, hi = 0;
        SetScrollRange(target, which, 30, 10, FALSE); // given backwards
        GetScrollRange(target, which, &lo, &hi);
        EXPECT_EQ(lo, 10);
        EXPECT_EQ(hi, 30);
        // The position was 0, below the new minimum, so setting the range moved it up to 10.
        EXPECT_EQ(GetScrollPos(target, which), 10);
    }
}

} // namespace
