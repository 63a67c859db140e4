/*
 * Rewrites IPv4 and IPv6 addresses between Winsock's structures and the system's. Each direction
 * copies the bytes into a local structure, writes the other side's family number and carries the
 * remaining fields over unchanged; ports and addresses are in network byte order on both sides, so
 * nothing is swapped. Neither direction sets the thread's last error: a caller has to turn false
 * into one.
 */
#include "platform/net/sockaddr_convert.h"

#include <cstring>
#include <netinet/in.h>

namespace win::net::detail {

// Past the system headers AF_INET and AF_INET6 are the system's macros; Winsock's
// numbers are spelt value::kAfInet and value::kAfInet6 here.

bool ToSystemAddress(const sockaddr* name, int namelen, ::sockaddr_storage& out, socklen_t& outLen)
{
    // The family field has to be readable before it can decide which full length to demand.
    if (!name || namelen < static_cast<int>(sizeof(u_short)))
        return false;
    u_short family = 0;
    std::memcpy(&family, name, sizeof family);
    out = {};
    if (family == value::kAfInet && namelen >= static_cast<int>(sizeof(sockaddr_in))) {
        // Copied rather than cast, since the caller's bytes need not be aligned for this
        // structure.
        sockaddr_in w{};
        std::memcpy(&w, name, sizeof w);
        ::sockaddr_in s{};
        s.sin_family = AF_INET; // the system's
        s.sin_port = w.sin_port;
        s.sin_addr.s_addr = w.sin_addr.s_addr;
        std::memcpy(&out, &s, sizeof s);
        outLen = sizeof s;
        return true;
    }
    if (family == value::kAfInet6 && namelen >= static_cast<int>(sizeof(sockaddr_in6))) {
        sockaddr_in6 w{};
        std::memcpy(&w, name, sizeof w);
        ::sockaddr_in6 s{};
        s.sin6_family = AF_INET6; // the system's
        s.sin6_port = w.sin6_port;
        s.sin6_flowinfo = w.sin6_flowinfo;
        static_assert(sizeof w.sin6_addr == sizeof s.sin6_addr);
        std::memcpy(&s.sin6_addr, &w.sin6_addr, sizeof s.sin6_addr);
        s.sin6_scope_id = w.sin6_scope_id;
        std::memcpy(&out, &s, sizeof s);
        outLen = sizeof s;
        return true;
    }
    return false;
}

bool FromSystemAddress(const ::sockaddr_storage& in, socklen_t inLen, sockaddr* name, int* namelen)
{
    if (!name || !namelen)
        return false;
    if (in.ss_family == AF_INET && inLen >= sizeof(::sockaddr_in)) {
        ::sockaddr_in s;
        std::memcpy(&s, &in, sizeof s);
        // The room is checked before anything is written, so on false name and *namelen keep what
        // the caller had. A buffer sized for IPv4 therefore refuses an IPv6 address instead of
        // receiving part of it.
        if (*namelen < static_cast<int>(sizeof(sockaddr_in)))
            return false;
        sockaddr_in w{};
        w.sin_family = value::kAfInet;
        w.sin_port = s.sin_port;
        w.sin_addr.s_addr = s.sin_addr.s_addr;
        std::memcpy(name, &w, sizeof w);
        *namelen = sizeof w;
        return true;
    }
    if (in.ss_family == AF_INET6 && inLen >= sizeof(::sockaddr_in6)) {
        ::sockaddr_in6 s;
        std::memcpy(&s, &in, sizeof s);
        if (*namelen < static_cast<int>(sizeof(sockaddr_in6)))
            return false;
        sockaddr_in6 w{};
        w.sin6_family = value::kAfInet6;
        w.sin6_port = s.sin6_port;
        w.sin6_flowinfo = s.sin6_flowinfo;
        std::memcpy(&w.sin6_addr, &s.sin6_addr, sizeof w.sin6_addr);
        w.sin6_scope_id = s.sin6_scope_id;
        std::memcpy(name, &w, sizeof w);
        *namelen = sizeof w;
        return true;
    }
    return false;
}

} // namespace win::net::detail
