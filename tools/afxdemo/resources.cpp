// The demo's resources.
#include "tools/afxdemo/resources.h"

namespace afxdemo {

using namespace afx;

// Builds the strings, dialogs, menu and accelerators in memory and registers them for lookup by
// id. InitInstance calls it first, before the document template that names kFrame is created and
// before the frame or a dialog needs its resources.
void InstallResources()
{
    // The lambda runs on the first call only. Because the table is static, the pointer registered
    // below stays valid until the program ends, and a repeated call registers the same table
    // again.
    static const ResourceTable table = [] {
        ResourceTable t;
        // In a command's string, the part before the newline is the status bar prompt and the part
        // after it the short tip. The kFrame string is the document template's: its seven fields
        // are found by position, so the newlines around empty fields must stay.
        t.strings = {
            {AFX_IDS_APP_TITLE, "afxdemo"},
            {AFX_IDS_IDLEMESSAGE, "Ready. F2 options, F3 sheet, F4 statement, F1 help."},
            {kFrame, "Class library demo\n\nDemo\n\n\nDemo.Document\nDemo Document"},
            {kSheetCaption, "ECASH OPERATIONS"},
            {kCmdOptions, "Player name, sound, speed and table\nOptions"},
            {kCmdSheet, "Deposit and withdrawal pages\nSheet"},
            {kCmdStatement, "The statement view, printed on one page\nStatement"},
            {kCmdGrid, "Shows or hides the grid"},
            {ID_APP_EXIT, "Quits the demo"},
            {ID_HELP, "Opens the help"},
            {kStrOptionsSaved, "Options saved"},
            {kStrApplied, "Sheet applied"},
            {kStrPrinted, "Statement printed"},
            {kStrNotPrinted, "Statement not printed"},
        };
        // Shared by the two dialogs that stand alone. The sheet pages are WS_CHILD instead, as
        // they sit inside the property sheet, and their captions become the tab labels.
        const DWORD dlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        // Positions and sizes are in dialog units, and the order of the controls is the tab order.
        // A label stands directly before its field so that its mnemonic, such as Alt+N for the
        // name, moves the focus there. WS_GROUP on kOptFast opens the radio group and the next
        // WS_GROUP, on the table box, ends it; DDX_Radio and the arrow keys depend on that span.
        // kPlaceStatement lacks WS_VISIBLE because the statement view takes its place.
        t.dialogs = {
            {static_cast<int>(kOptionsDialog),
             "Options",
             dlg,
             0,
             0,
             186,
             118,
             {
                 {IDC_STATIC, "STATIC", "&Name:", WS_VISIBLE | SS_LEFT, 7, 9, 30, 8},
                 {kOptName, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 80, 12},
                 {kOptSound, "BUTTON", "&Sound effects", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 26, 80,
                  10},
                 {IDC_STATIC, "BUTTON", "Speed", WS_VISIBLE | BS_GROUPBOX, 7, 40, 80, 46},
                 {kOptFast, "BUTTON", "&Fast", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14,
                  52, 60, 10},
                 {kOptSlow, "BUTTON", "S&low", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 68, 60, 10},
                 {IDC_STATIC, "STATIC", "&Table:", WS_VISIBLE | SS_LEFT, 95, 42, 30, 8},
                 {kOptTable, "COMBOBOX", "",
                  WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 95, 52, 84,
                  60},
                 {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 72, 97, 50,
                  14},
                 {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 129, 97, 50, 14},
             }},
            {static_cast<int>(kDepositPage),
             "Credit Card",
             WS_CHILD | WS_CAPTION,
             0,
             0,
             200,
             90,
             {
                 {IDC_STATIC, "STATIC", "&Amount:", WS_VISIBLE | SS_LEFT, 7, 9, 40, 8},
                 {kAmount, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 80, 12},
                 {IDC_STATIC, "STATIC", "Deposits are booked at once.", WS_VISIBLE | SS_LEFT, 7, 30, 180, 8},
             }},
            {static_cast<int>(kWithdrawPage),
             "Prepaid  Card",
             WS_CHILD | WS_CAPTION,
             0,
             0,
             200,
             90,
             {
                 {IDC_STATIC, "STATIC", "&Amount:", WS_VISIBLE | SS_LEFT, 7, 9, 40, 8},
                 {kAmount, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 80, 12},
                 {IDC_STATIC, "STATIC", "&Method:", WS_VISIBLE | SS_LEFT, 7, 27, 40, 8},
                 {kMethod, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 50, 25,
                  80, 50},
             }},
            {static_cast<int>(kStatementDialog),
             "Ecash Statement",
             dlg,
             0,
             0,
             279,
             153,
             {
                 {IDCANCEL, "BUTTON", "Exit", WS_VISIBLE | WS_TABSTOP, 222, 134, 50, 12},
                 {kPrint, "BUTTON", "Print", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 222, 95, 50, 12},
                 {kPlaceStatement, "STATIC", "Place Statement here", SS_LEFT, 6, 14, 266, 76},
                 {IDC_STATIC, "STATIC", "Date          Operation          Amount          Balance",
                  WS_VISIBLE | SS_LEFT, 8, 4, 260, 8},
             }},
        };
        // The menu shares the frame's id, so it is loaded together with the frame. Text after a
        // tab is only a display of the shortcut; the accelerators below make F2, F3 and F4 work.
        // The grid item starts checked to match the view's initial grid_, and MF_RIGHTJUSTIFY
        // moves Help to the right end of the bar.
        t.menus = {{static_cast<int>(kFrame),
                    {
                        {"&File",
                         0,
                         MF_POPUP,
                         {{"&Options...\tF2", kCmdOptions},
                          {"S&heet...\tF3", kCmdSheet},
                          {"S&tatement...\tF4", kCmdStatement},
                          {"", 0, MF_SEPARATOR},
                          {"&Grid", kCmdGrid, MF_CHECKED},
                          {"", 0, MF_SEPARATOR},
                          {"E&xit", ID_APP_EXIT}}},
                        {"&Help", 0, MF_POPUP | MF_RIGHTJUSTIFY, {{"&Contents\tF1", ID_HELP}}},
                    }}};
        // These also go by the frame's id. FVIRTKEY makes each entry a virtual key code, so the
        // letters are written in upper case and Caps Lock makes no difference. F2 to F4 send the
        // same command ids as the menu items and so reach the same handlers in the view.
        t.accelerators = {{static_cast<int>(kFrame),
                           {{FVIRTKEY, static_cast<WORD>(VK_F2), static_cast<WORD>(kCmdOptions)},
                            {FVIRTKEY, static_cast<WORD>(VK_F3), static_cast<WORD>(kCmdSheet)},
                            {FVIRTKEY, static_cast<WORD>(VK_F4), static_cast<WORD>(kCmdStatement)},
                            {FVIRTKEY | FCONTROL, static_cast<WORD>('N'), static_cast<WORD>(ID_FILE_NEW)},
                            {FVIRTKEY | FCONTROL, static_cast<WORD>('O'), static_cast<WORD>(ID_FILE_OPEN)},
                            {FVIRTKEY | FCONTROL, static_cast<WORD>('S'), static_cast<WORD>(ID_FILE_SAVE)}}}};
        return t;
    }();
    SetResourceTable(&table);
}

} // namespace afxdemo
