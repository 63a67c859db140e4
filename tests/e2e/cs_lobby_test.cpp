// Caribbean Poker from the main client's lobby OFFLINE: the module started from its slot,
// a $5 chip and Deal (six faces and four backs on the table, the ante stack, the money
// field), closing refused mid-game, Bet (the dealer's hand turned, both hands regrouped as
// the display order puts them, the result spoken), New game, Exit with "Return to main
// menu?", and the lobby (then main.cfg at quit) holding the balance the game left.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/DisplayOrder.h"
#include "lumbra/cs/server/EvaluateCaribbean.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "platform/gdi/screenshot.h"
#include "platform/win/user.h"
#include "tests/e2e/mainclient_fixture.h"

namespace L = lumbra::mainclient::layout;
namespace C = lumbra::cs::layout;
namespace P = lumbra::poker;

namespace {

class CaribbeanFromLobby : public e2e::MainClientFixture {
protected:
    CaribbeanFromLobby() { sheet.Load(Dist("lumbra/GAMES/cs/res/Data.bmp").c_str()); }

    bool Shot(win::Surface& shot) { return TableShot(table, shot, origin); }
    bool Click(const lumbra::ButtonRow& r)
    {
        const int x = origin.x + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
        const int y = origin.y + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
        return ClickAt(table, x, y);
    }
    uint32_t Colour(uint8_t index) const
    {
        const win::RGBQUAD c = sheet.Color(index);
        return (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
    uint32_t Pixel(const win::Surface& shot, int x, int y) const
    {
        return shot.Row(origin.y + y)[origin.x + x] & 0xFFFFFF;
    }
    // The share of the sheet's w x h picture at src (its sprite key left out) that the
    // table shows at `at`.
    double Shows(const win::Surface& shot, C::Point src, C::Point at, int w, int h) const
    {
        const uint8_t key = *sheet.PixelAddress(C::kSpriteKeyPixel.x, C::kSpriteKeyPixel.y);
        int same = 0, counted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t index = *sheet.PixelAddress(src.x + x, src.y + y);
                if (index == key)
                    continue;
                ++counted;
                same += Pixel(shot, at.x + x, at.y + y) == Colour(index) ? 1 : 0;
            }
        return counted ? static_cast<double>(same) / counted : 0.0;
    }
    bool Enabled(const win::Surface& shot, int row, C::Point look, int w, int h) const
    {
        const lumbra::ButtonRow& r = C::kButtons[static_cast<std::size_t>(row)];
        return Shows(shot, look, {r[lumbra::kBtnX], r[lumbra::kBtnY]}, w, h) > 0.95;
    }
    // The face a slot shows (its visible strip: slots 0 to 3 lie under the next card).
    std::optional<int> Face(const win::Surface& shot, int slot) const
    {
        const int w = slot < 4 ? 20 : C::kCardW;
        std::optional<int> best;
        double score = 0.97;
        for (int c = 0; c < 52; ++c) {
            const auto src = P::FaceSource(c);
            const double s = Shows(shot, {src.x, src.y}, C::kSlot[slot], w, C::kCardH);
            if (s > score) {
                score = s;
                best = c;
            }
        }
        return best;
    }
    // The $5 chip at the bottom of the ante stack (each chip shifted up to a pixel sideways).
    bool AnteChip(const win::Surface& shot) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            if (Shows(shot, C::kChipSource[1], {C::kAnteStack.x + dx, C::kAnteStack.y}, C::kChipW,
                      C::kChipH) > 0.9)
                return true;
        return false;
    }
    bool Back(const win::Surface& shot, int slot, int variant) const
    {
        return Shows(shot, P::kBack[variant], C::kSlot[slot], C::kCardW, C::kCardH) > 0.97;
    }
    // The text in the module's font at (x, y): every ink pixel of its glyphs shows.
    bool ShowsModuleText(const win::Surface& shot, C::Point at, const std::string& text) const
    {
        const uint8_t fontKey = *sheet.PixelAddress(C::kFontKeyPixel.x, C::kFontKeyPixel.y);
        int pen = at.x, ink = 0, same = 0;
        for (char ch : text) {
            const lumbra::GlyphCell g = C::kFont[static_cast<std::size_t>(ch - 32)];
            for (int y = 0; y < C::kLineHeight; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const uint8_t index = *sheet.PixelAddress(g.x + x, g.y + y);
                    if (index == fontKey)
                        continue;
                    ++ink;
                    same += Pixel(shot, pen + x, at.y + y) == Colour(index) ? 1 : 0;
                }
            pen += g.width + 1;
        }
        return ink > 0 && same == ink;
    }
    bool UntilShot(win::Surface& shot, const std::function<bool(const win::Surface&)>& pred, int tries = 60)
    {
        for (int i = 0; i < tries; ++i) {
            if (Shot(shot) && pred(shot))
                return true;
            Advance(250);
        }
        Keep(shot, "failed.png");
        return false;
    }
    // CS_E2E_SHOTS names a folder that keeps pictures for a look at them.
    static void Keep(const win::Surface& shot, const std::string& name)
    {
        if (const char* keep = std::getenv("CS_E2E_SHOTS"))
            win::SaveSurfacePng(shot, std::string(keep) + "/" + name);
    }
    std::string Sounds(win::DWORD pid)
    {
        std::string all;
        Drive([&](win::desk::Automation& a) {
            const auto log = a.Log(pid, false);
            if (!log)
                return false;
            for (const auto& e : *log)
                all += e.kind + " " + e.text + "\n";
            return true;
        });
        return all;
    }

    lumbra::Dib sheet;
    win::HWND table = nullptr;
    win::POINT origin{0, 0};
};

TEST_F(CaribbeanFromLobby, AGamePlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_TRUE(sheet.Width() > 0);
    AddBuiltModule("cs", "cpoker");

    ASSERT_NO_FATAL_FAILURE(ToOfflineLobby());
    const win::HWND lobby = MainWindow();

    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    ASSERT_TRUE(Until([&] { return (table = Auto().Resolve("Caribbean Poker")) != nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return !Visible(lobby); }, 3000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
    const win::DWORD pid = PidOf(table);

    // 1. A $5 chip and Deal.
    win::Surface shot;
    const int chip5 = C::kRowChip1 + 1;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, chip5, C::kChipSource[1], C::kChipW, C::kChipH);
    })) << ReadText("boxes.log");
    Keep(shot, "ante.png");
    ASSERT_TRUE(Click(C::kButtons[chip5]));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, C::kRowDeal, C::kDealEnabled, C::kButtonW, C::kButtonH);
    }));
    EXPECT_TRUE(AnteChip(shot));
    ASSERT_TRUE(Click(C::kButtons[C::kRowDeal]));

    std::array<int, 6> dealt{};
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        if (!Enabled(s, C::kRowBet, C::kBetEnabled, C::kButtonW, C::kButtonH))
            return false;
        for (int k = 0; k < 6; ++k) {
            const auto f = Face(s, k < 5 ? k : 9);
            if (!f)
                return false;
            dealt[static_cast<std::size_t>(k)] = *f;
        }
        return true;
    }));
    Keep(shot, "deal.png");
    EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()).size(), 6u);
    for (int k = 5; k < 9; ++k)
        EXPECT_TRUE(Back(shot, k, 0)) << "slot " << k;
    EXPECT_TRUE(AnteChip(shot));
    EXPECT_TRUE(ShowsModuleText(shot, C::kMoneyField, "$3995.00"));

    // 2. Closing now is refused.
    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(table, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until(
        [&] {
            return ReadText("GAMES/cs/boxes.log").find("You can't quit at this point") != std::string::npos;
        },
        3000))
        << ReadText("GAMES/cs/boxes.log");

    // 3. Bet: the dealer's hand turns and both hands regroup.
    ASSERT_TRUE(Click(C::kButtons[C::kRowBet]));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, C::kRowNewGame, C::kNewGameEnabled, C::kWideButtonW, C::kButtonH);
    }));
    Keep(shot, "result.png");
    cs::Five player{}, dealer{};
    for (int k = 0; k < 10; ++k) {
        const auto f = Face(shot, k);
        ASSERT_TRUE(f.has_value()) << "slot " << k;
        (k < 5 ? player[static_cast<std::size_t>(k)] : dealer[static_cast<std::size_t>(k - 5)]) = *f;
    }
    // The regrouped hands are the display order of the cards dealt.
    cs::Five dealtPlayer{}, dealtDealer{};
    std::copy(dealt.begin(), dealt.begin() + 5, dealtPlayer.begin());
    std::multiset<int> rest(dealer.begin(), dealer.end());
    rest.erase(rest.find(dealt[5]));
    dealtDealer[0] = dealt[5];
    std::copy(rest.begin(), rest.end(), dealtDealer.begin() + 1);
    EXPECT_EQ(std::multiset<int>(player.begin(), player.end()),
              std::multiset<int>(dealtPlayer.begin(), dealtPlayer.end()));
    cs::Five sortedPlayer{}, sortedDealer{};
    cs::SortCardsByRank(player, sortedPlayer);
    cs::SortCardsByRank(dealer, sortedDealer);
    cs::DisplayHands work;
    cs::OrderHandsForDisplay(sortedPlayer, sortedDealer, work);
    EXPECT_EQ(player, sortedPlayer);
    EXPECT_EQ(dealer, sortedDealer);

    // The result from the cards, as the server settles it: the ante 5, the bet 10.
    cs::CaribbeanServerRecord record;
    for (int k = 0; k < 5; ++k) {
        record.cards[static_cast<std::size_t>(k)] = player[static_cast<std::size_t>(k)];
        record.cards[static_cast<std::size_t>(5 + k)] = dealer[static_cast<std::size_t>(k)];
    }
    const int code = cs::EvaluateCaribbean(record);
    double change = 0;
    const char* voice = nullptr;
    if (code == 2) {
        change = 5, voice = "dnq.wav";
    } else if (code == 0) {
        voice = "Push.wav";
    } else if (code > 0) {
        change = 5 + 10 * cs::PayMultiplier(code), voice = "PlyWins.wav";
    } else {
        change = -15, voice = "DeaWins.wav";
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", 4000 + change);
    SCOPED_TRACE(std::string("result ") + std::to_string(code) + ", balance " + expected);
    EXPECT_NE(Sounds(pid).find(voice), std::string::npos) << Sounds(pid);

    // 4. New game, then Exit with OK.
    ASSERT_TRUE(Click(C::kButtons[C::kRowNewGame]));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, chip5, C::kChipSource[1], C::kChipW, C::kChipH);
    }));
    EXPECT_TRUE(ShowsModuleText(shot, C::kMoneyField, std::string("$") + expected));
    ASSERT_TRUE(Click(C::kButtons[C::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Caribbean Poker") == nullptr; }, 10000))
        << ReadText("boxes.log") << ReadText("GAMES/cs/boxes.log");
    EXPECT_NE(ReadText("GAMES/cs/boxes.log").find("Caribbean Poker\tReturn to main menu?"), std::string::npos)
        << ReadText("GAMES/cs/boxes.log");
    EXPECT_TRUE(Until([&] { return LobbyShows(std::string("$") + expected); }, 3000));

    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(lobby, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), (std::string(expected) + "0000").c_str());
}

} // namespace
