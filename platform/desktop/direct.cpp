/*
 * Checks the frames of a direct connection one by one, with the first required to be a matching
 * Hello unless the constructor was told it is settled.
 */
#include "platform/desktop/direct.h"

namespace win::desk {

// For desktop "/tmp/d" and process 4242 this gives "/tmp/d.4242".
std::string DirectPath(const std::string& desktopPath, uint32_t pid)
{
    return desktopPath + "." + std::to_string(pid);
}

DirectPeer::Verdict DirectPeer::Check(const Frame& f)
{
    if (!hello_) {
        if (f.kind != Kind::Hello || f.U32(hello::Pid) != pid_ ||
            f.U32(hello::Role) != static_cast<uint32_t>(Role::Program))
            return Verdict::Bad;
        hello_ = true;
        return Verdict::Hello;
    }
    // A second Hello lands in the default case and is refused.
    switch (f.kind) {
    case Kind::Call: {
        auto op = static_cast<Op>(f.U32(call::Op));
        if (op != Op::Send && op != Op::Post)
            return Verdict::Bad;
        // A window handle names its process in the upper half.
        if (f.U64(call::Hwnd) == 0)
            return Verdict::Bad;
        return Verdict::Call;
    }
    case Kind::Result:
        if (f.U32(result::Status) > static_cast<uint32_t>(Status::Refused))
            return Verdict::Bad;
        return Verdict::Result;
    default:
        return Verdict::Bad;
    }
}

uint64_t DirectPeer::SenderWindow(uint64_t hwnd) const
{
    // For process 4242 (0x1092), 0x0000109200000007 passes, while a handle with another upper half
    // becomes 0.
    return static_cast<uint32_t>(hwnd >> 32) == pid_ ? hwnd : 0;
}

} // namespace win::desk
