// What automation sees of dialogs and message boxes, and what it can do to their
// controls: list them with ids, classes, texts, check states and selections; set an
// edit's text, choose a combo item, check a box and press a button. Each action
// goes through the control's messages, so the program hears what a user would
// cause. Calls are made on the window's own thread (a desktop service sends them).
#pragma once

#include <string>
#include <vector>

#include "platform/win/user.h"

namespace win::ui {

struct ControlInfo {
    HWND hwnd = nullptr;
    int id = 0;
    std::string className; // lower case: "button", "edit", "combobox", ...
    std::string text;
    DWORD style = 0;
    bool visible = false;
    bool enabled = false;
    int check = -1;     // BM_GETCHECK of check boxes and radio buttons, else -1
    int selection = -1; // the selected item of a combo or list box, else -1
    std::vector<std::string> items;
    RECT rect; // in screen coordinates
};

// The controls of a dialog, message box or any window, in creation order.
std::vector<ControlInfo> ListControls(HWND window);
// Sets an edit's (or editable combo box's) text as typing would: the limit holds
// and EN_CHANGE follows. False for another class or a read-only edit.
bool SetControlText(HWND control, const std::string& text);
// Chooses a combo or list box item by its text (exact, ignoring case); the
// selection notices follow. False when there is no such item.
bool ChooseItem(HWND control, const std::string& text);
// Sets a check box or radio button as a click would; false for other controls.
bool SetCheck(HWND control, bool checked);
// Presses a button (BN_CLICKED to its parent); false for a disabled or hidden one.
bool PressButton(HWND control);
// Presses the button of a window (dialog or message box) by its text, ignoring
// '&' and case ("OK", "Yes"); false when there is none.
bool PressButtonByText(HWND window, const std::string& text);
// A line per control, for logs and deskctl: id, class, text, state.
std::string DescribeControls(HWND window);

} // namespace win::ui
