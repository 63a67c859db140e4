/*
 * Converts between dotted addresses and numbers and looks up host names, in the shape Winsock
 * programs expect. Text and host records are returned in storage that belongs to the calling
 * thread, so callers free nothing and must copy what they want to keep past the next such call.
 * gethostbyname answers dotted addresses directly; other valid names go to Resolve on a helper
 * thread while BlockingWait keeps the caller's hook running. Failures of the two host calls go
 * through Fail, which records the error for the calling thread.
 */
#include "platform/net/host_names.h"
#include "platform/net/net_internal.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <future>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

using namespace net::detail;

// gethostbyname's answer: the calling thread's until its next call.
struct HostRecord {
    std::string name;
    std::vector<std::array<char, 4>> addresses;
    // Points into `addresses`, as `entry` points into the other members, so they must stay
    // together and unchanged while a caller uses the record.
    std::vector<char*> addressList;
    char* noAliases[1] = {nullptr};
    hostent entry;

    hostent* Fill(std::string n, std::vector<std::array<char, 4>> a)
    {
        // The new values move in before any pointer is taken, since replacing the vector or string
        // could leave earlier pointers dangling.
        name = std::move(n);
        addresses = std::move(a);
        addressList.clear();
        for (auto& x : addresses)
            addressList.push_back(x.data());
        // Callers find the end of the list by this null.
        addressList.push_back(nullptr);
        entry.h_name = name.data();
        entry.h_aliases = noAliases;
        entry.h_addrtype = static_cast<short>(net::value::kAfInet);
        entry.h_length = 4;
        entry.h_addr_list = addressList.data();
        return &entry;
    }
};
thread_local HostRecord tHost;
thread_local char tDotted[16];

// Holds plain values only, so it can pass from the helper thread to the caller after the
// resolver's own list is freed.
struct Lookup {
    int error = 0; // Winsock number
    std::string canonical;
    std::vector<std::array<char, 4>> addresses;
};

// Reports errors in the result and not through Fail: the last error is kept per thread, and this
// runs on the helper thread.
Lookup Resolve(const std::string& name)
{
    Lookup out;
    ::addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type stops the resolver from listing an address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    ::addrinfo* res = nullptr;
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &res);
    if (rc != 0) {
        out.error = rc == EAI_AGAIN  ? WSATRY_AGAIN
                    : rc == EAI_FAIL ? WSANO_RECOVERY
#ifdef EAI_NODATA
                    : rc == EAI_NODATA ? WSANO_DATA
#endif
                    : rc == EAI_MEMORY ? WSAENOBUFS
                                       : WSAHOST_NOT_FOUND;
        return out;
    }
    // The canonical name, when there is one, comes with the first entry; otherwise the name asked
    // for stands in.
    out.canonical = res->ai_canonname ? res->ai_canonname : name;
    for (auto* p = res; p; p = p->ai_next) {
        if (p->ai_family != AF_INET || p->ai_addrlen < sizeof(::sockaddr_in))
            continue;
        ::sockaddr_in sin;
        std::memcpy(&sin, p->ai_addr, sizeof sin);
        std::array<char, 4> a;
        // The four bytes stay in network order, as h_addr_list needs them.
        std::memcpy(a.data(), &sin.sin_addr.s_addr, 4);
        // Repeated addresses are dropped and the resolver's order is kept.
        bool seen = false;
        for (auto& b : out.addresses)
            seen = seen || b == a;
        if (!seen)
            out.addresses.push_back(a);
    }
    ::freeaddrinfo(res);
    // A lookup can succeed and still leave no usable IPv4 address.
    if (out.addresses.empty())
        out.error = WSANO_DATA;
    return out;
}

} // namespace

u_long inet_addr(const char* cp)
{
    if (!cp)
        return INADDR_NONE;
    auto a = ParseDottedAddress(cp);
    return a ? *a : INADDR_NONE;
}

char* inet_ntoa(in_addr in)
{
    unsigned char b[4];
    // The bytes are already in network order in memory, so the first is the first number printed.
    std::memcpy(b, &in.s_addr, 4);
    std::snprintf(tDotted, sizeof tDotted, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return tDotted;
}

int gethostname(char* name, int namelen)
{
    if (int e = CheckCall())
        return Fail(e);
    if (!name || namelen <= 0)
        return Fail(WSAEFAULT);
    // Zeroed and offered one byte short, so the text is terminated even if the system cuts it off.
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return FailErrno();
    size_t len = std::strlen(buf);
    // The terminator counts too: a 3-letter name needs namelen 4. A buffer too small is left
    // untouched.
    if (len + 1 > static_cast<size_t>(namelen))
        return Fail(WSAEFAULT);
    std::memcpy(name, buf, len + 1);
    return 0;
}

hostent* gethostbyname(const char* name)
{
    if (int e = CheckCall()) {
        Fail(e);
        return nullptr;
    }
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    std::string text = name;
    // A dotted address answers for itself, without a lookup.
    if (auto a = ParseDottedAddress(text); a && text.find('.') != std::string::npos) {
        // Text without a dot does not get here even if it parses as a number; it goes on to the
        // name check.
        std::array<char, 4> b;
        std::memcpy(b.data(), &*a, 4);
        return tHost.Fill(text, {b});
    }
    // Names that no resolver could answer are refused here and never sent out.
    if (!IsValidHostName(text)) {
        Fail(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    // The lookup runs on a thread of its own so the caller's hook keeps the windows
    // going; a cancelled lookup finishes there and its answer is dropped.
    std::packaged_task<Lookup()> task([text] { return Resolve(text); });
    // The task owns a copy of the text, and the result's storage is shared by task and future, so
    // the thread can finish after this function has returned. Dropping this future does not wait
    // for the task.
    auto answer = task.get_future();
    std::thread(std::move(task)).detach();
    int e = BlockingWait(
        [&answer](int ms) {
            return answer.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
        },
        nullptr, SafetyDeadline());
    if (e != 0) {
        Fail(e);
        return nullptr;
    }
    // Fetched only after the wait returned 0, so this does not block.
    Lookup got = answer.get();
    if (got.error != 0) {
        Fail(got.error);
        return nullptr;
    }
    return tHost.Fill(got.canonical, std::move(got.addresses));
}

} // namespace win
