// An interrupted Black Jack hand restored end to end: the saved game (written from the
// savegame tool's description, its packets and server record made by the real server on
// a stacked deck) holds the start of a hand dealt at $5; the module is started hidden,
// replays the bet and the deal behind the notice, shows its window at the decision, and
// the hand then plays on against the restored server.
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/bj/server/BlackJackServerRecord.h"
#include "lumbra/bj/testing/BjHarness.h"
#include "tests/e2e/restore_fixture.h"

using namespace win;
namespace L = lumbra::bj::layout;

namespace {

constexpr const char* kTitle = "Black Jack";

// The hand: ten and king against the dealer's nine; the dealer then draws a nine.
const std::vector<std::string> kStack = {"TD", "KH", "9C", "9S"};

// The description of the interrupted hand: the server's three answers as its packet log,
// the client's presses as its button log (the re-bet value at BEGINPLAY, then the $5
// chip and Deal at the client's step 4), and the server record after the deal.
std::string InterruptedHand()
{
    bj::test::Harness h(1000);
    h.Stack(kStack);
    const auto packets = e2e::DealAnswers([&](const auto& request) { return h.Exchange(request); },
                                          {{"command", "FIRSTDEAL"}, {"BET", "5.000000"}});
    if (!packets)
        return {};
    return e2e::SavedRound{"BJ", {"10001 10005 0", "5 4 0", "13 4 0"}, *packets, "BJDATA"}.Description(
        bj::SerializeRecord(*h.record));
}

class BlackJackRestore : public e2e::RestoreFixture {
protected:
    void SetUp() override { folder = CopyFolder("lumbra/GAMES/bj"); }
};

TEST_F(BlackJackRestore, TheHandIsReplayedBehindTheNoticeAndPlaysOn)
{
    const std::string description = InterruptedHand();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    // The logged presses bet $5 and deal.
    HWND game = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        ReplayBehindNotice("blackjack", kTitle, "c1 command=FIRSTDEAL&BET=5.000000", game));

    // At the decision with 20: Stand by its key, then the restored server plays the dealer.
    ASSERT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Type(game, "s"); }));
    ASSERT_TRUE(Until("c2 command=WANTDEALERCARDSANSWER", 5000)) << Log() << Boxes();
    const std::string log = Log();
    EXPECT_NE(log.find("NUMCARDDEALER=1&DEALERCARD=&TYPE=SPADE&VALUE=9&MONEYLEFT=1005.000000&WINFLAG1=WIN"),
              std::string::npos)
        << log;
}

} // namespace
