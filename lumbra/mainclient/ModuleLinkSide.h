// The main client's end of the module link: the client and server channels, the greeting,
// the exit notice with the balance coming back, the relay of packets one per direction and
// pass, and the watchdog over the running module.
#pragma once

#include <cstdint>
#include <functional>

#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/WindowLink.h"
#include "lumbra/mainclient/Modes.h"
#include "lumbra/mainclient/ServerTransport.h"
#include "lumbra/mainclient/SocketLink.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

inline constexpr win::DWORD kWatchdogPeriodMs = 3000;
// ONLINE, a heartbeat goes to the server after this long without traffic.
inline constexpr win::DWORD kHeartbeatIdleMs = 300000;

// What the link asks of the application's window side.
struct LinkHooks {
    std::function<void()> restoreMainWindow;
    std::function<void()> switchToLobby;
    std::function<void()> showAccountMode;
    std::function<void()> hideMainWindow;
    std::function<void()> checkMusic;
    // The server channel's event callback (the busy title).
    std::function<void(int code)> serverEvent;
    // ONLINE: a module has left; the session asks for the balance before the lobby.
    std::function<void()> onlineModuleLeft;
    // ONLINE: the player's login name for the account record.
    std::function<const char*()> loginName;
};

class ModuleLinkSide {
public:
    // Both channels with their links: the client link on channel 1; the server link on
    // channel 2 OFFLINE, a socket link to the relay ONLINE. 1 or 0 after a box.
    int SetupLinks(win::HWND mainWindow);
    // The module link's share of every window procedure; non-zero when handled.
    win::LRESULT HandleLinkMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
                                   win::LPARAM lParam);
    // One relay pass; 1 when both sides are idle with nothing pending.
    int RelayStep();
    // On every pass of every loop; `now` in milliseconds.
    void WatchdogTick(win::DWORD now);
    // After each read notice of the server socket: a held ASYNCMSG with a message is
    // shown in its box and consumed; any other packet stays for its reader.
    void ShowAsyncMessage();
    // ONLINE, first in every main step: a heartbeat after kHeartbeatIdleMs without traffic.
    void HeartbeatStep(win::DWORD now);

    // --- the server transport ---
    // The two socket messages (the second carries the server socket's notices); 1, or
    // 0 after a box.
    int RegisterSocketMessages();
    int StartWinsock();
    // Starts the relay when needed and begins the non-blocking connection to it.
    int ConnectToRelay();
    // Closes the server socket, ends Windows Sockets as often as it was started.
    void CloseSockets();
    // At the end of the program: closes a relay this program started.
    void StopRelay() { relay.Stop(); }
    win::UINT ServerSocketMessage() const { return socketMessages[1]; }
    win::SOCKET ServerSocket() const { return serverSocket; }
    // The connection stands: the socket goes to the server link and counts as connected
    // (the connect notice, or the connect window's look at the socket).
    void MarkServerConnected();
    // Closes the server socket and forgets it (a connection that failed).
    void ForgetServerSocket();
    SocketLink* ServerSocketLink() const;

    MessageChannel& ClientChannel() { return clientChannel; }
    MessageChannel& ServerChannel() { return serverChannel; }
    WindowLink* ClientLink() const;
    WindowLink* ServerLink() const;
    win::HWND ModuleWindow() const;

    int32_t mode = QUITTING;
    int32_t serverMode = OFFLINE;
    int32_t linksReady = 0;
    int32_t fromMainClient2ClientState = MAINCLIENT2CLIENTNOTCONNECTED;
    int32_t watchdogFailure = 0;
    int32_t restorePending = 0;
    win::WPARAM appActive = 1;
    AccountRecord account;
    LinkHooks hooks;
    // Where the boxes of the watchdog go before the program ends.
    std::function<void(const char* text, const char* caption)> restoreAndShowError;

private:
    win::LRESULT OnSocketNotice(win::WPARAM wParam, win::LPARAM lParam);
    int SetupServerChannel();
    win::LRESULT OnCopyData(win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT OnExitNotice();
    win::LRESULT OnGreeting(win::HWND window, win::LPARAM lParam);
    void Fatal(const char* text, const char* caption);

    MessageChannel clientChannel;
    MessageChannel serverChannel;
    win::HWND mainWindow = nullptr;
    win::UINT singleMsg = 0;
    bool accountRequested = false; // channel 3 is taken only inside the account request
    int pendingToClient = 0;
    int pendingToServer = 0;
    win::DWORD watchdogClock = 0;
    int heartbeatState = 0;
    win::DWORD lastTraffic = 0;
    Relay relay;
    win::SOCKET serverSocket = win::INVALID_SOCKET;
    int winsockStarts = 0;
    win::UINT socketMessages[2] = {0, 0};
};

// Makes a link ready for the next module: no peer, messages still registered.
void DetachLink(WindowLink& link);

} // namespace lumbra::mainclient
