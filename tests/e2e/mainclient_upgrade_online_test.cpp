// The upgrade road ONLINE from the intro: the casino server peer lists the versions of a
// modules folder of the test's own, the main client asks after "listmodules", fetches a
// signed module upgrade from pyftpdlib, runs it and plays the upgraded module from the
// lobby; a main client below the required version that the player keeps ends with its
// note, the relay it started closed.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/mainclient/layout.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "tests/e2e/bj_table.h"
#include "tests/e2e/lumbra_peer.h"
#include "tests/e2e/upgrade_files.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace B = lumbra::bj::layout;

namespace {

constexpr const char* kLicence = "Play for your own enjoyment. Bets are settled on your account balance.";
// The peer lists a module at one version for both: the installed 1.0 is below the
// required version, so Black Jack stays in the lobby only when the upgrade installed it.
constexpr const char* kTooOldModule = "Your current version of this module is too old. In order to play "
                                      "online you must download a newer version.";
constexpr const char* kMainTooOld =
    "Your main client is too old. You must download a newer version in order to play online.";

class UpgradeRoad : public e2e::BlackJackTable {
protected:
    void SetUp() override
    {
        fs::create_directories(fs::path(Install()) / "crypt");
        fs::create_symlink(Dist("lumbra/crypt/Varnek"), fs::path(Install()) / "crypt" / "Varnek");
        AddBuiltModule("bj", "blackjack");
        win::WSADATA data;
        win::WSAStartup(win::MAKEWORD(1, 1), &data);
        ASSERT_NO_FATAL_FAILURE(peer.AddUser("tester", "secret12", "500.00"));
    }
    void TearDown() override { win::WSACleanup(); }

    // The folder the peer lists: Black Jack's mod.inf as installed, at `version`.
    std::string Listed(const std::string& version)
    {
        const fs::path dir = fs::path(Folder()) / "listed" / "bj";
        fs::create_directories(dir);
        std::string inf = ReadText("GAMES/bj/mod.inf");
        const std::size_t at = inf.find("version:1.0\r\n");
        EXPECT_NE(at, std::string::npos) << inf;
        inf.replace(at, 13, "version:" + version + "\r\n");
        std::ofstream(dir / "mod.inf", std::ios::binary) << inf;
        return dir.parent_path().string();
    }
    // The peer's settings over what it lists; the option naming them.
    std::vector<std::string> Config(const std::string& text)
    {
        const std::string file = Folder() + "/casino.ini";
        std::ofstream(file) << text;
        return {"--config", file};
    }

    std::string BoxLog() const { return ReadText("boxes.log"); }
    // The intro's ONLINE button, the connection, and the version check's question about
    // the module named answered.
    void AnswerTheQuestion(const std::string& module, const char* question, bool yes)
    {
        StartMainClient();
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
        ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
        ASSERT_TRUE(ClickPicture(L::kIntroOnline.x + 10, L::kIntroOnline.y + 10));
        // The text box shows the lines with CR LF, as an edit control does.
        const std::string text = "Module: " + module + "\r\n\r\n" + question;
        ASSERT_TRUE(Until([&] { return ControlShows(text); }, 15000)) << BoxLog();
        const L::Point at = yes ? L::kInfoYes : L::kInfoNo;
        ASSERT_TRUE(ClickPicture(at.x + 40, at.y + 12));
    }

    e2e::LumbraPeer peer{Folder()};
    e2e::UpgradeFiles upgrades{Folder()};
};

TEST_F(UpgradeRoad, ANewerBlackJackIsFetchedRunAndPlayedFromTheLobby)
{
    upgrades.ModuleUpgrade("pub/bj.bin", "bj", "1.1");
    ASSERT_NO_FATAL_FAILURE(upgrades.StartPyftpdlib());
    ASSERT_NO_FATAL_FAILURE(
        peer.Start(Listed("1.1"), "", Config("[module:blackjack]\nurls=ftp://127.0.0.1/pub/bj.bin\n")));
    ASSERT_NO_FATAL_FAILURE(AnswerTheQuestion("Black Jack", kTooOldModule, true));

    // Dialog 131 fetches it, the upgrade runs, and the road goes on to the licence.
    ASSERT_TRUE(Until([&] { return ControlShows(kLicence); }, 30000)) << BoxLog();
    EXPECT_NE(ReadText("GAMES/bj/mod.inf").find("\r\nversion:1.1\r\n"), std::string::npos)
        << ReadText("GAMES/bj/mod.inf");
    EXPECT_TRUE(fs::is_empty(fs::path(Install()) / "upgrades"));
    ClickPicture(L::kInfoAccept.x + 20, L::kInfoAccept.y + 10);
    ASSERT_TRUE(Until([&] { return LoginShown(); }, 5000)) << BoxLog();
    ASSERT_NO_FATAL_FAILURE(TypeLogin("tester", "secret12"));
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", "$500.00"); }, 10000)) << BoxLog();

    // Black Jack stayed in the lobby at its new version: its slot starts it.
    ASSERT_NO_FATAL_FAILURE(SlotToTable());
    ASSERT_TRUE(Click(B::kButtons[B::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Black Jack") == nullptr; }, 10000))
        << BoxLog();
    win::PostMessage(MainWindow(), win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000)) << BoxLog();

    // No box but the missing cashier's and the quit question.
    std::istringstream lines(BoxLog());
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.find("Can't find any cashier module") != std::string::npos ||
                    line.find("Do you really want to quit?") != std::string::npos)
            << line;
    const std::vector<std::string> asked = peer.Requests();
    const std::vector<std::string> road = {"ping",          "listmodules",      "GETLICENSE", "LOGIN",
                                           "getaccountsum", "getsavedgamename", "RUNMODULE"};
    ASSERT_GE(asked.size(), road.size());
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 7), road);
}

TEST_F(UpgradeRoad, AMainClientBelowTheRequiredVersionKeptEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(peer.Start(
        Install() + "/GAMES", "",
        Config("[module:MAIN]\ncurrentversion=1.13\nrequiredversion=1.13\nurls=ftp://127.0.0.1/main.bin\n")));
    ASSERT_NO_FATAL_FAILURE(AnswerTheQuestion("Lumbra Rududa", kMainTooOld, false));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 10000)) << BoxLog();
    EXPECT_NE(BoxLog().find("INFO\tThis is a too old version of the main client. You will not be able to "
                            "play online until you have downloaded a newer version.\tOK"),
              std::string::npos)
        << BoxLog();
    // The relay the main client started is closed; nothing after "listmodules" was asked.
    EXPECT_TRUE(Until([&] { return Auto().Resolve("Ostrel") == nullptr; }, 5000));
    EXPECT_EQ(peer.Requests(), (std::vector<std::string>{"ping", "listmodules"}));
    EXPECT_FALSE(fs::exists(fs::path(Install()) / "main.cfg"));
    EXPECT_FALSE(fs::exists(fs::path(Install()) / "licence.txt"));
}

} // namespace
