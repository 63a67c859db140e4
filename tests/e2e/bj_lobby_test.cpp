// Black Jack from the main client's lobby OFFLINE: the module started from its slot, a $5
// chip, Deal, Stand, the cards read off the table to know the result, Exit with "Return to
// main menu?", and the lobby (then main.cfg at quit) holding the balance the hand left.
#include <cstdio>
#include <optional>
#include <string>

#include "lumbra/bj/layout.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "platform/desktop/process_tree.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/screen_checks.h"

namespace L = lumbra::mainclient::layout;
namespace B = lumbra::bj::layout;

namespace {

struct Card {
    int suit = 0, value = 0;
};

// Blackjack points of cards as they lie: aces count 11 while that does not bust.
int Points(const std::vector<Card>& cards)
{
    int total = 0, aces = 0;
    for (const Card& c : cards) {
        total += c.value > 10 ? 10 : c.value;
        aces += c.value == 1 ? 1 : 0;
    }
    return aces && total + 10 <= 21 ? total + 10 : total;
}

class BlackJackFromLobby : public e2e::MainClientFixture {
protected:
    BlackJackFromLobby() { sheet.Load(Dist("lumbra/GAMES/bj/res/Data.bmp").c_str()); }

    // The table's picture; its origin follows from the window's size (centred).
    bool Shot(win::Surface& shot) { return TableShot(table, shot, origin); }
    bool Click(const lumbra::ButtonRow& r)
    {
        const int x = origin.x + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
        const int y = origin.y + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        return ClickAt(table, x, y);
    }

    // The share of the sheet's w x h picture at src (its key colour left out) that the
    // table shows at `at`.
    double Shows(const win::Surface& shot, B::Point src, B::Point at, int w, int h) const
    {
        return e2e::SheetShare(shot, origin, sheet, src.x, src.y, w, h, at.x, at.y,
                               *sheet.PixelAddress(B::kSpriteKeyPixel.x, B::kSpriteKeyPixel.y));
    }
    bool Enabled(const win::Surface& shot, int row, B::Point look, int w, int h) const
    {
        const lumbra::ButtonRow& r = B::kButtons[static_cast<std::size_t>(row)];
        return Shows(shot, look, {r[lumbra::kBtnX], r[lumbra::kBtnY]}, w, h) > 0.95;
    }
    // The face shown in the w x h part (from the top-left) of a card place, if any: the
    // best match, since narrow strips of faces differ only in a few pixels of the index.
    std::optional<Card> Face(const win::Surface& shot, B::Point at, int w, int h) const
    {
        std::optional<Card> best;
        double score = 0.97;
        for (int suit = 0; suit < 4; ++suit)
            for (int value = 1; value <= 13; ++value) {
                const double s = Shows(shot, B::CardSource(B::CardIndex(suit, value)), at, w, h);
                if (s > score) {
                    score = s;
                    best = Card{suit, value};
                }
            }
        return best;
    }
    // Takes pictures while the clocks move on until one satisfies pred.
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 40)
    {
        for (int i = 0; i < tries; ++i) {
            if (Shot(shot) && pred(shot))
                return true;
            Advance(250);
        }
        Keep(shot, "failed.png");
        return false;
    }

    // BJ_E2E_SHOTS names a folder that keeps pictures for a look at them.
    static void Keep(const win::Surface& shot, const std::string& name)
    {
        if (const char* keep = std::getenv("BJ_E2E_SHOTS"))
            win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
    }

    // The main client from its start to the Black Jack table, whose chips have come alive
    // once the module's server has begun the play.
    void ToTable()
    {
        ASSERT_TRUE(sheet.Width() > 0);
        AddBuiltModule("bj", "blackjack");

        ASSERT_NO_FATAL_FAILURE(ToOfflineLobby());
        lobby = MainWindow();

        const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
        ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
        ASSERT_TRUE(Until([&] { return (table = Auto().Resolve("Black Jack")) != nullptr; }, 5000))
            << ReadText("boxes.log");
        ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
        ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
        win::Surface shot;
        ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
            return Enabled(s, kChipRow, B::kChipSource[1], B::kChipW, B::kChipH);
        })) << ReadText("boxes.log");
    }

    static constexpr int kChipRow = B::kRowChip1 + 1;
    lumbra::Dib sheet;
    win::HWND lobby = nullptr;
    win::HWND table = nullptr;
    win::POINT origin{0, 0};
};

TEST_F(BlackJackFromLobby, AHandPlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_NO_FATAL_FAILURE(ToTable());
    win::Surface shot;
    // The status line asks for the bet in the table's own font.
    const lumbra::BitmapFont font = lumbra::FontFromCells(B::kFont, B::kLineHeight);
    const std::string ask = "Place your bets please";
    EXPECT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return e2e::TextShare(s, origin, sheet, font, ask, 6, 467,
                              lumbra::BackBuffer::TextWidth(font, ask.c_str()), B::kLineHeight) == 1.0;
    }));
    ASSERT_TRUE(Click(B::kButtons[kChipRow]));
    const int deal = B::kRowDeal - B::kRowSplit;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, B::kRowDeal, B::kActionEnabled[deal], B::kButtonW, B::kButtonH);
    }));
    ASSERT_TRUE(Click(B::kButtons[B::kRowDeal]));

    // The dealt cards: the first player card shows a 12-pixel strip left of the second,
    // the dealer's up card 15 pixels left of the face-down card.
    std::optional<Card> p1, p2, up;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        p1 = Face(s, B::CardPlace(B::kSingleHand, 1), 12, B::kCardH);
        p2 = Face(s, B::CardPlace(B::kSingleHand, 2), B::kCardW, B::kCardH - 30);
        up = Face(s, B::CardPlace(B::kDealer, 1), 15, B::kCardH);
        return p1 && p2 && up;
    }));
    const std::vector<Card> player{*p1, *p2};

    // Stand once it is offered (a natural stands by itself); the result is in when New
    // game is offered and the face-down card has turned. A natural can be paid at once,
    // with the dealer's second card left face down (then the dealer has no natural).
    const bool natural = Points(player) == 21;
    const int stand = B::kRowStand - B::kRowSplit;
    const auto settled = [&](const win::Surface& s) {
        return Enabled(s, B::kRowNewGame, B::kNewGameEnabled, B::kButtonW, B::kButtonH) &&
               (natural || Face(s, B::kHoleCard, 15, B::kCardH).has_value());
    };
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return settled(s) || Enabled(s, B::kRowStand, B::kActionEnabled[stand], B::kButtonW, B::kButtonH);
    }));
    if (!settled(shot)) {
        ASSERT_TRUE(Click(B::kButtons[B::kRowStand]));
    }
    ASSERT_TRUE(UntilShot(shot, settled)) << ReadText("GAMES/bj/boxes.log");
    Advance(1000); // the last flights and the totals
    ASSERT_TRUE(Shot(shot));
    Keep(shot, "result.png");
    std::vector<Card> dealer;
    for (int k = 1; k <= 11; ++k) {
        const auto strip = Face(shot, B::CardPlace(B::kDealer, k), 15, B::kCardH);
        if (!strip)
            break;
        dealer.push_back(*strip);
    }
    ASSERT_GE(dealer.size(), natural ? 1u : 2u);
    EXPECT_EQ(dealer[0].suit * 13 + dealer[0].value, up->suit * 13 + up->value);

    // The $5 bet's return from the cards on the table.
    const int mine = Points(player), theirs = Points(dealer);
    const bool dealerNatural = theirs == 21 && dealer.size() == 2;
    double change = 0;
    if (natural && !dealerNatural)
        change = 7.5;
    else if (dealerNatural && !natural)
        change = -5;
    else if (theirs > 21 || mine > theirs)
        change = 5;
    else if (mine < theirs)
        change = -5;
    // An ace up offers insurance (half the bet), which the unattended box takes.
    if (ReadText("GAMES/bj/boxes.log").find("Do you want to insurance?\tYes") != std::string::npos)
        change += dealerNatural ? 5 : -2.5;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", 4000 + change);
    SCOPED_TRACE("player " + std::to_string(mine) + ", dealer " + std::to_string(theirs) + ", balance " +
                 expected);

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
