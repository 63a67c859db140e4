// Checks of the address and host-name texts the programs pass in. Internal to
// platform/net; the fuzz target drives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace win::net::detail {

// An IPv4 address in the forms inet_addr takes: one to four parts separated by
// dots, each decimal, octal (leading 0) or hexadecimal (0x); the last part fills the
// remaining bytes. Network byte order. nullopt for anything else.
std::optional<uint32_t> ParseDottedAddress(std::string_view text);

// A name worth asking the resolver about: at most 253 characters of dot-separated
// labels of 1 to 63 letters, digits, '-' or '_', no label starting or ending with
// '-'; one trailing dot is allowed.
bool IsValidHostName(std::string_view name);

} // namespace win::net::detail
