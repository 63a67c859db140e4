// A Link over window messages between two programs' windows, used at both ends: the
// module's links to the main client and the main client's links to the module. Each end
// knows its own window (Self) and the other end's (Peer). Packets go as WM_COPYDATA on the
// link's channel (1 the client channel, 2 the server channel), the exit notice and the
// account record on channel 3, each accepted send followed by a wake-up post that Flush
// retries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumbra/framework/Link.h"
#include "lumbra/framework/MainClientNames.h"
#include "platform/kernel/types.h"

namespace lumbra {

class AccountRecord;

// Texts of Connect.
inline constexpr const char* kNoMainClientText = "Cannot find local Main Client!";
inline constexpr const char* kSetMainWindowText = "Can't set main client's window handle in local client";
inline constexpr const char* kGreetingRefusedText = "Can't communicate with main client";

// Link states.
inline constexpr int32_t kLinkUnregistered = -1;
inline constexpr int32_t kLinkRegistered = 0;
inline constexpr int32_t kLinkConnected = 1;

class WindowLink : public Link {
public:
    WindowLink() = default;

    // Forgets the peer's window; state -1.
    void Reset();
    // Keeps the channel number and registers the three messages (single, communication,
    // wake-up); state 0 and 1. A failed registration shows its "Fatal error" box and
    // gives 0 with the state unchanged.
    int Register(int channelNumber);
    // Only in state 0: keeps the peer's window, state 1, 1; else 0.
    int SetPeer(win::HWND window);
    // The module's greeting: finds the main client's window, keeps it as the peer and
    // `selfWindow` as its own, and sends the control message (3, selfWindow). Null on
    // success, else the error text.
    // The main client sends the account record inside that call; `onGreeting` (when set)
    // runs just before and after it, so the module's window procedure knows to expect it.
    const char* Connect(win::HWND selfWindow);
    // Joins a peer window known from elsewhere (another link's greeting), without a
    // greeting of its own: 1 when the link took it, 0 when a peer was already known or
    // SetPeer refused.
    int Attach(win::HWND peerWindow, win::HWND selfWindow);

    int Send(const char* data, std::size_t length) override;
    int NotifyExit() override;
    void Flush() override;
    int IsIdle() override { return postPending ? 0 : 1; }
    void Ignore(int) override {}

    // The record on channel 3 with wParam 0; 0 when refused, else the wake-up and 1.
    int SendAccount(const AccountRecord& record);
    // Posts the wake-up message; postPending follows the post's result.
    int PostWakeUp();

    // The control message (wParam 5) to the main client: its answer, 0 when it is gone.
    long QueryAlive();

    // The other end's window and this end's own.
    win::HWND Peer() const { return peer; }
    win::HWND Self() const { return self; }
    win::UINT SingleMsg() const { return singleMsg; }
    win::UINT CommunicationMsg() const { return communicationMsg; }
    win::UINT WakeUpMsg() const { return wakeUpMsg; }
    int Channel() const { return channel; }
    bool InGreeting() const { return inGreeting; }

private:
    win::HWND peer = nullptr;
    win::HWND self = nullptr;
    win::UINT communicationMsg = 0;
    win::UINT singleMsg = 0;
    win::UINT wakeUpMsg = 0;
    int postPending = 0;
    int channel = 0;
    bool inGreeting = false;
};

} // namespace lumbra
