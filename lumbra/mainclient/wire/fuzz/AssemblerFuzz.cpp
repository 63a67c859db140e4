// Any bytes as a stream of packets, cut where the first byte says: every packet that
// comes out has a body within bounds, and nothing is read past a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lumbra/mainclient/wire/PacketAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace lumbra::mainclient;
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    --size;
    PacketAssembler a;
    std::size_t at = 0;
    while (at < size) {
        std::size_t used = 0;
        const std::size_t n = std::min(chunk, size - at);
        const auto step = a.Feed(std::span<const char>(bytes + at, n), used);
        at += used;
        if (step == PacketAssembler::Step::Complete) {
            const auto body = a.Body();
            if (body.empty() || body.size() > kBodyMax)
                std::abort();
            if (const auto text = a.BodyText(); text && text->size() >= body.size())
                std::abort();
            a.NextPacket();
        } else if (step != PacketAssembler::Step::More) {
            if (a.Wanted() != 0)
                std::abort();
            break;
        } else if (used == 0) {
            std::abort(); // More must take bytes
        }
    }
    return 0;
}
