// The demo's resources: its menu, its Options dialog, its accelerators and its strings.
#include "tools/windemo/resources.h"

namespace windemo {

using namespace win;

// Returns the same object on each call, so a pointer to it stays good until the program ends. It
// is built on the first call.
const ResourceTable& DemoResources()
{
    static const ResourceTable table = [] {
        ResourceTable t;
        t.strings = {{kStrReturn, "Return to main menu?"}, {kStrTitle, "Platform demo"}};
        // Positions and sizes are in dialog units. The order of the controls is also the Tab
        // order, and each label stands just before its field so that its Alt letter moves there.
        // WS_GROUP on Fast starts a group that Slow belongs to, and the one on the list ends it;
        // without them, choosing one speed would not clear the other properly. The list's height
        // of 60 includes its opened part.
        t.dialogs = {{
            kOptionsDialog,
            "Options",
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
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
                {kOptFast, "BUTTON", "&Fast", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 52,
                 60, 10},
                {kOptSlow, "BUTTON", "S&low", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 68, 60, 10},
                {IDC_STATIC, "STATIC", "&Table:", WS_VISIBLE | SS_LEFT, 95, 42, 30, 8},
                {kOptTable, "COMBOBOX", "",
                 WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 95, 52, 84,
                 60},
                {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 72, 97, 50, 14},
                {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 129, 97, 50, 14},
            },
        }};
        // The key names after the tab are only text. The keys themselves come from the
        // accelerators below, so the two must be changed together.
        t.menus = {{kMainMenu,
                    {
                        {"&Demo",
                         0,
                         MF_POPUP,
                         {{"&Options...\tF2", static_cast<UINT>(kCmdOptions)},
                          {"&Message box\tF3", static_cast<UINT>(kCmdMessage)},
                          {"", 0, MF_SEPARATOR},
                          {"E&xit", static_cast<UINT>(kCmdExit)}}},
                        {"&Help", 0, MF_POPUP, {{"&About the demo", static_cast<UINT>(kCmdAbout)}}},
                    }}};
        // FVIRTKEY marks the key as a virtual key code and not a character. The ids are the menu's
        // own, so a key and its menu entry run the same command.
        t.accelerators = {{kAccelerators,
                           {{FVIRTKEY, static_cast<WORD>(VK_F2), static_cast<WORD>(kCmdOptions)},
                            {FVIRTKEY, static_cast<WORD>(VK_F3), static_cast<WORD>(kCmdMessage)}}}};
        return t;
    }();
    return table;
}

} // namespace windemo
