// The message processor over loopback sockets on a headless desktop.
#include "corvel/casino/processor/MessageProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "corvel/casino/wire/Frame.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "platform/kernel/clock.h"
#include "platform/win/user.h"

using namespace corvel;
using win::SOCKET;

namespace {

// WSAStartup calls are counted and each needs its own WSACleanup. This holds one count for the
// life of the fixture, so a test's own sockets work before a processor exists and after it has
// gone.
struct Winsock {
    Winsock()
    {
        win::WSADATA d;
        win::WSAStartup(win::MAKEWORD(1, 1), &d);
    }
    ~Winsock() { win::WSACleanup(); }
};

// A listener on 127.0.0.1 with a free port.
struct Listener {
    SOCKET s = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    int port = 0;
    Listener()
    {
        win::sockaddr_in a{};
        a.sin_family = win::AF_INET;
        a.sin_addr.s_addr = win::htonl(win::INADDR_LOOPBACK);
        // The zeroed address asks for port 0, so the system picks a free port, and getsockname
        // below reads back which one it was.
        win::bind(s, reinterpret_cast<win::sockaddr*>(&a), sizeof a);
        win::listen(s, 4);
        int len = sizeof a;
        win::getsockname(s, reinterpret_cast<win::sockaddr*>(&a), &len);
        port = win::ntohs(a.sin_port);
    }
    ~Listener() { win::closesocket(s); }
    SOCKET Accept() { return win::accept(s, nullptr, nullptr); }
};

// Two connected sockets: `mine` for the processor, `peer` for the test.
struct Pair {
    // Declared first, so it is listening and its port is known when the constructor body connects.
    Listener l;
    SOCKET mine = win::INVALID_SOCKET, peer = win::INVALID_SOCKET;
    Pair()
    {
        mine = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
        win::sockaddr_in a{};
        a.sin_family = win::AF_INET;
        a.sin_port = win::htons(static_cast<win::u_short>(l.port));
        a.sin_addr.s_addr = win::htonl(win::INADDR_LOOPBACK);
        // The listen queue completes the connection, so a single thread can connect first and
        // accept afterwards.
        win::connect(mine, reinterpret_cast<win::sockaddr*>(&a), sizeof a);
        peer = l.Accept();
    }
    // An inherited socket stays open when its processor goes: its owner closes it.
    void CloseMine()
    {
        win::closesocket(mine);
        mine = win::INVALID_SOCKET;
    }
    ~Pair()
    {
        // INVALID_SOCKET marks an end the test has closed itself; closing the old number again
        // could hit a newer socket.
        if (mine != win::INVALID_SOCKET)
            win::closesocket(mine);
        if (peer != win::INVALID_SOCKET)
            win::closesocket(peer);
    }
    // The bytes go out exactly as given, with no frame added, so a test can join frames or cut one
    // short.
    void Write(const std::string& bytes) { win::send(peer, bytes.data(), static_cast<int>(bytes.size()), 0); }
    void ClosePeer()
    {
        win::closesocket(peer);
        peer = win::INVALID_SOCKET;
    }
    // Reads whatever arrives until the processor closes its end.
    std::string ReadAll()
    {
        std::string all;
        char buf[512];
        // recv returns 0 once the other end is closed, so CloseMine has to come before this, or
        // the loop waits forever.
        for (int n; (n = win::recv(peer, buf, sizeof buf, 0)) > 0;)
            all.append(buf, static_cast<size_t>(n));
        return all;
    }
};

// The body must be one that EncodeFrame accepts, because the result is dereferenced at once.
std::string Frame(const std::string& body)
{
    return *EncodeFrame(body);
}

// A window whose messages go to a test's function.
std::function<void(win::UINT, win::WPARAM)>& OnMessage()
{
    // A window procedure is a plain function without captures, so the test's lambda reaches it
    // through this shared static.
    static std::function<void(win::UINT, win::WPARAM)> fn;
    return fn;
}

win::LRESULT TestProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l)
{
    if (OnMessage())
        OnMessage()(m, w);
    return win::DefWindowProc(h, m, w, l);
}

win::HWND MakeWindow()
{
    // A class name can be registered once per process, while the fixture makes a window for each
    // test.
    static bool registered = [] {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "CorvelProcessorTest";
        return win::RegisterClass(&wc) != 0;
    }();
    (void)registered;
    return win::CreateWindowEx(0, "CorvelProcessorTest", "test", win::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
}

struct ProcessorTest : ::testing::Test {
    Winsock ws;
    win::HWND wnd = MakeWindow();
    ~ProcessorTest() override
    {
        // The handler goes first: DestroyWindow sends messages to TestProc, and the lambda refers
        // to locals of a test body that has already ended.
        OnMessage() = nullptr;
        win::DestroyWindow(wnd);
    }
    // The connected socket travels on the command line through /SOCK:, so the endpoint given to
    // Connect is only a filler. The tests that keep the default CODE: and look at the bytes read
    // and write plain frames.
    std::unique_ptr<MessageProcessor> OnSocket(SOCKET s, const std::string& more = "CODE:")
    {
        auto p = std::make_unique<MessageProcessor>("/SOCK:" + std::to_string(s) + " " + more);
        p->Connect("127.0.0.1", 1);
        return p;
    }
};

// Each Receive must take exactly one frame, however the stream joins or splits the bytes.
TEST_F(ProcessorTest, FramingOverASocketPair)
{
    Pair pair;
    auto p = OnSocket(pair.mine);
    ASSERT_EQ(p->connected, 1);
    std::string body(300, 'a');
    body[299] = 'z';
    // An empty answer, a 300-byte answer (read as 254 + 46) and, in the same write, the
    // next frame, which must not be swallowed.
    pair.Write(Frame("") + Frame(body) + Frame("next"));
    // Starts non-empty, so the empty frame has to clear it rather than leave it alone.
    std::string text = "old";
    EXPECT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, body);
    EXPECT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, "next");

    // The header in two pieces.
    std::string f = Frame(std::string("x\0y", 3));
    // The body holds a zero byte, so a result cut at a C string end would have 1 character instead
    // of 3. Only the first length byte is sent now.
    pair.Write(f.substr(0, 1));
    // The delay gives Receive time to block with half a header before the rest arrives.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pair.Write(f.substr(1));
    });
    EXPECT_EQ(p->Receive(text), 1);
    late.join();
    EXPECT_EQ(text, std::string("x\0y", 3));

    // Closed between header and body.
    pair.Write(std::string("\0\x05", 2) + "ab");
    pair.ClosePeer();
    EXPECT_EQ(p->Receive(text), 0);
    EXPECT_EQ(p->connected, 0);
    // With connected at 0 a further call fails too, instead of waiting.
    EXPECT_EQ(p->Receive(text), 0);
}

TEST_F(ProcessorTest, SendPadsAndRefusesWhatTheLengthCannotHold)
{
    Pair pair;
    auto p = OnSocket(pair.mine);
    // 65536 is one more than the 2-byte length can hold. The text is refused before it costs the
    // connection, so connected stays 1.
    EXPECT_EQ(p->Send(std::string(65536, 'x')), 0);
    EXPECT_EQ(p->connected, 1);
    EXPECT_EQ(p->Send("PING"), 1);
    p.reset(); // sends End Game.
    pair.CloseMine();
    FrameDecoder d;
    d.Feed(pair.ReadAll());
    auto ping = d.Next();
    ASSERT_TRUE(ping);
    // Up to 14 blanks follow the 4 letters, so the size lies between 4 and 18 and the tail is
    // checked for blanks instead of an exact text.
    EXPECT_GE(ping->size(), 4u);
    EXPECT_LE(ping->size(), 18u);
    EXPECT_EQ(ping->substr(0, 4), "PING");
    EXPECT_EQ(ping->find_first_not_of(' ', 4), std::string::npos);
    auto end = d.Next();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->substr(0, 11), "End Game.\r\n");
    // The refused text left no frame of its own on the wire.
    EXPECT_FALSE(d.Next());
}

TEST_F(ProcessorTest, ServerMessageIsSplitOff)
{
    Pair pair;
    auto p = OnSocket(pair.mine);
    // Three cases in a row: a text after the word MESSAGE, no such word, and the word with nothing
    // after it. One blank after the word is dropped, while trailing blanks are kept.
    pair.Write(Frame("OK,1,2MESSAGE Hello there   ") + Frame("OK,3") + Frame("OKMESSAGE"));
    std::string text;
    ASSERT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, "OK,1,2");
    EXPECT_EQ(p->serverMessage, "Hello there   ");
    ASSERT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, "OK,3");
    // An answer without a message leaves the earlier one standing; the bare word below empties it.
    EXPECT_EQ(p->serverMessage, "Hello there   ");
    ASSERT_EQ(p->Receive(text), 1);
    EXPECT_EQ(text, "OK");
    EXPECT_EQ(p->serverMessage, "");
}

TEST_F(ProcessorTest, CloseSendsOneEnciphededFrame)
{
    corveltest::TempDir dir;
    std::string path = dir.File("VIRU.BMG");
    key_scheme::WriteInstalledRecordFile(path);
    // The last argument is the key material the processor takes up at connection. The test derives
    // the same key from it and 1001 below.
    CRecordFile(path).Create("bob", "1001", "", "", "4sessionkey");
    Pair pair;
    auto p = OnSocket(pair.mine, "/NAME:bob /PATH:" + path);
    ASSERT_TRUE(p->cipher->HasKey()); // field 3 at connection
    p.reset();
    pair.CloseMine();
    FrameDecoder d;
    d.Feed(pair.ReadAll());
    auto body = d.Next();
    ASSERT_TRUE(body);
    EXPECT_NE(body->substr(0, 9), "End Game.");
    // A fresh cipher keyed from the same record has to bring the farewell back, which proves that
    // the right material and rounds were used and that the frame can be read from the cipher's
    // starting state.
    SessionCipher c;
    auto k = key_scheme::DeriveKey("4sessionkey", "1001");
    c.SetKey(k->text, k->rounds);
    c.Decipher(*body);
    EXPECT_EQ(body->substr(0, 11), "End Game.\r\n");
    EXPECT_FALSE(d.Next());
}

TEST_F(ProcessorTest, SelectKeyRules)
{
    corveltest::TempDir dir;
    std::string path = dir.File("VIRU.BMG");
    key_scheme::WriteInstalledRecordFile(path);
    // Three kinds of material for the fields asked for below: field 1 starts with the digit 0,
    // field 2 is usable and field 3 is empty.
    CRecordFile(path).Create("bob", "1001", "0bad", "userkey", "");
    MessageProcessor p("/STLNE /PATH:" + path);
    p.Init(0, "", 0);
    EXPECT_EQ(p.SelectKey("login", 1), 0); // local mode: the cipher is off
    // Port 0 keeps Connect from reaching anything, so the key rules are tested with the cipher on
    // and no server.
    MessageProcessor q("/NAME:bob /PORT:0 /PATH:" + path);
    q.Connect("127.0.0.1", 1);
    EXPECT_EQ(q.connected, 0);
    EXPECT_EQ(q.SelectKey("login", 1), 1);
    EXPECT_EQ(q.cipher->Rounds(), 7);
    EXPECT_EQ(q.SelectKey("bob", 1), 0); // round digit 0
    EXPECT_EQ(q.cipher->Rounds(), 7);    // and nothing changed
    EXPECT_EQ(q.SelectKey("bob", 3), 0); // empty material
    EXPECT_EQ(q.SelectKey("nobody", 2), 0);
    EXPECT_EQ(q.SelectKey("bob", 2), 1);
    // 6 instead of the earlier 7 shows that the new key has taken over.
    EXPECT_EQ(q.cipher->Rounds(), 6);
}

TEST_F(ProcessorTest, BadEndpointsConnectNowhere)
{
    Listener l;
    const std::string port = std::to_string(l.port);
    // Port 0, a port one above 65535, a port that is no number, a host name and an address of
    // three parts.
    for (const std::string& line : std::vector<std::string>{
             "/PORT:0 /IPADR:127.0.0.1", "/PORT:65536 /IPADR:127.0.0.1", "/PORT:x /IPADR:127.0.0.1",
             "/PORT:" + port + " /IPADR:localhost", "/PORT:" + port + " /IPADR:127.0.0"}) {
        MessageProcessor p(line);
        // The default is the working listener, so a result of 0 proves that a bad value on the
        // line is not quietly replaced by the default.
        EXPECT_EQ(p.Connect("127.0.0.1", l.port), 0) << line;
        std::string t;
        EXPECT_EQ(p.Send("x"), 0);
        EXPECT_EQ(p.Receive(t), 0);
    }
    // Now the line is good and the default useless; the case after it has neither switch and must
    // take the default.
    MessageProcessor good("/PORT:" + port + " /IPADR:127.0.0.1");
    EXPECT_EQ(good.Connect("1.2.3.4", 1), 1);
    MessageProcessor fallback("/NAME:x");
    EXPECT_EQ(fallback.Connect("127.0.0.1", l.port), 1);
    MessageProcessor notRead("/PORT:1 /IPADR:1.2.3.4");
    EXPECT_EQ(notRead.Open(0, "127.0.0.1", l.port, nullptr, 0, 0), 1); // readEndpoint 0 ignores them
}

TEST_F(ProcessorTest, LocalMode)
{
    MessageProcessor p("/NAME:bob /STLNE");
    ASSERT_EQ(p.Init(0, "", 0), 1);
    EXPECT_EQ(p.cipherOn, 0);
    std::string t;
    // Without a local server Send still reports 1, and the trouble shows only in the text that
    // Receive returns.
    EXPECT_EQ(p.Send("ALPHA 1"), 1);
    p.Receive(t);
    EXPECT_EQ(t, "Message Processor Not Initialized!");
    CLocalCasinoServer server;
    p.localServer = &server;
    p.Send("ALPHA 1 2.20");
    EXPECT_EQ(p.lastAnswerFresh, 1);
    p.Receive(t);
    std::string alpha = t;
    EXPECT_EQ(alpha.substr(0, 3), "OK,");
    p.Send("secret"); // no rule: the previous answer stands
    EXPECT_EQ(p.lastAnswerFresh, 0);
    p.Receive(t);
    EXPECT_EQ(t, alpha);
}

TEST_F(ProcessorTest, WaitWindowFromOpen)
{
    Listener l;
    MessageProcessor p("");
    ASSERT_EQ(p.Open(0, "127.0.0.1", l.port, wnd, 76, 14), 1);
    SOCKET peer = l.Accept();
    ASSERT_EQ(p.waitActive, 1);
    // Holds as long as no test has installed a factory of its own.
    auto* w = dynamic_cast<RecordingWaitWindow*>(p.waitWnd.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win::GetDlgCtrlID(w->Window()), kWaitWndId);
    win::RECT r;
    win::GetClientRect(w->Window(), &r);
    // The client area equals the full 31 x 5 because the window has no border.
    EXPECT_EQ(r.right - r.left, 31);
    EXPECT_EQ(r.bottom - r.top, 5);
    p.Send("x");
    // One blocking call makes one Start and one matching Stop.
    EXPECT_EQ(w->starts, 1);
    EXPECT_EQ(w->stops, 1);
    win::closesocket(peer);
}

// The blocking hook keeps timers going while Receive waits on a slow peer; a timer
// that cancels the call fails it.
TEST_F(ProcessorTest, TimerCancelsABlockedReceive)
{
    // On the virtual clock the 200 ms timer fires after ten advances of 20, about 10 ms of real
    // time. A separate thread must advance it, since this one is blocked in Receive.
    win::clock::SetVirtual(true);
    std::atomic<bool> done{false};
    std::thread advance([&] {
        while (!done) {
            win::clock::Advance(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    {
        Pair pair;
        auto p = OnSocket(pair.mine);
        // Sits on the other end of the same pair and gets nothing through, so p has no data to
        // receive and stays blocked.
        auto other = OnSocket(pair.peer);
        int ticks = 0, nested = -1, otherConnected = -1, cancelOther = -1, cancel = -1;
        OnMessage() = [&](win::UINT m, win::WPARAM) {
            if (m != win::WM_TIMER)
                return;
            if (++ticks == 2) {
                nested = other->Send("nested"); // another processor while this one blocks
                otherConnected = other->connected;
                cancelOther = other->CancelBlocking(); // not its call: nothing happens
            }
            if (ticks == 3)
                cancel = p->CancelBlocking();
        };
        ASSERT_NE(win::SetTimer(wnd, 1, 200, nullptr), 0u);
        std::string text;
        EXPECT_EQ(p->Receive(text), 0);
        win::KillTimer(wnd, 1);
        // The third tick cancels, and no fourth is dispatched before Receive returns.
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(nested, 0);
        // The nested Send is refused because this thread already has a blocking call running; the
        // refusal does not cost the connection.
        EXPECT_EQ(otherConnected, 1);
        // 1 means the processor had no call of its own to cancel, 0 that its call was cancelled.
        EXPECT_EQ(cancelOther, 1);
        EXPECT_EQ(cancel, 0);
        EXPECT_EQ(p->connected, 0);
        EXPECT_EQ(p->CancelBlocking(), 1);
        other.reset();
    }
    done = true;
    // Joined before the clock returns to real time, so that no late Advance follows the switch.
    advance.join();
    win::clock::SetVirtual(false);
}

TEST_F(ProcessorTest, NestedSendReturnsZeroAndTheOuterCallCompletes)
{
    Pair pair;
    Listener l;
    MessageProcessor outer("/PORT:" + std::to_string(l.port) + " /IPADR:127.0.0.1 CODE:");
    ASSERT_EQ(outer.Connect("", 0), 1);
    SOCKET peer = l.Accept();
    auto inner = OnSocket(pair.mine);
    // -1 means the nested call has not run yet. This thread writes it and the answering thread
    // polls it, hence the atomic.
    std::atomic<int> nested{-1};
    OnMessage() = [&](win::UINT m, win::WPARAM) {
        if (m == win::WM_USER + 5)
            nested = inner->Send("inner");
    };
    // Posted before Receive blocks, so the blocking hook finds it in the queue and dispatches it
    // inside the outer call.
    win::PostMessage(wnd, win::WM_USER + 5, 0, 0);
    // The answer comes from another thread once the nested call is done (a socket call
    // of this thread would be refused while the outer one blocks).
    std::thread answer([&] {
        while (nested == -1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::string f = Frame("answer");
        win::send(peer, f.data(), static_cast<int>(f.size()), 0);
    });
    std::string text;
    EXPECT_EQ(outer.Receive(text), 1);
    answer.join();
    EXPECT_EQ(text, "answer");
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(inner->connected, 1);
    win::closesocket(peer);
}

TEST_F(ProcessorTest, ClosingOneProcessorKeepsTheOthersHook)
{
    Listener l;
    auto a = std::make_unique<MessageProcessor>("CODE:");
    auto b = std::make_unique<MessageProcessor>("CODE:");
    ASSERT_EQ(a->Connect("127.0.0.1", l.port), 1);
    ASSERT_EQ(b->Connect("127.0.0.1", l.port), 1);
    a.reset();
    // The call returns the hook it replaces, which is how the test sees that b's hook outlived a.
    win::FARPROC previous = win::WSASetBlockingHook(PumpOneMessage);
    EXPECT_EQ(previous, &PumpOneMessage);
    b.reset();
    // With the last processor gone the hook is no longer installed. This check puts it back, so
    // the line below has to remove it.
    EXPECT_NE(win::WSASetBlockingHook(PumpOneMessage), &PumpOneMessage);
    win::WSAUnhookBlockingHook();
}

} // namespace
