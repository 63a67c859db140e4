/*
 * Checks the rules for a link between two programs by giving DirectPeer hand-made frames, with no
 * socket or service involved. Small builders fill in the fields a case depends on, and a table
 * pairs each sequence of frames with the verdict due for each one. A second test covers which
 * windows a peer may name as sender and how a socket path is formed.
 */
#include <gtest/gtest.h>

#include "platform/desktop/direct.h"

using namespace win::desk;

namespace {

constexpr uint32_t kPid = 4242;

Frame Hello(uint32_t pid, Role role = Role::Program)
{
    Frame h = Make(Kind::Hello);
    h.f[hello::Pid].n = pid;
    h.f[hello::Role].n = static_cast<uint32_t>(role);
    return h;
}

// The default handle has 7 as its process half; passing 0 makes a call to no window.
Frame Call(Op op, uint64_t hwnd = (uint64_t{7} << 32) | 0x100)
{
    Frame c = Make(Kind::Call);
    c.f[call::Op].n = static_cast<uint32_t>(op);
    c.f[call::Hwnd].n = hwnd;
    return c;
}

Frame Result(uint32_t status)
{
    Frame r = Make(Kind::Result);
    r.f[result::Status].n = status;
    return r;
}

} // namespace

TEST(DirectPeer, TakesOnlyItsOwnHelloThenMessagesAndResults)
{
    using V = DirectPeer::Verdict;
    struct Case {
        const char* what;
        bool helloDone;
        std::vector<Frame> frames;
        std::vector<V> verdicts;
    };
    const Case cases[] = {
        {"hello, a send, a post and a result",
         false,
         {Hello(kPid), Call(Op::Send), Call(Op::Post), Result(0)},
         {V::Hello, V::Call, V::Call, V::Result}},
        {"hello naming another process", false, {Hello(kPid + 1)}, {V::Bad}},
        {"hello as automation", false, {Hello(kPid, Role::Automation)}, {V::Bad}},
        {"a call before hello", false, {Call(Op::Send)}, {V::Bad}},
        {"a second hello", false, {Hello(kPid), Hello(kPid)}, {V::Hello, V::Bad}},
        {"automation over a direct link", true, {Call(Op::Capture)}, {V::Bad}},
        {"activation over a direct link", true, {Call(Op::Foreground)}, {V::Bad}},
        {"a call to no window", true, {Call(Op::Send, 0)}, {V::Bad}},
        {"a result of an unknown status", true, {Result(9)}, {V::Bad}},
        {"a frame only the service sends", true, {Make(Kind::Deliver)}, {V::Bad}},
        {"the caller's side needs no hello", true, {Result(1), Call(Op::Send)}, {V::Result, V::Call}},
    };
    for (const Case& c : cases) {
        // One DirectPeer takes all frames of a case, since a verdict depends on whether a hello
        // came before.
        DirectPeer peer(kPid, c.helloDone);
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(peer.Check(c.frames[i]), c.verdicts[i]) << c.what << ", frame " << i;
    }
}

TEST(DirectPeer, NamesOnlyTheSendersOwnWindows)
{
    DirectPeer peer(kPid, true);
    // The upper 32 bits hold the process, here 4242, and the lower ones the window. A handle from
    // any other process comes back as 0.
    uint64_t own = (uint64_t{kPid} << 32) | 0x105;
    EXPECT_EQ(peer.SenderWindow(own), own);
    EXPECT_EQ(peer.SenderWindow((uint64_t{kPid + 1} << 32) | 0x105), 0u);
    EXPECT_EQ(peer.SenderWindow(0), 0u);
    EXPECT_EQ(DirectPath("/run/x/desktop", kPid), "/run/x/desktop.4242");
}
