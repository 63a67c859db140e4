// Any body as a request, before and after a login: at most one answer, and the balance
// stays a finite amount of 0 or more.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "peers/lumbra-server/Session.h"

namespace {

using namespace lumbra::peer;

struct World {
    std::unique_ptr<Store> store;
    Config config;
    int64_t id = 0;
    World()
    {
        std::string error;
        store = Store::Open(":memory:", error);
        Account a;
        a.login = "ann";
        a.balance = 100.0;
        id = *store->AddAccount(a, "pw");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    int answers = 0;
    Session session(*world.store, world.config, [&](Outgoing) { ++answers; });
    // The first byte's low bit: log in first (an earlier input may have changed the
    // password; then the session stays logged out).
    if (data[0] & 1) {
        session.OnPacket("command=LOGIN&USER=ann&PASSWORD=pw");
        if (answers != 1)
            std::abort();
        answers = 0;
    }
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    session.OnPacket(body);
    if (answers > 1)
        std::abort();
    const auto balance = world.store->Balance(world.id);
    if (!balance || !std::isfinite(*balance) || *balance < 0.0)
        std::abort();
    return 0;
}
