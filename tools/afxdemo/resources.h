// The demo's resource ids: its frame template (menu, accelerators, strings), the
// Options dialog, the two sheet pages and the statement dialog.
#pragma once

#include "platform/afx/afx.h"

namespace afxdemo {

using namespace afx;

inline constexpr UINT kFrame = 128; // menu, accelerators, icon, template string
inline constexpr UINT kOptionsDialog = 100;
inline constexpr UINT kDepositPage = 110;
inline constexpr UINT kWithdrawPage = 111;
inline constexpr UINT kStatementDialog = 195;
inline constexpr UINT kSheetCaption = 102;

// Menu commands (with their prompts as strings of the same ids).
inline constexpr UINT kCmdOptions = 32771;
inline constexpr UINT kCmdSheet = 32772;
inline constexpr UINT kCmdStatement = 32773;
inline constexpr UINT kCmdGrid = 32775;

// Texts the view sets in the status bar.
inline constexpr UINT kStrOptionsSaved = 61206;
inline constexpr UINT kStrApplied = 61207;
inline constexpr UINT kStrPrinted = 61208;
inline constexpr UINT kStrNotPrinted = 61209;

// Options dialog controls.
inline constexpr int kOptName = 1001, kOptSound = 1002, kOptFast = 1003, kOptSlow = 1004, kOptTable = 1005;
// Sheet pages' controls.
inline constexpr int kAmount = 1101, kMethod = 1102;
// Statement dialog: Print, the view's placeholder and id.
inline constexpr int kPrint = 3, kPlaceStatement = 1139, kStatementView = 4097;

void InstallResources();

} // namespace afxdemo
