// The encryption relay's stand-in ("Varnek"): a hidden dialog-class window titled
// "Ostrel" that exists while the relay listens; WM_CLOSE ends it.
#include <cstdio>
#include <memory>

#include "peers/relay/Relay.h"
#include "platform/kernel/profile.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/winmain.h"

namespace {

// Null until the window exists and again once the message loop has ended, hence the test in
// RelayProc.
std::unique_ptr<relay::Relay> gRelay;

// Socket notices arrive as window messages, with the socket in wParam and the event and error in
// lParam. WM_CLOSE leads through DestroyWindow to WM_DESTROY, whose quit message ends the loop in
// WinMain.
win::LRESULT RelayProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    switch (msg) {
    case relay::kSocketMessage:
        if (gRelay)
            gRelay->OnNotice(static_cast<win::SOCKET>(wParam), lParam);
        return 0;
    case win::WM_CLOSE:
        win::DestroyWindow(hwnd);
        return 0;
    case win::WM_DESTROY:
        win::PostQuitMessage(0);
        return 0;
    default:
        return win::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR, int)
{
    const int port =
        static_cast<int>(win::GetPrivateProfileInt("Online", "RelayPort", 8080, relay::kIniFile));
    char serverText[64];
    win::GetPrivateProfileString("Relay", "Server", relay::kDefaultServer, serverText, sizeof serverText,
                                 relay::kIniFile);
    relay::Endpoint server;
    // The port is checked as an int, before Listen narrows it to 16 bits. Bad settings end with
    // code 2, later failures with 1.
    if (port < 1 || port > 65535 || !relay::ParseEndpoint(serverText, server)) {
        std::fprintf(stderr, "relay: RelayPort must be 1-65535 and Server a loopback address:port\n");
        return 2;
    }
    win::WSADATA data;
    if (win::WSAStartup(win::MAKEWORD(1, 1), &data) != 0)
        return 1;
    win::WNDCLASS wc;
    wc.lpfnWndProc = RelayProc;
    wc.hInstance = instance;
    wc.lpszClassName = "#32770";
    win::RegisterClass(&wc);
    // Listening first: the window tells the main client that a connection will be taken.
    win::HWND window =
        win::CreateWindowEx(0, "#32770", "", win::WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    // The relay needs the window handle, since Listen registers its socket to post there.
    gRelay = std::make_unique<relay::Relay>(window, server);
    if (!gRelay->Listen(port)) {
        win::DestroyWindow(window);
        return 1;
    }
    // The window was created with an empty title, so a search for this one cannot succeed before
    // Listen has.
    win::SetWindowText(window, "Ostrel");
    win::MSG m;
    while (win::GetMessage(&m, nullptr, 0, 0) > 0) {
        win::TranslateMessage(&m);
        win::DispatchMessage(&m);
    }
    // The sockets must be closed while Winsock is still up, so the relay goes before WSACleanup.
    gRelay.reset();
    win::WSACleanup();
    return 0;
}
