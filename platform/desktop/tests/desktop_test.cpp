// Two processes on a private desktop: this test and the peer program.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/desktop/client.h"
#include "platform/desktop/direct.h"
#include "platform/desktop/private_desktop.h"
#include "platform/desktop/tests/peer_messages.h"
#include "platform/desktop/transport.h"
#include "platform/gdi/screenshot.h"
#include "platform/kernel/process.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

using namespace win;
using namespace desktest;
using desk::PrivateDesktop;
using Steady = std::chrono::steady_clock;

namespace {

int gAppState = -1; // the last WM_ACTIVATEAPP our window saw
// The lParam of that same message: the thread on the other side of the switch, which a test
// compares with the peer's.
LPARAM gAppOther = 0;
WPARAM gChainDone = 0;

// Answers kChain so that the peer can send back into this window while the test is itself inside a
// SendMessage to the peer.
LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kChain:
        return ChainStep(hwnd, wParam, lParam, &SendMessage);
    case kChainDone:
        gChainDone = wParam;
        return 0;
    case WM_ACTIVATEAPP:
        gAppState = static_cast<int>(wParam);
        gAppOther = lParam;
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Dispatches what arrives until pred holds or 10 real seconds pass.
template <class Pred> bool PumpUntil(Pred pred)
{
    auto deadline = Steady::now() + std::chrono::seconds(10);
    MSG m;
    // The condition is tested before each message is taken, so whatever follows the message that
    // fulfils it stays in the queue for the test. The short sleep on an empty queue keeps the wait
    // from spinning.
    while (!pred()) {
        if (Steady::now() > deadline)
            return false;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Each case runs twice: with calls going straight between the programs, and with both
// kept on the service.
class DesktopTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ::setenv("WIN_DESKTOP_DIRECT", GetParam() ? "1" : "0", 1);
        // Comes after the setting above, so that the desktop, the peer and this process's own
        // calls all start with the chosen path in the environment.
        desktop = std::make_unique<PrivateDesktop>();
        peer = desktop->Start(DESK_PEER);
        ASSERT_NE(peer.pid, 0u);
        // Start gives back a process, not a window, so the window has to be waited for. The
        // assertions are fatal: without a peer the test body is not run.
        peerWindow = desktop->Auto().Wait(kPeerClass, 10000);
        ASSERT_NE(peerWindow, nullptr);
        WNDCLASS wc;
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "DeskTestA";
        // The result is not checked: SetUp runs for each case within one process, so the class may
        // be registered already.
        RegisterClass(&wc);
        self = CreateWindow("DeskTestA", "Desk test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
        ASSERT_NE(self, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion stopped SetUp early, and then there may be no
        // window. The window goes before the desktop, which is a member and is destroyed later.
        if (self)
            DestroyWindow(self);
    }

    std::unique_ptr<PrivateDesktop> desktop;
    PrivateDesktop::Program peer;
    HWND peerWindow = nullptr;
    HWND self = nullptr;
};

} // namespace

TEST_P(DesktopTest, FindsThePeerAndSharesRegisteredMessages)
{
    EXPECT_EQ(FindWindow(kPeerClass, nullptr), peerWindow);
    EXPECT_EQ(FindWindow("deskpeer", kPeerTitle), peerWindow);
    EXPECT_EQ(FindWindow(nullptr, kPeerTitle), peerWindow);
    // Class and title must both match when both are given; null leaves that one open.
    EXPECT_EQ(FindWindow(kPeerClass, "no such title"), nullptr);
    EXPECT_EQ(FindWindow("DeskTestA", nullptr), self);
    EXPECT_TRUE(IsWindow(peerWindow));
    // The process half of the handle is right and only the window half is made up, so knowing the
    // process is not enough to pass.
    EXPECT_FALSE(IsWindow(MakeHandle<HWND>(HandleProcess(peerWindow), 0x7fffffff)));
    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(peerWindow, &pid), 0u);
    EXPECT_EQ(pid, peer.pid);

    UINT single = RegisterWindowMessage(kSingleMessage);
    EXPECT_GE(single, 0xC000u);
    // The peer registers the same string on its own and returns the number it got. Equal numbers
    // show that both processes draw on one table.
    EXPECT_EQ(static_cast<UINT>(SendMessage(peerWindow, kAtom, 0, 0)), single);
    // The alive check: wParam 5 answers -3, and negative results survive the trip.
    EXPECT_EQ(SendMessage(peerWindow, single, 5, reinterpret_cast<LPARAM>(self)), -3);
    EXPECT_EQ(SendMessage(peerWindow, kNegative, 0, 0), kNegativeResult);
    DWORD_PTR r = 0;
    EXPECT_TRUE(SendMessageTimeout(peerWindow, kNegative, 0, 0, SMTO_NORMAL, 5000, &r));
    // The result comes back through an unsigned DWORD_PTR; the cast restores the sign.
    EXPECT_EQ(static_cast<LRESULT>(r), kNegativeResult);
}

TEST_P(DesktopTest, CopyDataArrivesWholeWithItsTrueSender)
{
    for (size_t size : {size_t{1}, size_t{49}, size_t{16409}}) {
        std::vector<uint8_t> bytes(size);
        // Gives 7, 38, 69 and so on, wrapped to a byte, so neighbouring bytes differ.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + 7);
        COPYDATASTRUCT cds{2, static_cast<DWORD>(size), bytes.data()};
        LRESULT r = SendMessage(peerWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(self),
                                reinterpret_cast<LPARAM>(&cds));
        // The peer returns its checksum XOR dwData, and dwData is 2 here, so a match vouches for
        // the bytes and for dwData. A sender it doubts would get -1 instead.
        EXPECT_EQ(r, Checksum(bytes.data(), size) ^ 2) << size << " bytes";
    }
    // A sender that names a window not its own is not believed.
    char one = 'x';
    COPYDATASTRUCT cds{1, 1, &one};
    // Carries the peer's process in its upper half, so it cannot be a window of this test.
    HWND forged = MakeHandle<HWND>(HandleProcess(peerWindow), 0x100);
    EXPECT_EQ(SendMessage(peerWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(forged),
                          reinterpret_cast<LPARAM>(&cds)),
              -1);
}

TEST_P(DesktopTest, SendsNestThreeDeepInBothDirections)
{
    // Here -> peer (3) -> here (2) -> peer (1) -> here (0): each returns in order.
    EXPECT_EQ(SendMessage(peerWindow, kChain, 3, reinterpret_cast<LPARAM>(self)), 1123);
    // The peer starts it and posts the result back.
    ASSERT_TRUE(PostMessage(peerWindow, kStartChain, 3, reinterpret_cast<LPARAM>(self)));
    // Pumping does more than wait for the post: the peer's kChain sends to this window are also
    // served here, and without them the chain could not finish.
    ASSERT_TRUE(PumpUntil([] { return gChainDone != 0; }));
    EXPECT_EQ(gChainDone, 1123u);
}

TEST_P(DesktopTest, PostMessageWakesABlockedWaitMessage)
{
    // The peer answers 1 at once and posts from another thread 100 ms later, which leaves this
    // side time to block first.
    ASSERT_EQ(SendMessage(peerWindow, kPostLater, 0, reinterpret_cast<LPARAM>(self)), 1);
    MSG m;
    auto deadline = Steady::now() + std::chrono::seconds(10);
    bool got = false;
    while (!got && Steady::now() < deadline) {
        WaitMessage();
        // WaitMessage may return for something else, hence the loop. The filter takes only kPosted
        // for this window and leaves other messages queued.
        got = PeekMessage(&m, self, kPosted, kPosted, PM_REMOVE);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(m.wParam, 77u);
    // No window is registered under this handle, so the post must report failure.
    EXPECT_FALSE(PostMessage(MakeHandle<HWND>(HandleProcess(peerWindow) + 1, 0x100), kPosted, 0, 0));
}

TEST_P(DesktopTest, ASendToAProcessKilledMidCallReturnsZeroPromptly)
{
    // The delay lets the send below reach the peer first. kHang never answers, so only the death
    // of the process can end that call.
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        TerminateProcess(peer.process, 1);
    });
    auto start = Steady::now();
    LRESULT r = SendMessage(peerWindow, kHang, 0, 0);
    auto took = Steady::now() - start;
    killer.join();
    EXPECT_EQ(r, 0);
    // A generous bound over the 200 ms before the kill; it tells an end caused by the death from
    // one caused by some long timeout.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(desk::DirectLinkCount(), 0u);
    // And the registry forgets the dead process's windows (and its direct socket).
    EXPECT_NE(desktop->Auto().Wait(kPeerClass, 5000, true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(desk::DirectPath(desktop->SocketPath(), peer.pid)));
    EXPECT_FALSE(IsWindow(peerWindow));
    // A send to a window already gone gives the same 0 as one cut off midway, not kNegativeResult.
    EXPECT_EQ(SendMessage(peerWindow, kNegative, 0, 0), 0);
}

TEST_P(DesktopTest, ShowingAWindowMovesActivationBetweenProcesses)
{
    ShowWindow(self, SW_SHOW);
    // Checked without pumping: the window must have been told before ShowWindow returned.
    EXPECT_EQ(gAppState, 1);
    EXPECT_EQ(GetForegroundWindow(), self);
    ASSERT_TRUE(PostMessage(peerWindow, kShowSecond, 0, 0));
    // The peer's new window takes activation, and word of the loss reaches this window only while
    // messages are being dispatched.
    ASSERT_TRUE(PumpUntil([] { return gAppState == 0; }));
    DWORD peerThread = GetWindowThreadProcessId(peerWindow, nullptr);
    EXPECT_EQ(static_cast<DWORD>(gAppOther), peerThread);
    // The peer's hidden top-level window heard it too.
    EXPECT_EQ(SendMessage(peerWindow, kHiddenState, 0, 0), 1 + 2);
    HWND fg = GetForegroundWindow();
    // Only the process is compared: the foreground window is the peer's second one, whose handle
    // this side was never given.
    EXPECT_EQ(HandleProcess(fg), peer.pid);

    // SetForegroundWindow of our own window takes it back; of the peer's gives it away.
    SetForegroundWindow(self);
    EXPECT_EQ(gAppState, 1);
    // The last state is now 0, while the 2 stays once set.
    EXPECT_EQ(SendMessage(peerWindow, kHiddenState, 0, 0), 0 + 2);
    EXPECT_TRUE(SetForegroundWindow(peerWindow));
    ASSERT_TRUE(PumpUntil([] { return gAppState == 0; }));
    EXPECT_EQ(GetForegroundWindow(), peerWindow);
}

TEST_P(DesktopTest, AutomationListsCapturesAndDrivesThePeer)
{
    desk::Automation& a = desktop->Auto();
    auto list = a.List();
    // Points into list, so list must stay alive and unchanged while it is used.
    const desk::WindowInfo* main = nullptr;
    bool sawHidden = false;
    for (const auto& w : list) {
        if (w.hwnd == peerWindow)
            main = &w;
        // The peer never shows this window, yet the list must hold it.
        sawHidden = sawHidden || w.cls == "DeskPeerHidden";
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, kPeerTitle);
    EXPECT_EQ(main->pid, peer.pid);
    EXPECT_TRUE(main->visible);
    // The x position the peer passed to CreateWindow.
    EXPECT_EQ(main->rect.left, 20);
    EXPECT_TRUE(sawHidden);
    EXPECT_EQ(a.Resolve(kPeerTitle), peerWindow);
    // The entry the peer's window lists of its own.
    auto own = std::find_if(main->controls.begin(), main->controls.end(),
                            [](const desk::ControlInfo& c) { return c.name == "lblStage"; });
    ASSERT_NE(own, main->controls.end());
    // The entry is drawn by its form and has no window behind it, so the handle is null and the id
    // is the one the peer listed.
    EXPECT_EQ(own->hwnd, nullptr);
    EXPECT_EQ(own->id, 2);
    EXPECT_EQ(own->cls, "Label");
    EXPECT_EQ(own->text, "STAGE 1");
    EXPECT_EQ(own->tag, "t7");
    EXPECT_TRUE(own->visible);
    EXPECT_EQ(own->rect.right, 70);

    std::vector<uint8_t> png = a.Capture(peerWindow);
    Surface shot;
    ASSERT_TRUE(LoadPng(png, shot));
    // The peer fills the top left 50 by 50 pixels with this colour, so (10, 10) lies inside. The
    // mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(shot.Row(10)[10] & 0xffffff, 0x2040E0u);

    EXPECT_TRUE(a.AdvanceClock(peer.pid, 300000));
    auto log = a.Log(peer.pid, true);
    ASSERT_TRUE(log);
    // Fatal because the next line indexes the first entry.
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ((*log)[0].text, "peer started");
    // The read above, with true, also emptied the log, so nothing is left for this one.
    EXPECT_TRUE(a.Log(peer.pid, false)->empty());

    EXPECT_TRUE(a.Activate(peerWindow));
    EXPECT_EQ(a.Foreground(), peerWindow);
    // The handle names a process that is not the peer, and the click must be refused.
    EXPECT_FALSE(a.Click(MakeHandle<HWND>(peer.pid + 1, 0x100), 1, 1));
}

TEST_P(DesktopTest, ParallelDesktopsDoNotSeeEachOther)
{
    std::string other = desktop->Folder() + "/other";
    std::filesystem::create_directory(other);
    // Replaces the folder's permissions with owner-only access before a socket is created in it.
    std::filesystem::permissions(other, std::filesystem::perms::owner_all);
    std::string otherSocket = other + "/desktop";
    // A second copy of the same program on another socket. This process itself stays on the first
    // desktop, so the second one is viewed through a separate automation connection.
    auto second = desktop->Start(DESK_PEER, {}, {}, SW_SHOWNORMAL, otherSocket);
    ASSERT_NE(second.pid, 0u);
    std::string error;
    auto otherAuto = desk::Automation::Connect(otherSocket, true, &error);
    ASSERT_TRUE(otherAuto) << error;
    HWND there = otherAuto->Wait(kPeerClass, 10000);
    ASSERT_NE(there, nullptr);
    // Both peers use the same class name, so the process id is what shows which desktop answered.
    EXPECT_EQ(HandleProcess(there), second.pid);
    for (const auto& w : otherAuto->List(false))
        EXPECT_EQ(w.pid, second.pid) << w.cls;
    // Here, only this test and the first peer.
    EXPECT_EQ(FindWindow(kPeerClass, nullptr), peerWindow);
    for (const auto& w : desktop->Auto().List(false))
        EXPECT_TRUE(w.pid == peer.pid || w.pid == GetCurrentProcessId()) << w.cls;
}

// The second argument of each instantiation supplies the suffix of the test names. Cases defined
// further down are covered too, since the framework expands them when the program starts.
INSTANTIATE_TEST_SUITE_P(Paths, DesktopTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return i.param ? "Direct" : "Service";
});

TEST_P(DesktopTest, TheServiceIntroducesProgramsThatBothCallDirectly)
{
    std::string socket = desk::DirectPath(desktop->SocketPath(), peer.pid);
    // A program has a socket of its own only when direct calls are on.
    EXPECT_EQ(std::filesystem::exists(socket), GetParam());
    // Starting the peer and finding its window makes no link; the first call does.
    EXPECT_EQ(desk::DirectLinkCount(), 0u);
    EXPECT_EQ(SendMessage(peerWindow, kNegative, 0, 0), kNegativeResult);
    EXPECT_TRUE(PostMessage(peerWindow, kNegative, 0, 0));
    EXPECT_EQ(SendMessage(peerWindow, kNegative, 0, 0), kNegativeResult);
    // One link for every call, made on the first.
    EXPECT_EQ(desk::DirectLinkCount(), GetParam() ? 1u : 0u);
}

namespace {

// This test speaking to the peer's direct socket by hand, as a forger would.
class RawLink {
public:
    // If the connection fails, conn_ stays null. Send and Next use it unchecked, so Open has to be
    // tested first.
    explicit RawLink(const std::string& path)
    {
        uint32_t pid = 0;
        int fd = desk::ConnectSocket(path, &pid);
        if (fd >= 0)
            conn_ = std::make_unique<desk::Connection>(fd);
        peerPid = pid;
    }
    bool Open() const { return conn_ != nullptr; }
    bool Send(const desk::Frame& f) { return conn_->Send(f); }
    // The next frame; nullopt when the peer closed the link.
    std::optional<desk::Frame> Next()
    {
        desk::Frame f;
        bool timedOut = false;
        // Read fails both on a closed link and on a timeout. The timeout is recorded as a test
        // failure, so in a passing test nullopt means the peer closed the link.
        if (!conn_->Read(f, 10000, &timedOut)) {
            EXPECT_FALSE(timedOut) << "the peer neither answered nor closed";
            return std::nullopt;
        }
        return f;
    }

    // The process at the other end as reported on connecting, not as claimed in a frame.
    uint32_t peerPid = 0;

private:
    std::unique_ptr<desk::Connection> conn_;
};

desk::Frame HelloFrom(uint32_t pid)
{
    desk::Frame h = desk::Make(desk::Kind::Hello);
    h.f[desk::hello::Pid].n = pid;
    return h;
}

// Builds a copy-data call by hand. named goes into wParam, where the window procedure reads the
// claimed sender, and sender goes into the frame's own sender field, so a caller can set the two
// apart.
desk::Frame CopyDataCall(HWND to, HWND named, HWND sender, const std::string& bytes,
                         desk::Op op = desk::Op::Send)
{
    desk::Frame c = desk::Make(desk::Kind::Call);
    c.f[desk::call::Id].n = 31;
    c.f[desk::call::Op].n = static_cast<uint32_t>(op);
    c.f[desk::call::Hwnd].n = reinterpret_cast<uintptr_t>(to);
    c.f[desk::call::Msg].n = WM_COPYDATA;
    c.f[desk::call::WParam].n = reinterpret_cast<uintptr_t>(named);
    c.f[desk::call::LParam].n = 3; // dwData
    c.f[desk::call::Data].s = bytes;
    c.f[desk::call::SenderHwnd].n = reinterpret_cast<uintptr_t>(sender);
    return c;
}

} // namespace

using DirectLinkTest = DesktopTest;
// The alias shares the fixture but gives its cases a suite name of their own, so they run once,
// with direct calls on, instead of once for each path.
INSTANTIATE_TEST_SUITE_P(Paths, DirectLinkTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "Direct"; });

TEST_P(DirectLinkTest, AForgedSenderIsRefusedOrNotBelieved)
{
    std::string socket = desk::DirectPath(desktop->SocketPath(), peer.pid);
    const uint32_t me = GetCurrentProcessId();
    // The peer asks the service whose our window is; this link does not wait for that.
    ASSERT_EQ(desktop->Auto().Wait("DeskTestA", 10000), self);
    HWND peerOwn = MakeHandle<HWND>(peer.pid, 0x100);
    const std::string bytes = "copied";
    // The peer's answer when it accepts the sender: the checksum XOR the dwData of 3 that
    // CopyDataCall sets.
    const LRESULT good = Checksum(bytes.data(), bytes.size()) ^ 3;
    struct Case {
        const char* what;
        uint32_t helloPid; // 0: no hello
        desk::Frame call;
        std::optional<LRESULT> result; // nullopt: the peer closes the link
    };
    // There are two ways to be turned down. A breach of the link's rules closes it, while a window
    // that is not ours still reaches the peer's window procedure, which finds no matching sender
    // and returns -1.
    const Case cases[] = {
        {"our own window, told truly", me, CopyDataCall(peerWindow, self, self, bytes), good},
        {"a hello naming the peer's own process", peer.pid, CopyDataCall(peerWindow, self, self, bytes),
         std::nullopt},
        {"a call before hello", 0, CopyDataCall(peerWindow, self, self, bytes), std::nullopt},
        {"a window of another process named as ours", me, CopyDataCall(peerWindow, peerOwn, peerOwn, bytes),
         -1},
        {"automation past the service", me, CopyDataCall(peerWindow, self, self, bytes, desk::Op::Capture),
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case needs a link of its own, because several end with the peer closing it and a
        // hello may be given only once.
        RawLink link(socket);
        ASSERT_TRUE(link.Open()) << c.what;
        EXPECT_EQ(link.peerPid, peer.pid) << c.what;
        if (c.helloPid) {
            ASSERT_TRUE(link.Send(HelloFrom(c.helloPid))) << c.what;
        }
        // The result is not checked: after a bad hello the peer may have closed the link already,
        // and Next is what decides the case.
        link.Send(c.call);
        std::optional<desk::Frame> answer = link.Next();
        if (!c.result) {
            EXPECT_FALSE(answer) << c.what;
            continue;
        }
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->kind, desk::Kind::Result) << c.what;
        // The id given in the call comes back, tying the result to it.
        EXPECT_EQ(answer->U32(desk::result::Id), 31u) << c.what;
        EXPECT_EQ(answer->I64(desk::result::Value), *c.result) << c.what;
    }
    // The peer still answers its real callers.
    EXPECT_EQ(SendMessage(peerWindow, kNegative, 0, 0), kNegativeResult);
}
