// The help window: how a page is read, its topics, and the window's life: shown,
// links followed and gone back from, contexts, Esc and the close box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/automation_log.h"
#include "platform/ui/help.h"
#include "platform/ui/help_page.h"
#include "platform/ui/help_view.h"
#include "platform/ui/ui.h"

using namespace win;

namespace {

// Parsed, this gives eleven blocks counted from 0: Lobby is 0, the paragraph with the link to
// "#bj" is 1, the list items are 2 and 3, Cashier is 5 and Black Jack is 7. The tests below index
// blocks by these places and rely on "#bj" being the first link, so added markup shifts what they
// check.
constexpr const char* kPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Casino help</title>\n"
    "<style>h1{color:#1d5e2e}</style></head><body>\n"
    "<h1 id=\"lobby\">Lobby</h1>\n"
    "<p>Pick a <b>game</b>, then read <a href=\"#bj\">the rules</a>.</p>\n"
    "<ul>\n<li>Deal</li>\n<li>Hit &amp; <i>Stand</i></li>\n</ul>\n"
    "<p>See <a href=\"#nowhere\">a lost page</a>.</p>\n"
    "<h2 id=\"cashier\" data-context=\"106\">Cashier</h2>\n<p>Money in and out.</p>\n"
    "<h1 id=\"bj\" data-context=\"150\">Black Jack</h1>\n<p>Get closer to 21.</p>\n"
    "<h2>Insurance</h2>\n<p>Half the bet.</p>\n"
    "</body></html>\n";

// Serves both windows: for the frame it gives the title, for the view the plain text of the part
// on show. Text past 4095 characters would be cut, so the pages here stay short.
std::string Text(HWND window)
{
    char text[4096] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// Empties the queue and returns without waiting for more, so a test can let posted messages take
// effect before it checks the window.
void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// Gives each test an empty folder of its own. The process id in the name keeps test programs
// running side by side apart.
class HelpFiles : public ::testing::Test {
protected:
    HelpFiles() : dir(std::filesystem::temp_directory_path() / ("ui-help-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~HelpFiles() override
    {
        // Closes a window the test left open, since the next test in this process would find it
        // through HelpWindow().
        WinHelp(nullptr, nullptr, HELP_QUIT, 0);
        std::filesystem::remove_all(dir);
    }
    // Writing a name again replaces the file's text. The stream is a temporary, so the file is
    // flushed and closed before the path is returned and WinHelp can read it at once.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Looks the view up by its control id on every call, so it stays right after the help window
    // is closed and opened again.
    static HWND Page() { return GetDlgItem(HelpWindow(), 100); }
    // Presses and releases the button at the middle of the first link whose target equals the href
    // text. SendMessage returns when the click has been handled, so callers check the new text
    // without pumping.
    static void Click(const std::string& target)
    {
        for (const help::LinkSpot& l : help::ViewLinks(Page()))
            if (l.target == target) {
                const LPARAM at =
                    MAKELPARAM((l.rect.left + l.rect.right) / 2, (l.rect.top + l.rect.bottom) / 2);
                SendMessage(Page(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                SendMessage(Page(), WM_LBUTTONUP, 0, at);
                // Stop at the first match: following the link replaces the shown text, and the
                // remaining spots would belong to the old one.
                return;
            }
        ADD_FAILURE() << "no link to " << target;
    }

    std::filesystem::path dir;
};

} // namespace

TEST(HelpPage, ReadsWhatTheGeneratorWritesAndAnyOtherTextPlainly)
{
    struct Case {
        const char* page;
        const char* text;
    };
    // Paragraphs are parted by an empty line, list items by a line break alone. A character with
    // no plain equivalent, such as &#9731;, comes out as "?". In "a < b <b" the "<" before a space
    // is text, while the "<b" at the end is a tag cut off and goes.
    const Case cases[] = {
        {"<html><head><title>Help</title><style>p{x:1}</style></head><body><h1>Lobby</h1><p>Pick a "
         "game.</p></body></html>",
         "Lobby\r\n\r\nPick a game."},
        {"<ul><li>Deal</li><li>Hit &amp; Stand</li></ul><p>after</p>",
         "- Deal\r\n- Hit & Stand\r\n\r\nafter"},
        {"<p>a\n   b&lt;c&gt;</p><p>d&nbsp;&quot;e&quot; &#65;&#x42;&#9731;</p>",
         "a b<c>\r\n\r\nd \"e\" AB?"},
        // Tags it does not know are dropped, their text kept; a tag cut off ends the text.
        {"<p>unknown <blink>tags <x-y a=b c=\"d>e\">keep</x-y> text</blink></p>",
         "unknown tags e\">keep text"},
        {"<p>broken &unknown; tag<!-- note --> a < b <b", "broken &unknown; tag a < b"},
        {"<script>alert(1)</script><p>x</p><style>", "x"},
        {"plain\nfile\r\n", "plain\r\nfile"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpText(c.page), c.text) << c.page;

    const help::Page page = help::ParsePage(kPage);
    EXPECT_EQ(page.title, "Casino help");
    // Stops the test here if blocks are lacking, because the lines below index up to block 3.
    ASSERT_GE(page.blocks.size(), 4u);
    EXPECT_EQ(page.blocks[0].kind, help::BlockKind::Heading);
    EXPECT_EQ(page.blocks[0].level, 1);
    EXPECT_EQ(page.blocks[0].id, "lobby");
    const auto& runs = page.blocks[1].runs;
    // Every change of style or link starts a new run, and the spaces around the inline tags stay
    // with the plain runs.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Pick a ");
    EXPECT_EQ(runs[1].text, "game");
    EXPECT_EQ(runs[1].style, help::kBold);
    EXPECT_EQ(runs[2].text, ", then read ");
    EXPECT_EQ(runs[3].text, "the rules");
    EXPECT_EQ(runs[3].link, "#bj");
    EXPECT_EQ(runs[4].text, ".");
    EXPECT_EQ(page.blocks[3].kind, help::BlockKind::ListItem);
    EXPECT_EQ(page.blocks[3].runs.back().style, help::kItalic);
}

TEST(HelpPage, TopicsRunToTheNextHeadingOfTheirRank)
{
    const help::Page page = help::ParsePage(kPage);
    // Turns a missing range into "(none)", so found and lost topics are compared in the same way.
    const auto text = [&](std::optional<help::Range> r) { return r ? help::PlainText(page, *r) : "(none)"; };
    // An h1 topic runs over lower headings: Insurance is an h2 and stays inside Black Jack, which
    // ends with the page.
    EXPECT_EQ(text(help::FindTopic(page, "bj")),
              "Black Jack\r\n\r\nGet closer to 21.\r\n\r\nInsurance\r\n\r\nHalf the bet.");
    // Cashier is an h2 and stops before the next h1, Black Jack. Lobby, an h1, includes Cashier
    // and stops at the same place.
    EXPECT_EQ(text(help::FindContext(page, 106)), "Cashier\r\n\r\nMoney in and out.");
    EXPECT_EQ(text(help::FindContext(page, 150)), text(help::FindTopic(page, "bj")));
    EXPECT_EQ(text(help::FindTopic(page, "lobby")).find("Black Jack"), std::string::npos);
    EXPECT_NE(text(help::FindTopic(page, "lobby")).find("Cashier"), std::string::npos);
    EXPECT_EQ(text(help::FindTopic(page, "nowhere")), "(none)");
    // An empty id and context 0 find nothing, although the Insurance heading has neither
    // attribute.
    EXPECT_EQ(text(help::FindTopic(page, "")), "(none)");
    EXPECT_EQ(text(help::FindContext(page, 0)), "(none)");
    EXPECT_EQ(text(help::FindContext(page, 7)), "(none)");
}

TEST_F(HelpFiles, ShowsTheFileTitledOnceQuitsAndRefusesWhatItCannotRead)
{
    EXPECT_FALSE(WinHelp(nullptr, (dir / "missing.hlp").string().c_str(), HELP_FINDER, 0));
    EXPECT_FALSE(WinHelp(nullptr, dir.string().c_str(), HELP_FINDER, 0)); // a folder
    // A call that fails leaves no empty window behind.
    EXPECT_EQ(HelpWindow(), nullptr);

    const std::string page = Write("game.hlp", kPage);
    // Reading with true also empties the log, so the count of two further down covers just the two
    // successful calls that follow.
    detail::ReadAutomationLog(true);
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    HWND help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_EQ(Text(help), "Casino help");
    // No topic is named after the test program: the whole page, its title not repeated.
    EXPECT_EQ(Text(Page()).rfind("Lobby\r\n\r\nPick a game, then read the rules.\r\n\r\n- Deal\r\n", 0), 0u)
        << Text(Page());
    EXPECT_EQ(GetFocus(), Page());

    // The same path with new text shows that the file is read again on each call. The new page has
    // no title element, so the caption falls back to "Help".
    Write("game.hlp", "<p>Second</p>");
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(HelpWindow(), help); // one window, new text
    EXPECT_EQ(Text(Page()), "Second");
    EXPECT_EQ(Text(help), "Help");
    const auto log = detail::ReadAutomationLog(true);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].kind, "help");
    EXPECT_EQ(log[1].text, page);

    EXPECT_TRUE(WinHelp(nullptr, page.c_str(), HELP_QUIT, 0));
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_FALSE(IsWindow(help));
}

TEST_F(HelpFiles, LinksAreFollowedAndGoneBackFromAndALostOneDoesNothing)
{
    const std::string page = Write("game.hlp", kPage);
    Write("other.hlp",
          "<h1 id=\"far\">Far away</h1><p>There.</p><p><a href=\"game.hlp#cashier\">Pay</a></p>");
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    // Control 102 is the Back button, enabled only while there is a place to return to.
    HWND back = GetDlgItem(HelpWindow(), 102);
    EXPECT_FALSE(IsWindowEnabled(back));

    Click("#bj");
    // rfind from position 0 is a starts-with check, as the topic goes on with Insurance.
    EXPECT_EQ(Text(Page()).rfind("Black Jack\r\n\r\nGet closer to 21.", 0), 0u) << Text(Page());
    EXPECT_TRUE(IsWindowEnabled(back));
    SendMessage(HelpWindow(), WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), reinterpret_cast<LPARAM>(back));
    EXPECT_EQ(Text(Page()).rfind("Lobby", 0), 0u) << Text(Page());
    EXPECT_FALSE(IsWindowEnabled(back));

    // A link to a topic that is not there: the page stays, one line says so.
    testing::internal::CaptureStderr();
    Click("#nowhere");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "help: no topic \"nowhere\" in \"" + page + "\"\n");
    EXPECT_EQ(Text(Page()).rfind("Lobby", 0), 0u);
    EXPECT_FALSE(IsWindowEnabled(back));

    // By the keys: Tab to the first link, Enter, then Backspace.
    SendMessage(Page(), WM_KEYDOWN, VK_TAB, 0);
    // Tab picked the first link of the page, "#bj", so Enter leads to Black Jack as the click did.
    SendMessage(Page(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Text(Page()).rfind("Black Jack", 0), 0u) << Text(Page());
    SendMessage(Page(), WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(Text(Page()).rfind("Lobby", 0), 0u);

    // Another file beside this one, and from there a topic of the first.
    help::ShowInView(Page(), help::ParsePage("<p><a href=\"other.hlp\">Far</a></p>"), {0, 1}, 0);
    // The target has no folder, so it is looked for beside the file the window has open, game.hlp.
    Click("other.hlp");
    EXPECT_EQ(Text(Page()), "Far away\r\n\r\nThere.\r\n\r\nPay");
    Click("game.hlp#cashier");
    EXPECT_EQ(Text(Page()), "Cashier\r\n\r\nMoney in and out.");
    // Back crosses files too: the step before this one was in other.hlp.
    SendMessage(Page(), WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(Text(Page()).rfind("Far away", 0), 0u);
}

TEST_F(HelpFiles, AContextShowsItsPartAndIsLogged)
{
    const std::string page = Write("casino.hlp", kPage);
    detail::ReadAutomationLog(true);
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_CONTEXT, 106));
    EXPECT_EQ(Text(Page()), "Cashier\r\n\r\nMoney in and out.");
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_CONTEXT, 106)); // the same place: nothing to go back to
    HWND back = GetDlgItem(HelpWindow(), 102);
    EXPECT_FALSE(IsWindowEnabled(back));
    testing::internal::CaptureStderr();
    // An unknown context still succeeds and shows the whole page.
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_CONTEXT, 999)); // none: the contents
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no context 999"), std::string::npos);
    EXPECT_EQ(Text(Page()).rfind("Lobby", 0), 0u);
    SendMessage(Page(), WM_KEYDOWN, VK_BACK, 0); // back to the context shown before
    EXPECT_EQ(Text(Page()), "Cashier\r\n\r\nMoney in and out.");
    const auto log = detail::ReadAutomationLog(true);
    // Three calls make three entries; the Backspace adds none. The unknown context is logged as
    // the bare path, without "#999".
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, page + "#106");
    EXPECT_EQ(log[1].text, page + "#106");
    EXPECT_EQ(log[2].text, page);
}

TEST_F(HelpFiles, EscAndTheCloseBoxCloseTheWindow)
{
    const std::string page = Write("game.hlp", kPage);
    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    SendMessage(Page(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Lets a close that goes through the queue finish before the check.
    Pump();
    EXPECT_EQ(HelpWindow(), nullptr);

    ASSERT_TRUE(WinHelp(nullptr, page.c_str(), HELP_FINDER, 0));
    // Kept because HelpWindow() is null after closing, and IsWindow needs the old handle.
    HWND help = HelpWindow();
    SendMessage(help, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_FALSE(IsWindow(help));
}
