// The messages the desktop tests and their peer program exchange.
#pragma once

#include "platform/win/user_constants.h"

namespace desktest {

inline constexpr win::UINT kChain = win::WM_APP + 1;      // wParam depth, lParam the other side's window
inline constexpr win::UINT kStartChain = win::WM_APP + 2; // posted: the peer starts a chain to lParam
inline constexpr win::UINT kChainDone = win::WM_APP + 3;  // posted back: wParam the chain's result
inline constexpr win::UINT kNegative = win::WM_APP + 4;   // returns kNegativeResult
inline constexpr win::UINT kPostLater = win::WM_APP + 5;  // the peer posts kPosted to lParam a little later
inline constexpr win::UINT kPosted = win::WM_APP + 6;
inline constexpr win::UINT kHang = win::WM_APP + 7;        // never returns
inline constexpr win::UINT kAtom = win::WM_APP + 9;        // returns the peer's number for kSingleMessage
inline constexpr win::UINT kShowSecond = win::WM_APP + 10; // posted: the peer shows a second window
inline constexpr win::UINT kHiddenState = win::WM_APP + 11;

inline constexpr win::LRESULT kNegativeResult = -1234567890123;
inline constexpr const char* kSingleMessage = "-=! single message idstring !=-";
inline constexpr const char* kPeerClass = "DeskPeer";
inline constexpr const char* kPeerTitle = "Desk peer";

// What a chain of the given depth returns: each side adds its depth as a digit.
inline win::LRESULT ChainStep(win::HWND self, win::WPARAM depth, win::LPARAM other,
                              win::LRESULT (*send)(win::HWND, win::UINT, win::WPARAM, win::LPARAM))
{
    if (depth == 0)
        return 1;
    win::LRESULT r =
        send(reinterpret_cast<win::HWND>(other), kChain, depth - 1, reinterpret_cast<win::LPARAM>(self));
    return r * 10 + static_cast<win::LRESULT>(depth);
}

// FNV-1a of the bytes, kept positive so a failure (-1) stands apart.
inline win::LRESULT Checksum(const void* data, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<const uint8_t*>(data)[i];
        h *= 16777619u;
    }
    return static_cast<win::LRESULT>(h & 0x7fffffff);
}

} // namespace desktest
