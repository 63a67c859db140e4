// The main client's end of the module link against an in-process stand-in for a module
// window: greeting, packets both ways, the account record, the exit notice, the watchdog.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/MainClientNames.h"
#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/Report.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra::mainclient {
namespace {

using namespace win;

struct FakeModule {
    UINT single = 0;
    HWND self = nullptr;
    HWND main = nullptr;
    LRESULT aliveAnswer = kAliveAnswer;
    bool leaveInsideAlive = false; // gives the exit notice inside the alive query, then is gone
    double leavingBalance = 0.0;
    std::vector<std::pair<int, std::string>> received; // channel, data
} fake;

std::vector<std::string> boxes;

int RecordBox(HWND, const char* text, const char*, UINT)
{
    boxes.emplace_back(text);
    return kIdOk;
}

// The channel number travels in dwData and the sender's window in wParam. SendMessage returns only
// after the receiver is done, so the structure and the data may live on the caller's stack.
LRESULT SendCopy(HWND to, WPARAM from, int channel, const void* data, DWORD size)
{
    COPYDATASTRUCT cds{static_cast<ULONG_PTR>(channel), size, const_cast<void*>(data)};
    return SendMessage(to, WM_COPYDATA, from, reinterpret_cast<LPARAM>(&cds));
}

LRESULT ModuleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Copies cbData bytes, terminator included, because the data is valid only during the
        // message.
        fake.received.emplace_back(static_cast<int>(cds->dwData),
                                   std::string(static_cast<const char*>(cds->lpData), cds->cbData));
        return 1;
    }
    if (msg == fake.single && wParam == static_cast<WPARAM>(kControlAlive)) {
        // Plays a module that quits while it is being asked: the exit notice is handled in full
        // before this query returns its 0, which is not the alive answer.
        if (fake.leaveInsideAlive) {
            SendMessage(fake.main, fake.single, 0, kExitNoticeLParam);
            return 0;
        }
        return fake.aliveAnswer;
    }
    // The record is sent back before the request itself returns, so the main side receives it
    // nested inside its own call.
    if (msg == fake.single && wParam == static_cast<WPARAM>(kControlAccount)) {
        AccountRecord r;
        r.SetBalance(fake.leavingBalance);
        const auto bytes = SerializeAccountRecord(r);
        SendCopy(fake.main, 0, kChannelAccount, bytes.data(), static_cast<DWORD>(bytes.size()));
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The main window only has to exist here: most tests hand messages to the side directly through
// Single and Copy.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ModuleLinkSideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        SetBoxFunction(RecordBox);
        WNDCLASS wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "MainTest";
        RegisterClass(&wc);
        wc.lpfnWndProc = ModuleProc;
        wc.lpszClassName = "ModuleTest";
        RegisterClass(&wc);
        // The global outlives a test, so it is reset before the new window handles are put in.
        fake = FakeModule{};
        fake.main =
            CreateWindowEx(0, "MainTest", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        fake.self =
            CreateWindowEx(0, "ModuleTest", "module", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        // The same name gives the same message number everywhere, so the module and the main side
        // agree on it without passing it along.
        fake.single = RegisterWindowMessage(kSingleMessageName);
        ASSERT_EQ(side.SetupLinks(fake.main), 1);
        side.account.SetBalance(4000.0);
        // Only counts, so a test can tell that the switch to the lobby came exactly once.
        side.hooks.switchToLobby = [this] { ++lobbies; };
        side.mode = WAITUSER;
    }
    void TearDown() override
    {
        DestroyWindow(fake.self);
        DestroyWindow(fake.main);
        SetBoxFunction(nullptr);
    }
    LRESULT Single(WPARAM wParam, LPARAM lParam)
    {
        return side.HandleLinkMessage(fake.main, fake.single, wParam, lParam);
    }
    LRESULT Copy(WPARAM from, int channel, const std::string& text)
    {
        // The size includes the terminator, which is why the packets relayed below are one byte
        // longer than their text.
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(channel), static_cast<DWORD>(text.size() + 1),
                           const_cast<char*>(text.c_str())};
        return side.HandleLinkMessage(fake.main, WM_COPYDATA, from, reinterpret_cast<LPARAM>(&cds));
    }
    // Brings the side into the linked state. A greeting is taken only in STARTINGMODULE, and its
    // lParam carries the module's window.
    void Greet()
    {
        side.mode = STARTINGMODULE;
        ASSERT_EQ(Single(kControlGreeting, reinterpret_cast<LPARAM>(fake.self)), 1);
        ASSERT_EQ(side.mode, MODULERUNNING);
    }
    WPARAM Module() const { return reinterpret_cast<WPARAM>(fake.self); }
    // What the module sends the main window goes to the side, as the window procedure
    // would hand it (the account record inside our request, the exit notice).
    void RouteMainToSide()
    {
        // A window procedure must be a lambda without captures; a static pointer can be used in it
        // without one.
        static ModuleLinkSide* current;
        current = &side;
        WNDCLASS wc;
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            const LRESULT r = current->HandleLinkMessage(h, m, w, l);
            // What the side does not take goes to the default handling. Window creation needs this
            // too, since an answer of 0 to WM_NCCREATE would make CreateWindowEx fail.
            return r ? r : DefWindowProc(h, m, w, l);
        };
        wc.lpszClassName = "MainRouted";
        RegisterClass(&wc);
        routed = CreateWindowEx(0, "MainRouted", "m", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        fake.main = routed;
    }

    ModuleLinkSide side;
    int lobbies = 0;
    HWND routed = nullptr;
};

TEST_F(ModuleLinkSideTest, GreetingByMode)
{
    // SetUp leaves the mode at WAITUSER, so this greeting is refused with a box naming that mode.
    EXPECT_EQ(Single(kControlGreeting, reinterpret_cast<LPARAM>(fake.self)), 0);
    side.mode = MAINCOMMUNICATE;
    EXPECT_EQ(Single(kControlGreeting, reinterpret_cast<LPARAM>(fake.self)), 0);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Invalid state (WAITUSER)", "Invalid state (MAINCOMMUNICATE)"}));
    Greet();
    // The account record is sent during the greeting, with no request from the module.
    ASSERT_EQ(fake.received.size(), 1u);
    EXPECT_EQ(fake.received[0].first, kChannelAccount);
    const auto record = ParseAccountRecord(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(fake.received[0].second.data()), 49));
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->GetMode(), "OFFLINE");
    EXPECT_DOUBLE_EQ(record->GetBalance(), 4000.0);
    // A second greeting while linked changes nothing.
    EXPECT_EQ(Single(kControlGreeting, reinterpret_cast<LPARAM>(fake.main)), 1);
    // The second greeting named another window and was answered with 1, yet the link stays with
    // the first module.
    EXPECT_EQ(side.ModuleWindow(), fake.self);
    EXPECT_EQ(Single(kControlAlive, 0), kAliveAnswer);
}

TEST_F(ModuleLinkSideTest, PacketsOnlyFromTheRunningModule)
{
    EXPECT_EQ(Copy(Module(), kChannelClient, "command=x"), 0); // not yet running
    Greet();
    // The greeting has already delivered the account record; it is dropped so that the sizes below
    // count relayed packets only.
    fake.received.clear();
    // Right channel and mode, but another sender than the greeted window.
    EXPECT_EQ(Copy(reinterpret_cast<WPARAM>(fake.main), kChannelClient, "command=x"), 0);
    EXPECT_EQ(Copy(Module(), 4, "command=x"), 0);
    EXPECT_EQ(Copy(Module(), kChannelClient, "command=bet&amount=5"), 1);
    // The channel holds one packet at a time, and the first one has not been relayed yet.
    EXPECT_EQ(Copy(Module(), kChannelClient, "command=again"), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Could not receive data from local client"});
    // The relay hands the client's packet to the server channel, unchanged.
    side.RelayStep();
    ASSERT_EQ(fake.received.size(), 1u);
    EXPECT_EQ(fake.received[0].first, kChannelServer);
    // 20 characters and the terminator.
    EXPECT_EQ(fake.received[0].second, std::string("command=bet&amount=5", 21));
    EXPECT_EQ(Copy(Module(), kChannelServer, "answer=ok"), 1);
    side.RelayStep();
    ASSERT_EQ(fake.received.size(), 2u);
    EXPECT_EQ(fake.received[1].first, kChannelClient);
    EXPECT_EQ(fake.received[1].second, std::string("answer=ok", 10));
    // The next packet each way comes through whole as well, escapes and all.
    EXPECT_EQ(Copy(Module(), kChannelClient, "command=two&note=a+%26b"), 1);
    side.RelayStep();
    ASSERT_EQ(fake.received.size(), 3u);
    EXPECT_EQ(fake.received[2].second, std::string("command=two&note=a+%26b", 24));
}

TEST_F(ModuleLinkSideTest, AccountRecordOnlyInsideTheRequest)
{
    Greet();
    AccountRecord r;
    r.SetBalance(1.0);
    const auto bytes = SerializeAccountRecord(r);
    COPYDATASTRUCT cds{kChannelAccount, 49, const_cast<uint8_t*>(bytes.data())};
    // A well-formed record that nobody asked for: it is refused, and the balance of 1.0 does not
    // replace the 4000.
    EXPECT_EQ(side.HandleLinkMessage(fake.main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
    EXPECT_DOUBLE_EQ(side.account.GetBalance(), 4000.0);
}

TEST_F(ModuleLinkSideTest, ExitNoticeBringsTheBalanceBack)
{
    // No module is linked yet, so the notice changes nothing and the lobby callback is not called.
    EXPECT_EQ(Single(0, kExitNoticeLParam), 0); // in the lobby: refused
    EXPECT_EQ(lobbies, 0);
    Greet();
    fake.leavingBalance = 4321.25;
    // The module's record arrives inside our request.
    RouteMainToSide();
    // The whole way back runs inside this call: the side asks for the account, ModuleProc sends
    // the record to the routed window, and the side takes it before the request returns.
    EXPECT_EQ(Single(5, kExitNoticeLParam), 1); // lParam 5 counts before wParam
    EXPECT_DOUBLE_EQ(side.account.GetBalance(), 4321.25);
    EXPECT_EQ(side.mode, WAITUSER);
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(side.restorePending, 1);
    EXPECT_EQ(side.ModuleWindow(), nullptr);
    // Both links fall back to the registered state and not further, so a new greeting works
    // without another SetupLinks.
    EXPECT_EQ(side.ClientLink()->state, kLinkRegistered);
    EXPECT_EQ(side.ServerLink()->state, kLinkRegistered);
    // The next module can be greeted.
    Greet();
    DestroyWindow(routed);
}

TEST_F(ModuleLinkSideTest, WatchdogEndsOnAWrongAliveAnswer)
{
    std::vector<std::string> ended;
    side.restoreAndShowError = [&](const char* text, const char*) { ended.emplace_back(text); };
    Greet();
    // The first query, answered correctly. The next one is not due 1000 later, but is due 3000
    // later.
    side.WatchdogTick(3000);
    EXPECT_EQ(side.watchdogFailure, 0);
    fake.aliveAnswer = 1;
    side.WatchdogTick(4000); // not yet due
    EXPECT_EQ(side.watchdogFailure, 0);
    side.WatchdogTick(6000);
    // The wrong answer only sets the failure mark; the mode changes and the error is shown on the
    // tick after it.
    EXPECT_EQ(side.watchdogFailure, 1);
    side.WatchdogTick(6001);
    EXPECT_EQ(side.mode, QUITTING);
    EXPECT_EQ(ended, std::vector<std::string>{"Connection to client program is lost"});
}

TEST_F(ModuleLinkSideTest, AModuleLeavingInsideTheAliveQueryIsNoLostModule)
{
    std::vector<std::string> ended;
    side.restoreAndShowError = [&](const char* text, const char*) { ended.emplace_back(text); };
    // The exit notice must reach the side during the query, which the plain main window would not
    // pass on.
    RouteMainToSide();
    Greet();
    fake.leaveInsideAlive = true;
    side.WatchdogTick(3000);
    EXPECT_EQ(side.mode, WAITUSER);
    // The answer was wrong, but the nested notice had already ended the link, so it must not count
    // as a failure.
    EXPECT_EQ(side.watchdogFailure, 0);
    // A mark left by the tick before would end the client on this one.
    side.WatchdogTick(3001);
    EXPECT_EQ(side.mode, WAITUSER) << "the lobby stays";
    EXPECT_TRUE(ended.empty());
    DestroyWindow(routed);
}

TEST_F(ModuleLinkSideTest, AsyncMessageIsShownAndConsumedOtherPacketsStay)
{
    Greet();
    side.ShowAsyncMessage(); // nothing held: nothing happens
    EXPECT_TRUE(boxes.empty());
    // The command is matched without regard to case, and each + in the message becomes a blank in
    // the box.
    ASSERT_EQ(Copy(Module(), kChannelServer, "command=AsyncMsg&message=Table+closes+soon"), 1);
    side.ShowAsyncMessage();
    EXPECT_EQ(boxes, std::vector<std::string>{"Table closes soon"});
    // Showing the message also frees the channel for the next packet.
    EXPECT_FALSE(side.ServerChannel().IsHolding());
    // Another command stays for its reader; an ASYNCMSG without a message is dropped
    // without a box, never reaching the session or a module.
    for (const auto& [packet, stays] :
         {std::pair{"command=ASYNCMSG", false}, {"command=BET&message=x", true}}) {
        boxes.clear();
        // Clears a packet that may still be held, as Copy would otherwise be refused.
        side.ServerChannel().Reset();
        ASSERT_EQ(Copy(Module(), kChannelServer, packet), 1) << packet;
        side.ShowAsyncMessage();
        EXPECT_TRUE(boxes.empty()) << packet;
        EXPECT_EQ(side.ServerChannel().IsHolding() == 1, stays) << packet;
    }
}

} // namespace
} // namespace lumbra::mainclient
