// The help window: what a page shows, and the window's life.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/help.h"
#include "platform/ui/ui.h"

using namespace win;

TEST(HelpText, PagesBecomeReadableText)
{
    struct Case {
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"<html><head><title>Help</title><style>p{x:1}</style></head><body><h1>Lobby</h1><p>Pick a "
         "game.</p></body></html>",
         "Help\r\nLobby\r\n\r\nPick a game."},
        {"<ul><li>Deal</li><li>Hit &amp; Stand</li></ul>", "- Deal\r\n- Hit & Stand"},
        {"<p>a\n   b&lt;c&gt;</p><p>d&nbsp;&quot;e&quot;</p>", "a b<c>\r\n\r\nd \"e\""},
        {"<p>broken &unknown; tag <b", "broken &unknown; tag"},
        {"plain\nfile\r\n", "plain\r\nfile\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpText(c.page), c.text) << c.page;
}

TEST(WinHelp, ShowsTheFileQuitsAndRefusesWhatItCannotRead)
{
    const auto dir = std::filesystem::temp_directory_path() / ("ui-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string page = (dir / "game.hlp").string();
    std::ofstream(page) << "<p>First page</p>";

    EXPECT_FALSE(WinHelp(nullptr, (dir / "missing.hlp").string().c_str(), HELP_FINDER, 0));
    EXPECT_FALSE(WinHelp(nullptr, dir.string().c_str(), HELP_FINDER, 0)); // a folder
    EXPECT_EQ(HelpWindow(), nullptr);

    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    HWND help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindowVisible(help));
    char text[64] = {};
    GetWindowText(GetDlgItem(help, 100), text, sizeof text);
    EXPECT_STREQ(text, "First page");

    std::ofstream(page) << "<p>Second</p>";
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    EXPECT_EQ(HelpWindow(), help); // one window, new text
    GetWindowText(GetDlgItem(help, 100), text, sizeof text);
    EXPECT_STREQ(text, "Second");

    EXPECT_TRUE(WinHelp(nullptr, page.c_str(), HELP_QUIT, 0));
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_FALSE(IsWindow(help));
    std::filesystem::remove_all(dir);
}
