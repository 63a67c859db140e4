// Any text as a BETLIST: an accepted list holds only spots 32 to 185, each at least 1,
// and its total is their sum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/ro/server/BetList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto list = lumbra::ro::ReadBetList(text.c_str());
    if (!list)
        return 0;
    int64_t sum = 0;
    for (int id = 0; id < lumbra::ro::kSpotCount; ++id) {
        int32_t bet = list->bets[id];
        if (bet == 0)
            continue;
        if (!lumbra::ro::IsBetSpot(id) || bet < 1)
            std::abort();
        sum += bet;
    }
    if (sum != list->total)
        std::abort();
    return 0;
}
