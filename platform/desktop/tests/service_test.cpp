/*
 * Drives ServiceCore without sockets: the tests connect peers under made-up process ids, feed it
 * encoded frames through Receive and read what it queued with TakeOutput. A false from Receive
 * means the peer broke the rules; the service loop then drops it. Output for all peers sits in one
 * queue, so the tests empty it before a step whose answers they want to look at.
 */
#include <gtest/gtest.h>

#include "platform/desktop/service.h"

using namespace win::desk;

namespace {

// The process id fills the upper 32 bits and the serial the lower: Handle(20, 0x100) is
// 0x0000001400000100. A handle alone therefore tells which process it belongs to.
uint64_t Handle(uint32_t pid, uint32_t serial)
{
    return (uint64_t{pid} << 32) | serial;
}

// A service core with peers that speak through whole frames.
class Core : public ::testing::Test {
public:
    ServiceCore core;

    // Connect gets the pid here as the service loop passes the one the kernel reported, and Hello
    // has to state the same one. A Request sent before Hello is refused, so tests join their peers
    // first.
    ServiceCore::PeerId Join(uint32_t pid, Role role = Role::Program)
    {
        ServiceCore::PeerId p = core.Connect(pid);
        Frame h = Make(Kind::Hello);
        h.f[hello::Pid].n = pid;
        h.f[hello::Role].n = static_cast<uint32_t>(role);
        EXPECT_TRUE(Feed(p, h));
        return p;
    }
    bool Feed(ServiceCore::PeerId p, const Frame& f)
    {
        auto b = Encode(f);
        return core.Receive(p, b.data(), b.size());
    }
    bool Register(ServiceCore::PeerId p, uint64_t hwnd, const char* cls, uint32_t thread = 1)
    {
        Frame u = Make(Kind::WindowUpdate);
        u.f[update::Hwnd].n = hwnd;
        u.f[update::Thread].n = thread;
        u.f[update::Class].s = cls;
        return Feed(p, u);
    }
    // The frames that went to a peer.
    std::vector<Frame> To(ServiceCore::PeerId p)
    {
        // Taking the output empties it for every peer, so frames meant for others are lost here;
        // look at one peer per step.
        std::vector<Frame> out;
        for (auto& o : core.TakeOutput())
            if (o.to == p)
                out.push_back(*Decode(std::span<const uint8_t>(o.bytes).subspan(4)));
        return out;
    }
    Frame Request(Ask what, const std::string& a = {}, uint32_t flags = 0, uint64_t hwnd = 0)
    {
        Frame r = Make(Kind::Request);
        r.f[request::Id].n = 9;
        r.f[request::What].n = static_cast<uint32_t>(what);
        r.f[request::A].s = a;
        r.f[request::Flags].n = flags;
        r.f[request::Hwnd].n = hwnd;
        return r;
    }
};

} // namespace

TEST_F(Core, RefusesPeersThatLieOrBreakTheProtocol)
{
    struct Case {
        const char* what;
        bool (*act)(Core&, ServiceCore::PeerId);
    };
    const Case cases[] = {
        {"hello with another process id",
         [](Core& t, ServiceCore::PeerId p) {
             Frame h = Make(Kind::Hello);
             h.f[hello::Pid].n = 999;
             return t.Feed(p, h);
         }},
        {"a frame before hello",
         [](Core& t, ServiceCore::PeerId p) { return t.Feed(p, t.Request(Ask::List)); }},
        {"garbage bytes",
         [](Core& t, ServiceCore::PeerId p) {
             const uint8_t junk[] = {3, 0, 0, 0, 0x55, 0x55, 0x55};
             return t.core.Receive(p, junk, sizeof junk);
         }},
    };
    for (const Case& c : cases) {
        // A new peer for each case, so that one refusal cannot bring about the next.
        ServiceCore::PeerId p = core.Connect(10);
        EXPECT_FALSE(c.act(*this, p)) << c.what;
        core.Disconnect(p);
    }
    // After hello: another process's window, or a frame only the service sends.
    ServiceCore::PeerId a = Join(10);
    EXPECT_FALSE(Register(a, Handle(11, 0x100), "X"));
    ServiceCore::PeerId b = Join(12);
    EXPECT_FALSE(Feed(b, Make(Kind::Result)));
    EXPECT_EQ(core.WindowCount(), 0u);
}

TEST_F(Core, AtomsAndFindAreDesktopWide)
{
    ServiceCore::PeerId a = Join(10), b = Join(20);
    ASSERT_TRUE(Register(b, Handle(20, 0x100), "MainClientWindowClass"));
    // Clears what joining and registering may have queued, so that out[0] and out[1] below are the
    // two answers in the order asked.
    core.TakeOutput();
    ASSERT_TRUE(Feed(a, Request(Ask::Atom, "-=! single message idstring !=-")));
    ASSERT_TRUE(Feed(b, Request(Ask::Atom, "-=! SINGLE message idstring !=-")));
    auto out = core.TakeOutput();
    ASSERT_EQ(out.size(), 2u);
    auto atomA = Decode(std::span<const uint8_t>(out[0].bytes).subspan(4))->I64(answer::Value);
    auto atomB = Decode(std::span<const uint8_t>(out[1].bytes).subspan(4))->I64(answer::Value);
    EXPECT_EQ(atomA, atomB);
    // String atoms on Windows start at 0xC000; lower numbers are integer atoms.
    EXPECT_GE(atomA, 0xC000);

    ASSERT_TRUE(Feed(a, Request(Ask::Find, "mainclientwindowclass", kHasClass)));
    auto found = To(a);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].U64(answer::Value), Handle(20, 0x100));

    // The process goes: its windows leave the registry.
    core.Disconnect(b);
    ASSERT_TRUE(Feed(a, Request(Ask::Find, "mainclientwindowclass", kHasClass)));
    EXPECT_EQ(To(a)[0].U64(answer::Value), 0u);
}

TEST_F(Core, CallsEndWithTheTargetAndOnlyTheTargetAnswers)
{
    ServiceCore::PeerId a = Join(10), b = Join(20), c = Join(30);
    ASSERT_TRUE(Register(b, Handle(20, 0x100), "B"));
    core.TakeOutput();
    Frame call = Make(Kind::Call);
    call.f[call::Id].n = 5;
    call.f[call::Op].n = static_cast<uint32_t>(Op::Send);
    call.f[call::Hwnd].n = Handle(20, 0x100);
    call.f[call::SenderHwnd].n = Handle(30, 0x100); // not the caller's window
    ASSERT_TRUE(Feed(a, call));
    auto delivered = To(b);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].U32(deliver::SenderPid), 10u);
    // The core takes the sender's pid from the connection and puts 0 in place of the foreign
    // window handle.
    EXPECT_EQ(delivered[0].U64(deliver::SenderHwnd), 0u);

    // Someone else's reply is ignored.
    Frame r = Make(Kind::Reply);
    // The reply carries the id from the delivered frame, so its sender is the one thing wrong with
    // it. Receive still returns true: a stray reply does not cost the peer its connection.
    r.f[reply::Id] = delivered[0].f[deliver::Id];
    r.f[reply::Result].n = 1;
    ASSERT_TRUE(Feed(c, r));
    EXPECT_TRUE(To(a).empty());

    // The target dies mid-call: the caller hears at once.
    core.Disconnect(b);
    auto res = To(a);
    ASSERT_EQ(res.size(), 1u);
    // The caller gets back its own id 5, whatever id the delivery carried.
    EXPECT_EQ(res[0].U32(result::Id), 5u);
    EXPECT_EQ(res[0].U32(result::Status), static_cast<uint32_t>(Status::Gone));
}

TEST_F(Core, IntroducesProgramsAndSaysWhichListen)
{
    ServiceCore::PeerId a = Join(10), b = Join(20), c = Join(30), robot = Join(40, Role::Automation);
    ASSERT_TRUE(Feed(b, Request(Ask::Listening)));
    ASSERT_TRUE(Feed(robot, Request(Ask::Listening))); // no program: ignored
    core.TakeOutput();
    EXPECT_EQ(core.ListeningPid(b), 20u);
    EXPECT_EQ(core.ListeningPid(c), 0u);
    EXPECT_EQ(core.ListeningPid(robot), 0u);

    struct Case {
        const char* what;
        ServiceCore::PeerId from;
        uint64_t hwnd;
        uint64_t pid, listens;
    };
    // Introduce goes by the process id in the handle's upper half: no window is registered in this
    // test, yet Handle(30, 0x100) yields 30.
    const Case cases[] = {
        {"a program that listens", a, Handle(20, 0x100), 20, 1},
        {"a program that does not", a, Handle(30, 0x100), 30, 0},
        {"no such program", a, Handle(50, 0x100), 0, 0},
        {"itself", b, Handle(20, 0x100), 0, 0},
        {"asked by automation", robot, Handle(20, 0x100), 0, 0},
    };
    for (const Case& t : cases) {
        ASSERT_TRUE(Feed(t.from, Request(Ask::Introduce, {}, 0, t.hwnd))) << t.what;
        auto ans = To(t.from);
        ASSERT_EQ(ans.size(), 1u) << t.what;
        EXPECT_EQ(ans[0].U64(answer::Value), t.pid) << t.what;
        EXPECT_EQ(ans[0].U64(answer::Value2), t.listens) << t.what;
    }
    // A program that has gone is introduced to nobody.
    core.Disconnect(b);
    // The same question was answered with 20 in the table above, so the 0 comes from the
    // disconnect.
    ASSERT_TRUE(Feed(a, Request(Ask::Introduce, {}, 0, Handle(20, 0x100))));
    EXPECT_EQ(To(a)[0].U64(answer::Value), 0u);
}
