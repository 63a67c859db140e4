// Menus and accelerator tables: made from a program's resource tables or built by
// calls, shown as a window's menu or as a popup, and turned into WM_COMMAND.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"

namespace win {

// One entry of a menu table: a command, a separator or a submenu.
struct MenuItemTemplate {
    const char* text = "";
    UINT id = 0;
    UINT flags = MF_STRING; // MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_POPUP (with items), MF_RIGHTJUSTIFY
    std::vector<MenuItemTemplate> items = {};
};
struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> items = {};
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// The former state (MF_CHECKED or MF_UNCHECKED), or -1 (as DWORD) when no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The former state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const MenuTemplate* tmpl);

// A top-level window's menu bar: SetMenu and GetMenu are the window layer's.
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// Shows the popup at a screen point and runs it until a choice or a cancel; with
// TPM_RETURNCMD the chosen id comes back instead of going out as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Accelerators.
struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};
struct AcceleratorTemplate {
    int id = 0;
    std::vector<ACCEL> entries = {};
};
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

namespace ui {

// What automation and tests see of a menu item.
struct MenuItemInfo {
    std::string text;
    UINT id = 0;
    UINT state = 0; // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    HMENU popup = nullptr;
};
std::vector<MenuItemInfo> MenuItems(HMENU menu);
// Chooses a command of the window's menu as the user would (WM_INITMENUPOPUP of its
// popup first, then WM_MENUSELECT and WM_COMMAND); false when it is absent or disabled.
bool ChooseMenuCommand(HWND hwnd, UINT id);
// Opens the menu bar's popup whose title has the mnemonic (Alt+letter); true if found.
bool OpenMenuByMnemonic(HWND hwnd, char mnemonic);

} // namespace ui
} // namespace win
