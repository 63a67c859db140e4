// The cashier from the main client's lobby OFFLINE: no "no cashier" box at the start, the
// cashier button, a $100 deposit through the order dialog, a bank-draft withdrawal of the
// whole balance and one of a cent more, the refused account log, Leave, and the lobby (then
// main.cfg at quit) holding the balance the cashier left.
#include <filesystem>
#include <string>

#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace C = lumbra::cash::layout;

namespace {

constexpr int kOk = 1;
constexpr const char* kDepositTitle = "DEPOSIT (You are playing in LOCAL MODE - No real money will be transfered)";
constexpr const char* kWithdrawTitle = "WITHDRAW (You are playing in LOCAL MODE - No real money will be transfered)";

class CashierFromLobby : public e2e::MainClientFixture {
protected:
    CashierFromLobby()
    {
        sheet.Load(Dist("lumbra/GAMES/Cash/res/Data.bmp").c_str());
        panel.Load(Dist("lumbra/GAMES/Cash/res/Data.bmp").c_str());
        font = lumbra::FontFromCells(C::kFont, C::kLineHeight);
        if (!sheet.Empty()) {
            font.key = lumbra::ReadFontKey(sheet, font);
            // The wait screen as the picture: the panel where the cashier draws it.
            sheet.Blit(&panel, C::kPanelAt.x, C::kPanelAt.y, C::kPanelSource.x, C::kPanelSource.y, C::kPanelW,
                       C::kPanelH, lumbra::kOpaque);
        }
    }

    bool Shot(win::Surface& shot)
    {
        std::vector<uint8_t> png;
        if (!Drive([&](win::desk::Automation& a) {
                png = a.Capture(cashier);
                return !png.empty();
            }) ||
            !win::LoadPng(png, shot))
            return false;
        origin = {(shot.width - C::kPictureW) / 2, (shot.height - C::kPictureH) / 2};
        return shot.width >= C::kPictureW && shot.height >= C::kPictureH;
    }
    bool UntilShot(const std::function<bool(const win::Surface&)>& pred, int tries = 40)
    {
        win::Surface shot;
        for (int i = 0; i < tries; ++i) {
            if (Shot(shot) && pred(shot))
                return true;
            Advance(100);
        }
        return false;
    }
    bool ClickRow(int row)
    {
        const lumbra::ButtonRow& r = C::kButtons[static_cast<std::size_t>(row)];
        const int x = origin.x + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
        const int y = origin.y + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        return Drive([&](win::desk::Automation& a) { return a.Click(cashier, x, y); });
    }
    // A field of the menu (over the window picture) or of the wait screen (over the panel).
    bool Shows(const win::Surface& shot, const std::string& text, int x, int y, int w, int h, bool onPanel = false)
    {
        return e2e::TextShare(shot, origin, onPanel ? panel : sheet, font, text, x, y, w, h) == 1.0;
    }
    bool BalanceShows(const std::string& text)
    {
        return UntilShot([&](const win::Surface& s) {
            return Shows(s, text, C::kBalanceArea.x, C::kBalanceArea.y, C::kBalanceArea.w, C::kBalanceArea.h);
        });
    }
    bool ContinueOffered(const win::Surface& s)
    {
        const lumbra::ButtonRow& r = C::kButtons[9];
        return e2e::SheetShare(s, origin, sheet, r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY],
                               r[lumbra::kBtnWidth], r[lumbra::kBtnHeight], r[lumbra::kBtnX], r[lumbra::kBtnY]) > 0.95;
    }
    // The panel's title and its first lines of text once the result is in.
    bool ResultShows(const std::string& title, const std::string& text)
    {
        const int titleX = C::kPanelText.x +
                           (C::kPanelTitleCentreWidth - lumbra::BackBuffer::TextWidth(font, title.c_str())) / 2;
        const std::string wrapped = lumbra::BackBuffer::WrapText(font, text.c_str(), C::kPanelWrapWidth);
        // Both begin with two empty lines; the title's third line lies above the text's.
        const int step = C::kLineHeight - 2;
        return UntilShot([&](const win::Surface& s) {
            return ContinueOffered(s) &&
                   Shows(s, title, titleX, C::kPanelTitleY, lumbra::BackBuffer::TextWidth(font, title.c_str()),
                         2 * step + C::kLineHeight, true) &&
                   Shows(s, wrapped.substr(2), C::kPanelText.x, C::kPanelText.y + 2 * step, 265, 2 * step, true);
        });
    }

    // The order dialog's edit of `id`: cleared, then typed into, and Ok.
    bool Order(const char* title, const std::string& amount)
    {
        win::HWND dialog = nullptr;
        if (!Until([&] { return (dialog = Auto().Resolve(title)) != nullptr; }, 3000))
            return false;
        win::RECT at{}, ok{};
        for (const auto& w : Auto().List(true))
            if (w.hwnd == dialog)
                for (const auto& c : w.controls) {
                    if (c.id == lumbra::cash::kIdAmount)
                        at = c.rect;
                    if (c.id == kOk)
                        ok = c.rect;
                }
        using win::desk::KeyAction;
        return at.right > at.left &&
               Drive([&](win::desk::Automation& a) {
                   return a.Click(dialog, (at.left + at.right) / 2, (at.top + at.bottom) / 2) &&
                          a.Key(dialog, KeyAction::Press, win::VK_END) &&
                          a.Key(dialog, KeyAction::Press, win::VK_BACK) && a.Type(dialog, amount) &&
                          a.Click(dialog, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
               }) &&
               Until([&] { return Auto().Resolve(title) == nullptr; }, 3000);
    }

    lumbra::Dib sheet, panel;
    lumbra::BitmapFont font;
    win::HWND lobby = nullptr;
    win::HWND cashier = nullptr;
    win::POINT origin{0, 0};
};

TEST_F(CashierFromLobby, DepositsAndWithdrawalsMoveThePlayForFunBalance)
{
    ASSERT_FALSE(sheet.Empty());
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
    EXPECT_EQ(ReadText("boxes.log").find("Can't find any cashier module"), std::string::npos) << ReadText("boxes.log");

    // The cashier button: the menu with the player and the balance.
    const L::ButtonRow& button = L::kLobbyButtons[L::kRowCashier];
    ASSERT_TRUE(ClickPicture(button.x + button.w / 2, button.y + button.h / 2));
    ASSERT_TRUE(Until([&] { return (cashier = Auto().Resolve("Cashier")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(cashier); }));
    ASSERT_TRUE(BalanceShows("$4000.00")) << ReadText("GAMES/Cash/boxes.log");
    ASSERT_TRUE(UntilShot([&](const win::Surface& s) {
        return Shows(s, "OFFLINE", C::kNameArea.x, C::kNameArea.y, C::kNameArea.w, C::kNameArea.h);
    }));

    // Deposit (the first choice), Confirm, 100, Ok: the result panel, Continue, $4100.00.
    ASSERT_TRUE(ClickRow(6));
    ASSERT_TRUE(Order(kDepositTitle, "100"));
    EXPECT_TRUE(ResultShows("\n\nTRANSFER INFORMATION",
                            "\n\n   The money was successfully deposited\n      to your local play-for-fun account"));
    ASSERT_TRUE(ClickRow(9));
    ASSERT_TRUE(BalanceShows("$4100.00"));

    // A bank draft of the whole balance, then one of a cent more.
    ASSERT_TRUE(ClickRow(4));
    ASSERT_TRUE(ClickRow(6));
    ASSERT_TRUE(Order(kWithdrawTitle, "4100"));
    EXPECT_TRUE(ResultShows("\n\nTRANSFER INFORMATION",
                            "\n\n   The money was successfully withdrawn\n    from your local play-for-fun account"));
    ASSERT_TRUE(ClickRow(9));
    ASSERT_TRUE(BalanceShows("$0.00"));
    ASSERT_TRUE(ClickRow(6)); // the choice stays withdrawal
    ASSERT_TRUE(Order(kWithdrawTitle, "0.01"));
    EXPECT_TRUE(ResultShows("\n\nTRANSFER INFORMATION", "\n\nYou don't have enough money to take out that much"));
    ASSERT_TRUE(ClickRow(9));
    ASSERT_TRUE(BalanceShows("$0.00"));

    // "v" asks for the log, which OFFLINE only says why not.
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Type(cashier, "v"); }));
    EXPECT_TRUE(Until(
        [&] {
            return ReadText("GAMES/Cash/boxes.log")
                       .find("View log\tYou can only view the account log when playing online.") != std::string::npos;
        },
        3000))
        << ReadText("GAMES/Cash/boxes.log");

    // Leave: the lobby with the cashier's balance, and main.cfg with it after the quit.
    ASSERT_TRUE(ClickRow(7));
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
