// The cashier from the main client's lobby OFFLINE: no "no cashier" box at the start, the
// cashier button, a $100 deposit through the order dialog, a bank-draft withdrawal of the
// whole balance and one of a cent more, the refused account log, Leave, and the lobby (then
// main.cfg at quit) holding the balance the cashier left.
#include <filesystem>
#include <string>

#include "lumbra/Cash/OrderPages.h"
#include "lumbra/mainclient/layout.h"
#include "platform/win/user.h"
#include "tests/e2e/cash_screen.h"
#include "tests/e2e/mainclient_fixture.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;

namespace {

constexpr int kOk = 1;
constexpr const char* kDepositTitle =
    "DEPOSIT (You are playing in LOCAL MODE - No real money will be transfered)";
constexpr const char* kWithdrawTitle =
    "WITHDRAW (You are playing in LOCAL MODE - No real money will be transfered)";

class CashierFromLobby : public e2e::MainClientFixture {
protected:
    // An order: the amount in its edit, and Ok; true once the dialog is gone.
    bool Order(const char* title, const std::string& amount)
    {
        win::HWND dialog = nullptr;
        if (!Until([&] { return (dialog = Auto().Resolve(title)) != nullptr; }, 3000))
            return false;
        return Drive([&](win::desk::Automation& a) {
                   return screen.Fill(a, dialog, lumbra::cash::kIdAmount, amount) &&
                          screen.ClickControl(a, dialog, kOk);
               }) &&
               Until([&] { return Auto().Resolve(title) == nullptr; }, 3000);
    }
    bool BalanceShows(const std::string& balance) { return screen.NameAndBalanceShow("OFFLINE", balance); }

    e2e::CashierScreen screen{
        Dist("lumbra/GAMES/Cash/res/Data.bmp"),
        [this](const std::function<bool(win::desk::Automation&)>& call) { return Drive(call); },
        [this] { Advance(100); }};
    win::HWND lobby = nullptr;
};

TEST_F(CashierFromLobby, DepositsAndWithdrawalsMoveThePlayForFunBalance)
{
    ASSERT_TRUE(screen.Loaded());
    AddModule("Cash", "lumbra/GAMES/Cash/cashier", "cashier.exe");
    fs::copy_file(Dist("lumbra/GAMES/Cash/mod.inf"), Install() + "/GAMES/Cash/mod.inf",
                  fs::copy_options::overwrite_existing);
    StartMainClient();
    ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
    ASSERT_TRUE(ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10));
    lobby = MainWindow();
    win::Surface lobbyShot;
    ASSERT_TRUE(Until(
        [&] {
            return Capture(lobbyShot) &&
                   ShowsText(lobbyShot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, "$4000.00");
        },
        3000));
    EXPECT_EQ(ReadText("boxes.log").find("Can't find any cashier module"), std::string::npos)
        << ReadText("boxes.log");

    // The cashier button: the menu with the player and the balance.
    const L::ButtonRow& button = L::kLobbyButtons[L::kRowCashier];
    ASSERT_TRUE(ClickPicture(button.x + button.w / 2, button.y + button.h / 2));
    win::HWND cashier = nullptr;
    ASSERT_TRUE(Until([&] { return (cashier = Auto().Resolve("Cashier")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    screen.SetWindow(cashier);
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(cashier); }));
    ASSERT_TRUE(BalanceShows("$4000.00")) << ReadText("GAMES/Cash/boxes.log");

    // Deposit (the first choice), Confirm, 100, Ok: the result panel, Continue, $4100.00.
    ASSERT_TRUE(screen.ClickRow(6));
    ASSERT_TRUE(Order(kDepositTitle, "100"));
    EXPECT_TRUE(screen.ResultShows(
        "\n\nTRANSFER INFORMATION",
        "\n\n   The money was successfully deposited\n      to your local play-for-fun account"));
    ASSERT_TRUE(screen.ClickRow(9));
    ASSERT_TRUE(BalanceShows("$4100.00"));

    // A bank draft of the whole balance, then one of a cent more.
    ASSERT_TRUE(screen.ClickRow(4));
    ASSERT_TRUE(screen.ClickRow(6));
    ASSERT_TRUE(Order(kWithdrawTitle, "4100"));
    EXPECT_TRUE(screen.ResultShows(
        "\n\nTRANSFER INFORMATION",
        "\n\n   The money was successfully withdrawn\n    from your local play-for-fun account"));
    ASSERT_TRUE(screen.ClickRow(9));
    ASSERT_TRUE(BalanceShows("$0.00"));
    ASSERT_TRUE(screen.ClickRow(6)); // the choice stays withdrawal
    ASSERT_TRUE(Order(kWithdrawTitle, "0.01"));
    EXPECT_TRUE(screen.ResultShows("\n\nTRANSFER INFORMATION",
                                   "\n\nYou don't have enough money to take out that much"));
    ASSERT_TRUE(screen.ClickRow(9));
    ASSERT_TRUE(BalanceShows("$0.00"));

    // "v" asks for the log, which OFFLINE only says why not.
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Type(cashier, "v"); }));
    EXPECT_TRUE(Until(
        [&] {
            return ReadText("GAMES/Cash/boxes.log")
                       .find("View log\tYou can only view the account log when playing online.") !=
                   std::string::npos;
        },
        3000))
        << ReadText("GAMES/Cash/boxes.log");

    // Leave: the lobby with the cashier's balance, and main.cfg with it after the quit.
    ASSERT_TRUE(screen.ClickRow(7));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Cashier") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/Cash/boxes.log");
    EXPECT_TRUE(Until(
        [&] {
            return Capture(lobbyShot) &&
                   ShowsText(lobbyShot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, "$0.00");
        },
        3000));
    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(lobby, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), "0.000000");
    EXPECT_EQ(ReadText("GAMES/Cash/boxes.log").find("SERVER FATAL ERROR"), std::string::npos);
}

} // namespace
