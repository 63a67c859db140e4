// Support of the layer's tests: the resource table they share and scripted steps
// that run inside modal loops (platform/ui's test helpers).
#pragma once

#include "platform/afx/afx.h"
#include "platform/ui/tests/ui_test_util.h"

namespace afxtest {

// Ids of the test resources.
inline constexpr win::UINT kDataDialog = 100;   // edit, check, radios, combo, OK, Cancel
inline constexpr win::UINT kHiddenCancel = 101; // an edit and a hidden, disabled Cancel
inline constexpr win::UINT kPageOne = 110, kPageTwo = 111, kPageThree = 112;
inline constexpr win::UINT kFrame = 128; // menu, accelerators, template string
inline constexpr win::UINT kSheetTitle = 102;
inline constexpr int kEdit = 1001, kCheck = 1002, kRadio1 = 1003, kRadio2 = 1004, kRadio3 = 1005,
                     kCombo = 1006;
inline constexpr win::UINT kCmdSound = 32771, kCmdSpeech = 32772, kCmdAnim = 32773, kCmdRules = 32774;

// Installs the table (once).
void UseTestResources();

// A top-level window that only runs steps; it stays hidden and never owns a dialog.
win::HWND StepWindow();
// Runs the steps one per posted message once the next loop runs.
void RunSteps(std::initializer_list<std::function<void()>> steps);

} // namespace afxtest
