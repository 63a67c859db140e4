/*
 * Accepts connections on a loopback port and passes bytes between each client and a server
 * connection of its own. It runs without threads: the sockets post notices to a window, whose
 * procedure hands them to OnNotice, and that reads, writes or closes the pair concerned. Each
 * direction has a string of pending bytes, filled by Read and emptied by Write as far as the
 * socket takes them. Winsock must be started and the window must exist before Listen is called.
 */
#include "peers/relay/Relay.h"

#include <cstdio>
#include <cstring>

namespace relay {

namespace {

void Log(const char* what)
{
    std::fprintf(stderr, "relay: %s\n", what);
}

win::sockaddr_in AddressOf(win::u_long address, win::u_short port)
{
    win::sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = win::AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = win::htons(port);
    return a;
}

} // namespace

bool ParseEndpoint(const std::string& text, Endpoint& out)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || colon + 6 < text.size())
        return false;
    const std::string host = text.substr(0, colon);
    int port = 0;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        port = port * 10 + (text[i] - '0');
    }
    // inet_addr gives network order; the top byte after ntohl is the first number of the address,
    // which must be 127.
    const win::u_long address = win::inet_addr(host.c_str());
    // The relay carries passwords as they come: it stays on this machine.
    if (address == win::INADDR_NONE || (win::ntohl(address) >> 24) != 127 || port < 1 || port > 65535)
        return false;
    out.address = address;
    out.port = static_cast<win::u_short>(port);
    return true;
}

Relay::~Relay()
{
    CloseAll();
}

// WSAAsyncSelect also makes the listener non-blocking. On failure the member goes back to
// INVALID_SOCKET, so CloseAll does not close the same handle again.
bool Relay::Listen(int port)
{
    listener_ = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    if (listener_ == win::INVALID_SOCKET) {
        Log("no socket");
        return false;
    }
    const int on = 1;
    win::setsockopt(listener_, win::SOL_SOCKET, win::SO_REUSEADDR, reinterpret_cast<const char*>(&on),
                    sizeof on);
    const win::sockaddr_in at = AddressOf(win::htonl(win::INADDR_LOOPBACK), static_cast<win::u_short>(port));
    if (win::bind(listener_, reinterpret_cast<const win::sockaddr*>(&at), sizeof at) != 0 ||
        win::listen(listener_, win::SOMAXCONN) != 0 ||
        win::WSAAsyncSelect(listener_, window_, kSocketMessage, win::FD_ACCEPT) != 0) {
        Log(win::WSAErrorText(win::WSAGetLastError()));
        win::closesocket(listener_);
        listener_ = win::INVALID_SOCKET;
        return false;
    }
    return true;
}

// Null for a socket whose pair is gone, which happens when a notice was still queued as the pair
// closed. The pointer is good only until Close.
Relay::Pair* Relay::Find(win::SOCKET s)
{
    const auto it = pairs_.find(s);
    return it == pairs_.end() ? nullptr : it->second.get();
}

void Relay::OnNotice(win::SOCKET s, win::LPARAM reply)
{
    const int error = win::WSAGETSELECTERROR(reply);
    const int event = win::WSAGETSELECTEVENT(reply);
    if (s == listener_) {
        if (event == win::FD_ACCEPT)
            Accept();
        return;
    }
    Pair* p = Find(s);
    if (!p)
        return;
    const bool fromClient = s == p->client;
    // A failed connect also lands here, as FD_CONNECT with an error. Close destroys the pair, so p
    // must not be used after it.
    if (error != 0 || event == win::FD_CLOSE) {
        if (event == win::FD_CLOSE)
            Read(*p, fromClient); // what came before the close still goes over
        Log(fromClient ? "the main client closed" : "the casino server closed or refused");
        Close(*p);
        return;
    }
    switch (event) {
    // Bytes the client sent while the connect was under way have waited in toServer; they go out
    // now.
    case win::FD_CONNECT:
        p->serverUp = true;
        Write(*p);
        break;
    case win::FD_READ:
        Read(*p, fromClient);
        break;
    case win::FD_WRITE:
        Write(*p);
        break;
    default:
        break;
    }
}

void Relay::Accept()
{
    const win::SOCKET client = win::accept(listener_, nullptr, nullptr);
    if (client == win::INVALID_SOCKET)
        return;
    const win::SOCKET server = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    auto p = std::make_shared<Pair>();
    p->client = client;
    p->server = server;
    const long events = win::FD_READ | win::FD_WRITE | win::FD_CLOSE;
    const win::sockaddr_in to = AddressOf(server_.address, server_.port);
    // The server socket is registered before connect, which makes the connect non-blocking:
    // WSAEWOULDBLOCK then means under way, and FD_CONNECT reports the outcome.
    if (server == win::INVALID_SOCKET || win::WSAAsyncSelect(client, window_, kSocketMessage, events) != 0 ||
        win::WSAAsyncSelect(server, window_, kSocketMessage, events | win::FD_CONNECT) != 0 ||
        (win::connect(server, reinterpret_cast<const win::sockaddr*>(&to), sizeof to) != 0 &&
         win::WSAGetLastError() != win::WSAEWOULDBLOCK)) {
        Log("cannot reach the casino server");
        win::closesocket(client);
        if (server != win::INVALID_SOCKET)
            win::closesocket(server);
        return;
    }
    Log("connection opened");
    // Entered under both handles, so a notice from either side finds the same pair.
    pairs_[client] = p;
    pairs_[server] = p;
}

void Relay::Read(Pair& p, bool fromClient)
{
    std::string& out = fromClient ? p.toServer : p.toClient;
    const win::SOCKET s = fromClient ? p.client : p.server;
    char buf[16384];
    // The size is tested before each recv, so a string may pass the limit by less than one buffer:
    // from 1048575 to at most 1064959 bytes.
    while (out.size() < kBacklogMax) {
        const int n = win::recv(s, buf, sizeof buf, 0);
        // Nothing more to read, an ended connection and an error all just stop the loop; closing
        // is left to OnNotice.
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    Write(p);
}

void Relay::Write(Pair& p)
{
    auto drain = [](win::SOCKET s, std::string& pending) {
        while (!pending.empty()) {
            const int n = win::send(s, pending.data(), static_cast<int>(pending.size()), 0);
            // The socket takes no more for now; the rest stays pending, and FD_WRITE calls Write
            // again when there is room.
            if (n <= 0)
                return;
            pending.erase(0, static_cast<std::size_t>(n));
        }
    };
    if (p.serverUp)
        drain(p.server, p.toServer);
    drain(p.client, p.toClient);
}

// Tries once more to send what is pending, then drops both sockets and both map entries.
void Relay::Close(Pair& p)
{
    Write(p);
    const win::SOCKET client = p.client, server = p.server;
    win::closesocket(client);
    win::closesocket(server);
    // The pair goes last: both entries share it.
    auto keep = pairs_[client];
    pairs_.erase(client);
    pairs_.erase(server);
}

void Relay::CloseAll()
{
    // Close erases two entries, which would invalidate a running iterator, so each pass starts
    // from begin() again. A second call, as from the destructor, finds nothing left to do.
    while (!pairs_.empty()) {
        auto p = pairs_.begin()->second;
        Close(*p);
    }
    if (listener_ != win::INVALID_SOCKET) {
        win::closesocket(listener_);
        listener_ = win::INVALID_SOCKET;
    }
}

} // namespace relay
