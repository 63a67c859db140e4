// The frame decoder over arbitrary bytes fed in arbitrary pieces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/casino/wire/Frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    corvel::FrameDecoder d;
    // The first byte picks pieces of 1 to 7 bytes, so frames get split across feeds; with empty
    // input data is not read.
    size_t at = 0, step = size ? data[0] % 7 + 1 : 1;
    while (at < in.size()) {
        d.Feed(in.substr(at, step));
        at += step;
        while (auto body = d.Next())
            if (body->size() > corvel::kMaxFrameBody)
                __builtin_trap();
    }
    // Whatever the encoder accepts must come back byte for byte from a fresh decoder fed in one
    // piece.
    if (auto f = corvel::EncodeFrame(in)) {
        corvel::FrameDecoder e;
        e.Feed(*f);
        if (e.Next() != std::string(in))
            __builtin_trap();
    }
    return 0;
}
