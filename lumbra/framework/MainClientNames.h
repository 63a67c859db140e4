// The names both ends of the module link agree on: the main client registers its window
// under this class, every module finds it by it, and both register the three messages.
#pragma once

namespace lumbra {

// The main client's window class, passed to FindWindow by every module.
inline constexpr const char* MainClientWindowClass = "MainClientWindowClass";

// The control message: greeting, exit notice, account request, alive query.
inline constexpr const char* kSingleMessageName = "-=! single message idstring !=-";
// Registered by both sides and never sent.
inline constexpr const char* kCommunicationMessageName = "-=! communication idstring !=-";
// Posted after every accepted send; it only wakes the receiver's loop.
inline constexpr const char* kWakeUpMessageName = "-=! wake up main client idstring !=-";

// wParam of the control message.
inline constexpr int kControlExit = 0;     // lParam 5: the module leaves
inline constexpr int kControlGreeting = 3; // lParam: the module's window
inline constexpr int kControlAccount = 4;  // the main client asks for the account record
inline constexpr int kControlAlive = 5;    // answered kAliveAnswer
inline constexpr int kExitNoticeLParam = 5;
inline constexpr long kAliveAnswer = -3;

// The data word of WM_COPYDATA.
inline constexpr int kChannelClient = 1;
inline constexpr int kChannelServer = 2;
inline constexpr int kChannelAccount = 3;

} // namespace lumbra
