// Black Jack from the main client's lobby OFFLINE: the module started from its slot, a $5
// chip, Deal, Stand, the cards read off the table to know the result, Exit with "Return to
// main menu?", and the lobby (then main.cfg at quit) holding the balance the hand left.
#include <cstdio>
#include <string>

#include "lumbra/bj/layout.h"
#include "platform/desktop/process_tree.h"
#include "platform/win/user.h"
#include "tests/e2e/bj_table.h"

namespace B = lumbra::bj::layout;

namespace {

class BlackJackFromLobby : public e2e::BlackJackTable {
protected:
    // The main client from its start to the Black Jack table.
    void ToTable()
    {
        ASSERT_TRUE(sheet.Width() > 0);
        AddBuiltModule("bj", "blackjack");
        ASSERT_NO_FATAL_FAILURE(ToOfflineLobby());
        ASSERT_NO_FATAL_FAILURE(SlotToTable());
    }
};

TEST_F(BlackJackFromLobby, AHandPlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_NO_FATAL_FAILURE(ToTable());
    e2e::BjHand hand;
    ASSERT_NO_FATAL_FAILURE(PlayFiveDollarStand(hand));
    const double change = hand.change;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", 4000 + change);
    SCOPED_TRACE(hand.trace + ", balance " + expected);

    // Exit asks; answered OK the module ends the hand and leaves, and the lobby is back.
    ASSERT_TRUE(Click(B::kButtons[B::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Black Jack") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/bj/boxes.log");
    EXPECT_NE(ReadText("GAMES/bj/boxes.log").find("Black Jack\tReturn to main menu?"), std::string::npos)
        << ReadText("GAMES/bj/boxes.log");
    EXPECT_TRUE(Until([&] { return LobbyShows(std::string("$") + expected); }, 3000));

    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(lobby, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), (std::string(expected) + "0000").c_str());
}

struct LostCase {
    const char* name;
    bool kill; // SIGKILL, else SIGTERM
};

void PrintTo(const LostCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlackJackLost : public BlackJackFromLobby, public ::testing::WithParamInterface<LostCase> {};

// Black Jack lost while the table takes a bet: the main client's box, and OK on it ends
// the main client cleanly (status 0, music and windows closed while the layers are alive)
// with the balance it holds in main.cfg.
TEST_P(BlackJackLost, OkOnTheBoxEndsTheMainClient)
{
    ASSERT_NO_FATAL_FAILURE(ToTable());
    ASSERT_TRUE(Click(B::kButtons[kChipRow]));
    Advance(200);
    const win::DWORD pid = PidOf(table);
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(GetParam().kill ? win::desk::KillProcess(pid) : win::desk::AskToEnd(pid));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000)) << ReadText("boxes.log");
    EXPECT_EQ(Desktop().WaitExit(main, 1000), 0);
    EXPECT_NE(ReadText("boxes.log").find("ERROR\tConnection to client program is lost\tOK"),
              std::string::npos)
        << ReadText("boxes.log");
    EXPECT_STREQ(ReadText("main.cfg").c_str(), "4000.000000");
}

INSTANTIATE_TEST_SUITE_P(Cases, BlackJackLost,
                         ::testing::Values(LostCase{"killed", true}, LostCase{"terminated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
