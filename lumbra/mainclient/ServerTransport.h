// The road to the casino server: Windows Sockets start and end, the connection to the
// encryption relay on this machine, the error texts and boxes, and the relay program
// itself (started, watched by its window, closed).
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/types.h"
#include "platform/net/winsock.h"

namespace lumbra::mainclient {

// The relay's port comes from section "Online" of this file in the Windows folder, so
// that parallel runs each have their own.
inline constexpr const char* kProductIni = "LBCASINO.INI";
inline constexpr const char* kOnlineSection = "Online";
inline constexpr const char* kRelayPortKey = "RelayPort";
inline constexpr int kDefaultRelayPort = 8080;
inline constexpr const char* kRelayProgram = ".\\crypt\\Varnek.EXE";
inline constexpr const char* kRelayTitle = "Ostrel";
inline constexpr win::WORD kDialogClassAtom = 32770;
// The longest the main client waits for a relay it started to show its window.
inline constexpr win::DWORD kRelayStartWaitMs = 5000;
// Read, write, connect and close.
inline constexpr long kServerSocketEvents = win::FD_READ | win::FD_WRITE | win::FD_CONNECT | win::FD_CLOSE;
inline constexpr std::size_t kWinsockTextMax = 319;

int RelayPort();

// IPv4 address (network order) of a dotted address or host name; 0 when none.
win::u_long ResolveHost(const char* text);
// The table text of the last Windows Sockets error.
std::string LastWinsockErrorText();
// The box text for an error code: the lead by code, "\nWinsock error: " and the code's text.
std::string WinsockErrorText(int code);
// The connection error box, owned by `owner`.
void ShowWinsockError(win::HWND owner, int code);

// The relay program's window, started flag and the calls around it.
class Relay {
public:
    // 1 when the relay's window exists (started by anyone).
    static int IsRunning();
    // Starts the relay unless its window exists; after starting it waits, pumping
    // messages, until the window shows (the relay shows it once it listens). 1 or 0
    // after a box.
    int Start(win::HWND mainWindow);
    // Closes the relay only when this program started it.
    void Stop();
    bool Started() const { return started; }

private:
    bool started = false;
};

} // namespace lumbra::mainclient
