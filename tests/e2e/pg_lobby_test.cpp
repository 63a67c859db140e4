// Pai Gow Poker from the main client's lobby OFFLINE: the module started from its slot, a
// $5 chip and Deal (seven different faces, the dealer's face-down fan and pair), the seven
// cards read off the screen and split the house way by clicking two of them onto the low
// spots, Done (the high hand in display order, the low cards on their spots, the dealer's
// hands turned, the result spoken, the money field), New game, Exit with OK, and the
// lobby (then main.cfg at quit) holding the balance the round left.
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/layout.h"
#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/Settlement.h"
#include "platform/win/user.h"
#include "tests/e2e/module_table.h"

namespace G = lumbra::pg::layout;
namespace P = lumbra::poker;

namespace {

class PaiGowFromLobby : public e2e::ModuleTableFixture {
protected:
    PaiGowFromLobby()
        : ModuleTableFixture("pg", "paigow", "Pai Gow Poker", lumbra::FontFromCells(G::kFont, G::kLineHeight),
                             {G::kSpriteKeyPixel.x, G::kSpriteKeyPixel.y})
    {
    }

    const lumbra::ButtonRow& Row(int row) const { return G::kButtons[static_cast<std::size_t>(row)]; }
    // The card (0 to 52) whose picture's left `w` columns stand at `at`.
    std::optional<int> Face(const win::Surface& shot, G::Point at, int w = G::kCardW) const
    {
        std::optional<int> best;
        double score = 0.97;
        for (int c = 0; c <= G::kJokerCard; ++c) {
            const auto src = G::FaceSource(c);
            if (const double s = Shows(shot, src.x, src.y, w, G::kCardH, at.x, at.y); s > score) {
                score = s;
                best = c;
            }
        }
        return best;
    }
    // A fan of `n` cards from `first`: every card but the last shows its slice.
    bool ReadFan(const win::Surface& shot, const G::Point* places, int n, int32_t* out) const
    {
        for (int i = 0; i < n; ++i) {
            const auto f = Face(shot, places[i], i < n - 1 ? G::kFanSlice : G::kCardW);
            if (!f)
                return false;
            out[i] = *f;
        }
        return true;
    }
    // The face-down fan or pair of the design at x, y: the backs' slices and the last whole.
    bool Backs(const win::Surface& shot, int n, int x, int y, int design) const
    {
        for (int i = 0; i < n; ++i)
            if (Shows(shot, P::kBack[design].x, P::kBack[design].y, i < n - 1 ? G::kFanSlice : G::kCardW,
                      G::kCardH, x + G::kFanSlice * i, y) < 0.97)
                return false;
        return true;
    }
    bool ChipEnabled(const win::Surface& s) const { return Enabled(s, Row(G::kRowChip1 + 1)); }
};

TEST_F(PaiGowFromLobby, ARoundPlayedFromTheLobbyChangesTheBalanceKept)
{
    ASSERT_TRUE(OpenFromLobby()) << ReadText("boxes.log");

    // 1. $5 and Deal.
    win::Surface shot;
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return ChipEnabled(s); })) << ModuleBoxes();
    Keep(shot, "bet.png");
    ASSERT_TRUE(Click(Row(G::kRowChip1 + 1)));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(G::kRowDeal)); }));
    ASSERT_TRUE(Click(Row(G::kRowDeal)));

    // 2. Seven different faces; the dealer's fan and pair face down in the first design.
    pg::Seven seven{};
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        if (!Backs(s, 5, G::kDealerHigh[0].x, G::kDealerHigh[0].y, 0) ||
            !Backs(s, 2, G::kDealerLow[0].x, G::kDealerLow[0].y, 0))
            return false;
        for (int i = 0; i < 7; ++i) {
            const auto f = Face(s, G::kPlayerSlot[i]);
            if (!f)
                return false;
            seven[static_cast<std::size_t>(i)] = *f;
        }
        return true;
    }));
    Keep(shot, "deal.png");
    EXPECT_EQ(std::set<int32_t>(seven.begin(), seven.end()).size(), 7u);
    EXPECT_TRUE(
        ShowsText(shot, "$3995.00", G::kMoneyArea.x, G::kMoneyArea.y, G::kMoneyArea.w, G::kMoneyArea.h));

    // 3. The house way's split, clicked onto the low spots; Done.
    pg::Seven ranks{}, suits{};
    for (int i = 0; i < 7; ++i)
        pg::DecodeCard(seven[static_cast<std::size_t>(i)], ranks[static_cast<std::size_t>(i)],
                       suits[static_cast<std::size_t>(i)]);
    const int way = pg::HouseWay(ranks, suits);
    const int low[2] = {way % 10, way / 10};
    for (int k = 0; k < 2; ++k) {
        const G::Point at = G::kPlayerSlot[low[k]];
        ASSERT_TRUE(ClickAt(at.x + G::kCardW / 2, at.y + G::kCardH / 2));
        ASSERT_TRUE(UntilShot(shot,
                              [&](const win::Surface& s) {
                                  return Face(s, G::kLowSpot[k]) == seven[static_cast<std::size_t>(low[k])];
                              }))
            << "low spot " << k;
    }
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(G::kRowDone)); }));
    Keep(shot, "split.png");
    ASSERT_TRUE(Click(Row(G::kRowDone)));

    // 4. Both hands shown: the player's high hand in display order, his low cards on their
    // spots, the dealer's five and two turned.
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return Enabled(s, Row(G::kRowNewGame)); }))
        << ModuleBoxes();
    Keep(shot, "shown.png");
    const pg::DisplayHand want = pg::OrderForDisplay(seven, low[0], low[1]);
    int32_t high[5] = {}, dealer[7] = {};
    ASSERT_TRUE(ReadFan(shot, G::kPlayerHigh, 5, high));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(high[i], want.high[static_cast<std::size_t>(i)]) << "place " << i;
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(Face(shot, G::kLowSpot[k]), seven[static_cast<std::size_t>(low[k])]);
    ASSERT_TRUE(ReadFan(shot, G::kDealerHigh, 5, dealer));
    ASSERT_TRUE(ReadFan(shot, G::kDealerLow, 2, dealer + 5));

    // The result as the server settles those hands: the bet 5.
    pg::PaiGowServerRecord record;
    for (int i = 0; i < 7; ++i) {
        record.cards[static_cast<std::size_t>(i)] = seven[static_cast<std::size_t>(i)];
        record.cards[static_cast<std::size_t>(7 + i)] = dealer[i];
    }
    pg::DecodeHands(record.cards, record);
    const int result = pg::SettlePaiGow(record, 5, 6, low[0], low[1]);
    const double money = result == pg::kPlayerWins ? 4004.75 : result == pg::kPush ? 4000 : 3995;
    const char* voice = result == pg::kPlayerWins ? "PlyWins.wav"
                        : result == pg::kPush     ? "Push.wav"
                                                  : "DeaWins.wav";
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", money);
    SCOPED_TRACE(std::string("result ") + std::to_string(result) + ", balance " + expected);
    EXPECT_NE(Sounds().find(voice), std::string::npos) << Sounds();
    EXPECT_TRUE(ShowsText(shot, std::string("$") + expected, G::kMoneyArea.x, G::kMoneyArea.y,
                          G::kMoneyArea.w, G::kMoneyArea.h));

    // 5. New game, then Exit with OK: the lobby holds the module's last money.
    ASSERT_TRUE(Click(Row(G::kRowNewGame)));
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) { return ChipEnabled(s); }));
    // The next round's deck is the other design.
    const auto deck1 = P::DealFrame(0, 1);
    EXPECT_GT(Shows(shot, deck1.x, deck1.y, deck1.w, deck1.h, G::kDeck.x, G::kDeck.y), 0.97);
    ASSERT_TRUE(ExitToLobby(Row(G::kRowExit))) << ReadText("boxes.log") << ModuleBoxes();
    EXPECT_NE(ModuleBoxes().find("Pai Gow Poker\tReturn to main menu?"), std::string::npos) << ModuleBoxes();
    EXPECT_TRUE(Until([&] { return LobbyShows(std::string("$") + expected); }, 3000));

    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(lobby, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), (std::string(expected) + "0000").c_str());
}

} // namespace
