/*
 * Checks how the lobby maps its button rows to a module list longer or shorter than the five
 * visible slots, and where a pressed row leads. The first test follows the enabled rows while the
 * list is scrolled. The other two send rows through OnLobbyCommand with recording callbacks: in
 * one, modules are started directly, in the other the choice is handed on to the session. The
 * returned mode tells which way was taken.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/Lobby.h"
#include "lumbra/mainclient/Modes.h"
#include "lumbra/mainclient/ModuleList.h"

namespace lumbra::mainclient {
namespace {

// The modules are blank, since these tests depend only on the count and the scroll position.
ModuleList ListOf(int n)
{
    ModuleList list;
    for (int i = 0; i < n; ++i)
        list.Add(std::make_unique<ModuleInfo>());
    list.SetCount(n);
    return list;
}

// Rows 4 to 8, then 14 and 15, as a text of 0 and 1.
std::string Enabled(const LobbyButtons& b)
{
    std::string s;
    for (int row : {4, 5, 6, 7, 8, 14, 15})
        s += b.IsEnabled(row) ? '1' : '0';
    return s;
}

TEST(Lobby, SlotsAndScrolling)
{
    LobbyButtons b;
    ModuleList three = ListOf(3);
    b.UpdateLobbyButtons(three);
    // Three modules light rows 4 to 6. With nothing beyond the five slots, both scroll rows (14
    // up, 15 down) stay off.
    EXPECT_EQ(Enabled(b), "1110000");
    b.ScrollGamesDown(three);
    EXPECT_EQ(three.FirstVisible(), 0);

    ModuleList seven = ListOf(7);
    b.UpdateLobbyButtons(seven);
    // At the top of the list only scrolling down is possible, so row 15 is on and row 14 off.
    EXPECT_EQ(Enabled(b), "1111101");
    b.ScrollGamesDown(seven);
    EXPECT_EQ(seven.FirstVisible(), 1);
    EXPECT_EQ(Enabled(b), "1111111");
    b.ScrollGamesDown(seven);
    EXPECT_EQ(Enabled(b), "1111110");
    b.ScrollGamesDown(seven);
    // The third scroll has no effect: with seven modules and five slots the first visible index
    // stops at 7 - 5 = 2.
    EXPECT_EQ(seven.FirstVisible(), 2);
    b.ScrollGamesUp(seven);
    b.ScrollGamesUp(seven);
    b.ScrollGamesUp(seven);
    EXPECT_EQ(seven.FirstVisible(), 0);
    EXPECT_EQ(Enabled(b), "1111101");

    ModuleList none = ListOf(0);
    b.UpdateLobbyButtons(none);
    EXPECT_EQ(Enabled(b), "0000000");
    EXPECT_EQ(b.IsEnabled(layout::kRowWeb), 0); // nothing ever enables the web address
}

TEST(Lobby, CommandsOffline)
{
    ModuleList seven = ListOf(7);
    seven.SetFirstVisible(2);
    std::vector<int> started;
    std::vector<std::string> infos;
    bool startOk = true;
    LobbyActions a;
    a.startModule = [&](int index) {
        started.push_back(index);
        return startOk ? 1 : 0;
    };
    a.startCashier = [] { return 0; };
    a.info = [&](const char* text, const char*) { infos.emplace_back(text); };
    EXPECT_EQ(OnLobbyCommand(4, seven, WAITUSER, a), STARTINGMODULE);
    EXPECT_EQ(OnLobbyCommand(8, seven, WAITUSER, a), STARTINGMODULE);
    startOk = false;
    EXPECT_EQ(OnLobbyCommand(5, seven, WAITUSER, a), WAITUSER);
    // The index is row - 4 + first visible: row 4 gives 2, row 8 gives 6, row 5 gives 3. The
    // failed start is tried too, but the mode stays.
    EXPECT_EQ(started, (std::vector<int>{2, 6, 3}));
    EXPECT_EQ(OnLobbyCommand(layout::kRowCashier, seven, WAITUSER, a), WAITUSER);
    EXPECT_EQ(OnLobbyCommand(layout::kRowUserInfo, seven, WAITUSER, a), WAITUSER);
    EXPECT_EQ(infos, std::vector<std::string>{"User info not available in local mode."});
    EXPECT_EQ(OnLobbyCommand(layout::kRowWeb, seven, WAITUSER, a), WAITUSER);
}

TEST(Lobby, CommandsOnlineGoToTheSession)
{
    ModuleList seven = ListOf(7);
    seven.SetFirstVisible(2);
    std::vector<int> chosen;
    int starts = 0, news = 0;
    LobbyActions a;
    // Would count any direct start; the check on starts below shows that none happens here.
    a.startModule = [&](int) { return ++starts; };
    a.startCashier = [&] { return ++starts; };
    a.showNews = [&] { ++news; };
    a.choose = [&](int choice) { chosen.push_back(choice); };
    for (int row : {4, 8, layout::kRowCashier, layout::kRowUserInfo})
        EXPECT_EQ(OnLobbyCommand(row, seven, WAITUSER, a), MAINCOMMUNICATE) << row;
    // Games are passed as module indexes, while the cashier and the user info use the negative
    // values -3 and -2.
    EXPECT_EQ(chosen, (std::vector<int>{2, 6, -3, -2}));
    EXPECT_EQ(OnLobbyCommand(layout::kRowNews, seven, WAITUSER, a), WAITUSER);
    EXPECT_EQ(news, 1);
    EXPECT_EQ(starts, 0);
}

} // namespace
} // namespace lumbra::mainclient
