// The account record on channel 3: the one send of a module that is not a packet.
#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/WindowLink.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace lumbra {

int WindowLink::SendAccount(const AccountRecord& record)
{
    if (state != kLinkConnected)
        return 0;
    auto bytes = SerializeAccountRecord(record);
    win::COPYDATASTRUCT cd;
    cd.dwData = kChannelAccount;
    cd.cbData = static_cast<win::DWORD>(bytes.size());
    cd.lpData = bytes.data();
    if (win::SendMessage(peer, win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&cd)) == 0)
        return 0;
    PostWakeUp();
    return 1;
}

} // namespace lumbra
