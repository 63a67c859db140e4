// The module's end of the main-client link as a whole: the two channels' links, the
// account record and the running flag, set up at start and consulted by the module's
// window procedure for WM_COPYDATA and the control message.
#pragma once

#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/WindowLink.h"
#include "platform/kernel/types.h"

namespace lumbra {

class ModuleLink {
public:
    // The channels are not owned; each gets its WindowLink (which it owns).
    ModuleLink(MessageChannel& client, MessageChannel& server) : clientChannel(client), serverChannel(server)
    {
    }

    // Client channel: a link on channel 1, registered and attached; the running flag set;
    // the greeting. Server channel: a link on channel 2 attached to the same windows.
    // Null on success, else the text for the "FATAL ERROR" box (the link's, or the
    // greeting's when the server link would not attach).
    const char* Start(win::HWND moduleWindow);

    // The link's messages, only while running: true when handled, with the result.
    //   WM_COPYDATA 1/2: Receive on that channel, only from the main client's process
    //     with wParam its window; 1 taken, 0 refused (malformed, held packet, stranger).
    //   WM_COPYDATA 3: the account record, only during the greeting, only 49 bytes, only
    //     from the main client's process; copies name, mode and balance (the local money
    //     too); 1, else 0.
    //   other channels: refused, 0.
    //   control 4 (from the main client): the local money into the record, SendAccount
    //     through the server link; 1. Control 5: -3.
    bool HandleMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam,
                       win::LRESULT& result);

    // The alive query: true when the main client answered -3.
    bool CheckAlive();

    WindowLink* ClientLink() const;
    WindowLink* ServerLink() const;
    AccountRecord& Account() { return account; }
    int running = 0;

private:
    bool FromMainClient(win::WPARAM claimedWindow, bool checkWindow) const;

    MessageChannel& clientChannel;
    MessageChannel& serverChannel;
    AccountRecord account;
};

} // namespace lumbra
