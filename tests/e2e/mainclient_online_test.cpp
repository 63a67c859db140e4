// The main client ONLINE end to end: the real program, the relay stand-in it starts and the
// casino server peer, driven as a player would from the intro through the licence and the
// login to the lobby, a Black Jack hand on the account, registration, refused logins, the
// user information with a password change, an unfinished game continued or aborted, and
// the note after a session cut with nothing at stake.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/mainclient/layout.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/desktop/process_tree.h"
#include "platform/kernel/profile.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "platform/win/user.h"
#include "tests/e2e/bj_table.h"
#include "tests/e2e/online_harness.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace B = lumbra::bj::layout;

namespace {

using win::desk::KeyAction;

// The text serves two checks: ControlShows finds it as part of a visible control to tell that the
// licence screen is up, and the first test compares it whole with licence.txt. It must therefore
// match the peer's licence to the letter, with no line end.
constexpr const char* kLicence = "Play for your own enjoyment. Bets are settled on your account balance.";

// A test adds its accounts with AddUser, calls StartPeer, and only then starts a main client
// through ToLogin or ToLobby, since the peer's port must be in the ini file first. The peer and
// its database stay while main clients come and go, which is what lets a test cut a session and
// log in again.
class OnlineRoad : public e2e::BlackJackTable {
protected:
    void SetUp() override
    {
        // create_directories accepts a folder that is already there, but create_symlink throws if
        // the link name exists, so each test needs an install folder without an earlier link.
        fs::create_directories(fs::path(Install()) / "crypt");
        fs::create_symlink(Dist("lumbra/crypt/Varnek"), fs::path(Install()) / "crypt" / "Varnek");
        AddBuiltModule("bj", "blackjack");
        // Winsock is started for the test process itself, asking for version 1.1. TearDown makes
        // the one matching WSACleanup call.
        win::WSADATA data;
        win::WSAStartup(win::MAKEWORD(1, 1), &data);
    }
    void TearDown() override { win::WSACleanup(); }

    // The same path goes to the add-user and balance commands and to the running peer, so all
    // three work on one set of accounts.
    std::string Db() const { return Folder() + "/casino.db"; }
    // Creates the account by running the server program's own command to its end, with the login
    // doubling as the nickname and fixed personal details. A status other than 0 is a fatal
    // failure, which only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void AddUser(const std::string& login, const std::string& password, const std::string& balance)
    {
        std::string out;
        ASSERT_EQ(peertest::RunToEnd({LUMBRA_SERVER,   "add-user",   "--db",   Db(),         "--login",
                                      login,           "--password", password, "--balance",  balance,
                                      "--nickname",    login,        "--name", "Ann Player", "--address1",
                                      "1 Main Street", "--zipcode",  "71000",  "--town",     "Sarajevo",
                                      "--country",     "Switzerland"},
                                     &out),
                  0)
            << out;
    }
    // Asks the database through a separate run of the server program, so the result does not
    // depend on what the main client draws. It is the first output line without its line end, with
    // six decimals, as in "500.000000"; without a line end the whole output is returned.
    std::string Balance(const std::string& login)
    {
        std::string out;
        peertest::RunToEnd({LUMBRA_SERVER, "balance", "--db", Db(), "--login", login}, &out);
        return out.substr(0, out.find('\n'));
    }
    // The peer with its request log in peer.log, the relay's port and the peer behind it.
    void StartPeer(const std::string& script = "")
    {
        // The file is written even for an empty script because its path is passed in every case.
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before the peer starts.
        const std::string file = Folder() + "/script";
        std::ofstream(file) << script;
        // The argument after the sh command text becomes $0, here the server program, and the rest
        // become "$@". The shell opens peer.log for stderr in append mode, then exec replaces it,
        // so the process held by the fixture is the server and not a shell around it. The fixed
        // seed makes the cards repeatable.
        peer = std::make_unique<peertest::ServerProcess>(
            std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>>" + Folder() + "/peer.log",
                                     LUMBRA_SERVER, "--db", Db(), "--port", "0", "--modules",
                                     Install() + "/GAMES", "--seed", "7", "--script", file},
            1);
        // The peer is started with port 0, so the port it really got has to be read back from the
        // process before it can be written to the ini file.
        const int peerPort = peer->ports["lumbra-server"];
        ASSERT_GT(peerPort, 0);
        // Both entries have to be in place before a main client starts: a free local port for the
        // relay, and the loopback address with the peer's port as the server behind it.
        win::WritePrivateProfileString("Online", "RelayPort", std::to_string(e2e::online::FreePort()).c_str(),
                                       "LBCASINO.INI");
        win::WritePrivateProfileString("Relay", "Server", ("127.0.0.1:" + std::to_string(peerPort)).c_str(),
                                       "LBCASINO.INI");
    }
    std::string PeerLog() const
    {
        std::ifstream in(Folder() + "/peer.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The command words the peer was asked, in order.
    std::vector<std::string> PeerRequests() const
    {
        // The file is read from its start at each call, so the list covers the peer's whole life,
        // across several main clients. Tests that start more than one therefore compare the end of
        // the list.
        std::ifstream in(Folder() + "/peer.log");
        std::vector<std::string> out;
        const std::string lead = "lumbra-server: ";
        // A request line is the lead plus a single word: "lumbra-server: LOGIN" yields "LOGIN",
        // while a line with another space after the lead is some other message and is left out.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(lead, 0) == 0 && line.find(' ', lead.size()) == std::string::npos)
                out.push_back(line.substr(lead.size()));
        return out;
    }

    // The list is taken afresh at each call, so polling lambdas see the current screen. It is
    // empty both when the main window has no controls and when there is no such window.
    std::vector<win::desk::ControlInfo> Controls()
    {
        for (const auto& w : Auto().List(true))
            if (w.cls == "MainClientWindowClass")
                return w.controls;
        return {};
    }
    // A visible control of the main window holds the text.
    bool ControlShows(const std::string& text)
    {
        for (const auto& c : Controls())
            if (c.visible && c.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The login window's fields are up (two visible edit fields and no text box).
    bool LoginShown()
    {
        // Exactly two edit fields tell the login window from the registration form, which has more
        // than five. The licence check keeps a screen that still shows the licence text from
        // passing as the login.
        int fields = 0;
        for (const auto& c : Controls())
            fields += c.visible && c.cls == "EDIT" ? 1 : 0;
        return fields == 2 && !ControlShows(kLicence);
    }
    // Keys go to the main window and not to a chosen control, so the field that receives them
    // depends on the click or Tab made before.
    bool Type(const std::string& text)
    {
        const win::HWND w = MainWindow();
        return Drive([&](win::desk::Automation& a) { return a.Type(w, text); });
    }
    bool Key(win::UINT vk)
    {
        const win::HWND w = MainWindow();
        return Drive([&](win::desk::Automation& a) { return a.Key(w, KeyAction::Press, vk); });
    }
    std::string BoxLog() const { return ReadText("boxes.log"); }

    // The intro's ONLINE button, the connection and the licence accepted.
    void ToLogin()
    {
        // Each call starts a new main client, so an earlier one must have ended through Quit or
        // Kill. Every step waits for the screen it needs before clicking, and the longest wait
        // covers the connection.
        StartMainClient();
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
        ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
        ASSERT_TRUE(ClickPicture(L::kIntroOnline.x + 10, L::kIntroOnline.y + 10));
        ASSERT_TRUE(Until([&] { return ControlShows(kLicence); }, 15000)) << BoxLog();
        // The click's result is not asserted here; the wait for the login fields that follows
        // fails if the licence was not accepted.
        ClickPicture(L::kInfoAccept.x + 20, L::kInfoAccept.y + 10);
        ASSERT_TRUE(Until([&] { return LoginShown(); }, 5000)) << BoxLog();
    }
    void TypeLogin(const std::string& login, const std::string& password)
    {
        // The click puts the focus in the name field, Tab moves it to the password and Return
        // submits. The function does not wait for an outcome, because callers expect different
        // ones: the lobby, a refusal or the unfinished-game dialog.
        ASSERT_TRUE(ClickPicture(330, 210));
        ASSERT_TRUE(Type(login));
        ASSERT_TRUE(Key(win::VK_TAB));
        Advance(100);
        ASSERT_TRUE(Type(password));
        ASSERT_TRUE(Key(win::VK_RETURN));
    }
    bool LobbyOnline(const std::string& login, const std::string& balance)
    {
        // Name and balance are drawn into the picture and are not controls, so they are read from
        // a capture. Both must match in the same shot.
        win::Surface shot;
        return Capture(shot) && ShowsText(shot, L::kNameText.x, L::kNameText.y, L::kNameWidth, login) &&
               ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance);
    }
    void ToLobby(const std::string& login, const std::string& password, const std::string& balance)
    {
        ASSERT_NO_FATAL_FAILURE(ToLogin());
        ASSERT_NO_FATAL_FAILURE(TypeLogin(login, password));
        ASSERT_TRUE(Until([&] { return LobbyOnline(login, balance); }, 10000)) << BoxLog();
    }
    // The close box, on whichever screen shows: "Do you really want to quit?" is answered OK.
    void Quit()
    {
        // PostMessage returns at once, before the window has handled the close, so the end of the
        // process has to be waited for. WaitExit with a zero timeout is a poll here, and -1 means
        // still running.
        win::PostMessage(MainWindow(), win::WM_CLOSE, 0, 0);
        ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000)) << BoxLog();
    }

    // Black Jack killed after Deal: the main client ends with its box.
    void DealAndKill(e2e::BjHand& hand)
    {
        // The kill must come after the deal, so that the peer holds a round with a stake in it for
        // the next login to find.
        ASSERT_NO_FATAL_FAILURE(SlotToTable());
        ASSERT_NO_FATAL_FAILURE(BetAndDeal(hand));
        // A two-card 21 would leave no hand to stand on later. The cards follow from the peer's
        // seed, so a changed seed can trip this check.
        ASSERT_NE(e2e::BjPoints(hand.player), 21) << "the seed deals a natural";
        ASSERT_NO_FATAL_FAILURE(Kill());
    }
    // Black Jack killed at its table: the main client ends with its box.
    void Kill()
    {
        // The process is found through the table window, so table must already be set, by
        // SlotToTable or StartsRestoring.
        const win::DWORD pid = PidOf(table);
        ASSERT_NE(pid, 0u);
        ASSERT_TRUE(win::desk::KillProcess(pid));
        ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 10000)) << BoxLog();
        EXPECT_NE(BoxLog().find("ERROR\tConnection to client program is lost"), std::string::npos)
            << BoxLog();
        // The next main client of the same test then starts with an empty box log, and later
        // searches cannot match boxes from the killed session.
        fs::remove(fs::path(Install()) / "boxes.log");
    }
    // The unfinished-game dialog's button (its centre in the dialog's client area).
    bool ClickDialogButton(win::HWND dialog, int id)
    {
        // The window and then the control id are looked up in a fresh list, and false comes back
        // if either is absent. The click goes to the middle of the control: edges at 100 and 180
        // give 140.
        for (const auto& w : Auto().List(true))
            if (w.hwnd == dialog)
                for (const auto& c : w.controls)
                    if (c.id == id)
                        return Drive([&](win::desk::Automation& a) {
                            return a.Click(dialog, (c.rect.left + c.rect.right) / 2,
                                           (c.rect.top + c.rect.bottom) / 2);
                        });
        return false;
    }
    // How Black Jack, started from the lobby, first shows: at its greeting (the lobby
    // hides) the table is hidden behind the "Restoring" notice (show command 0) or shown
    // (show command 10). True behind the notice.
    bool StartsRestoring()
    {
        // The main window is remembered while it is still the lobby, and its hiding marks the
        // moment to look. The notice is looked up once, without waiting, so this has to be called
        // right after the start. It also sets lobby and table for the steps that follow.
        lobby = MainWindow();
        EXPECT_TRUE(Until([&] { return !Visible(lobby); }, 20000)) << BoxLog();
        table = Auto().Resolve("Black Jack");
        EXPECT_NE(table, nullptr);
        const bool notice = Auto().Resolve("Restoring") != nullptr;
        EXPECT_EQ(Visible(table), !notice);
        return notice;
    }
    // A timeout gives null and no failure, so the caller has to assert on the result.
    win::HWND WaitUnfinishedDialog()
    {
        win::HWND dialog = nullptr;
        Until([&] { return (dialog = Auto().Resolve("Unfinished Game Detected")) != nullptr; }, 10000);
        return dialog;
    }

    // "tester" with $500.00 deals a Black Jack hand and loses the module, then logs in
    // again: the unfinished-game dialog, or null.
    win::HWND CutAHandAndLogInAgain(e2e::BjHand& dealt)
    {
        // The fatal assertion macros contain a plain return and cannot be used in a function that
        // returns a window. The steps are therefore kept as a list of calls, run in this order,
        // with the failure state checked between them.
        const std::function<void()> steps[] = {
            [&] { AddUser("tester", "secret12", "500.00"); },
            [&] { StartPeer(); },
            [&] { ToLobby("tester", "secret12", "$500.00"); },
            [&] { DealAndKill(dealt); },
            [&] { ToLogin(); },
            [&] { TypeLogin("tester", "secret12"); },
        };
        // Without the check after each step, a failed login, for example, would be followed by a
        // deal at a table that never opened.
        for (const auto& step : steps) {
            step();
            if (HasFatalFailure())
                return nullptr;
        }
        return WaitUnfinishedDialog();
    }

    // Held by the fixture, so the peer outlives each main client of a test and is released only
    // after TearDown, when the fixture object is destroyed.
    std::unique_ptr<peertest::ServerProcess> peer;
};

TEST_F(OnlineRoad, ALoginTheLobbyAndABlackJackHandOnTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(AddUser("tester", "secret12", "500.00"));
    // The script makes the peer send a message at the first deal; its box is looked for after the
    // hand, to show that a message in mid-game does not disturb play.
    ASSERT_NO_FATAL_FAILURE(StartPeer("FIRSTDEAL asyncmsg Good luck at the table\n"));
    ASSERT_NO_FATAL_FAILURE(ToLobby("tester", "secret12", "$500.00"));
    win::Surface shot;
    ASSERT_TRUE(Capture(shot));
    Keep(shot, "online-lobby.png");
    EXPECT_TRUE(ShowsText(shot, L::kModeText.x, L::kModeText.y, L::kModeWidth, "ONLINE"));

    ASSERT_NO_FATAL_FAILURE(SlotToTable());
    EXPECT_TRUE(Visible(table));
    e2e::BjHand hand;
    ASSERT_NO_FATAL_FAILURE(PlayFiveDollarStand(hand));
    char expected[32];
    // The lobby shows two decimals and the database six. A lost five-dollar hand gives "495.00",
    // drawn as "$495.00" and stored as "495.000000", hence the four zeros added below.
    std::snprintf(expected, sizeof expected, "%.2f", 500 + hand.change);
    SCOPED_TRACE(hand.trace + ", balance " + expected);
    ASSERT_TRUE(Click(B::kButtons[B::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Black Jack") == nullptr; }, 10000))
        << BoxLog() << ReadText("GAMES/bj/boxes.log");
    EXPECT_NE(ReadText("GAMES/bj/boxes.log").find("Black Jack\tReturn to main menu?"), std::string::npos);
    EXPECT_TRUE(Until([&] { return LobbyOnline("tester", std::string("$") + expected); }, 5000)) << BoxLog();
    EXPECT_EQ(Balance("tester"), std::string(expected) + "0000");
    // The server's message came during the hand, and the hand went on.
    EXPECT_NE(BoxLog().find("Message from server\tGood luck at the table\tOK"), std::string::npos)
        << BoxLog();

    // Five idle minutes in the lobby: one heartbeat.
    const auto heartbeats = [&] {
        // The list is kept in a local variable because begin and end must come from the same
        // vector; two calls would return two different ones.
        const std::vector<std::string> asked = PeerRequests();
        return std::count(asked.begin(), asked.end(), "HEARTBEAT");
    };
    EXPECT_EQ(heartbeats(), 0);
    // 300000 milliseconds are the five minutes. Each process's clock is moved forward, so the test
    // does not wait that long.
    for (win::DWORD pid : clocks)
        Auto().AdvanceClock(pid, 300000);
    EXPECT_TRUE(Until([&] { return heartbeats() == 1; }, 3000));
    // Two more seconds must not bring a second heartbeat, which shows that the first was not the
    // start of a burst.
    Advance(2000);
    EXPECT_EQ(heartbeats(), 1);

    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_NE(BoxLog().find("Rududa\tDo you really want to quit?\tOK"), std::string::npos) << BoxLog();
    // The offline tests find the balance in main.cfg; online it belongs to the account, so no such
    // file may be left.
    EXPECT_FALSE(fs::exists(fs::path(Install()) / "main.cfg"));
    EXPECT_EQ(ReadText("licence.txt"), kLicence);
    EXPECT_TRUE(Until([&] { return Auto().Resolve("Ostrel") == nullptr; }, 5000));
    EXPECT_EQ(BoxLog().find("secret12"), std::string::npos);

    std::vector<std::string> asked = PeerRequests();
    // Heartbeats depend on the clock and not on the player's steps, so they are taken out before
    // the order of the other requests is compared.
    asked.erase(std::remove(asked.begin(), asked.end(), "HEARTBEAT"), asked.end());
    const std::vector<std::string> road = {"ping",          "listmodules",      "GETLICENSE", "LOGIN",
                                           "getaccountsum", "getsavedgamename", "RUNMODULE"};
    // Nine entries are required, seven for the road and two for the end, so the indexing and
    // iterator arithmetic below stay inside the list.
    ASSERT_GE(asked.size(), road.size() + 2);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 7), road);
    EXPECT_EQ(asked[7], "CLIENTINIT");
    // Coming back from the module makes the lobby ask again for the balance and for a saved game.
    EXPECT_EQ(std::vector<std::string>(asked.end() - 2, asked.end()),
              (std::vector<std::string>{"getaccountsum", "getsavedgamename"}));
}

// The same form is sent twice with only the login changed, so the second success shows that the
// other fields survived the refusal.
TEST_F(OnlineRoad, ANewUserRegistersAndATakenLoginGoesBackToTheForm)
{
    ASSERT_NO_FATAL_FAILURE(AddUser("tester", "secret12", "500.00"));
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(ToLogin());
    ClickPicture(330 + 40, 285 + 13);
    // More than five visible edit fields mean the form; the login window this starts from has two.
    const auto formShown = [&] {
        int fields = 0;
        for (const auto& c : Controls())
            fields += c.visible && c.cls == "EDIT" ? 1 : 0;
        return fields > 5;
    };
    ASSERT_TRUE(Until(formShown, 5000)) << BoxLog();
    // The taken login first: the peer's text, and the form again with what was typed.
    const std::pair<int, const char*> typed[] = {{55, "tester"}, {80, "longpass1"},   {105, "longpass1"},
                                                 {140, "nicky"}, {175, "Ann Player"}, {200, "1 Main Street"},
                                                 {275, "71000"}, {300, "Sarajevo"}};
    // Each y is a field's row, and the 5 added puts the click inside it. The click moves the
    // focus, so the order of the pairs does not matter to the form.
    for (const auto& [y, text] : typed) {
        ASSERT_TRUE(ClickPicture(330, y + 5));
        ASSERT_TRUE(Type(text));
    }
    ASSERT_TRUE(ClickPicture(330, 355));
    ASSERT_TRUE(Type(std::string(11, 'B')));
    ASSERT_TRUE(Key(win::VK_RETURN));
    ClickPicture(248 + 40, 433 + 13);
    ASSERT_TRUE(
        Until([&] { return BoxLog().find("ERROR\tLogin name already in use") != std::string::npos; }, 10000))
        << BoxLog();
    ASSERT_TRUE(Until(formShown, 5000)) << BoxLog();
    EXPECT_TRUE(ControlShows("Sarajevo"));
    // Another login, and the lobby under it.
    ASSERT_TRUE(ClickPicture(330, 60));
    // End puts the caret behind the last letter, and six backspaces remove the six letters of
    // "tester".
    ASSERT_TRUE(Key(win::VK_END));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Key(win::VK_BACK));
    ASSERT_TRUE(Type("newplayer"));
    ClickPicture(248 + 40, 433 + 13);
    ASSERT_TRUE(Until([&] { return LobbyOnline("newplayer", "$0.00"); }, 10000)) << BoxLog();
    ASSERT_NO_FATAL_FAILURE(Quit());
    const std::vector<std::string> asked = PeerRequests();
    // The first newuser is the refused one. LOGIN follows the second although the test never fills
    // in the login window, so the main client logs the new user in by itself.
    const std::vector<std::string> road = {"ping",    "listmodules", "GETLICENSE",    "newuser",
                                           "newuser", "LOGIN",       "getaccountsum", "getsavedgamename"};
    ASSERT_GE(asked.size(), road.size());
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 8), road);
    EXPECT_EQ(BoxLog().find("longpass1"), std::string::npos);
}

TEST_F(OnlineRoad, ARefusedLoginTwiceBringsTheWindowBackWithTheName)
{
    ASSERT_NO_FATAL_FAILURE(AddUser("tester", "secret12", "500.00"));
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(ToLogin());
    ASSERT_NO_FATAL_FAILURE(TypeLogin("tester", "wrong12"));
    // The line is searched for with its answer and line end, so each box counts exactly once.
    const std::string refusal = "ERROR\tWrong login name or password\tOK\n";
    const auto refusals = [&] {
        const std::string log = BoxLog();
        int n = 0;
        for (std::size_t at = log.find(refusal); at != std::string::npos; at = log.find(refusal, at + 1))
            ++n;
        return n;
    };
    // The box alone is not enough: the fields must be back before the next click. Counting is
    // needed because both refusals have the same text, and only the number tells the second from
    // the first.
    ASSERT_TRUE(Until([&] { return refusals() == 1 && LoginShown(); }, 10000)) << BoxLog();
    EXPECT_TRUE(ControlShows("tester"));
    ASSERT_TRUE(ClickPicture(330, 235));
    ASSERT_TRUE(Type("x"));
    ASSERT_TRUE(Key(win::VK_RETURN));
    ASSERT_TRUE(Until([&] { return refusals() == 2 && LoginShown(); }, 10000)) << BoxLog();
    EXPECT_TRUE(ControlShows("tester"));
    EXPECT_EQ(BoxLog().find("wrong12"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(OnlineRoad, UserInformationChangesThePasswordForTheNextLogin)
{
    ASSERT_NO_FATAL_FAILURE(AddUser("tester", "secret12", "500.00"));
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(ToLobby("tester", "secret12", "$500.00"));
    const L::ButtonRow& info = L::kLobbyButtons[L::kRowUserInfo];
    ASSERT_TRUE(ClickPicture(info.x + info.w / 2, info.y + info.h / 2));
    // Also used negated further down, where fewer fields with some controls still present mean
    // that the password window has replaced the form.
    const auto formShown = [&] {
        int fields = 0;
        for (const auto& c : Controls())
            fields += c.visible && c.cls == "EDIT" ? 1 : 0;
        return fields > 5;
    };
    ASSERT_TRUE(Until(formShown, 10000)) << BoxLog();
    EXPECT_NE(BoxLog().find("Important information\t"), std::string::npos) << BoxLog();
    // The password row of the form. The eight backspaces match the eight characters of "secret12",
    // so that "fresh123" replaces it and is not added to it.
    ASSERT_TRUE(ClickPicture(330, 85));
    ASSERT_TRUE(Key(win::VK_END));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Key(win::VK_BACK));
    ASSERT_TRUE(Type("fresh123"));
    ClickPicture(248 + 40, 433 + 13);
    // The password window: the new password is there; its confirmation and the old one.
    ASSERT_TRUE(Until([&] { return !formShown() && !Controls().empty(); }, 10000)) << BoxLog();
    ASSERT_TRUE(ClickPicture(380, 235));
    ASSERT_TRUE(Type("fresh123"));
    ASSERT_TRUE(ClickPicture(380, 260));
    ASSERT_TRUE(Type("secret12"));
    ClickPicture(253 + 40, 284 + 13);
    // The lobby has no controls, so an empty list shows that the password window is gone as well
    // as the lobby being drawn.
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", "$500.00") && Controls().empty(); }, 10000))
        << BoxLog();
    ASSERT_NO_FATAL_FAILURE(Quit());
    const std::vector<std::string> asked = PeerRequests();
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(asked.end() - 4, asked.end()),
              (std::vector<std::string>{"GETUSER", "UPDATEUSER", "getaccountsum", "getsavedgamename"}));

    // The old password is refused now, the new one taken.
    fs::remove(fs::path(Install()) / "boxes.log");
    // The peer was not restarted, so this login is checked against the password stored by the
    // first session.
    ASSERT_NO_FATAL_FAILURE(ToLogin());
    ASSERT_NO_FATAL_FAILURE(TypeLogin("tester", "secret12"));
    ASSERT_TRUE(
        Until([&] { return BoxLog().find("Wrong login name or password") != std::string::npos; }, 10000))
        << BoxLog();
    ASSERT_TRUE(Until([&] { return LoginShown(); }, 5000));
    ASSERT_TRUE(ClickPicture(330, 235));
    // The field is emptied first, so that nothing of the refused password can end up in front of
    // the new one.
    ASSERT_TRUE(Key(win::VK_END));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Key(win::VK_BACK));
    ASSERT_TRUE(Type("fresh123"));
    ASSERT_TRUE(Key(win::VK_RETURN));
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", "$500.00"); }, 10000)) << BoxLog();
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_EQ(BoxLog().find("fresh123"), std::string::npos);
}

TEST_F(OnlineRoad, AnUnfinishedGameIsContinuedAndSettledOnce)
{
    e2e::BjHand dealt;
    win::HWND dialog = nullptr;
    // The helper returns null after a fatal failure, and the macro then stops the test; the null
    // check after it catches a dialog that never came.
    ASSERT_NO_FATAL_FAILURE(dialog = CutAHandAndLogInAgain(dealt));
    ASSERT_NE(dialog, nullptr) << BoxLog();
    // Escape does not end it.
    ASSERT_TRUE(
        Drive([&](win::desk::Automation& a) { return a.Key(dialog, KeyAction::Press, win::VK_ESCAPE); }));
    // The dialog gets time to react to the key. Comparing the handle, and not just the title, also
    // rules out a dialog that closed and opened again.
    Advance(300);
    EXPECT_EQ(Auto().Resolve("Unfinished Game Detected"), dialog);
    ASSERT_TRUE(ClickDialogButton(dialog, 1057));
    // Black Jack restores the hand behind the notice, then shows the table.
    EXPECT_TRUE(StartsRestoring());
    ASSERT_TRUE(Until([&] { return Visible(table) && Auto().Resolve("Restoring") == nullptr; }, 20000))
        << BoxLog();
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
    e2e::BjHand restored;
    ASSERT_NO_FATAL_FAILURE(ReadDealt(restored));
    // Stops the test before the loop would index cards that are not there.
    ASSERT_EQ(restored.player.size(), 2u);
    // Suit and value are folded into one number per card, so one comparison covers both: suit 2
    // with value 5 gives 31.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(restored.player[i].suit * 13 + restored.player[i].value,
                  dealt.player[i].suit * 13 + dealt.player[i].value);
    EXPECT_EQ(restored.up.suit * 13 + restored.up.value, dealt.up.suit * 13 + dealt.up.value);
    // The stake of the open hand is not yet taken from the stored balance; it changes only when
    // the hand is settled or aborted.
    EXPECT_EQ(Balance("tester"), "500.000000");

    // The hand plays on against the peer's restored round: Stand settles it once.
    ASSERT_NO_FATAL_FAILURE(StandAndRead(restored));
    char expected[32];
    // The same amount is checked after Stand, back in the lobby and after quitting. A five-dollar
    // loss must stay at 495.00 throughout, where a second settlement would make it 490.00.
    std::snprintf(expected, sizeof expected, "%.2f", 500 + restored.change);
    SCOPED_TRACE(restored.trace + ", balance " + expected);
    EXPECT_EQ(Balance("tester"), std::string(expected) + "0000");
    ASSERT_TRUE(Click(B::kButtons[B::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Black Jack") == nullptr; }, 10000))
        << BoxLog() << ReadText("GAMES/bj/boxes.log");
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", std::string("$") + expected); }, 5000)) << BoxLog();
    EXPECT_EQ(Balance("tester"), std::string(expected) + "0000");

    // The next start is an ordinary one: the table at once, no notice.
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    // Besides giving the answer, the call stores the window of the newly started table, since the
    // earlier handle belongs to a process that has ended.
    EXPECT_FALSE(StartsRestoring());
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(table); }));
    win::Surface shot;
    // A chip drawn as enabled shows that the table has come as far as taking bets, so the exit
    // button is clicked only then.
    ASSERT_TRUE(UntilShot(shot, [&](const win::Surface& s) {
        return Enabled(s, kChipRow, B::kChipSource[1], B::kChipW, B::kChipH);
    })) << BoxLog();
    ASSERT_TRUE(Click(B::kButtons[B::kRowExit]));
    ASSERT_TRUE(Until([&] { return Visible(lobby) && Auto().Resolve("Black Jack") == nullptr; }, 10000))
        << BoxLog();
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_EQ(Balance("tester"), std::string(expected) + "0000");
}

// Black Jack killed at its table before the first deal: nothing was at stake, so the next
// login gives the note and goes on to the lobby with the balance untouched.
TEST_F(OnlineRoad, ABlackJackSessionCutBeforeTheDealGivesTheNoteAtTheNextLogin)
{
    ASSERT_NO_FATAL_FAILURE(AddUser("tester", "secret12", "500.00"));
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(ToLobby("tester", "secret12", "$500.00"));
    // No bet is placed between opening the table and the kill, which is the one difference from
    // CutAHandAndLogInAgain.
    ASSERT_NO_FATAL_FAILURE(SlotToTable());
    ASSERT_NO_FATAL_FAILURE(Kill());

    ASSERT_NO_FATAL_FAILURE(ToLogin());
    ASSERT_NO_FATAL_FAILURE(TypeLogin("tester", "secret12"));
    // The lobby has to appear without any further click on a dialog, as the note is a box that
    // ends up in the log.
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", "$500.00"); }, 10000)) << BoxLog();
    EXPECT_NE(BoxLog().find("INFO\tNOTE\nAn unexpected error occured during your last visit at the casino "
                            "cousing the program to exit abnormally.\nHowever, no betted amount was drawn "
                            "from your casino account.\tOK"),
              std::string::npos)
        << BoxLog();
    EXPECT_EQ(Auto().Resolve("Unfinished Game Detected"), nullptr);
    EXPECT_EQ(Balance("tester"), "500.000000");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(OnlineRoad, AnAbortedUnfinishedGameForfeitsTheStake)
{
    e2e::BjHand dealt;
    win::HWND dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(dialog = CutAHandAndLogInAgain(dealt));
    ASSERT_NE(dialog, nullptr) << BoxLog();
    // "Confirm Abort" is answered with its first button, Yes.
    ASSERT_TRUE(ClickDialogButton(dialog, 1058));
    // 500.00 less the five-dollar stake of the cut hand. The rest of the account is untouched, and
    // the database must agree below.
    ASSERT_TRUE(Until([&] { return LobbyOnline("tester", "$495.00"); }, 10000)) << BoxLog();
    EXPECT_NE(
        BoxLog().find("Confirm Abort\tWARNING: Are you sure you want to abort the unfinished game and loose "
                      "your bettings?\tYes"),
        std::string::npos)
        << BoxLog();
    EXPECT_EQ(Balance("tester"), "495.000000");
    ASSERT_NO_FATAL_FAILURE(Quit());
    // The main client asks for a saved game, has it removed, and asks again once the balance is
    // fetched. Only the last five requests are compared, because the list also holds those of the
    // session that was killed.
    const std::vector<std::string> asked = PeerRequests();
    ASSERT_GE(asked.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(asked.end() - 5, asked.end()),
              (std::vector<std::string>{"getsavedgamename", "removesavedgame", "runmodule", "getaccountsum",
                                        "getsavedgamename"}));
}

} // namespace
