// The module's end of the main-client link against a stand-in main-client window in the
// same process: greeting, the account record, the two packet channels and their checks,
// the control message and the exit notice.
#include "lumbra/framework/ModuleLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/framework/Limits.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {
namespace {

using namespace win;

// What the stand-in main client does and saw.
struct MainSide {
    // 0 stands for a main client that turns the module away, which makes Start fail.
    LRESULT greetingAnswer = 1;
    bool sendAccountInGreeting = true;
    // Kept as raw bytes so that a test can send a record of the wrong size.
    std::vector<uint8_t> accountToSend;
    std::vector<std::string> packets; // channel and text, as "1:text"
    std::vector<AccountRecord> accounts;
    int wakeUps = 0;
    int exitNotices = 0;
    // Learned from the greeting's lParam; the exit notice sends its request back to it.
    HWND module = nullptr;
};
// Window procedures are plain functions with no room for a context pointer, so they reach the
// current test through these two. SetUp sets them and TearDown clears them.
MainSide* gMain = nullptr;
ModuleLink* gLink = nullptr;

// SendMessage returns only after the receiver has handled the message, so a COPYDATASTRUCT on the
// stack lives long enough. wParam carries the sender's window, which the module checks for
// packets.
LRESULT SendCopy(HWND to, WPARAM from, ULONG_PTR channel, const void* data, DWORD size)
{
    COPYDATASTRUCT cd;
    cd.dwData = channel;
    cd.cbData = size;
    cd.lpData = const_cast<void*>(data);
    return SendMessage(to, WM_COPYDATA, from, reinterpret_cast<LPARAM>(&cd));
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // RegisterWindowMessage gives the same number for the same string, which is how both ends
    // agree on these messages without sharing a constant.
    static UINT single = RegisterWindowMessage(kSingleMessageName);
    static UINT wake = RegisterWindowMessage(kWakeUpMessageName);
    // The account goes out while the module is still waiting inside its greeting call, the only
    // time it accepts one. The return value then settles whether Start succeeds.
    if (msg == single && wParam == kControlGreeting) {
        gMain->module = reinterpret_cast<HWND>(lParam);
        if (gMain->sendAccountInGreeting)
            SendCopy(gMain->module, 0, kChannelAccount, gMain->accountToSend.data(),
                     static_cast<DWORD>(gMain->accountToSend.size()));
        return gMain->greetingAnswer;
    }
    // The request for the account is sent before this notice is answered. The module replies with
    // WM_COPYDATA, so this procedure is entered a second time and fills accounts before it returns
    // 1.
    if (msg == single && wParam == kControlExit && lParam == kExitNoticeLParam) {
        ++gMain->exitNotices;
        SendMessage(gMain->module, single, kControlAccount, 0);
        return 1;
    }
    if (msg == wake) {
        ++gMain->wakeUps;
        return 0;
    }
    if (msg == WM_COPYDATA) {
        auto* cd = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        if (cd->dwData == kChannelAccount) {
            auto r = ParseAccountRecord(
                std::span<const uint8_t>(static_cast<const uint8_t*>(cd->lpData), cd->cbData));
            if (r)
                gMain->accounts.push_back(*r);
            return r ? 1 : 0;
        }
        // The text is read up to its NUL, which the channel includes in what it sends. The prefix
        // is the channel number, 1 for client and 2 for server.
        gMain->packets.push_back(std::to_string(cd->dwData) + ":" + static_cast<const char*>(cd->lpData));
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// HandleMessage tells whether it took the message and leaves the answer in r; anything else gets
// default handling. gLink is null while the window is being created and destroyed, so those
// messages go straight to the default.
LRESULT ModuleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (gLink && gLink->HandleMessage(hwnd, msg, wParam, lParam, r))
        return r;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* cls, WNDPROC proc)
{
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindowEx(0, cls, cls, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
}

// A well-formed record is 49 bytes long.
std::vector<uint8_t> Account(const char* name, const char* mode, double balance)
{
    AccountRecord r;
    r.SetName(name);
    r.SetMode(mode);
    r.SetBalance(balance);
    auto b = SerializeAccountRecord(r);
    return {b.begin(), b.end()};
}

class ModuleLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMain = &side;
        side.accountToSend = Account("player", "OFFLINE", 4000.0);
        moduleWindow = MakeWindow("ModuleLinkTestModule", ModuleProc);
        link = std::make_unique<ModuleLink>(client, server);
        gLink = link.get();
    }
    void TearDown() override
    {
        // Cleared first so that messages raised by destroying the windows no longer reach the
        // link. gMain goes last because MainProc can still be called until its window is gone.
        gLink = nullptr;
        if (mainWindow)
            DestroyWindow(mainWindow);
        DestroyWindow(moduleWindow);
        gMain = nullptr;
    }
    // Kept out of SetUp so that a test can begin with no main client to find.
    void StartMain() { mainWindow = MakeWindow(MainClientWindowClass, MainProc); }
    // Drains the posted wake-ups into the main window's procedure.
    void Pump()
    {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }

    MainSide side;
    HWND mainWindow = nullptr;
    HWND moduleWindow = nullptr;
    // Declared before link, so they are destroyed after the ModuleLink that was built on them.
    MessageChannel client, server;
    std::unique_ptr<ModuleLink> link;
};

TEST_F(ModuleLinkTest, GreetingTakesTheAccountRecordInsideTheCall)
{
    StartMain();
    // The balance outlives each test, so it is zeroed to show that the 4000 comes from this
    // greeting.
    SetMoney(0.0);
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    EXPECT_EQ(side.module, moduleWindow);
    EXPECT_STREQ(link->Account().GetName(), "player");
    EXPECT_STREQ(link->Account().GetMode(), "OFFLINE");
    double money = 0;
    GetMoney(1, money);
    EXPECT_DOUBLE_EQ(money, 4000.0);
    EXPECT_EQ(link->ClientLink()->state, kLinkConnected);
    EXPECT_EQ(link->ServerLink()->Peer(), mainWindow);
    EXPECT_EQ(link->ServerLink()->Self(), moduleWindow);

    // Outside the greeting a record changes nothing.
    auto other = Account("intruder", "ONLINE", 1e9);
    // The record is whole and has the same sender value, 0, as the accepted one; only the timing
    // differs.
    EXPECT_EQ(SendCopy(moduleWindow, 0, kChannelAccount, other.data(), 49), 0);
    EXPECT_STREQ(link->Account().GetName(), "player");
}

TEST_F(ModuleLinkTest, GreetingFailures)
{
    // No main window exists yet, so the search fails before any greeting is sent.
    EXPECT_STREQ(link->Start(moduleWindow), "Cannot find local Main Client!");
    StartMain();
    side.greetingAnswer = 0;
    // The second link gets channels of its own, apart from those already given to the fixture's
    // link.
    MessageChannel c2, s2;
    ModuleLink again(c2, s2);
    EXPECT_STREQ(again.Start(moduleWindow), "Can't communicate with main client");
    // A link that is not registered cannot take a main window.
    WindowLink bare;
    bare.Reset();
    EXPECT_STREQ(bare.Connect(moduleWindow), "Can't set main client's window handle in local client");
    EXPECT_EQ(bare.Send("a", 2), 0);
}

TEST_F(ModuleLinkTest, AccountRecordOnlyWhole)
{
    StartMain();
    side.accountToSend = Account("player", "OFFLINE", 4000.0);
    side.accountToSend.push_back(0); // 50 bytes
    link->Account().SetName("before");
    // Start still succeeds: the greeting's answer decides that, while a record of 50 bytes instead
    // of 49 is just ignored.
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    EXPECT_STREQ(link->Account().GetName(), "before");
}

TEST_F(ModuleLinkTest, PacketChannelsTakeOnePacketFromTheMainClientOnly)
{
    StartMain();
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    auto main = reinterpret_cast<WPARAM>(mainWindow);
    const char packet[] = "command=CLIENTINITANSWER&answer=ok";
    struct Case {
        const char* what;
        WPARAM from;
        ULONG_PTR channel;
        const void* data;
        DWORD size;
        LRESULT result;
    };
    // The rows run in order and build on each other: the first fills the client channel, so the
    // second, identical one is refused. A size of 5 covers only "comma", with no NUL in it.
    const Case cases[] = {
        {"client channel", main, kChannelClient, packet, sizeof packet, 1},
        {"client channel while held", main, kChannelClient, packet, sizeof packet, 0},
        {"server channel", main, kChannelServer, "command=CLIENTINIT", 19, 1},
        {"no NUL within the length", main, kChannelServer, packet, 5, 0},
        {"not from the main client's window", reinterpret_cast<WPARAM>(moduleWindow), kChannelServer, packet,
         sizeof packet, 0},
        {"channel 4", main, 4, packet, sizeof packet, 0},
        {"no data", main, kChannelClient, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // Empties the server channel before a row that should be refused there, so that the
        // refusal comes from the row's own fault and not from a packet already held.
        if (c.channel == kChannelServer && server.IsHolding() && c.result == 0)
            server.ReleasePacket();
        EXPECT_EQ(SendCopy(moduleWindow, c.from, c.channel, c.data, c.size), c.result) << c.what;
    }
    EXPECT_EQ(client.IsHolding(), 1);
    client.Rewind();
    EXPECT_EQ(client.IsCommand("CLIENTINITANSWER"), 1);
    EXPECT_EQ(server.IsHolding(), 0) << "the refused ones changed nothing";
}

TEST_F(ModuleLinkTest, SendsGoToTheMainClientWithAWakeUp)
{
    StartMain();
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    ASSERT_TRUE(client.BeginPacket());
    client.AddCommand("CLIENTINIT");
    ASSERT_EQ(client.Send(), 1);
    ASSERT_TRUE(server.BeginPacket());
    server.AddCommand("CLIENTINITANSWER");
    ASSERT_EQ(server.Send(), 1);
    // The packets are recorded before Pump because they are sent; the wake-ups are posted and
    // counted only after it.
    EXPECT_EQ(side.packets, (std::vector<std::string>{"1:command=CLIENTINIT", "2:command=CLIENTINITANSWER"}));
    Pump();
    EXPECT_EQ(side.wakeUps, 2);
    EXPECT_EQ(link->ClientLink()->IsIdle(), 1);
}

TEST_F(ModuleLinkTest, ControlMessageAliveAndExitNotice)
{
    StartMain();
    UINT single = RegisterWindowMessage(kSingleMessageName);
    EXPECT_NE(SendMessage(moduleWindow, single, kControlAlive, 0), kAliveAnswer) << "not running yet";
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    EXPECT_EQ(SendMessage(moduleWindow, single, kControlAlive, 0), kAliveAnswer);

    // The exit notice: inside it the main client asks for the account, which comes back
    // with the local balance.
    SetMoney(1234.5);
    // By the time this returns, the account has made its round trip: notice, request, record,
    // answer. The balance is read at that moment, so it is 1234.5 and not the 4000 of the
    // greeting.
    EXPECT_EQ(client.NotifyExit(), 1);
    EXPECT_EQ(side.exitNotices, 1);
    ASSERT_EQ(side.accounts.size(), 1u);
    EXPECT_DOUBLE_EQ(side.accounts[0].GetBalance(), 1234.5);
    EXPECT_STREQ(side.accounts[0].GetName(), "player");
}

TEST_F(ModuleLinkTest, AFailedWakeUpIsOwedUntilItGoesThrough)
{
    StartMain();
    ASSERT_EQ(link->Start(moduleWindow), nullptr);
    WindowLink* l = link->ClientLink();
    DestroyWindow(mainWindow);
    EXPECT_EQ(l->PostWakeUp(), 0);
    // A link that still owes a wake-up is not idle, which also keeps its channel from reporting
    // itself asleep.
    EXPECT_EQ(l->IsIdle(), 0);
    EXPECT_FALSE(link->CheckAlive()) << "a gone main client answers 0";
    // The window is already destroyed, and a null handle makes TearDown skip it.
    mainWindow = nullptr;
}

} // namespace
} // namespace lumbra
