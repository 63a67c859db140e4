// Builders of the casino's dialog templates: the control styles they share and the rows
// that recur (a label beside an edit, a default button beside Cancel), so that each
// template states only its texts, ids and places.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user_constants.h"

namespace corvel::dlg {

using Item = win::DialogItemTemplate;
using Items = std::vector<Item>;
using win::DWORD;

inline constexpr DWORD kModal = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME;
inline constexpr DWORD kEdit = win::WS_VISIBLE | win::WS_TABSTOP | win::WS_BORDER | win::ES_AUTOHSCROLL;
inline constexpr DWORD kReadOnlyBox = win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL | win::ES_MULTILINE |
                                      win::ES_READONLY | win::ES_AUTOVSCROLL;
inline constexpr DWORD kLabel = win::WS_VISIBLE | win::SS_LEFT;
inline constexpr DWORD kRightLabel = win::WS_VISIBLE | win::SS_RIGHT;
inline constexpr DWORD kPush = win::WS_VISIBLE | win::WS_TABSTOP | win::BS_PUSHBUTTON;
inline constexpr DWORD kDefault = win::WS_VISIBLE | win::WS_TABSTOP | win::BS_DEFPUSHBUTTON;
inline constexpr DWORD kGroup = win::WS_VISIBLE | win::BS_GROUPBOX;
inline constexpr DWORD kRadio = win::WS_VISIBLE | win::BS_AUTORADIOBUTTON;
inline constexpr DWORD kCombo = win::WS_VISIBLE | win::WS_TABSTOP | win::WS_VSCROLL | win::CBS_DROPDOWNLIST;

// A text without an id, one line high unless told.
inline Item Label(const char* text, short x, short y, short w, short h = 9, DWORD style = kLabel)
{
    return Item{win::IDC_STATIC, "STATIC", text, style, x, y, w, h};
}

inline Item Edit(int id, short x, short y, short w, DWORD style = kEdit, short h = 13)
{
    return Item{id, "EDIT", "", style, x, y, w, h};
}

inline Item Button(int id, const char* text, short x, short y, short w, short h, DWORD style = kPush)
{
    return Item{id, "BUTTON", text, style, x, y, w, h};
}

inline Item Group(const char* text, short x, short y, short w, short h)
{
    return Item{win::IDC_STATIC, "BUTTON", text, kGroup, x, y, w, h};
}

// A label whose text stands level with the edit's at editX: two units below the edit's top.
inline Items LabelEdit(const char* label, short x, short y, short labelW, int id, short editX, short editW,
                       DWORD editStyle = kEdit, short editH = 13)
{
    return {Label(label, x, static_cast<short>(y + 2), labelW), Edit(id, editX, y, editW, editStyle, editH)};
}

// The default button at x and Cancel `step` units to its right, both w by h.
inline Items DefaultAndCancel(int id, const char* text, short x, short y, short w, short h, short step)
{
    return {Button(id, text, x, y, w, h, kDefault),
            Button(win::IDCANCEL, "Cancel", static_cast<short>(x + step), y, w, h)};
}

// OK (the default) and Cancel, 50 units wide, Cancel 70 units to the right.
inline Items OkCancel(short x, short y, short h = 15)
{
    return DefaultAndCancel(win::IDOK, "OK", x, y, 50, h, 70);
}

// The controls of several rows, in order.
inline Items Rows(std::initializer_list<Items> rows)
{
    Items all;
    for (const Items& r : rows)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

// A modal dialog with a caption and a system menu.
inline win::DialogTemplate Modal(int id, const char* caption, short w, short h, Items items)
{
    return {id, caption, kModal, 0, 0, w, h, std::move(items)};
}

} // namespace corvel::dlg
