// DecodeSave over arbitrary bytes: never reads past the buffer, and whatever it
// accepts encodes back to the same rows.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "games/thousand/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto decoded = thousand::DecodeSave(std::span<const uint8_t>(data, size));
    if (!decoded)
        return 0;
    thousand::GameState g;
    thousand::ApplySave(g, *decoded);
    auto bytes = thousand::EncodeSave(g);
    if (!bytes)
        std::abort();
    auto again = thousand::DecodeSave(*bytes);
    if (!again || again->totals != decoded->totals || again->marks != decoded->marks ||
        again->lastOpener != decoded->lastOpener || !(again->surrenderUsed == decoded->surrenderUsed))
        std::abort();
    return 0;
}
