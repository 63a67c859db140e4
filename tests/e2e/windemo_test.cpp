// windemo on a private desktop, driven through deskctl and the automation client.
#include <fstream>
#include <iterator>

#include <algorithm>

#include "platform/gdi/screenshot.h"
#include "platform/kernel/process.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;

namespace {

class Windemo : public e2e::DesktopFixture {};

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(Windemo, ListClickCaptureAndQuit)
{
    auto demo = Start("tools/windemo", {}, SW_SHOWNORMAL);
    HWND hwnd = WaitWindow("WinDemo");
    ASSERT_NE(hwnd, nullptr);

    auto list = Auto().List();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w.hwnd == hwnd; });
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->pid, demo.pid);
    EXPECT_TRUE(it->visible);
    EXPECT_EQ(it->title, "Platform demo - click to draw, Escape quits");
    EXPECT_EQ(Deskctl({"list"}), 0);

    // A left click draws a filled block, the first of the demo's colours, around the point.
    ASSERT_EQ(Deskctl({"click", "WinDemo", "100", "80"}), 0);
    std::string shot = Folder() + "/demo.png";
    ASSERT_EQ(Deskctl({"shot", "WinDemo", shot}), 0);
    Surface s;
    ASSERT_TRUE(LoadPng(ReadFile(shot), s));
    EXPECT_EQ(s.Row(80)[100] & 0xffffff, 0xE04040u);
    EXPECT_NE(s.Row(5)[5] & 0xffffff, 0xE04040u);

    // The automation client sees the same picture.
    Surface direct;
    ASSERT_TRUE(LoadPng(Auto().Capture(hwnd), direct));
    EXPECT_EQ(direct.Row(80)[100] & 0xffffff, 0xE04040u);

    // Escape closes the window and the program ends.
    EXPECT_EQ(Deskctl({"key", "WinDemo", "ESC"}), 0);
    EXPECT_NE(Auto().Wait("WinDemo", 10000, true), nullptr);
    EXPECT_EQ(Desktop().WaitExit(demo, 10000), 0);
    EXPECT_NE(Deskctl({"shot", "WinDemo", shot}), 0);
}
