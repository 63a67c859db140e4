// The relay: listens on 127.0.0.1 at the main client's relay port and, for each
// connection, opens one to the casino server and copies bytes both ways as they are. A
// close on either side closes both. Only connection events are logged, never a byte.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel/types.h"
#include "platform/net/winsock.h"

namespace relay {

inline constexpr const char* kIniFile = "LBCASINO.INI";
inline constexpr const char* kDefaultServer = "127.0.0.1:7710";
inline constexpr win::UINT kSocketMessage = 0x0400 + 1; // WM_USER + 1
// A side that lags this far behind stops being read until it catches up.
inline constexpr std::size_t kBacklogMax = 1u << 20;

struct Endpoint {
    win::u_long address = 0; // network order
    win::u_short port = 0;
};
// "a.b.c.d:port" on loopback only; nothing for any other form.
bool ParseEndpoint(const std::string& text, Endpoint& out);

class Relay {
public:
    Relay(win::HWND window, Endpoint server) : window_(window), server_(server) {}
    ~Relay();
    // Listens on 127.0.0.1:port; false with the reason logged.
    bool Listen(int port);
    // A socket notice of the window.
    void OnNotice(win::SOCKET s, win::LPARAM reply);
    void CloseAll();

private:
    struct Pair {
        win::SOCKET client = win::INVALID_SOCKET;
        win::SOCKET server = win::INVALID_SOCKET;
        bool serverUp = false;
        std::string toServer;
        std::string toClient;
    };
    void Accept();
    void Read(Pair& p, bool fromClient);
    void Write(Pair& p);
    void Close(Pair& p);
    Pair* Find(win::SOCKET s);

    win::HWND window_;
    Endpoint server_;
    win::SOCKET listener_ = win::INVALID_SOCKET;
    std::map<win::SOCKET, std::shared_ptr<Pair>> pairs_;
};

} // namespace relay
