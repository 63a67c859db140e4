// Random bytes from another program over a direct connection: cut into frames and
// checked as the receiving program does. Nothing may crash; a refused frame ends it.
#include <cstddef>
#include <cstdint>

#include "platform/desktop/direct.h"
#include "platform/desktop/protocol.h"

using namespace win::desk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the side: the one that connected (hello checked) or not.
    DirectPeer peer(4242, (data[0] & 1) != 0);
    FrameBuffer in;
    // Fed in small pieces, as a socket may hand them over.
    size_t pos = 1;
    while (pos < size) {
        size_t n = std::min<size_t>(1 + data[pos] % 64, size - pos);
        in.Append(data + pos, n);
        pos += n;
        Frame f;
        for (;;) {
            FrameBuffer::Next next = in.Take(f);
            if (next == FrameBuffer::Next::NeedMore)
                break;
            if (next == FrameBuffer::Next::Bad || peer.Check(f) == DirectPeer::Verdict::Bad)
                return 0;
            (void)peer.SenderWindow(f.kind == Kind::Call ? f.U64(call::SenderHwnd) : 0);
        }
    }
    return 0;
}
