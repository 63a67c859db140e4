// An interrupted Caribbean Poker round restored end to end: the saved game (written from
// the savegame tool's description, its packets and server record made by the real server
// on stacked draws) holds a round dealt with a $5 ante; the module is started hidden,
// replays the chip and Deal behind the notice, shows its window at the choice, and Bet
// settles the round against the restored server.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/cs/tests/Cards.h"
#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/savegame/Description.h"

using namespace win;
namespace L = lumbra::cs::layout;

namespace {

constexpr const char* kNoticeClass = "Lumbra Rududa - Restore old game";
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
    std::vector<std::string> packets;
    for (const lumbra::testing::TagPairs& request :
         {lumbra::testing::TagPairs{{"command", "CLIENTINIT"}},
          lumbra::testing::TagPairs{{"command", "BEGINPLAY"}},
          lumbra::testing::TagPairs{{"command", "FIRSTDEAL"}, {"ANTE", "5.000000"}}}) {
        auto answer = runner.Exchange(request);
        if (!answer)
            return {};
        packets.push_back(lumbra::testing::ExchangeRunner::Text(*answer));
    }
    std::string d = "game CS\nEXISTANCEFLAG 0 int 2\nNUMBTNS 0 int 3\n";
    d += "BTNLOG 0 btn 10001 10005 0\nBTNLOG 1 btn " + std::to_string(L::kRowChip1 + 1) + " 4 0\n";
    d += "BTNLOG 2 btn " + std::to_string(L::kRowDeal) + " 4 0\n";
    d += "NUMPCKS 0 int " + std::to_string(packets.size()) + "\n";
    for (std::size_t i = 0; i < packets.size(); ++i)
        d += "PKTLOG " + std::to_string(i) + " packet " + packets[i] + "\n";
    d += "COMM 2 int 1\nCOMM 3 int 1\nCOMM 4 int 2\nCOMM 5 int 0\nCSDATA 0 hex";
    char hex[4];
    for (uint8_t b : cs::SerializeRecord(*record)) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        d += hex;
    }
    return d + "\n";
}

class CaribbeanRestore : public e2e::ModuleFixture {
protected:
    void SetUp() override { folder = CopyFolder("lumbra/GAMES/cs"); }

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
    // A click on a button of the 640x480 table, which stands centred in the window.
    bool ClickButton(HWND game, int row)
    {
        std::vector<uint8_t> png;
        if (!WhileRunning([&](desk::Automation& a) {
                png = a.Capture(game);
                return !png.empty();
            }))
            return false;
        Surface shot;
        if (!LoadPng(png, shot))
            return false;
        const lumbra::ButtonRow& b = L::kButtons[static_cast<std::size_t>(row)];
        const int x = (shot.width - 640) / 2 + b[lumbra::kBtnX] + b[lumbra::kBtnWidth] / 2;
        const int y = (shot.height - 480) / 2 + b[lumbra::kBtnY] + b[lumbra::kBtnHeight] / 2;
        return WhileRunning([&](desk::Automation& a) { return a.Click(game, x, y); });
    }

    std::string folder;
};

TEST_F(CaribbeanRestore, TheRoundIsReplayedBehindTheNoticeAndABetSettlesIt)
{
    const std::string description = InterruptedRound();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    StartMain(folder + "/cpoker", "--show 0 --balance 1000");
    HWND notice = ModuleWindow(kNoticeClass);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(Window(kTitle).visible);
    ASSERT_TRUE(Activate(notice));
    // The client asks again what it asked before; the packet log answers, the logged
    // presses put the $5 ante down and deal.
    ASSERT_TRUE(Until("c1 command=FIRSTDEAL&ANTE=5.000000", 5000)) << Log() << Boxes();
    ASSERT_TRUE(UntilDone([&] { return Shown(); }, 8000)) << Log() << Boxes();
    EXPECT_EQ(Boxes().find("Playback error"), std::string::npos) << Boxes();

    // At the choice: Bet, and the restored server shows its own dealer's cards.
    HWND game = Window(kTitle).hwnd;
    ASSERT_TRUE(Activate(game));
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
