// Winsock addresses to the system's and back, field by field. Internal to platform/net.
#pragma once

#include "platform/net/winsock.h"

#include <sys/socket.h>

namespace win::net::detail {

// false for a family other than AF_INET or AF_INET6, or a length too short for it.
bool ToSystemAddress(const sockaddr* name, int namelen, ::sockaddr_storage& out, socklen_t& outLen);
// Fills name (at most *namelen bytes) and sets *namelen; false when it does not fit.
bool FromSystemAddress(const ::sockaddr_storage& in, socklen_t inLen, sockaddr* name, int* namelen);

} // namespace win::net::detail
