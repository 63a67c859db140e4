// An interrupted Caribbean Poker round restored end to end: the saved game (written from
// the savegame tool's description, its packets and server record made by the real server
// on stacked draws) holds a round dealt with a $5 ante; the module is started hidden,
// replays the chip and Deal behind the notice, shows its window at the choice, and Bet
// settles the round against the restored server.
#include <string>

#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/cs/tests/Cards.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "tests/e2e/restore_fixture.h"

using namespace win;
namespace L = lumbra::cs::layout;

namespace {

constexpr const char* kTitle = "Caribbean Poker";

// A flush for the player against the dealer's pair of kings: the dealer qualifies.
const char* const kPlayer = "2H 5H 8H JH AH";
const char* const kDealer = "KS KD 4C 7S 9D";

// The description of the interrupted round: the server's three answers as its packet
// log, the client's presses as its button log (the last ante at BEGINPLAY, then the $5
// chip and Deal at the client's step 4), and the server record after the deal.
std::string InterruptedRound()
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000;
    for (int32_t c : cs::testing::Hand(kPlayer))
        services.draws.push_back(c);
    for (int32_t c : cs::testing::Hand(kDealer))
        services.draws.push_back(c);
    auto record = cs::ServerInit(cs::kServerTag, services);
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return cs::ServerStep(*record, ch, 1, services); });
    const auto packets = e2e::DealAnswers([&](const auto& request) { return runner.Exchange(request); },
                                          {{"command", "FIRSTDEAL"}, {"ANTE", "5.000000"}});
    if (!packets)
        return {};
    return e2e::SavedRound{
        "CS",
        {"10001 10005 0", std::to_string(L::kRowChip1 + 1) + " 4 0", std::to_string(L::kRowDeal) + " 4 0"},
        *packets,
        "CSDATA"}
        .Description(cs::SerializeRecord(*record));
}

class CaribbeanRestore : public e2e::RestoreFixture {
protected:
    void SetUp() override { folder = CopyFolder("lumbra/GAMES/cs"); }

    // A click on a button of the table.
    bool ClickButton(HWND game, int row)
    {
        Surface shot;
        if (!Shot(game, shot))
            return false;
        const lumbra::ButtonRow& b = L::kButtons[static_cast<std::size_t>(row)];
        return ClickTable(game, b[lumbra::kBtnX] + b[lumbra::kBtnWidth] / 2,
                          b[lumbra::kBtnY] + b[lumbra::kBtnHeight] / 2);
    }
};

TEST_F(CaribbeanRestore, TheRoundIsReplayedBehindTheNoticeAndABetSettlesIt)
{
    const std::string description = InterruptedRound();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    // The logged presses put the $5 ante down and deal.
    HWND game = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReplayBehindNotice("cpoker", kTitle, "c1 command=FIRSTDEAL&ANTE=5.000000", game));

    // At the choice: Bet, and the restored server shows its own dealer's cards.
    ASSERT_TRUE(UntilDone(
        [&] {
            ClickButton(game, L::kRowBet);
            return Log().find("c1 command=PLAYERBET") != std::string::npos;
        },
        5000))
        << Log() << Boxes();
    ASSERT_TRUE(Until("c2 command=PLAYERBETANSWER&answer=ok", 5000)) << Log() << Boxes();
    // The dealer's hidden four are the fixture's, and the flush pays the ante evenly and
    // the $10 bet five to one.
    std::string hidden;
    for (const char* card : {"KD", "4C", "7S", "9D"})
        hidden += std::to_string(cs::testing::Card(card)) + ",";
    const std::string log = Log();
    EXPECT_NE(log.find("PLAYERBETANSWER&answer=ok&SECONDCARDS=" + hidden), std::string::npos) << log;
    EXPECT_NE(log.find(",1055.000000"), std::string::npos) << log;
}

} // namespace
