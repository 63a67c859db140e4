// The ONLINE module link over a real loopback connection: this test stands in for the
// relay (its "Ostrel" window and its listener on the configured port) and for the
// casino server behind it.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "lumbra/mainclient/wire/PacketAssembler.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/profile.h"
#include "platform/net/winsock.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {
namespace {

using namespace win;

// Each box shown, as "caption|text" in order. SetUp has to empty it, because at file scope it
// outlives a test.
std::vector<std::string> boxes;
// MainProc is a plain function and finds the fixture's link side through this pointer. It is set
// before SetupLinks, so later notices reach the side; while it is null, messages go straight to
// DefWindowProc.
ModuleLinkSide* current = nullptr;

int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (current)
        if (const LRESULT r = current->HandleLinkMessage(hwnd, msg, wParam, lParam))
            return r;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class OnlineLinkTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ::setenv("WIN_WINDIR", (dir / "windows").c_str(), 1);
        boxes.clear();
        SetBoxFunction(RecordBox);
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        listener = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0 in the zeroed address, so bind picks a free one. getsockname below
        // reads the chosen port back into at, and it goes into the profile before SetupLinks runs.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The small receive buffer is set before listen, so the accepted socket has it too. With
        // it a large packet cannot vanish whole into the system's buffers, which the partial send
        // test needs.
        const int small = 1024;
        setsockopt(listener, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
        ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(listen(listener, 1), 0);
        int len = sizeof at;
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
        WritePrivateProfileString("Online", "RelayPort", std::to_string(ntohs(at.sin_port)).c_str(),
                                  "LBCASINO.INI");

        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "#32770";
        RegisterClass(&wc);
        relayWindow =
            CreateWindowEx(0, "#32770", "Ostrel", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "OnlineMain";
        RegisterClass(&wc);
        mainWindow =
            CreateWindowEx(0, "OnlineMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);

        current = &side;
        side.serverMode = ONLINE;
        side.mode = MAINCOMMUNICATE;
        ASSERT_EQ(side.RegisterSocketMessages(), 1);
        ASSERT_EQ(side.SetupLinks(mainWindow), 1);
        // accept blocks, so it must follow SetupLinks, which starts the connection. The side
        // itself hears of the connection only through a window message, hence the pumping before
        // its state is checked.
        server = accept(listener, nullptr, nullptr);
        ASSERT_NE(server, INVALID_SOCKET);
        ASSERT_TRUE(PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED; }));
        EXPECT_TRUE(boxes.empty());
    }
    void TearDown() override
    {
        // The side's sockets close before WSACleanup and before the window that gets their notices
        // is destroyed. A failed ASSERT in SetUp also leads here, so server may still be
        // INVALID_SOCKET.
        side.CloseSockets();
        current = nullptr;
        if (server != INVALID_SOCKET)
            closesocket(server);
        closesocket(listener);
        WSACleanup();
        DestroyWindow(mainWindow);
        if (IsWindow(relayWindow))
            DestroyWindow(relayWindow);
        SetBoxFunction(nullptr);
        ::unsetenv("WIN_WINDIR");
        TempFolderTest::TearDown();
    }

    // Dispatches what comes (the socket notices among it) until pred holds; false after
    // five seconds.
    template <class Pred> bool PumpUntil(Pred pred)
    {
        const uint64_t end = clock::NowMs() + 5000;
        MSG m;
        while (!pred()) {
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&m);
            // Looked at again after the queue is drained and before the clock, so a condition met
            // by the last messages is not reported as a timeout.
            if (pred())
                return true;
            if (clock::NowMs() >= end)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }

    void ServerSends(const std::string& bytes)
    {
        ASSERT_EQ(send(server, bytes.data(), static_cast<int>(bytes.size()), 0),
                  static_cast<int>(bytes.size()));
    }
    // One whole packet from the main client, read by the peer's assembler.
    std::string ServerReads()
    {
        // Each call starts with an empty assembler that keeps nothing for the next one, so recv
        // asks for no more than Wanted(). The socket blocks: call this only when a packet is on
        // its way. An end or error of the connection gives "<failed>", which matches no expected
        // text.
        PacketAssembler a;
        while (!a.HasPacket()) {
            const int n = recv(server, a.WritePos(), static_cast<int>(a.Wanted()), 0);
            if (n <= 0 || a.Advance(static_cast<std::size_t>(n)) == PacketAssembler::Step::BadHeader)
                return "<failed>";
        }
        return std::string(a.BodyText().value_or("<no text>"));
    }
    void MainSends(const char* command, const std::string& extraTag = {}, const std::string& extraValue = {})
    {
        // The parts of the body are joined with '&': "big", "data" and "xx" go out as
        // "command=big&data=xx". Send is true even when the socket took only a part; the link
        // keeps the rest.
        MessageChannel& ch = side.ServerChannel();
        ASSERT_TRUE(ch.BeginPacket());
        ch.AddCommand(command);
        if (!extraTag.empty()) {
            ch.AddTag(extraTag.c_str());
            ch.SetValue(extraValue.c_str());
        }
        ASSERT_TRUE(ch.Send());
    }
    std::string HeldCommand()
    {
        // This only peeks, and the packet stays held. An empty result means nothing is held, "?" a
        // packet without a readable command. The channel is rewound before the search so that it
        // starts at the first tag, and afterwards so that the next reader does too.
        MessageChannel& ch = side.ServerChannel();
        if (!ch.IsHolding())
            return "";
        ch.Rewind();
        const std::string c = ch.FindTag("command") && ch.TagValue() ? ch.TagValue() : "?";
        ch.Rewind();
        return c;
    }

    ModuleLinkSide side;
    SOCKET listener = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;
    HWND relayWindow = nullptr;
    HWND mainWindow = nullptr;
};

TEST_F(OnlineLinkTest, APacketGoesOutFramedAndTheAnswerComesBack)
{
    MainSends("ping");
    EXPECT_EQ(ServerReads(), "command=ping");
    ServerSends(FramePacket("command=pinganswer&answer=ok"));
    ASSERT_TRUE(PumpUntil([&] { return side.ServerChannel().IsHolding() == 1; }));
    EXPECT_EQ(HeldCommand(), "pinganswer");
    EXPECT_EQ(side.ServerSocketLink()->IsIdle(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OnlineLinkTest, APartialSendIsFinishedByLaterFlushes)
{
    const int small = 1024;
    setsockopt(side.ServerSocket(), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small),
               sizeof small);
    // "command=big&data=" takes 17 characters, so the body is kBodyMax - 23 long: within the
    // limit, yet too much for the two small buffers to take at once.
    const std::string value(kBodyMax - 40, 'x');
    MainSends("big", "data", value);
    SocketLink& link = *side.ServerSocketLink();
    EXPECT_EQ(link.SendState(), kSendBusy);
    EXPECT_EQ(link.IsIdle(), 0);
    // Another packet waits while this one goes.
    MessageChannel& ch = side.ServerChannel();
    ASSERT_TRUE(ch.BeginPacket());
    ch.AddCommand("next");
    // Refused while the link is busy, but the packet stays composed in the channel: the Send after
    // the loop sends it without a new BeginPacket.
    EXPECT_FALSE(ch.Send());
    PacketAssembler a;
    while (!a.HasPacket()) {
        // One thread plays both ends. Flush goes first so that the blocking recv finds bytes, and
        // each recv makes room for the next Flush.
        link.Flush();
        const int n = recv(server, a.WritePos(), static_cast<int>(a.Wanted()), 0);
        ASSERT_GT(n, 0);
        a.Advance(static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(*a.BodyText() == "command=big&data=" + value);
    link.Flush();
    EXPECT_EQ(link.SendState(), kSendIdle);
    EXPECT_TRUE(ch.Send());
    EXPECT_EQ(ServerReads(), "command=next");
}

TEST_F(OnlineLinkTest, ASecondPacketWaitsInTheLinkUntilTheChannelIsFree)
{
    // A read notice that finds nothing is no failure.
    const LPARAM read = static_cast<LPARAM>(WSAMAKESELECTREPLY(FD_READ, 0));
    side.HandleLinkMessage(mainWindow, side.ServerSocketMessage(), side.ServerSocket(), read);
    EXPECT_EQ(side.fromMainClient2ClientState, MAINCLIENT2CLIENTCONNECTED);
    EXPECT_EQ(side.ServerSocketLink()->ReceiveState(), 1);

    ServerSends(FramePacket("command=first") + FramePacket("command=second"));
    SocketLink& link = *side.ServerSocketLink();
    // Both packets arrive in one send. The channel holds one at a time, so the first takes it and
    // the link keeps the second, which is what Keeping() reports.
    ASSERT_TRUE(PumpUntil([&] { return link.Keeping(); }));
    EXPECT_EQ(HeldCommand(), "first");
    side.ServerChannel().ReleasePacket();
    // The second packet's bytes have already left the socket, so no read notice is sure to come
    // for it; Flush hands it over.
    link.Flush();
    EXPECT_EQ(HeldCommand(), "second");
    EXPECT_FALSE(link.Keeping());
    EXPECT_TRUE(boxes.empty());
    // Reading goes on after the hand-over.
    side.ServerChannel().ReleasePacket();
    ServerSends(FramePacket("command=third"));
    ASSERT_TRUE(PumpUntil([&] { return side.ServerChannel().IsHolding() == 1; }));
    EXPECT_EQ(HeldCommand(), "third");
}

TEST_F(OnlineLinkTest, AsyncMessagesAreShownAndNeverLeftOnTheChannel)
{
    ServerSends(FramePacket("command=ASYNCMSG&message=Tables close at midnight"));
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0], "Message from server|Tables close at midnight");
    EXPECT_EQ(side.ServerChannel().IsHolding(), 0);
    // Without a message there is nothing to show, and nothing is passed on.
    ServerSends(FramePacket("command=asyncmsg") + FramePacket("command=after"));
    ASSERT_TRUE(PumpUntil([&] { return side.ServerChannel().IsHolding() == 1; }));
    // The lower-case "asyncmsg" must be recognised as well: passed on, it would be the held
    // command here instead of "after".
    EXPECT_EQ(HeldCommand(), "after");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OnlineLinkTest, TheEndOfTheConnectionEndsTheProgramThroughTheWatchdog)
{
    closesocket(server);
    server = INVALID_SOCKET;
    ASSERT_TRUE(PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST; }));
    side.WatchdogTick(timeGetTime());
    EXPECT_EQ(side.mode, QUITTING);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "CONNECTION ERROR|The connection to the casino server is lost");
}

TEST_F(OnlineLinkTest, BadHeadersStopTheConnection)
{
    ServerSends("VOKA      16385 VOKN/1.0\n");
    ASSERT_TRUE(PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST; }));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Remote connection error|Can't get packet length"}));
    EXPECT_EQ(side.ServerSocketLink()->ReceiveState(), 0);
    // Nothing more is read.
    ServerSends(FramePacket("command=late"));
    side.HandleLinkMessage(mainWindow, side.ServerSocketMessage(), side.ServerSocket(),
                           static_cast<LPARAM>(WSAMAKESELECTREPLY(FD_READ, 0)));
    EXPECT_EQ(side.ServerChannel().IsHolding(), 0);
}

TEST_F(OnlineLinkTest, ALengthThatIsNoNumberEndsTheConnectionWithoutABox)
{
    ServerSends("VOKA        abc VOKN/1.0\n");
    ASSERT_TRUE(PumpUntil([&] { return side.fromMainClient2ClientState == MAINCLIENT2CLIENTLOST; }));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OnlineLinkTest, TheRelayWindowGoingEndsTheProgram)
{
    DestroyWindow(relayWindow);
    // The tick takes the time as an argument, so a whole watchdog period passes without waiting.
    // The first tick has to note failure 2, and after the second, one millisecond later, the
    // program must be quitting with its one box.
    const DWORD now = timeGetTime() + kWatchdogPeriodMs;
    side.WatchdogTick(now);
    EXPECT_EQ(side.watchdogFailure, 2);
    side.WatchdogTick(now + 1);
    EXPECT_EQ(side.mode, QUITTING);
    EXPECT_EQ(boxes, (std::vector<std::string>{"ERROR|Connection to encryption module is lost"}));
}

TEST_F(OnlineLinkTest, OneHeartbeatAfterFiveIdleMinutes)
{
    // A packet held counts as traffic: the count starts there.
    ServerSends(FramePacket("command=news"));
    ASSERT_TRUE(PumpUntil([&] { return side.ServerChannel().IsHolding() == 1; }));
    // The times here are arguments, not waits. The step at start runs while the packet is held, so
    // the five minutes count from start: a step at start + kHeartbeatIdleMs - 1 sends nothing, one
    // at start + kHeartbeatIdleMs sends the heartbeat.
    const DWORD start = timeGetTime() + 1000;
    side.HeartbeatStep(start);
    side.ServerChannel().ReleasePacket();
    for (int i = 0; i < 3; ++i)
        side.HeartbeatStep(start + kHeartbeatIdleMs - 1);
    win::u_long waiting = 0;
    ioctlsocket(server, FIONREAD, &waiting);
    EXPECT_EQ(waiting, 0u);
    for (DWORD i = 0; i < 6; ++i)
        side.HeartbeatStep(start + kHeartbeatIdleMs + i);
    EXPECT_EQ(ServerReads(), "command=HEARTBEAT");
    // Only one: the next is five minutes away.
    ioctlsocket(server, FIONREAD, &waiting);
    EXPECT_EQ(waiting, 0u);
}

TEST_F(OnlineLinkTest, AModulePacketTooLongForTheServerEndsTheProgram)
{
    side.mode = MODULERUNNING;
    // The data alone fills kBodyMax, so with the command and the tag before it the packet is too
    // long. It enters through ClientChannel, as a module's would, and RelayStep tries to pass it
    // to the server.
    const std::string text = "command=huge&&data=" + std::string(kBodyMax, 'y');
    ASSERT_TRUE(side.ClientChannel().Receive(text.c_str()));
    side.RelayStep();
    EXPECT_EQ(side.mode, QUITTING);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Remote connection error|Packet too long for the casino server"}));
}

} // namespace
} // namespace lumbra::mainclient
