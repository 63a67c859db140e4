// An interrupted Video Poker hand restored end to end: the saved game (written from the
// savegame tool's description, its packets and server record made by the real server on
// stacked draws) holds a hand dealt at five coins of $0.25; the module is started hidden,
// replays the machine's money, the bet and the deal behind the notice, shows its window
// with the fixture's five cards, the $0.25 picture and the credits left, and the player's
// Deal draws from the saved deck against the restored server.
#include <string>
#include <vector>

#include "lumbra/VP/layout.h"
#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/VP/tests/VpHarness.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "tests/e2e/restore_fixture.h"
#include "tests/e2e/screen_checks.h"

using namespace win;
namespace V = lumbra::vp::layout;

namespace {

constexpr const char* kTitle = "Video Poker";

// Nothing on the first deal; four aces and a king drawn for all five.
const std::vector<std::string> kDealt = {"2H", "7S", "9D", "JC", "4H"};
const std::vector<std::string> kDrawn = {"AS", "AH", "AD", "AC", "KD"};

struct Fixture {
    std::string description;
    std::string finalAnswer; // what the uninterrupted server answers to the draw
};

// The description of the interrupted hand: the server's three answers as its packet log;
// the client's button log with the machine's money as pseudo buttons at BEGINPLAY (no
// coins bet, $5.00 of credits, coin value 0.25, $995.00 outside) and Bet max (which
// deals) at the client's step 4; the server record after the first deal.
Fixture InterruptedHand()
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000;
    std::vector<std::string> stack = kDealt;
    stack.insert(stack.end(), kDrawn.begin(), kDrawn.end());
    for (int d : vp::test::DrawsDealing(stack))
        services.draws.push_back(d);
    auto record = vp::ServerInit(vp::kServerTag, services);
    lumbra::testing::ExchangeRunner runner(
        [&](lumbra::MessageChannel& ch) { return vp::ServerStep(*record, ch, 1, services); });
    const auto packets =
        e2e::DealAnswers([&](const auto& request) { return runner.Exchange(request); },
                         {{"command", "FIRSTDEAL"}, {"BET", "5.000000"}, {"COINVALUE", "0.250000"}});
    if (!packets)
        return {};
    const std::string d = e2e::SavedRound{"VP",
                                          {"10001 1000000 0", "10002 1000000 5", "10003 1000000 0.25",
                                           "10004 1000000 995", std::to_string(V::kRowBetMax) + " 4 0"},
                                          *packets,
                                          "VPDATA"}
                              .Description(vp::SerializeRecord(*record));
    lumbra::testing::TagPairs draw{{"command", "FINALDEAL"}};
    for (int i = 1; i <= 5; ++i)
        draw.emplace_back("HOLD" + std::to_string(i), "no");
    auto answer = runner.Exchange(draw);
    if (!answer)
        return {};
    return {d, lumbra::testing::ExchangeRunner::Text(*answer)};
}

class VideoPokerRestore : public e2e::RestoreFixture {
protected:
    void SetUp() override
    {
        folder = CopyFolder("lumbra/GAMES/VP");
        sheet.Load((folder + "/res/Data.bmp").c_str());
        font = lumbra::FontFromCells(V::kFont, V::kLineHeight);
    }

    // The restored machine: the fixture's first five cards, the $0.25 picture and "$3.75".
    bool ShowsTheHand(const Surface& shot) const
    {
        const auto sprites = V::CardSprites();
        for (int slot = 0; slot < V::kSlots; ++slot) {
            const lumbra::Card c = vp::test::ParseCard(kDealt[static_cast<std::size_t>(slot)]);
            const V::Point src = sprites[static_cast<std::size_t>(c.value + 13 * c.suit)];
            const V::Point at = V::SlotPlace(slot);
            if (e2e::SheetShare(shot, origin, sheet, src.x, src.y, V::kCardW, V::kCardH, at.x, at.y) < 0.97)
                return false;
        }
        const lumbra::ButtonRow& coin = V::kButtons[V::kRowCoin025];
        return e2e::SheetShare(shot, origin, sheet, V::kCoinSelected[0].x, V::kCoinSelected[0].y,
                               coin[lumbra::kBtnWidth], coin[lumbra::kBtnHeight], coin[lumbra::kBtnX],
                               coin[lumbra::kBtnY]) > 0.97 &&
               e2e::TextShare(shot, origin, sheet, font, "$3.75", V::kCreditField.x, V::kCreditField.y,
                              V::kFieldW, V::kFieldH) > 0.99;
    }

    lumbra::Dib sheet;
    lumbra::BitmapFont font;
};

TEST_F(VideoPokerRestore, TheHandIsReplayedBehindTheNoticeAndTheDrawSettlesIt)
{
    const Fixture fixture = InterruptedHand();
    ASSERT_FALSE(fixture.description.empty());
    SaveGame(fixture.description);
    HWND game = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReplayBehindNotice("videopoker", kTitle,
                                               "c1 command=FIRSTDEAL&BET=5.000000&COINVALUE=0.250000", game));
    Surface shot;
    ASSERT_TRUE(UntilDone([&] { return Shot(game, shot) && ShowsTheHand(shot); }, 5000)) << Log() << Boxes();

    // Deal with nothing held: the restored server draws the saved deck's next five cards
    // and answers as the uninterrupted server does.
    ASSERT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Type(game, "D"); }));
    ASSERT_TRUE(Until("c1 command=FINALDEAL&HOLD1=no", 5000)) << Log() << Boxes();
    ASSERT_TRUE(Until("c2 " + fixture.finalAnswer, 5000)) << fixture.finalAnswer << "\n" << Log() << Boxes();
}

} // namespace
