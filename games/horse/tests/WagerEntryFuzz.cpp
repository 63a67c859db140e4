// The wager dialog's text: any bytes of any length. The reading must match the C
// library's saturating conversion and the wager must stay inside the account.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/horse/WagerEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int64_t value = horse::ParseWagerEntry(text);

    // The C library reads up to a NUL; a copy with one gives it the same text.
    std::string copy(text.substr(0, text.find('\0')));
    errno = 0;
    long long expected = std::strtoll(copy.c_str(), nullptr, 10);
    if (value != expected)
        std::abort();

    int32_t account = size > 0 ? static_cast<int32_t>(data[0]) * 40000 : 1000;
    int32_t wager = horse::WagerFromEntry(text, account);
    if (wager < 0 || wager > account)
        std::abort();
    return 0;
}
