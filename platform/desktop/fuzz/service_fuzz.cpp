// Random frames from two peers into the service's rules: nothing may crash, and a
// peer that sent something malformed is closed.
#include <cstddef>
#include <cstdint>

#include "platform/desktop/protocol.h"
#include "platform/desktop/service.h"

using namespace win::desk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ServiceCore core;
    const uint32_t pids[2] = {100, 200};
    ServiceCore::PeerId peers[2];
    bool open[2] = {true, true};
    for (int i = 0; i < 2; ++i) {
        peers[i] = core.Connect(pids[i]);
        Frame h = Make(Kind::Hello);
        h.f[hello::Pid].n = pids[i];
        h.f[hello::Role].n = static_cast<uint32_t>(i);
        auto b = Encode(h);
        core.Receive(peers[i], b.data(), b.size());
    }
    // Chunks: one byte says which peer and how long, then the bytes.
    size_t pos = 0;
    uint64_t now = 0;
    while (pos < size) {
        uint8_t head = data[pos++];
        int who = head & 1;
        size_t len = std::min<size_t>((head >> 1) + 1, size - pos);
        if (open[who] && !core.Receive(peers[who], data + pos, len)) {
            core.Disconnect(peers[who]);
            open[who] = false;
        }
        pos += len;
        core.Tick(now += 7);
        core.TakeOutput();
    }
    return 0;
}
