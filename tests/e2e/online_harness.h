// What the ONLINE road's e2e test and its benchmark share: a main window whose procedure
// hands every message to the module link first, a free loopback port for the relay, and
// a pump that dispatches the socket notices and flushes the server channel.
#pragma once

#include <cstdint>

#include "lumbra/mainclient/ModuleLinkSide.h"
#include "platform/kernel/clock.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace e2e::online {

// The link the main window's procedure serves.
inline lumbra::mainclient::ModuleLinkSide*& CurrentLink()
{
    static lumbra::mainclient::ModuleLinkSide* link = nullptr;
    return link;
}

inline win::LRESULT MainProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (auto* link = CurrentLink())
        if (const win::LRESULT r = link->HandleLinkMessage(hwnd, msg, wParam, lParam))
            return r;
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window for `link` (its class registered on first use).
inline win::HWND MakeMainWindow(lumbra::mainclient::ModuleLinkSide& link)
{
    win::WNDCLASS wc;
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "OnlineRoadMain";
    win::RegisterClass(&wc);
    CurrentLink() = &link;
    return win::CreateWindowEx(0, "OnlineRoadMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                               nullptr);
}

// A port nobody listens on at the moment.
inline int FreePort()
{
    const win::SOCKET s = win::socket(win::AF_INET, win::SOCK_STREAM, 0);
    win::sockaddr_in a{};
    a.sin_family = win::AF_INET;
    a.sin_addr.s_addr = win::htonl(win::INADDR_LOOPBACK);
    win::bind(s, reinterpret_cast<const win::sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    win::getsockname(s, reinterpret_cast<win::sockaddr*>(&a), &len);
    win::closesocket(s);
    return win::ntohs(a.sin_port);
}

// Dispatches messages and flushes the server channel until pred holds; false after ms
// of the layer clock (the real one in these tests), waiting waitMs between rounds.
template <class Pred>
bool PumpUntil(lumbra::mainclient::ModuleLinkSide& link, Pred pred, uint64_t ms = 10000,
               win::DWORD waitMs = 20)
{
    const uint64_t end = win::clock::NowMs() + ms;
    win::MSG m;
    while (!pred()) {
        while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE))
            win::DispatchMessage(&m);
        link.ServerChannel().Flush();
        if (pred())
            return true;
        if (win::clock::NowMs() >= end)
            return false;
        win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, waitMs, win::QS_ALLINPUT);
    }
    return true;
}

} // namespace e2e::online
