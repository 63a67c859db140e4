// An interrupted Pai Gow round restored end to end: the saved game (written from the
// savegame tool's description, its packets and server record made by the real server on
// stacked draws) holds a round dealt at $5; the module is started hidden, replays the bet
// and the deal behind the notice, shows its window with the fixture's seven cards, and a
// split clicked onto the low spots settles the round against the restored server.
#include <string>
#include <vector>

#include "lumbra/framework/Dib.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/pg/layout.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/pg/tests/Cards.h"
#include "tests/e2e/restore_fixture.h"
#include "tests/e2e/screen_checks.h"

using namespace win;
namespace G = lumbra::pg::layout;

namespace {

constexpr const char* kTitle = "Pai Gow Poker";

// Four aces and two kings for the player, nothing for the dealer.
const char* const kPlayer = "As Ah Ad Ac Ks Kh 2c";
const char* const kDealer = "2d 3h 5s 7c 8d 9h Jc";

// The description of the interrupted round: the server's three answers as its packet
// log, the client's presses as its button log (the last bet at BEGINPLAY, then the $5
// chip and Deal at the client's step 4), and the server record after the deal.
std::string InterruptedRound()
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000;
    for (int32_t c : pg::test::Cards(kPlayer))
        services.draws.push_back(c);
    for (int32_t c : pg::test::Cards(kDealer))
        services.draws.push_back(c);
    auto record = pg::ServerInit(pg::kServerTag, services);
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return pg::ServerStep(*record, ch, 1, services); });
    const auto packets = e2e::DealAnswers([&](const auto& request) { return runner.Exchange(request); },
                                          {{"command", "FIRSTDEAL"}, {"BET", "5.000000"}});
    if (!packets)
        return {};
    return e2e::SavedRound{"PG", {"10001 10005 0", "5 4 0", "9 4 0"}, *packets, "PGDATA"}.Description(
        pg::SerializeRecord(*record));
}

class PaiGowRestore : public e2e::RestoreFixture {
protected:
    void SetUp() override
    {
        folder = CopyFolder("lumbra/GAMES/pg");
        sheet.Load((folder + "/res/Data.bmp").c_str());
    }

    lumbra::Dib sheet;
};

TEST_F(PaiGowRestore, TheRoundIsReplayedBehindTheNoticeAndASplitSettlesIt)
{
    const std::string description = InterruptedRound();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    HWND game = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReplayBehindNotice("paigow", kTitle, "c1 command=FIRSTDEAL&BET=5.000000", game));

    // The fixture's seven cards stand in their places.
    const int key = *sheet.PixelAddress(G::kSpriteKeyPixel.x, G::kSpriteKeyPixel.y);
    const std::vector<int32_t> player = pg::test::Cards(kPlayer);
    Surface shot;
    ASSERT_TRUE(UntilDone(
        [&] {
            if (!Shot(game, shot))
                return false;
            for (int i = 0; i < 7; ++i) {
                const auto src = G::FaceSource(player[static_cast<std::size_t>(i)]);
                if (e2e::SheetShare(shot, origin, sheet, src.x, src.y, G::kCardW, G::kCardH,
                                    G::kPlayerSlot[i].x, G::kPlayerSlot[i].y, key) < 0.97)
                    return false;
            }
            return true;
        },
        5000));

    // The kings to the 2nd hand (each landed before the next is clicked), Done: the restored
    // server settles against its own cards.
    for (int k = 0; k < 2; ++k) {
        const int slot = 4 + k;
        ASSERT_TRUE(
            ClickTable(game, G::kPlayerSlot[slot].x + G::kCardW / 2, G::kPlayerSlot[slot].y + G::kCardH / 2));
        const auto src = G::FaceSource(player[static_cast<std::size_t>(slot)]);
        ASSERT_TRUE(UntilDone(
            [&] {
                return Shot(game, shot) &&
                       e2e::SheetShare(shot, origin, sheet, src.x, src.y, G::kCardW, G::kCardH,
                                       G::kLowSpot[k].x, G::kLowSpot[k].y, key) > 0.97;
            },
            5000));
    }
    const lumbra::ButtonRow& done = G::kButtons[G::kRowDone];
    ASSERT_TRUE(UntilDone(
        [&] {
            ClickTable(game, done[lumbra::kBtnX] + 20, done[lumbra::kBtnY] + 20);
            return Log().find("c1 command=PLAYERDONE&SECONDCARDS=5,6") != std::string::npos;
        },
        5000))
        << Log() << Boxes();
    ASSERT_TRUE(Until("c2 command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=", 5000)) << Log() << Boxes();
    const std::string log = Log();
    std::string dealer;
    for (int32_t c : pg::test::Cards(kDealer))
        dealer += std::to_string(c) + ",";
    EXPECT_NE(log.find("DEALERCARDS=" + dealer + "0,"), std::string::npos) << log;
}

} // namespace
