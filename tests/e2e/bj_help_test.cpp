// Black Jack's help: F1 and the table's Help button open the casino's help file at the
// rules of Black Jack (read from what automation lists of the help window), and Esc
// closes the window.
#include <filesystem>
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/e2e_fixture.h"

using namespace win;
namespace L = lumbra::bj::layout;

namespace {

class BlackJackHelp : public e2e::ModuleFixture {
protected:
    // The page's text as automation lists it; empty while there is no help window.
    std::string HelpPage(desk::WindowInfo* window = nullptr)
    {
        std::vector<desk::WindowInfo> list;
        WhileRunning([&](desk::Automation& a) {
            list = a.List(true);
            return true;
        });
        for (const auto& w : list)
            if (w.title == "Lumbra Rududa help" && w.visible)
                for (const auto& c : w.controls)
                    if (c.id == 100) {
                        if (window)
                            *window = w;
                        return c.text;
                    }
        return {};
    }
    // A click at a point of the table, which is centred in the window's picture.
    bool ClickTable(HWND table, int x, int y)
    {
        return WhileRunning([&](desk::Automation& a) {
            Surface shot;
            if (!LoadPng(a.Capture(table), shot))
                return false;
            return a.Click(table, (shot.width - 640) / 2 + x, (shot.height - 480) / 2 + y);
        });
    }
    bool Escape(HWND window)
    {
        return WhileRunning(
            [&](desk::Automation& a) { return a.Key(window, desk::KeyAction::Press, VK_ESCAPE); });
    }
};

TEST_F(BlackJackHelp, F1AndTheHelpButtonOpenAtTheRulesAndEscClosesIt)
{
    const std::string folder = CopyFolder("lumbra/GAMES/bj");
    // The module asks for "..\..\LBCasino.hlp": the copy's two levels up.
    std::filesystem::copy_file(Dist("lumbra/LBCasino.hlp"), Folder() + "/lumbra/LBCasino.hlp");
    main = StartMain(folder + "/blackjack", "--balance 1000");
    HWND table = ModuleWindow("Black Jack");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Activate(table));
    ASSERT_TRUE(Until("c2 command=BEGINPLAYANSWER&answer=ok", 5000)) << Log();

    ASSERT_TRUE(
        WhileRunning([&](desk::Automation& a) { return a.Key(table, desk::KeyAction::Press, VK_F1); }));
    std::string page;
    ASSERT_TRUE(UntilDone([&] { return !(page = HelpPage()).empty(); }, 3000));
    // Its own topic: the rules, not the lobby's page.
    EXPECT_EQ(page.rfind("Black Jack\r\n\r\nYou play against the dealer.", 0), 0u) << page;
    for (const char* rule : {"Jack, queen and king count 10.", "stands on every 17, a soft 17 included",
                             "A Black Jack pays 3 to 2.", "Split aces get one card each and stand."})
        EXPECT_NE(page.find(rule), std::string::npos) << rule;
    EXPECT_EQ(page.find("Welcome to the Lumbra Rududa casino"), std::string::npos);

    desk::WindowInfo help;
    HelpPage(&help);
    ASSERT_NE(help.hwnd, nullptr);
    ASSERT_TRUE(Escape(help.hwnd));
    EXPECT_TRUE(UntilDone([&] { return Window("Lumbra Rududa help").hwnd == nullptr; }, 3000));
    EXPECT_NE(Window("Black Jack").hwnd, nullptr) << "the table stays";

    // The Help button opens the same topic.
    ASSERT_TRUE(Activate(table));
    const auto& row = L::kButtons[L::kRowHelp];
    ASSERT_TRUE(ClickTable(table, row[lumbra::kBtnX] + row[lumbra::kBtnWidth] / 2,
                           row[lumbra::kBtnY] + row[lumbra::kBtnHeight] / 2));
    ASSERT_TRUE(UntilDone([&] { return !(page = HelpPage(&help)).empty(); }, 3000));
    EXPECT_EQ(page.rfind("Black Jack\r\n\r\nYou play against the dealer.", 0), 0u) << page;
    ASSERT_TRUE(Escape(help.hwnd));
    EXPECT_TRUE(UntilDone([&] { return Window("Lumbra Rududa help").hwnd == nullptr; }, 3000));
}

} // namespace
