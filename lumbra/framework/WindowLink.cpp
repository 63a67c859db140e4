/*
 * Carries data and control messages to another program's window and follows accepted ones with a
 * posted wake-up. Register must come first, then Connect or Attach sets the peer through SetPeer,
 * and only then do Send and NotifyExit work; Reset leads back to the start. The sends wait for the
 * peer's answer, while the wake-up is merely queued, and postPending remembers a failed post for
 * Flush.
 */
#include "lumbra/framework/WindowLink.h"

#include "lumbra/framework/Boxes.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {

void WindowLink::Reset()
{
    peer = nullptr;
    state = kLinkUnregistered;
}

int WindowLink::Register(int channelNumber)
{
    channel = channelNumber;
    struct Entry {
        const char* name;
        win::UINT WindowLink::*slot;
        const char* failure;
    };
    static constexpr Entry kMessages[] = {
        {kSingleMessageName, &WindowLink::singleMsg, "Cannot register VXD internal single message id!"},
        {kCommunicationMessageName, &WindowLink::communicationMsg,
         "Cannot register VXD internal message id!"},
        {kWakeUpMessageName, &WindowLink::wakeUpMsg, "Cannot register VXD internal heartbeat message id!"},
    };
    for (const Entry& e : kMessages) {
        // Windows gives the same id to every program that registers the same name, so both ends
        // agree on it.
        win::UINT id = win::RegisterWindowMessage(e.name);
        if (id == 0) {
            ShowBox(nullptr, e.failure, "Fatal error", kBoxOk);
            return 0;
        }
        this->*e.slot = id;
    }
    state = kLinkRegistered;
    return 1;
}

int WindowLink::SetPeer(win::HWND window)
{
    if (state != kLinkRegistered)
        return 0;
    peer = window;
    state = kLinkConnected;
    return 1;
}

const char* WindowLink::Connect(win::HWND selfWindow)
{
    win::HWND found = win::FindWindow(MainClientWindowClass, nullptr);
    if (!found)
        return kNoMainClientText;
    if (!SetPeer(found))
        return kSetMainWindowText;
    self = selfWindow;
    // The peer can send to this window before SendMessage returns, so the flag must be up before
    // the call. A refused greeting still leaves the link connected to that peer.
    inGreeting = true;
    win::LRESULT r = win::SendMessage(peer, singleMsg, kControlGreeting, reinterpret_cast<win::LPARAM>(self));
    inGreeting = false;
    return r == 0 ? kGreetingRefusedText : nullptr;
}

int WindowLink::Attach(win::HWND peerWindow, win::HWND selfWindow)
{
    // Keeps a peer already known from being replaced; an unregistered link is turned away by
    // SetPeer.
    if (peer)
        return 0;
    if (!SetPeer(peerWindow))
        return 0;
    self = selfWindow;
    return 1;
}

int WindowLink::Send(const char* data, std::size_t length)
{
    if (state != kLinkConnected)
        return 0;
    win::COPYDATASTRUCT cd;
    cd.dwData = static_cast<win::ULONG_PTR>(channel);
    cd.cbData = static_cast<win::DWORD>(length);
    cd.lpData = const_cast<char*>(data);
    // Sent, not posted, because cd and data need to stay valid until the receiver has answered;
    // zero counts as refused.
    if (win::SendMessage(peer, win::WM_COPYDATA, reinterpret_cast<win::WPARAM>(self),
                         reinterpret_cast<win::LPARAM>(&cd)) == 0)
        return 0;
    // The result is not passed on: the peer has already taken the data, so a failed post only
    // leaves work for Flush.
    PostWakeUp();
    return 1;
}

int WindowLink::NotifyExit()
{
    if (state != kLinkConnected)
        return 0;
    win::SetFocus(peer);
    if (win::SendMessage(peer, singleMsg, kControlExit, kExitNoticeLParam) == 0)
        return 0;
    PostWakeUp();
    return 1;
}

void WindowLink::Flush()
{
    if (postPending)
        PostWakeUp();
}

int WindowLink::PostWakeUp()
{
    win::BOOL ok = win::PostMessage(peer, wakeUpMsg, 0, 0);
    postPending = ok ? 0 : 1;
    return ok;
}

long WindowLink::QueryAlive()
{
    if (!peer)
        return 0;
    // A peer window that no longer exists makes SendMessage return 0 as well.
    return static_cast<long>(win::SendMessage(peer, singleMsg, kControlAlive, 0));
}

} // namespace lumbra
