// Address and host-name texts from outside: inet_addr and the name check never read
// past the text and agree with each other on dotted addresses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/host_names.h"
#include "platform/net/winsock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = win::net::detail::ParseDottedAddress(text);
    win::u_long viaApi = win::inet_addr(text.c_str());
    if (text.find('\0') == std::string::npos && parsed && *parsed != viaApi)
        __builtin_trap();
    if (parsed) {
        win::in_addr a;
        a.s_addr = *parsed;
        std::string back = win::inet_ntoa(a);
        if (win::net::detail::ParseDottedAddress(back) != parsed)
            __builtin_trap();
    }
    (void)win::net::detail::IsValidHostName(text);
    return 0;
}
