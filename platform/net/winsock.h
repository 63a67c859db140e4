// The Windows Sockets 1.1 calls the programs use, over the system's BSD sockets.
//
// A SOCKET is the descriptor number itself, so a socket handed to a child program
// keeps its number there. Every descriptor the layer touches is non-blocking in the
// system; a "blocking" socket is one whose calls wait here, running the thread's
// blocking hook, so windows keep working while a call waits.
//
// The C library declares some of these names globally as well (u_long, fd_set,
// timeval, linger): code with `using namespace win` names them win:: or takes them
// with a using-declaration.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "platform/kernel/types.h"
#include "platform/net/winsock_errors.h"

namespace win {

using u_char = unsigned char;
using u_short = unsigned short;
using u_int = unsigned int;
using u_long = uint32_t;

using SOCKET = UINT_PTR;
inline constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
inline constexpr int SOCKET_ERROR = -1;

// The values behind the names below. The layer's own sources see the system's socket
// headers, where many of these names are macros with other values, so they use these.
namespace net::value {
inline constexpr int kAfUnspec = 0;
inline constexpr int kAfInet = 2;
inline constexpr int kAfInet6 = 23; // Winsock's number, not the system's
inline constexpr int kSockStream = 1;
inline constexpr int kSockDgram = 2;
inline constexpr int kSomaxconn = 5;
inline constexpr LONG kFionread = static_cast<LONG>(0x4004667Fu);
inline constexpr LONG kFionbio = static_cast<LONG>(0x8004667Eu); // wraps, as it does there
inline constexpr int kSolSocket = 0xffff;
inline constexpr int kIpprotoTcp = 6;
inline constexpr int kSoReuseAddr = 0x0004;
inline constexpr int kSoKeepAlive = 0x0008;
inline constexpr int kSoBroadcast = 0x0020;
inline constexpr int kSoLinger = 0x0080;
inline constexpr int kSoSndBuf = 0x1001;
inline constexpr int kSoRcvBuf = 0x1002;
inline constexpr int kSoError = 0x1007;
inline constexpr int kSoType = 0x1008;
inline constexpr int kTcpNoDelay = 0x0001;
inline constexpr int kMsgOob = 0x1;
inline constexpr int kMsgPeek = 0x2;
inline constexpr int kFdSetSize = 64;
} // namespace net::value

// Address families, socket types and protocols keep Winsock's numbers.
inline constexpr int AF_UNSPEC = net::value::kAfUnspec;
inline constexpr int AF_INET = net::value::kAfInet;
inline constexpr int AF_INET6 = net::value::kAfInet6;
inline constexpr int PF_INET = AF_INET;
inline constexpr int SOCK_STREAM = net::value::kSockStream;
inline constexpr int SOCK_DGRAM = net::value::kSockDgram;
inline constexpr int IPPROTO_IP = 0;
inline constexpr int IPPROTO_TCP = net::value::kIpprotoTcp;
inline constexpr int IPPROTO_UDP = 17;

inline constexpr u_long INADDR_ANY = 0x00000000;
inline constexpr u_long INADDR_LOOPBACK = 0x7f000001;
inline constexpr u_long INADDR_NONE = 0xffffffff;
inline constexpr int SOMAXCONN = net::value::kSomaxconn;

// C records, trivial as the programs expect of them (they clear them with memset).
struct in_addr {
    u_long s_addr; // network byte order
};
struct in6_addr {
    u_char s6_addr[16];
};
struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};
struct sockaddr_in {
    short sin_family;
    u_short sin_port; // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};
struct sockaddr_in6 {
    short sin6_family;
    u_short sin6_port; // network byte order
    u_long sin6_flowinfo;
    in6_addr sin6_addr;
    u_long sin6_scope_id;
};
using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using LPSOCKADDR = sockaddr*;

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
using HOSTENT = hostent;
using LPHOSTENT = hostent*;

struct timeval {
    long tv_sec;
    long tv_usec;
};

struct linger {
    u_short l_onoff;
    u_short l_linger; // seconds
};

// Winsock's fd_set is a counted array of sockets, not a bit map. The C library's
// headers (which <cstdlib> brings in) define the FD_ names as macros for its own bit
// map; they give way here.
#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_ISSET
#undef FD_SET
#undef FD_CLR
inline constexpr int FD_SETSIZE = net::value::kFdSetSize;
struct fd_set {
    u_int fd_count;
    SOCKET fd_array[net::value::kFdSetSize];
};
inline void FD_ZERO(fd_set* set)
{
    set->fd_count = 0;
}
inline int FD_ISSET(SOCKET s, const fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}
inline void FD_SET(SOCKET s, fd_set* set)
{
    if (!FD_ISSET(s, set) && set->fd_count < static_cast<u_int>(net::value::kFdSetSize))
        set->fd_array[set->fd_count++] = s;
}
inline void FD_CLR(SOCKET s, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == s) {
            for (u_int j = i + 1; j < set->fd_count; ++j)
                set->fd_array[j - 1] = set->fd_array[j];
            --set->fd_count;
            return;
        }
    }
}

inline constexpr int WSADESCRIPTION_LEN = 256;
inline constexpr int WSASYS_STATUS_LEN = 128;
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// ioctlsocket commands.
inline constexpr LONG FIONREAD = net::value::kFionread;
inline constexpr LONG FIONBIO = net::value::kFionbio;

// Socket options.
inline constexpr int SOL_SOCKET = net::value::kSolSocket;
inline constexpr int SO_REUSEADDR = net::value::kSoReuseAddr;
inline constexpr int SO_KEEPALIVE = net::value::kSoKeepAlive;
inline constexpr int SO_BROADCAST = net::value::kSoBroadcast;
inline constexpr int SO_LINGER = net::value::kSoLinger;
inline constexpr int SO_SNDBUF = net::value::kSoSndBuf;
inline constexpr int SO_RCVBUF = net::value::kSoRcvBuf;
inline constexpr int SO_ERROR = net::value::kSoError;
inline constexpr int SO_TYPE = net::value::kSoType;
inline constexpr int TCP_NODELAY = net::value::kTcpNoDelay;

// shutdown
inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

// send and recv flags
inline constexpr int MSG_OOB = net::value::kMsgOob;
inline constexpr int MSG_PEEK = net::value::kMsgPeek;

// WSAAsyncSelect events.
inline constexpr long FD_READ = 0x01;
inline constexpr long FD_WRITE = 0x02;
inline constexpr long FD_OOB = 0x04;
inline constexpr long FD_ACCEPT = 0x08;
inline constexpr long FD_CONNECT = 0x10;
inline constexpr long FD_CLOSE = 0x20;

constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error)
{
    return MAKELPARAM(event, error);
}
constexpr WORD WSAGETSELECTEVENT(LPARAM l)
{
    return LOWORD(static_cast<DWORD_PTR>(l));
}
constexpr WORD WSAGETSELECTERROR(LPARAM l)
{
    return HIWORD(static_cast<DWORD_PTR>(l));
}

// The blocking hook: returns TRUE when it handled something (then it is called again
// before the call looks at its socket).
using FARPROC = BOOL (*)();

// Start and end. WSAStartup returns the error code itself (0 on success).
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen);
int connect(SOCKET s, const sockaddr* name, int namelen);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout);
int ioctlsocket(SOCKET s, LONG cmd, u_long* argp);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int getsockname(SOCKET s, sockaddr* name, int* namelen);
int getpeername(SOCKET s, sockaddr* name, int* namelen);

// Name and address helpers. gethostbyname's record belongs to the calling thread and
// lasts until its next call; inet_ntoa's text likewise.
hostent* gethostbyname(const char* name);
int gethostname(char* name, int namelen);
u_long inet_addr(const char* cp);
char* inet_ntoa(in_addr in);

constexpr u_short htons(u_short v)
{
    if constexpr (std::endian::native == std::endian::big)
        return v;
    return static_cast<u_short>(((v & 0xff) << 8) | ((v >> 8) & 0xff));
}
constexpr u_short ntohs(u_short v)
{
    return htons(v);
}
constexpr u_long htonl(u_long v)
{
    if constexpr (std::endian::native == std::endian::big)
        return v;
    return ((v & 0xffu) << 24) | ((v & 0xff00u) << 8) | ((v >> 8) & 0xff00u) | ((v >> 24) & 0xffu);
}
constexpr u_long ntohl(u_long v)
{
    return htonl(v);
}

// Asynchronous notices: posts msg to hwnd's thread with wParam = the socket and
// lParam = WSAMAKESELECTREPLY(event, error). events 0 cancels; the socket stays
// non-blocking.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events);

// Blocking calls and their hook (all per thread).
FARPROC WSASetBlockingHook(FARPROC hook);
int WSAUnhookBlockingHook();
int WSACancelBlockingCall();
BOOL WSAIsBlocking();

} // namespace win

namespace win::net {
// The longest a blocking call waits, in milliseconds of the layer clock (0: no limit);
// the call then fails with WSAETIMEDOUT. Starts from WIN_NET_TIMEOUT, else 120000.
void SetBlockingTimeout(uint64_t ms);
uint64_t BlockingTimeout();
} // namespace win::net
