// An interrupted Pai Gow round restored end to end: the saved game (written from the
// savegame tool's description, its packets and server record made by the real server on
// stacked draws) holds a round dealt at $5; the module is started hidden, replays the bet
// and the deal behind the notice, shows its window with the fixture's seven cards, and a
// split clicked onto the low spots settles the round against the restored server.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lumbra/framework/Dib.h"
#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/pg/layout.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/pg/tests/Cards.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/screen_checks.h"
#include "tools/savegame/Description.h"

using namespace win;
namespace G = lumbra::pg::layout;

namespace {

constexpr const char* kNoticeClass = "Lumbra Rududa - Restore old game";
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
    std::vector<std::string> packets;
    for (const lumbra::testing::TagPairs& request :
         {lumbra::testing::TagPairs{{"command", "CLIENTINIT"}},
          lumbra::testing::TagPairs{{"command", "BEGINPLAY"}},
          lumbra::testing::TagPairs{{"command", "FIRSTDEAL"}, {"BET", "5.000000"}}}) {
        auto answer = runner.Exchange(request);
        if (!answer)
            return {};
        packets.push_back(lumbra::testing::ExchangeRunner::Text(*answer));
    }
    std::string d = "game PG\nEXISTANCEFLAG 0 int 2\nNUMBTNS 0 int 3\n";
    d += "BTNLOG 0 btn 10001 10005 0\nBTNLOG 1 btn 5 4 0\nBTNLOG 2 btn 9 4 0\n";
    d += "NUMPCKS 0 int " + std::to_string(packets.size()) + "\n";
    for (std::size_t i = 0; i < packets.size(); ++i)
        d += "PKTLOG " + std::to_string(i) + " packet " + packets[i] + "\n";
    d += "COMM 2 int 1\nCOMM 3 int 1\nCOMM 4 int 2\nCOMM 5 int 0\nPGDATA 0 hex";
    char hex[4];
    for (uint8_t b : pg::SerializeRecord(*record)) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        d += hex;
    }
    return d + "\n";
}

class PaiGowRestore : public e2e::ModuleFixture {
protected:
    void SetUp() override
    {
        folder = CopyFolder("lumbra/GAMES/pg");
        sheet.Load((folder + "/res/Data.bmp").c_str());
    }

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
    bool Shot(HWND game, Surface& shot)
    {
        std::vector<uint8_t> png;
        if (!WhileRunning([&](desk::Automation& a) {
                png = a.Capture(game);
                return !png.empty();
            }) ||
            !LoadPng(png, shot))
            return false;
        origin = {(shot.width - 640) / 2, (shot.height - 480) / 2};
        return true;
    }
    bool ClickTable(HWND game, int x, int y)
    {
        return WhileRunning([&](desk::Automation& a) { return a.Click(game, origin.x + x, origin.y + y); });
    }

    std::string folder;
    lumbra::Dib sheet;
    POINT origin{0, 0};
};

TEST_F(PaiGowRestore, TheRoundIsReplayedBehindTheNoticeAndASplitSettlesIt)
{
    const std::string description = InterruptedRound();
    ASSERT_FALSE(description.empty());
    SaveGame(description);
    StartMain(folder + "/paigow", "--show 0 --balance 1000");
    HWND notice = ModuleWindow(kNoticeClass);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(Window(kTitle).visible);
    ASSERT_TRUE(Activate(notice));
    ASSERT_TRUE(Until("c1 command=FIRSTDEAL&BET=5.000000", 5000)) << Log() << Boxes();
    ASSERT_TRUE(UntilDone([&] { return Shown(); }, 8000)) << Log() << Boxes();
    EXPECT_EQ(Boxes().find("Playback error"), std::string::npos) << Boxes();

    // The fixture's seven cards stand in their places.
    HWND game = Window(kTitle).hwnd;
    ASSERT_TRUE(Activate(game));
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
