// Resource ids of the demo.
#pragma once

#include "platform/ui/resources.h"

namespace windemo {

inline constexpr int kOptionsDialog = 106;
// WinMain loads this table by number through MAKEINTRESOURCE; it can share the value 1 with
// kStrReturn because accelerator tables and strings are separate resource types.
inline constexpr int kAccelerators = 1;
inline constexpr int kOptName = 1001, kOptSound = 1002, kOptFast = 1003, kOptSlow = 1004, kOptTable = 1005;
inline constexpr int kMainMenu = 100;
// Command ids must stay distinct from one another, since WM_COMMAND carries just the number.
inline constexpr int kCmdOptions = 40001, kCmdMessage = 40002, kCmdExit = 40003, kCmdAbout = 40004;
inline constexpr win::UINT kStrReturn = 1, kStrTitle = 2;
inline constexpr int kNameLimit = 12;

const win::ResourceTable& DemoResources();

} // namespace windemo
