// The ONLINE road end to end: the main client's module link in this process, the relay
// stand-in it starts (or finds) and the casino server peer behind it, on a private
// desktop. The relay and the peer keep no timers, so the desktop runs on the real clock.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/Report.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/desktop/private_desktop.h"
#include "platform/desktop/process_tree.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/profile.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "tests/e2e/online_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace lumbra::mainclient;

// Global because RecordBox is a plain function with no fixture to reach; SetUp empties it for each
// test.
std::vector<std::string> boxes;

// Takes the place of the message box: it records caption|text and answers OK at once, so no box
// waits for a user.
int RecordBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

// Gives each test its own desktop, folder, server peer and relay port. The link works through
// window messages, so waits must go through PumpUntil rather than a plain sleep.
class OnlineRoadTest : public ::testing::Test {
protected:
    OnlineRoadTest() : desktop(false) {}

    void SetUp() override
    {
        home = fs::current_path();
        dir = desktop.Folder() + "/online";
        fs::create_directories(dir + "/crypt");
        fs::create_directories(dir + "/windows");
        fs::create_symlink(std::string(CASINO_DIST_DIR) + "/lumbra/crypt/Varnek", dir + "/crypt/Varnek");
        ::setenv("WIN_WINDIR", (dir + "/windows").c_str(), 1);
        fs::current_path(dir);
        boxes.clear();
        SetBoxFunction(RecordBox);
        win::WSADATA data;
        // Winsock has to be up before FreePort opens its socket below.
        win::WSAStartup(win::MAKEWORD(1, 1), &data);

        // The licence request brings a message from the server along.
        std::ofstream(dir + "/script") << "GETLICENSE asyncmsg The tables close at midnight\n";
        peer = std::make_unique<peertest::ServerProcess>(
            std::vector<std::string>{LUMBRA_SERVER, "--db", dir + "/casino.db", "--port", "0", "--script",
                                     dir + "/script"},
            1);
        const int peerPort = peer->ports["lumbra-server"];
        ASSERT_GT(peerPort, 0);
        relayPort = e2e::online::FreePort();
        // A bare ini name resolves to the Windows folder, so WIN_WINDIR must already point below
        // dir for both entries to stay in the test's own folder.
        win::WritePrivateProfileString("Online", "RelayPort", std::to_string(relayPort).c_str(),
                                       "LBCASINO.INI");
        win::WritePrivateProfileString("Relay", "Server", ("127.0.0.1:" + std::to_string(peerPort)).c_str(),
                                       "LBCASINO.INI");

        mainWindow = e2e::online::MakeMainWindow(side);
        side.serverMode = ONLINE;
        side.mode = MAINCOMMUNICATE;
        ASSERT_EQ(side.RegisterSocketMessages(), 1);
    }
    void TearDown() override
    {
        side.CloseSockets();
        side.StopRelay();
        // Cleared before DestroyWindow, whose messages still reach MainProc; with no link they go
        // straight to DefWindowProc.
        e2e::online::CurrentLink() = nullptr;
        win::DestroyWindow(mainWindow);
        win::WSACleanup();
        SetBoxFunction(nullptr);
        fs::current_path(home);
        ::unsetenv("WIN_WINDIR");
        // Catches a relay that StopRelay leaves alone, such as one a test started itself.
        for (win::DWORD pid : RelayPids())
            win::desk::KillProcess(pid);
    }

    std::vector<win::DWORD> RelayPids()
    {
        // A relay is known by its window title, so a process counts from when its window appears
        // until the desktop drops it.
        std::vector<win::DWORD> pids;
        for (const auto& w : desktop.Auto().List(false))
            if (w.title == "Ostrel")
                pids.push_back(w.pid);
        return pids;
    }
    template <class Pred> bool PumpUntil(Pred pred) { return e2e::online::PumpUntil(side, pred); }
    bool Connect()
    {
        return side.SetupLinks(mainWindow) == 1 &&
               PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED; });
    }
    // Sends the command and waits for the answer's command.
    std::string Ask(const char* command)
    {
        // Each failure returns its own bracketed text, so a failed comparison names the step: busy
        // channel, unsent packet or no answer within 10000 ms.
        lumbra::MessageChannel& ch = side.ServerChannel();
        if (!ch.BeginPacket())
            return "<busy>";
        ch.AddCommand(command);
        if (!ch.Send())
            return "<not sent>";
        if (!PumpUntil([&] { return ch.IsHolding() == 1; }))
            return "<no answer>";
        ch.Rewind();
        // The value is copied into answer before ReleasePacket gives up the packet; an answer
        // without the tag reads as a question mark.
        std::string answer = ch.FindTag("answer") && ch.TagValue() ? ch.TagValue() : "?";
        ch.ReleasePacket();
        return answer;
    }

    win::desk::PrivateDesktop desktop;
    fs::path home;
    std::string dir;
    std::unique_ptr<peertest::ServerProcess> peer;
    int relayPort = 0;
    win::HWND mainWindow = nullptr;
    ModuleLinkSide side;
};

TEST_F(OnlineRoadTest, SetupLinksStartsTheRelayAndPingIsAnswered)
{
    // No relay may exist yet, or the count of 1 after Connect would not prove that SetupLinks
    // started it.
    ASSERT_TRUE(RelayPids().empty());
    ASSERT_TRUE(Connect());
    EXPECT_EQ(RelayPids().size(), 1u);
    EXPECT_EQ(Ask("ping"), "ok");
    EXPECT_TRUE(boxes.empty());
    // The relay this program started is closed at its end.
    side.StopRelay();
    EXPECT_TRUE(PumpUntil([&] { return RelayPids().empty(); }));
}

TEST_F(OnlineRoadTest, ARelayAlreadyRunningIsNeitherStartedNorClosed)
{
    auto own = desktop.Start(std::string(CASINO_DIST_DIR) + "/lumbra/crypt/Varnek", {}, dir, 0);
    ASSERT_NE(own.pid, 0u);
    // The relay's window has to be up before Connect, or the link could find none running and
    // start a second.
    ASSERT_TRUE(PumpUntil([&] { return RelayPids().size() == 1; }));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Ask("ping"), "ok");
    EXPECT_EQ(RelayPids(), std::vector<win::DWORD>{own.pid});
    side.StopRelay();
    EXPECT_EQ(desktop.WaitExit(own, 300), -1); // still running
}

TEST_F(OnlineRoadTest, APushedAsyncMessageShowsItsBoxAndLeavesNothingOnTheChannel)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Ask("GETLICENSE"), "ok");
    // Comparing the whole vector also checks that the box came up just once, while Ask was pumping
    // for its own answer.
    EXPECT_EQ(boxes, std::vector<std::string>{"Message from server|The tables close at midnight"});
    EXPECT_EQ(side.ServerChannel().IsHolding(), 0);
}

TEST_F(OnlineRoadTest, AKilledRelayOrPeerLosesTheCasinoServer)
{
    // The relay goes first because Connect can start a new one in the second round, while a
    // stopped peer is not started again.
    for (bool killRelay : {true, false}) {
        SCOPED_TRACE(killRelay ? "relay killed" : "peer ended");
        // The first round ends with the state LOST, the mode QUITTING and a recorded box; left
        // alone, that old box would still be boxes[0].
        if (!killRelay) {
            side.CloseSockets();
            side.fromMainClient2ClientState = MAINCLIENT2CLIENTNOTCONNECTED;
            side.mode = MAINCOMMUNICATE;
            boxes.clear();
        }
        ASSERT_TRUE(Connect());
        ASSERT_EQ(Ask("ping"), "ok");
        if (killRelay) {
            for (win::DWORD pid : RelayPids())
                win::desk::KillProcess(pid);
            // The desktop drops a killed program's window once it has seen the program
            // go; until then the next Connect would take the relay for running and find
            // nobody at its port.
            ASSERT_TRUE(PumpUntil([&] { return RelayPids().empty(); }));
        } else {
            peer->Stop();
        }
        // The pump must first deliver the loss as a state change; the watchdog tick after it is
        // expected to leave the mode at QUITTING.
        ASSERT_TRUE(PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST; }));
        side.WatchdogTick(win::timeGetTime());
        EXPECT_EQ(side.mode, QUITTING);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], "CONNECTION ERROR|The connection to the casino server is lost");
    }
}

} // namespace
