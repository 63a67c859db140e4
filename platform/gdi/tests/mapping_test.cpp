/*
 * Checks that drawing in tenths of a millimetre keeps its physical size on the screen and on a
 * printer DC, and that a print job ends as a readable PDF or, when aborted, leaves no file. Screen
 * results are counted in pixels; printed output goes to a temporary folder and is inspected with
 * the pdfinfo tool. A complete job runs StartDoc, StartPage, drawing, EndPage and EndDoc in that
 * order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

// Counts the differing pixels in one row, not the distance between the outermost two, so a gap
// would lower the result.
int InkedWidth(const Surface& s, int y, uint32_t bg)
{
    int n = 0;
    for (int x = 0; x < s.width; ++x)
        n += s.Row(y)[x] != bg;
    return n;
}

TEST(Mapping, LometricLinesHaveTheirLengthOnScreen)
{
    WindowDc w(100, 10, POINT{}, 0xffffff);
    EXPECT_EQ(SetMapMode(w.dc, MM_LOMETRIC), MM_TEXT);
    // y grows upward: a line at y = -10 (1 mm below the top) is 4 pixels down.
    MoveToEx(w.dc, 0, -10, nullptr);
    LineTo(w.dc, 100, -10);
    int y = 0;
    for (; y < 10 && InkedWidth(w.surface, y, 0xffffff) == 0; ++y) {
    }
    EXPECT_EQ(y, 4);
    int len = InkedWidth(w.surface, y, 0xffffff);
    // At 96 dpi, 100 units are 10 mm or about 37.8 pixels; 39 leaves room for rounding or a drawn
    // end point.
    EXPECT_TRUE(len == 38 || len == 39) << len;
    POINT p{38, 4};
    DPtoLP(w.dc, &p, 1);
    EXPECT_NEAR(p.x, 100, 2);
    EXPECT_NEAR(p.y, -10, 2);
    // The viewport origin is given in device units, so logical 0 moves to pixel 10 whatever the
    // mapping mode.
    SetViewportOrgEx(w.dc, 10, 0, nullptr);
    POINT q{0, 0};
    LPtoDP(w.dc, &q, 1);
    EXPECT_EQ(q.x, 10);
}

class Printing : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("gdi_print_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The variable is process-wide, so TearDown has to clear it before other tests run.
        setenv("WIN_PRINTDIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("WIN_PRINTDIR");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(Printing, OnePageIsAValidPdfWithLometricLengths)
{
    HDC pdc = CreateDC(nullptr, kPrinterName, nullptr, nullptr);
    ASSERT_NE(pdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(pdc, LOGPIXELSX), 300);
    DOCINFO di;
    di.lpszDocName = "../Statement";
    ASSERT_GT(StartDoc(pdc, &di), 0);
    ASSERT_GT(StartPage(pdc), 0);
    SetMapMode(pdc, MM_LOMETRIC);
    MoveToEx(pdc, 350, -240, nullptr);
    LineTo(pdc, 450, -240);
    // A 10 mm line is 118 dots at 300 dpi.
    POINT ends[2] = {{350, -240}, {450, -240}};
    LPtoDP(pdc, ends, 2);
    EXPECT_EQ(ends[1].x - ends[0].x, 118);
    HFONT f = CreateFont(32, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, OUT_TT_PRECIS, 0, 0, VARIABLE_PITCH, "Arial");
    HGDIOBJ old = SelectObject(pdc, f);
    TextOut(pdc, 350, -80, "Statement", 9);
    SelectObject(pdc, old);
    DeleteObject(f);
    ASSERT_GT(EndPage(pdc), 0);
    ASSERT_GT(EndDoc(pdc), 0);
    DeleteDC(pdc);

    std::string file = LastPrintedFile();
    EXPECT_EQ(std::filesystem::path(file).parent_path(), dir) << "the name cannot leave the print folder";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Error text joins the normal output so that a failed check can print the reason.
    std::string cmd = "pdfinfo '" + file + "' 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    int rc = pclose(p);
    EXPECT_EQ(rc, 0) << out;
    size_t at = out.find("Pages:");
    ASSERT_NE(at, std::string::npos) << out;
    // Skips the six characters of "Pages:"; stoi passes over the spaces that follow.
    EXPECT_EQ(std::stoi(out.substr(at + 6)), 1) << out;
}

TEST_F(Printing, AbortLeavesNoFile)
{
    HDC pdc = CreateDC("WINSPOOL", kPrinterName, nullptr, nullptr);
    DOCINFO di;
    di.lpszDocName = "Gone";
    ASSERT_GT(StartDoc(pdc, &di), 0);
    StartPage(pdc);
    EXPECT_GT(AbortDoc(pdc), 0);
    DeleteDC(pdc);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // The DC is already deleted, so its old handle must be rejected.
    EXPECT_EQ(StartPage(pdc), SP_ERROR);
}

} // namespace
