/*
 * Prepares the way to the server: it reads the relay's port, turns a host text into an IPv4
 * address, words Winsock failures for the player and runs the encryption relay as a separate
 * hidden program. The relay is recognised by its window's class and title, which Start waits for
 * and Stop uses to ask it to close. The started flag ties the two together, so a relay that was
 * already running is left alone.
 */
#include "lumbra/mainclient/ServerTransport.h"

#include <cstring>

#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/modal.h"
#include "platform/win/user.h"

namespace lumbra::mainclient {

namespace {

constexpr win::UINT kIconInformation = 0x00000040;

const char* LeadFor(int code)
{
    switch (code) {
    case win::WSAENETDOWN:
        return "Network is down. Unable to reach casino server.\n";
    case win::WSAENETUNREACH:
        return "Network is unreachable. Unable to reach casino server.\n";
    case win::WSAETIMEDOUT:
    case win::WSAECONNREFUSED:
        return "Could not connect to casino server. The network or server might be down. Please try again "
               "later.\n";
    case win::WSAEUSERS:
        return "Could not connect to casino server. There are too many users. Please try again later.\n";
    default:
        return "Network error. Unable to reach casino server.\n";
    }
}

const char* RelayStartError(win::UINT result)
{
    switch (result) {
    case 0:
        return "The system is out of memory or resources";
    case 2:
        return "The Vranek.EXE file was not found";
    case 3:
        return "The file path is not found";
    case 11:
        return "The Varnek.EXE file is invalid";
    default:
        return "Unknown error";
    }
}

} // namespace

int RelayPort()
{
    const win::UINT port =
        win::GetPrivateProfileInt(kOnlineSection, kRelayPortKey, kDefaultRelayPort, kProductIni);
    // The value is unsigned, so one test covers negatives as well: -1 in the file becomes a huge
    // number and, like 0 or 70000, gives the default port.
    if (port < 1 || port > 65535) {
        LogLine("RelayPort out of range; the relay's own port is used");
        return kDefaultRelayPort;
    }
    return static_cast<int>(port);
}

win::u_long ResolveHost(const char* text)
{
    if (!text || !*text)
        return 0;
    // inet_addr returns INADDR_NONE both for this address and for text it cannot parse, so the
    // address is matched first; otherwise it would go on to a name lookup.
    if (std::strcmp(text, "255.255.255.255") == 0)
        return win::INADDR_NONE;
    if (const win::u_long a = win::inet_addr(text); a != win::INADDR_NONE)
        return a;
    const win::hostent* h = win::gethostbyname(text);
    // The copy below takes four bytes, so a result of any other length counts as a failure,
    // reported as 0.
    if (!h || !h->h_addr_list || !h->h_addr_list[0] || h->h_length != 4)
        return 0;
    win::u_long a = 0;
    std::memcpy(&a, h->h_addr_list[0], sizeof a);
    return a;
}

std::string LastWinsockErrorText()
{
    return win::WSAErrorText(win::WSAGetLastError());
}

std::string WinsockErrorText(int code)
{
    std::string table = win::WSAErrorText(code);
    // The cut applies to the table text alone; the lead sentence stays whole.
    if (table.size() > kWinsockTextMax)
        table.resize(kWinsockTextMax);
    return std::string(LeadFor(code)) + "\nWinsock error: " + table;
}

void ShowWinsockError(win::HWND owner, int code)
{
    Box(owner, WinsockErrorText(code).c_str(), "Connection error", kBoxOk | kIconInformation);
}

int Relay::IsRunning()
{
    return win::FindWindow(win::MAKEINTRESOURCE(kDialogClassAtom), kRelayTitle) ? 1 : 0;
}

int Relay::Start(win::HWND mainWindow)
{
    if (IsRunning())
        return 1;
    const win::UINT result = win::WinExec(kRelayProgram, win::SW_HIDE);
    // WinExec reports failure with a value below 32.
    if (result < 32) {
        Box(mainWindow, RelayStartError(result), "ERROR: Can't start up encryption module (Varnek.EXE)");
        return 0;
    }
    win::SetForegroundWindow(mainWindow);
    started = true;
    // A connection made before the relay listens would be refused at once.
    const uint64_t begin = win::clock::NowMs();
    while (!IsRunning()) {
        // A timeout is logged but Start still returns 1, so that result does not prove that the
        // relay is listening.
        if (win::clock::NowMs() - begin >= kRelayStartWaitMs) {
            LogLine("the encryption relay did not show its window in time");
            break;
        }
        // Messages are pumped so that the main window keeps responding; the wait below ends after
        // 10 ms or at new input.
        win::PumpWaitingMessages();
        win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, 10, win::QS_ALLINPUT);
    }
    return 1;
}

void Relay::Stop()
{
    if (!started)
        return;
    if (win::HWND w = win::FindWindow(win::MAKEINTRESOURCE(kDialogClassAtom), kRelayTitle))
        win::PostMessage(w, win::WM_CLOSE, 0, 0);
    started = false;
}

} // namespace lumbra::mainclient
