/*
 * Sets up the module's two channels to the main client and answers the window messages that come
 * back over them. Start connects the client link first, because the server link attaches to the
 * peer window that the client link holds after its greeting. HandleMessage then sorts each
 * message: packets go to the matching channel, the account record goes into the account and the
 * local money, and control messages get a number as their answer. Packets and the account exchange
 * are accepted only after FromMainClient has compared process ids.
 */
#include "lumbra/framework/ModuleLink.h"

#include <memory>
#include <span>

#include "lumbra/framework/Limits.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {

// The cast is unchecked and relies on Start having put a WindowLink into the channel; a link of
// another type would break it.
WindowLink* ModuleLink::ClientLink() const
{
    return static_cast<WindowLink*>(clientChannel.GetLink());
}

WindowLink* ModuleLink::ServerLink() const
{
    return static_cast<WindowLink*>(serverChannel.GetLink());
}

const char* ModuleLink::Start(win::HWND moduleWindow)
{
    auto client = std::make_unique<WindowLink>();
    client->Reset();
    client->Register(kChannelClient);
    clientChannel.SetLink(std::move(client));
    // Set before the greeting: the main client answers it with the account record from
    // inside that call.
    running = 1;
    if (const char* error = ClientLink()->Connect(moduleWindow))
        return error;
    auto server = std::make_unique<WindowLink>();
    server->Reset();
    server->Register(kChannelServer);
    serverChannel.SetLink(std::move(server));
    if (!ServerLink()->Attach(ClientLink()->Peer(), moduleWindow))
        return kGreetingRefusedText;
    return nullptr;
}

bool ModuleLink::FromMainClient(win::WPARAM claimedWindow, bool checkWindow) const
{
    WindowLink* link = ClientLink();
    if (!link || !link->Peer())
        return false;
    win::HWND senderWindow = nullptr;
    win::DWORD senderPid = 0;
    win::GetMessageSender(&senderWindow, &senderPid);
    win::DWORD mainPid = 0;
    win::GetWindowThreadProcessId(link->Peer(), &mainPid);
    // The id stays 0 when the peer window is gone. Without the test for 0, a sender id that was
    // also left at 0 would count as a match.
    if (mainPid == 0 || senderPid != mainPid)
        return false;
    if (!checkWindow)
        return true;
    // wParam holds only what the sender wrote, so this comparison adds to the process check above
    // and does not replace it.
    return reinterpret_cast<win::HWND>(claimedWindow) == link->Peer();
}

bool ModuleLink::HandleMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam,
                               win::LRESULT& result)
{
    if (!running)
        return false;
    WindowLink* link = ClientLink();
    if (msg == win::WM_COPYDATA) {
        const auto* cd = reinterpret_cast<const win::COPYDATASTRUCT*>(lParam);
        // Set before the checks, so every early return below reports 0. Returning true means the
        // message was dealt with, even when it was refused.
        result = 0;
        if (!cd)
            return true;
        const char* data = static_cast<const char*>(cd->lpData);
        switch (cd->dwData) {
        case kChannelClient:
        case kChannelServer: {
            if (!data || !FromMainClient(wParam, true))
                return true;
            MessageChannel& ch = cd->dwData == kChannelClient ? clientChannel : serverChannel;
            result = ch.Receive(data, cd->cbData);
            return true;
        }
        case kChannelAccount: {
            if (!data || !link || !link->InGreeting() || !FromMainClient(0, false))
                return true;
            auto record = ParseAccountRecord(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), cd->cbData));
            // Nothing is copied until the whole record has parsed, so a bad one leaves the account
            // and the money as they were.
            if (!record)
                return true;
            account.SetName(record->GetName());
            account.SetMode(record->GetMode());
            account.SetBalance(record->GetBalance());
            SetMoney(record->GetBalance());
            result = 1;
            return true;
        }
        default:
            return true;
        }
    }
    // The test for 0 matters because WM_NULL is message 0 and would otherwise match a link that
    // has no message number.
    if (link && link->SingleMsg() != 0 && msg == link->SingleMsg()) {
        if (wParam == kControlAlive) {
            result = kAliveAnswer;
            return true;
        }
        if (wParam == kControlAccount) {
            result = 0;
            if (!FromMainClient(0, false))
                return true;
            double money = 0.0;
            GetMoney(1, money);
            account.SetBalance(money);
            WindowLink* server = ServerLink();
            result = server ? server->SendAccount(account) : 0;
            return true;
        }
        return false;
    }
    return false;
}

bool ModuleLink::CheckAlive()
{
    WindowLink* link = ClientLink();
    return link && link->QueryAlive() == kAliveAnswer;
}

} // namespace lumbra
