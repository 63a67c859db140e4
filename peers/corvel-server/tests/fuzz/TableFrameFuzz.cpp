// The table port's check of a connection's first frame: whatever it admits names the
// admitted user exactly, and a clear frame passes only when allowed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "peers/corvel-server/Classifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvel;
    static const std::vector<peer::TableCandidate> users = [] {
        std::vector<peer::TableCandidate> u(3);
        u[0].name = "bob";
        u[1].name = "ann";
        u[2].name = "nokey";
        const char* materials[] = {"5abcdefghij0123456789", "3zyxwvutsrqponmlkjihg"};
        const char* ids[] = {"1001", "1002"};
        for (int i = 0; i < 2; ++i)
            if (auto k = key_scheme::DeriveKey(materials[i], ids[i]))
                u[static_cast<size_t>(i)].key.SetKey(k->text, k->rounds);
        return u;
    }();
    if (size == 0)
        return 0;
    // The first byte's low bit is --allow-clear; the rest is the frame's body.
    bool allowClear = data[0] & 1;
    std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
    peer::TableLogin login = peer::CheckTableFrame(in, users, allowClear);
    if (login.user >= static_cast<int>(users.size()) || (login.clear && !allowClear))
        __builtin_trap();
    if (login.user >= 0 && TrimRight(login.text) != "NAME " + users[static_cast<size_t>(login.user)].name)
        __builtin_trap();
    if (login.user < 0 && !login.text.empty())
        __builtin_trap();
    return 0;
}
