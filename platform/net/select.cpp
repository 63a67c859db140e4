/*
 * Implements Winsock's select over poll. The sets are merged into one entry per socket with the
 * conditions wanted, a look at all entries fills in what each one got, and each set is then cut
 * down to the sockets that got its condition. A zero timeout takes a single look; otherwise the
 * blocking wait repeats the look until something is ready or the wait fails. Connect state lives
 * in the shared records and is used under TableMutex, while poll runs without the lock.
 */
#include "platform/net/net_internal.h"

#include <poll.h>
#include <vector>

#include "platform/kernel/clock.h"

namespace win {
namespace {

using namespace net::detail;

enum Want : short { kRead = 1, kWrite = 2, kExcept = 4 };

struct Entry {
    SOCKET s;
    // Sharing ownership keeps the record alive if another thread closes the socket and drops it
    // from the table during the wait.
    std::shared_ptr<SocketRecord> r;
    short want = 0;
    short got = 0;
};

// One look at every socket, waiting at most ms. Returns how many entries are ready.
int LookOnce(std::vector<Entry>& entries, int ms)
{
    std::vector<::pollfd> fds;
    fds.reserve(entries.size());
    int ready = 0;
    {
        std::lock_guard g(TableMutex());
        for (auto& e : entries) {
            e.got = 0;
            short ev = 0;
            if (e.r->connect == ConnectState::Pending) {
                ev = POLLOUT; // the connect's outcome
            } else if (e.r->connect == ConnectState::Done && e.r->connectError != 0 && !e.r->connected) {
                e.got = (e.want & kExcept); // a failed connect stays in the exception set
            } else {
                if (e.want & kRead)
                    ev |= POLLIN;
                if (e.want & kWrite)
                    ev |= POLLOUT;
            }
            if (e.got)
                ++ready;
            // A socket whose answer is known already is left out of the poll.
            fds.push_back({ev != 0 ? e.r->fd : -1, ev, 0});
        }
    }
    // An answer already found turns the wait into a bare check: the other sockets are still looked
    // at, but the call is not held up.
    int n = ::poll(fds.data(), fds.size(), ready > 0 ? 0 : ms);
    if (n <= 0)
        return ready;
    std::lock_guard g(TableMutex());
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        short rev = fds[i].revents;
        if (rev == 0 || (rev & POLLNVAL))
            continue;
        // A finished connect counts as writable when it worked and as an exception when it failed;
        // a socket wanted only for reading gets nothing from this look.
        if (e.r->connect == ConnectState::Pending) {
            ResolveConnectLocked(*e.r);
            if (e.r->connected)
                e.got = e.want & kWrite;
            else
                e.got = e.want & kExcept;
        } else {
            if ((e.want & kRead) && (rev & (POLLIN | POLLHUP | POLLERR)))
                e.got |= kRead;
            if ((e.want & kWrite) && (rev & (POLLOUT | POLLERR)))
                e.got |= kWrite;
        }
        if (e.got)
            ++ready;
    }
    return ready;
}

bool AddSet(const fd_set* set, short want, std::vector<Entry>& entries)
{
    if (!set)
        return true;
    if (set->fd_count > static_cast<u_int>(net::value::kFdSetSize))
        return false;
    for (u_int i = 0; i < set->fd_count; ++i) {
        SOCKET s = set->fd_array[i];
        auto it = entries.begin();
        for (; it != entries.end() && it->s != s; ++it) {
        }
        // A socket listed in the read and write sets gets one entry with want 3, so it is polled
        // once and has one answer.
        if (it != entries.end()) {
            it->want |= want;
            continue;
        }
        auto r = Find(s);
        if (!r)
            return false;
        entries.push_back({s, r, want, 0});
    }
    return true;
}

void Keep(fd_set* set, short want, const std::vector<Entry>& entries)
{
    if (!set)
        return;
    // Compacts the array in place: kept never passes i, so no unread slot is overwritten, and
    // entries are unique per socket, so a slot is kept at most once.
    u_int kept = 0;
    for (u_int i = 0; i < set->fd_count; ++i)
        for (const auto& e : entries)
            if (e.s == set->fd_array[i] && (e.got & want))
                set->fd_array[kept++] = set->fd_array[i];
    set->fd_count = kept;
}

} // namespace

int select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout)
{
    if (int e = CheckCall())
        return Fail(e);
    if (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0))
        return Fail(WSAEINVAL);
    std::vector<Entry> entries;
    if (!AddSet(readfds, kRead, entries) || !AddSet(writefds, kWrite, entries) ||
        !AddSet(exceptfds, kExcept, entries))
        return Fail(WSAENOTSOCK);
    if (entries.empty())
        return Fail(WSAEINVAL);

    int ready = 0;
    bool poll = timeout && timeout->tv_sec == 0 && timeout->tv_usec == 0;
    if (poll) {
        ready = LookOnce(entries, 0);
    } else {
        // A select that waits is a blocking call: the hook runs meanwhile.
        uint64_t safety = SafetyDeadline();
        uint64_t own = clock::kForever;
        // 2 s and 500000 us become now + 2500 ms; a remainder below a millisecond is dropped.
        if (timeout)
            own = clock::NowMs() + static_cast<uint64_t>(timeout->tv_sec) * 1000 +
                  static_cast<uint64_t>(timeout->tv_usec) / 1000;
        uint64_t deadline = own < safety ? own : safety;
        int e = BlockingWait([&](int ms) { return (ready = LookOnce(entries, ms)) > 0; }, nullptr, deadline);
        // Running out of the caller's own timeout is a normal result of 0; a safety deadline that
        // comes earlier is reported as an error.
        if (e == WSAETIMEDOUT && deadline == own)
            ready = 0;
        else if (e != 0)
            return Fail(e);
    }
    // After a timeout no entry has got anything, so the sets passed in come back empty. The error
    // returns above leave them untouched.
    Keep(readfds, kRead, entries);
    Keep(writefds, kWrite, entries);
    Keep(exceptfds, kExcept, entries);
    return ready;
}

} // namespace win
