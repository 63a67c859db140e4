// An interrupted Black Jack hand restored end to end: the saved game (written from the
// savegame tool's description, its packets and server record made by the real server on
// a stacked deck) holds the start of a hand dealt at $5; the module is started hidden,
// replays the bet and the deal behind the notice, shows its window at the decision, and
// the hand then plays on against the restored server.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/bj/server/BlackJackServerRecord.h"
#include "lumbra/bj/testing/BjHarness.h"
#include "lumbra/framework/SavedGameStore.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/savegame/Description.h"

using namespace win;
namespace L = lumbra::bj::layout;

namespace {

constexpr const char* kNoticeClass = "Lumbra Rududa - Restore old game";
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
    std::vector<std::string> packets;
    for (const lumbra::testing::TagPairs& request :
         {lumbra::testing::TagPairs{{"command", "CLIENTINIT"}},
          lumbra::testing::TagPairs{{"command", "BEGINPLAY"}},
          lumbra::testing::TagPairs{{"command", "FIRSTDEAL"}, {"BET", "5.000000"}}}) {
        auto answer = h.Exchange(request);
        if (!answer)
            return {};
        packets.push_back(lumbra::testing::ExchangeRunner::Text(*answer));
    }
    std::string d = "game BJ\nEXISTANCEFLAG 0 int 2\nNUMBTNS 0 int 3\n";
    d += "BTNLOG 0 btn 10001 10005 0\nBTNLOG 1 btn 5 4 0\nBTNLOG 2 btn 13 4 0\n";
    d += "NUMPCKS 0 int " + std::to_string(packets.size()) + "\n";
    for (std::size_t i = 0; i < packets.size(); ++i)
        d += "PKTLOG " + std::to_string(i) + " packet " + packets[i] + "\n";
    d += "COMM 2 int 1\nCOMM 3 int 1\nCOMM 4 int 2\nCOMM 5 int 0\nBJDATA 0 hex";
    char hex[4];
    for (uint8_t b : bj::SerializeRecord(*h.record)) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        d += hex;
    }
    return d + "\n";
}

class BlackJackRestore : public e2e::ModuleFixture {
protected:
    void SetUp() override { folder = CopyFolder("lumbra/GAMES/bj"); }

    void SaveGame(const std::string& description)
    {
        std::string error;
        auto records = savegame::ParseDescription(description, &error);
        ASSERT_TRUE(records) << error;
        std::vector<uint8_t> bytes;
        for (const auto& r : *records) {
            auto one = lumbra::EncodeDbRecord(r.userId, r.game.c_str(), r.name.c_str(), r.index, r.data);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        std::ofstream(folder + "/" + lumbra::kDbSaveFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    }
    bool Shown() { return Window(kTitle).visible && Window(kNoticeClass).hwnd == nullptr; }
    std::string Boxes()
    {
        std::string all;
        if (auto log = Auto().Log(module, false))
            for (const auto& e : *log)
                if (e.kind == "msgbox")
                    all += e.text + "\n";
        return all;
    }

    std::string folder;
};

TEST_F(BlackJackRestore, TheHandIsReplayedBehindTheNoticeAndPlaysOn)
{
    const std::string description = InterruptedHand();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    StartMain(folder + "/blackjack", "--show 0 --balance 1000");
    HWND notice = ModuleWindow(kNoticeClass);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(Window(kTitle).visible);
    ASSERT_TRUE(Activate(notice));
    // The client asks again what it asked before; the packet log answers, the logged
    // presses bet $5 and deal.
    ASSERT_TRUE(Until("c1 command=FIRSTDEAL&BET=5.000000", 5000)) << Log() << Boxes();
    ASSERT_TRUE(UntilDone([&] { return Shown(); }, 8000)) << Log() << Boxes();
    EXPECT_EQ(Boxes().find("Playback error"), std::string::npos) << Boxes();

    // At the decision with 20: Stand by its key, then the restored server plays the dealer.
    HWND game = Window(kTitle).hwnd;
    ASSERT_TRUE(Activate(game));
    ASSERT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Type(game, "s"); }));
    ASSERT_TRUE(Until("c2 command=WANTDEALERCARDSANSWER", 5000)) << Log() << Boxes();
    const std::string log = Log();
    EXPECT_NE(log.find("NUMCARDDEALER=1&DEALERCARD=&TYPE=SPADE&VALUE=9&MONEYLEFT=1005.000000&WINFLAG1=WIN"),
              std::string::npos)
        << log;
}

} // namespace
