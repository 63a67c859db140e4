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
#include "platform/win/user.h"
#include "tests/e2e/module_table.h"

namespace C = lumbra::cs::layout;
namespace P = lumbra::poker;

namespace {

class CaribbeanFromLobby : public e2e::ModuleTableFixture {
protected:
    CaribbeanFromLobby()
        : ModuleTableFixture("cs", "cpoker", "Caribbean Poker",
                             lumbra::FontFromCells(C::kFont, C::kLineHeight),
                             {C::kSpriteKeyPixel.x, C::kSpriteKeyPixel.y})
    {
    }

    const lumbra::ButtonRow& Row(int row) const { return C::kButtons[static_cast<std::size_t>(row)]; }
    uint32_t Colour(uint8_t index) const
    {
        const win::RGBQUAD c = sheet.Color(index);
        return (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
    uint32_t Pixel(const win::Surface& shot, int x, int y) const
    {
        return shot.Row(origin.y + y)[origin.x + x] & 0xFFFFFF;
    }
    // The share of the sheet's w x h picture at src that the table shows at `at`.
    double Shows(const win::Surface& shot, C::Point src, C::Point at, int w, int h) const
    {
        return ModuleTableFixture::Shows(shot, src.x, src.y, w, h, at.x, at.y);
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
};

TEST_F(CaribbeanFromLobby, AGamePlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_TRUE(OpenFromLobby()) << ReadText("boxes.log");

    // 1. A $5 chip and Deal.
    win::Surface shot;
    const int chip5 = C::kRowChip1 + 1;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(chip5)); }))
        << ModuleBoxes();
    Keep(shot, "ante.png");
    ASSERT_TRUE(Click(Row(chip5)));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(C::kRowDeal)); }));
    EXPECT_TRUE(AnteChip(shot));
    ASSERT_TRUE(Click(Row(C::kRowDeal)));

    std::array<int, 6> dealt{};
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        if (!Enabled(s, Row(C::kRowBet)))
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
    ASSERT_TRUE(
        Until([&] { return ModuleBoxes().find("You can't quit at this point") != std::string::npos; }, 3000))
        << ModuleBoxes();

    // 3. Bet: the dealer's hand turns and both hands regroup.
    ASSERT_TRUE(Click(Row(C::kRowBet)));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(C::kRowNewGame)); }));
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
    EXPECT_NE(Sounds().find(voice), std::string::npos) << Sounds();

    // 4. New game, then Exit with OK.
    ASSERT_TRUE(Click(Row(C::kRowNewGame)));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(chip5)); }));
    EXPECT_TRUE(ShowsModuleText(shot, C::kMoneyField, std::string("$") + expected));
    ASSERT_TRUE(ExitToLobby(Row(C::kRowExit))) << ReadText("boxes.log") << ModuleBoxes();
    EXPECT_NE(ModuleBoxes().find("Caribbean Poker\tReturn to main menu?"), std::string::npos)
        << ModuleBoxes();
    EXPECT_TRUE(Until([&] { return LobbyShows(std::string("$") + expected); }, 3000));

    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(lobby, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), (std::string(expected) + "0000").c_str());
}

} // namespace
