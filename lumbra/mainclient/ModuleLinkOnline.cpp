// The ONLINE half of the module link: Windows Sockets, the connection to the relay, the
// server socket's notices and the heartbeat.
#include <cstring>

#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/user.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kSocketMessageNames[2] = {"-=  internal message for first socket =-",
                                                "-=  internal message for second socket =-"};

} // namespace

int ModuleLinkSide::RegisterSocketMessages()
{
    // Slots already filled are kept, so a repeated call registers only what is still 0. Slot 1 is
    // the one the server socket posts to; while it is 0, HandleLinkMessage matches no socket
    // notice.
    for (int i = 0; i < 2; ++i) {
        if (socketMessages[i] != 0)
            continue;
        socketMessages[i] = win::RegisterWindowMessage(kSocketMessageNames[i]);
        if (socketMessages[i] == 0) {
            Box(nullptr, "Windows internal error: Can't register a new windows message", "FATAL ERROR");
            return 0;
        }
    }
    return 1;
}

int ModuleLinkSide::StartWinsock()
{
    win::WSADATA data;
    // WSAStartup returns its error code directly, because WSAGetLastError cannot be used before a
    // start has succeeded.
    if (const int error = win::WSAStartup(win::MAKEWORD(1, 1), &data); error != 0) {
        ShowWinsockError(mainWindow, error);
        return 0;
    }
    // Windows Sockets wants one WSACleanup for each successful WSAStartup; CloseSockets counts
    // this back down.
    ++winsockStarts;
    return 1;
}

int ModuleLinkSide::ConnectToRelay()
{
    if (!relay.Start(mainWindow))
        return 0;
    if (serverSocket != win::INVALID_SOCKET) {
        win::closesocket(serverSocket);
        serverSocket = win::INVALID_SOCKET;
    }
    const win::u_long address = ResolveHost("127.0.0.1");
    if (address == 0) {
        Box(mainWindow, "Can't find server: 127.0.0.1", "Remote connection error");
        return 0;
    }
    const win::SOCKET s = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    if (s == win::INVALID_SOCKET) {
        ShowWinsockError(mainWindow, win::WSAGetLastError());
        return 0;
    }
    // WSAAsyncSelect also makes the socket non-blocking, so the connect below returns at once and
    // its outcome arrives later as an FD_CONNECT notice.
    if (win::WSAAsyncSelect(s, mainWindow, socketMessages[1], kServerSocketEvents) != 0) {
        // The error is read before closesocket, which may overwrite it.
        const int error = win::WSAGetLastError();
        win::closesocket(s);
        ShowWinsockError(mainWindow, error);
        return 0;
    }
    win::sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = win::AF_INET;
    to.sin_port = win::htons(static_cast<win::u_short>(RelayPort()));
    to.sin_addr.s_addr = address;
    if (win::connect(s, reinterpret_cast<const win::sockaddr*>(&to), sizeof to) != 0) {
        const int error = win::WSAGetLastError();
        // WSAEWOULDBLOCK is the usual answer of a non-blocking connect: the attempt is under way
        // and has not failed.
        if (error != win::WSAEWOULDBLOCK) {
            win::closesocket(s);
            ShowWinsockError(mainWindow, error);
            return 0;
        }
    }
    // HandleLinkMessage compares the socket in a notice with this field. Notices are posted, so
    // one for this socket waits in the queue until the field is set.
    serverSocket = s;
    win::PostMessage(mainWindow, win::WM_TIMER, 0, 0);
    return 1;
}

void ModuleLinkSide::MarkServerConnected()
{
    fromMainClient2ClientState = MAINCLIENT2CLIENTCONNECTED;
    if (SocketLink* link = ServerSocketLink())
        link->SetSocket(serverSocket);
}

void ModuleLinkSide::ForgetServerSocket()
{
    if (serverSocket == win::INVALID_SOCKET)
        return;
    win::closesocket(serverSocket);
    serverSocket = win::INVALID_SOCKET;
    // The link must let go of the handle too, since Windows may give the same number to a socket
    // opened later.
    if (SocketLink* link = ServerSocketLink())
        link->SetSocket(win::INVALID_SOCKET);
}

void ModuleLinkSide::CloseSockets()
{
    fromMainClient2ClientState = MAINCLIENT2CLIENTNOTCONNECTED;
    // The socket is closed while Windows Sockets is still up; after the last WSACleanup,
    // closesocket would fail.
    ForgetServerSocket();
    for (; winsockStarts > 0; --winsockStarts)
        if (win::WSACleanup() != 0)
            win::WSACancelBlockingCall();
    linksReady = 0;
}

win::LRESULT ModuleLinkSide::OnSocketNotice(win::WPARAM, win::LPARAM lParam)
{
    // The high word of lParam carries the error, the low word the event. Setting QUITTING along
    // with the lost state keeps WatchdogTick from showing a second box for the same failure.
    if (const int error = win::WSAGETSELECTERROR(lParam); error != 0) {
        ShowWinsockError(mainWindow, error);
        fromMainClient2ClientState = MAINCLIENT2CLIENTLOST;
        mode = QUITTING;
        return 0;
    }
    SocketLink* link = ServerSocketLink();
    switch (win::WSAGETSELECTEVENT(lParam)) {
    case win::FD_READ:
        if (link)
            link->Receive(serverChannel); // a failure has set the state through the link
        ShowAsyncMessage();
        break;
    case win::FD_CONNECT:
        MarkServerConnected();
        break;
    case win::FD_CLOSE:
        // Only a standing connection can become lost; a close in another state leaves that state
        // alone.
        if (fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED)
            fromMainClient2ClientState = MAINCLIENT2CLIENTLOST;
        break;
    default: // FD_WRITE: the main loop's Flush sends the rest
        break;
    }
    return 1;
}

// Each call moves at most one step: 0 waits for silence, 1 composes the packet, 2 retries Send
// until it succeeds. With lastTraffic 1000, the wait ends at the first call where now is 301000 or
// more.
void ModuleLinkSide::HeartbeatStep(win::DWORD now)
{
    if (serverMode != ONLINE || linksReady != 1)
        return;
    switch (heartbeatState) {
    case 0:
        // Any packet held or being composed on either side counts as traffic.
        if (!serverChannel.IsReady() || serverChannel.IsHolding() || !clientChannel.IsReady() ||
            clientChannel.IsHolding())
            lastTraffic = now;
        // The unsigned difference stays right when the millisecond clock wraps to 0.
        if (now - lastTraffic >= kHeartbeatIdleMs)
            heartbeatState = 1;
        break;
    case 1:
        if (serverChannel.IsReady() && serverChannel.BeginPacket()) {
            serverChannel.AddCommand("HEARTBEAT");
            heartbeatState = 2;
        }
        break;
    case 2:
        if (serverChannel.Send()) {
            heartbeatState = 0;
            lastTraffic = now;
        }
        break;
    default:
        heartbeatState = 0;
        break;
    }
}

} // namespace lumbra::mainclient
