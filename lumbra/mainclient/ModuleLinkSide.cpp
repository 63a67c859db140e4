/*
 * Runs the main client's side of a module's life, from setting up the channels to the module's
 * exit or the loss of a connection. SetupLinks must succeed first, since HandleLinkMessage ignores
 * everything until linksReady is 1. A greeting then attaches the module and moves mode from
 * STARTINGMODULE to MODULERUNNING, the one mode in which WM_COPYDATA packets are accepted.
 * RelayStep carries packets between the two channels, while WatchdogTick checks the module and the
 * relay and turns failures into QUITTING. The exit notice fetches the account, detaches the links
 * and leaves the module state.
 */
#include "lumbra/mainclient/ModuleLinkSide.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "lumbra/framework/MainClientNames.h"
#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kOfflineText = "OFFLINE";
constexpr const char* kOnlineText = "ONLINE";

void Call(const std::function<void()>& fn)
{
    if (fn)
        fn();
}

// The server channel's incoming packet becomes the client channel's outgoing one, or the
// other way round: the same pairs in the same order. The cells move across as they are;
// the held packet is released empty.
bool PassOn(MessageChannel& from, MessageChannel& to)
{
    // The checks run from left to right, so the outgoing packet is begun only when there is one to
    // move and room for it. On false the incoming packet stays where it is for a later pass.
    if (!from.Poll() || !to.IsReady() || !to.BeginPacket())
        return false;
    to.Out().Clear();
    to.Out().TakeAll(from.In());
    from.ReleasePacket();
    return true;
}

bool EqualsNoCase(const char* a, const char* b)
{
    // The casts matter because tolower is undefined for negative char values. The loop stops at
    // the shorter text, so "ASYNC" against "ASYNCMSG" ends by comparing NUL with 'M' and gives
    // false.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

void DetachLink(WindowLink& link)
{
    // The channel number is taken before Reset so that the link can be registered again under the
    // same one.
    const int channel = link.Channel();
    link.Reset();
    link.Register(channel);
}

WindowLink* ModuleLinkSide::ClientLink() const
{
    // The cast gives null when the channel holds another kind of link or none. ONLINE the server
    // channel holds a SocketLink, so ServerLink is null there; OFFLINE ServerSocketLink is null.
    return dynamic_cast<WindowLink*>(clientChannel.GetLink());
}
WindowLink* ModuleLinkSide::ServerLink() const
{
    return dynamic_cast<WindowLink*>(serverChannel.GetLink());
}
SocketLink* ModuleLinkSide::ServerSocketLink() const
{
    return dynamic_cast<SocketLink*>(serverChannel.GetLink());
}

win::HWND ModuleLinkSide::ModuleWindow() const
{
    const WindowLink* link = ClientLink();
    // Null until a greeting has attached a module, so callers use this as the test for a module
    // being present.
    return link && link->state == kLinkConnected ? link->Peer() : nullptr;
}

int ModuleLinkSide::SetupLinks(win::HWND window)
{
    mainWindow = window;
    if (serverMode == ONLINE && !StartWinsock())
        return 0;
    clientChannel.Init();
    auto client = std::make_unique<WindowLink>();
    client->Reset();
    if (!client->Register(kChannelClient)) {
        Box(nullptr, "Couldn't set up connection to client", "FATAL ERROR");
        return 0;
    }
    // Read before the link moves into the channel, because client is empty after std::move.
    // HandleLinkMessage recognises control messages by this number.
    singleMsg = client->SingleMsg();
    clientChannel.SetLink(std::move(client));

    if (!SetupServerChannel()) {
        clientChannel.Close();
        Box(nullptr, "Couldn't set up connection to server", "FATAL ERROR");
        return 0;
    }
    if (serverMode == ONLINE && !ConnectToRelay()) {
        Box(nullptr, "Unable to setup communication to casino server", "ERROR");
        return 0;
    }
    // Set last, after both channels and, ONLINE, the connection attempt are in place. The idle
    // time for the heartbeat starts here as well.
    linksReady = 1;
    heartbeatState = 0;
    lastTraffic = win::timeGetTime();
    return 1;
}

int ModuleLinkSide::SetupServerChannel()
{
    serverChannel.Init();
    if (serverMode == ONLINE) {
        auto socket = std::make_unique<SocketLink>();
        if (!socket->Attach())
            return 0;
        // A connection that can deliver nothing more ends the program through the
        // watchdog rather than leaving a request waiting for ever.
        socket->onLost = [this] { fromMainClient2ClientState = MAINCLIENT2CLIENTLOST; };
        socket->onHandedOver = [this] { ShowAsyncMessage(); };
        serverChannel.SetLink(std::move(socket));
    } else {
        auto server = std::make_unique<WindowLink>();
        server->Reset();
        if (!server->Register(kChannelServer))
            return 0;
        serverChannel.SetLink(std::move(server));
    }
    // The callback looks up hooks.serverEvent at each event, so the hook may be set or changed
    // after the setup.
    serverChannel.SetEventCallback([this](MessageChannel&, int code) {
        if (hooks.serverEvent)
            hooks.serverEvent(code);
    });
    return 1;
}

win::LRESULT ModuleLinkSide::HandleLinkMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
                                               win::LPARAM lParam)
{
    if (linksReady != 1 || mode == QUITTING)
        return 0;
    if (serverMode == ONLINE && message == socketMessages[1] && socketMessages[1] != 0 &&
        static_cast<win::SOCKET>(wParam) == serverSocket && serverSocket != win::INVALID_SOCKET) {
        if (const win::LRESULT handled = OnSocketNotice(wParam, lParam); handled >= 0)
            return handled;
    }
    if (message == win::WM_COPYDATA)
        return OnCopyData(wParam, lParam);
    if (message != singleMsg || singleMsg == 0)
        return 0;
    // The exit notice is told by lParam and therefore tested before the control codes, which are
    // told by wParam. In a greeting lParam is the module's window.
    if (lParam == kExitNoticeLParam)
        return OnExitNotice();
    if (wParam == static_cast<win::WPARAM>(kControlAlive))
        return kAliveAnswer;
    if (wParam == static_cast<win::WPARAM>(kControlGreeting))
        return OnGreeting(window, lParam);
    return 0;
}

win::LRESULT ModuleLinkSide::OnCopyData(win::WPARAM wParam, win::LPARAM lParam)
{
    const auto* cds = reinterpret_cast<const win::COPYDATASTRUCT*>(lParam);
    if (mode != MODULERUNNING || !cds)
        return 0;
    const auto* data = static_cast<const char*>(cds->lpData);
    // A null data pointer counts as zero bytes, whatever length the sender gave.
    const std::size_t size = cds->lpData ? cds->cbData : 0;
    if (cds->dwData == static_cast<win::ULONG_PTR>(kChannelAccount)) {
        // The record counts only as the answer to our own request, OFFLINE.
        if (serverMode != OFFLINE || !accountRequested)
            return 0;
        const auto record =
            ParseAccountRecord(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), size));
        if (!record) {
            LogLine("account record of " + std::to_string(size) + " bytes refused");
            return 0;
        }
        account.SetBalance(record->GetBalance());
        return 1;
    }
    // Packets come only from the module greeted.
    if (reinterpret_cast<win::HWND>(wParam) != ModuleWindow() || ModuleWindow() == nullptr)
        return 0;
    MessageChannel* channel = nullptr;
    const char* refused = nullptr;
    // The server channel takes window packets only OFFLINE; ONLINE its data comes through the
    // socket.
    if (cds->dwData == static_cast<win::ULONG_PTR>(kChannelServer) && serverMode == OFFLINE) {
        channel = &serverChannel;
        refused = "Could not receive data from local server";
    } else if (cds->dwData == static_cast<win::ULONG_PTR>(kChannelClient)) {
        channel = &clientChannel;
        refused = "Could not receive data from local client";
    } else {
        return 0;
    }
    // A channel holds one incoming packet at a time. Taking another before the first is consumed
    // would lose data, so the sender gets 0.
    if (channel->IsHolding()) {
        Box(nullptr, refused, "Fatal Error");
        return 0;
    }
    if (!channel->Receive(data, size)) {
        LogLine("a malformed packet on channel " + std::to_string(cds->dwData) + " refused");
        return 0;
    }
    return 1;
}

win::LRESULT ModuleLinkSide::OnExitNotice()
{
    // Only the running module leaves; a stray notice changes nothing.
    if (mode != MODULERUNNING || ModuleWindow() == nullptr)
        return 0;
    // SendMessage waits for the module, and the record arrives as a nested WM_COPYDATA during that
    // wait. The flag opens OnCopyData for just that time, and mode must still be MODULERUNNING or
    // the record is refused.
    accountRequested = true;
    win::SendMessage(ModuleWindow(), singleMsg, static_cast<win::WPARAM>(kControlAccount), 0);
    accountRequested = false;
    // The window is restored at once and again at the end of the next WatchdogTick, which clears
    // this mark.
    restorePending = 1;
    Call(hooks.restoreMainWindow);
    DetachLink(*ClientLink());
    clientChannel.Reset();
    // ONLINE the server channel keeps its socket link, because the connection outlives the module.
    if (serverMode == OFFLINE) {
        DetachLink(*ServerLink());
        serverChannel.Reset();
    }
    // Packets still waiting belonged to the module that left and must not be sent on to the next
    // one.
    pendingToClient = pendingToServer = 0;
    if (serverMode == OFFLINE) {
        Call(hooks.switchToLobby);
        mode = WAITUSER;
    } else {
        mode = MAINCOMMUNICATE;
        Call(hooks.onlineModuleLeft);
    }
    return 1;
}

win::LRESULT ModuleLinkSide::OnGreeting(win::HWND window, win::LPARAM lParam)
{
    if (serverMode == ONLINE && fromMainClient2ClientState != MAINCLIENT2CLIENTCONNECTED) {
        Box(nullptr, "fromMainClient2ClientState != MAINCLIENT2CLIENTCONNECTED", "FATAL ERROR");
        return 0;
    }
    switch (mode) {
    case WAITUSER:
        Box(nullptr, "Invalid state (WAITUSER)", "INFO");
        return 0;
    case MAINCOMMUNICATE:
        Box(nullptr, "Invalid state (MAINCOMMUNICATE)", "INFO");
        return 0;
    // A repeated greeting from a running module is acknowledged without attaching or sending the
    // account again.
    case MODULERUNNING:
        return 1;
    case STARTINGMODULE:
        break;
    default:
        return 0;
    }
    // The greeting carries the module's window in lParam. It is checked with IsWindow before the
    // link keeps it as its peer.
    const auto module = reinterpret_cast<win::HWND>(lParam);
    if (!win::IsWindow(module) || !ClientLink()->Attach(module, mainWindow)) {
        Box(nullptr, "Main Client couldn't get local client's window", "Fatal error");
        win::PostMessage(window, win::WM_CLOSE, 0, 0);
        return 0;
    }
    const char* login = hooks.loginName ? hooks.loginName() : nullptr;
    account.SetName(serverMode == OFFLINE ? kOfflineText : (login ? login : ""));
    account.SetMode(serverMode == OFFLINE ? kOfflineText : kOnlineText);
    Call(hooks.showAccountMode);
    ClientLink()->SendAccount(account);
    Call(hooks.hideMainWindow);
    if (serverMode == OFFLINE && !ServerLink()->Attach(module, mainWindow)) {
        Box(nullptr, "Main Client couldn't get local client's window", "Fatal error");
        win::PostMessage(window, win::WM_CLOSE, 0, 0);
        return 0;
    }
    // Set only after the links are attached and the account is sent. Until then OnCopyData refuses
    // the module's packets.
    mode = MODULERUNNING;
    return 1;
}

int ModuleLinkSide::RelayStep()
{
    // A packet moved here stays pending until Send succeeds, so a failed Send is tried again on
    // the next pass. Both directions are handled on each pass, so one that is stuck does not hold
    // up the other.
    if (PassOn(serverChannel, clientChannel))
        pendingToClient = 1;
    if (PassOn(clientChannel, serverChannel))
        pendingToServer = 1;
    if (pendingToClient && clientChannel.Send())
        pendingToClient = 0;
    if (pendingToServer && serverChannel.Send())
        pendingToServer = 0;
    if (pendingToServer && ServerSocketLink() && ServerSocketLink()->RefusedTooLong()) {
        // The socket would refuse it on every pass.
        Box(nullptr, "Packet too long for the casino server", "Remote connection error");
        pendingToServer = 0;
        mode = QUITTING;
        return 0;
    }
    return clientChannel.IsAsleep() && serverChannel.IsAsleep() && !pendingToClient && !pendingToServer ? 1
                                                                                                        : 0;
}

void ModuleLinkSide::ShowAsyncMessage()
{
    if (!serverChannel.Poll())
        return;
    // FindTag moves the reading position, so each search starts from a rewind. A packet that is
    // not shown here is rewound again for its real reader.
    serverChannel.Rewind();
    if (!serverChannel.FindTag("command") || !serverChannel.TagValue() ||
        !EqualsNoCase(serverChannel.TagValue(), "ASYNCMSG")) {
        serverChannel.Rewind();
        return;
    }
    serverChannel.Rewind();
    if (!serverChannel.FindTag("message") || !serverChannel.TagValue()) {
        // Nothing to show: a module or the session would take it for an answer.
        LogLine("an ASYNCMSG without a message dropped");
        serverChannel.ReleasePacket();
        return;
    }
    // The text is copied because the tag value belongs to the packet. Releasing the packet before
    // the box opens frees the channel while the user reads.
    const std::string text = serverChannel.TagValue();
    serverChannel.ReleasePacket();
    Box(nullptr, text.c_str(), "Message from server", kBoxOk | kBoxSetForeground);
}

void ModuleLinkSide::Fatal(const char* text, const char* caption)
{
    if (restoreAndShowError) {
        restoreAndShowError(text, caption);
    } else {
        Call(hooks.restoreMainWindow);
        Box(nullptr, text, caption);
    }
}

void ModuleLinkSide::WatchdogTick(win::DWORD now)
{
    if (fromMainClient2ClientState == MAINCLIENT2CLIENTLOST && mode != QUITTING) {
        Fatal("The connection to the casino server is lost", "CONNECTION ERROR");
        mode = QUITTING;
    }
    // The checks further down only set watchdogFailure; it is reported here on the next call,
    // which ends in QUITTING.
    if (watchdogFailure) {
        if (mode == MODULERUNNING) {
            if (watchdogFailure == 1)
                Fatal("Connection to client program is lost", "ERROR");
            else
                Fatal("Unknown error", "FATAL ERROR");
        } else if (watchdogFailure == 2) {
            Fatal("Connection to encryption module is lost", "ERROR");
        }
        mode = QUITTING;
        watchdogFailure = 0;
    }
    // The clock is set before the alive query, so a call nested in that wait does not start a
    // second query. Last check at 10000: the next is due at 13000.
    if (linksReady == 1 && now - watchdogClock >= kWatchdogPeriodMs) {
        watchdogClock = now;
        if (appActive)
            Call(hooks.checkMusic);
        if (mode == MODULERUNNING) {
            const win::HWND module = ModuleWindow();
            const win::LRESULT answer =
                module ? win::SendMessage(module, singleMsg, static_cast<win::WPARAM>(kControlAlive), 0) : 0;
            // A module that leaves while the query waits gives its exit notice inside it
            // and is gone before it answers: that is no lost module.
            if (answer != kAliveAnswer && mode == MODULERUNNING && ModuleWindow() == module)
                watchdogFailure = 1;
        }
        if (serverMode == ONLINE && !Relay::IsRunning())
            watchdogFailure = 2;
    }
    if (restorePending == 1) {
        Call(hooks.restoreMainWindow);
        restorePending = 0;
    }
}

} // namespace lumbra::mainclient
