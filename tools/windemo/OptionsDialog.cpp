// The Options dialog and the message box of the demo.
#include "tools/windemo/OptionsDialog.h"

#include <string>

#include "platform/ui/ui.h"
#include "tools/windemo/resources.h"

namespace windemo {
namespace {

using namespace win;

// What the Options dialog holds between its showings.
struct Options {
    std::string name = "Player";
    bool sound = true;
    bool fast = true;
    std::string table = "Roulette";
};
// Lives as long as the program. Only OK writes to it, so a cancelled dialog leaves the earlier
// choices for the next showing.
Options gOptions;

// Fills the controls from gOptions when the dialog opens and reads them back on OK. TRUE marks a
// message as handled; FALSE leaves it to the dialog manager.
INT_PTR OptionsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Keeps typed names within the buffer used on OK, which has one byte more for the
        // terminator.
        SendDlgItemMessage(dlg, kOptName, EM_LIMITTEXT, kNameLimit, 0);
        SetDlgItemText(dlg, kOptName, gOptions.name.c_str());
        CheckDlgButton(dlg, kOptSound, gOptions.sound ? BST_CHECKED : BST_UNCHECKED);
        // Checks one button and clears the others in the id range, so the two ids must stay in
        // order with no other button between them.
        CheckRadioButton(dlg, kOptFast, kOptSlow, gOptions.fast ? kOptFast : kOptSlow);
        for (const char* t : {"Roulette", "Blackjack", "Video Poker", "Caribbean Poker", "Pai Gow"})
            SendDlgItemMessage(dlg, kOptTable, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        // The list sorts itself, so a table is found by its text and not by the order of adding:
        // Roulette is added first but stands at index 3. A start of -1 searches from the top.
        SendDlgItemMessage(dlg, kOptTable, CB_SETCURSEL,
                           static_cast<WPARAM>(
                               SendDlgItemMessage(dlg, kOptTable, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(gOptions.table.c_str()))),
                           0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char name[kNameLimit + 1] = {};
            GetDlgItemText(dlg, kOptName, name, sizeof name);
            gOptions.name = name;
            gOptions.sound = IsDlgButtonChecked(dlg, kOptSound) == BST_CHECKED;
            // The two speed buttons exclude each other, so reading one is enough.
            gOptions.fast = IsDlgButtonChecked(dlg, kOptFast) == BST_CHECKED;
            char table[64] = {};
            GetDlgItemText(dlg, kOptTable, table, sizeof table);
            gOptions.table = table;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Shows the stored options and the last action in the caption, for example "Platform demo -
// Player, sound on, fast, Roulette - options saved".
void ShowTitle(HWND hwnd, const char* last)
{
    std::string t = std::string("Platform demo - ") + gOptions.name + ", sound " +
                    (gOptions.sound ? "on" : "off") + ", " + (gOptions.fast ? "fast" : "slow") + ", " +
                    gOptions.table + " - " + last;
    SetWindowText(hwnd, t.c_str());
}

// The procedure the window had before CommandsProc took its place. There is one for the whole
// program, so it serves one demo window.
WNDPROC gDemoProc = nullptr;

// Sees each message first and passes on what it does not handle. The low word of wParam is the
// command id for both a menu choice and an accelerator, so one test serves both.
LRESULT CommandsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == kCmdOptions) {
        INT_PTR r = DialogBox(nullptr, MAKEINTRESOURCE(kOptionsDialog), hwnd, OptionsProc);
        // Any result other than IDOK is shown as cancelled.
        ShowTitle(hwnd, r == IDOK ? "options saved" : "options cancelled");
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kCmdMessage) {
        char text[64];
        LoadString(nullptr, kStrReturn, text, sizeof text);
        int r = MessageBox(hwnd, text, "Platform demo", MB_YESNO | MB_ICONQUESTION);
        ShowTitle(hwnd, r == IDYES ? "answered Yes" : "answered No");
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kCmdExit) {
        // Posted and not sent, so this handler has returned before the window is closed and its
        // state is freed.
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kCmdAbout) {
        MessageBox(hwnd, "Platform demo\nwindows, drawing, sound and controls", "About the demo",
                   MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return CallWindowProc(gDemoProc, hwnd, msg, wParam, lParam);
}

} // namespace

// Call it once for a window: a second call would store CommandsProc as its own predecessor, and a
// passed-on message would never end.
void AddOptionsCommands(HWND demo)
{
    // Must come first, because the menu, the dialog and the string are looked up in this table.
    SetResourceTable(&DemoResources());
    // Set before the menu and the resize below, since both send messages that CommandsProc passes
    // on.
    gDemoProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(demo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandsProc)));
    // The menu bar takes its strip from the window, not from the 640x480 picture.
    RECT c{}, w{};
    // Measured before the menu is attached, because the menu bar then takes its height out of the
    // client area.
    GetClientRect(demo, &c);
    GetWindowRect(demo, &w);
    SetMenu(demo, LoadMenu(nullptr, MAKEINTRESOURCE(kMainMenu)));
    RECT need = c;
    // TRUE adds room for the menu bar, so the resized window has the same client area as before.
    AdjustWindowRect(&need, static_cast<DWORD>(GetWindowLongPtr(demo, GWL_STYLE)), TRUE);
    SetWindowPos(demo, nullptr, 0, 0, need.right - need.left, need.bottom - need.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace windemo
