/*
 * Reads and drives the controls of a window by sending them messages. ListControls takes a
 * snapshot of what DialogControls yields, and DescribeControls turns such a snapshot into text.
 * The actions first look at the class or button kind and answer false for a control they cannot
 * work on; then they send the messages and, where the control itself would stay silent, the notice
 * to its parent. Nothing is kept between calls, so a snapshot is out of date once the window
 * changes.
 */
#include "platform/ui/automation.h"

#include <cstring>

#include "platform/ui/control_common.h"
#include "platform/ui/dialog_nav.h"
#include "platform/ui/item_list.h"

namespace win::ui {
namespace {

std::string TextOf(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(hwnd, s.data(), n + 1);
    // The length asked for beforehand may be more than what was copied, so the string is cut at
    // the first terminator.
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::string Plain(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '&')
            out += c;
    return out;
}

std::vector<std::string> ItemsOf(HWND hwnd, bool combo)
{
    std::vector<std::string> out;
    UINT countMsg = combo ? CB_GETCOUNT : LB_GETCOUNT;
    UINT lenMsg = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    UINT textMsg = combo ? CB_GETLBTEXT : LB_GETTEXT;
    // An error count is negative, so the loop does not run and the list comes back empty.
    int n = static_cast<int>(SendMessage(hwnd, countMsg, 0, 0));
    for (int i = 0; i < n; ++i) {
        LRESULT len = SendMessage(hwnd, lenMsg, static_cast<WPARAM>(i), 0);
        if (len < 0)
            continue;
        // One byte more than the length, because the control writes a terminator too; the resize
        // below drops it again.
        std::string s(static_cast<size_t>(len) + 1, '\0');
        SendMessage(hwnd, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(len));
        out.push_back(s);
    }
    return out;
}

} // namespace

std::vector<ControlInfo> ListControls(HWND window)
{
    std::vector<ControlInfo> out;
    for (HWND c : DialogControls(window)) {
        ControlInfo i;
        i.hwnd = c;
        i.id = GetDlgCtrlID(c);
        i.className = ClassOf(c);
        i.style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
        i.visible = IsWindowVisible(c) != FALSE;
        i.enabled = IsWindowEnabled(c) != FALSE;
        i.text = TextOf(c);
        // A password's characters are not shown to automation either.
        if (i.className == "edit" && (i.style & ES_PASSWORD))
            i.text = std::string(i.text.size(), '*');
        // Only the six check and radio kinds are asked for a mark; push buttons, group boxes and
        // other classes keep the -1 of ControlInfo.
        int kind = ButtonKind(c);
        if (kind == static_cast<int>(BS_CHECKBOX) || kind == static_cast<int>(BS_AUTOCHECKBOX) ||
            kind == static_cast<int>(BS_RADIOBUTTON) || kind == static_cast<int>(BS_AUTORADIOBUTTON) ||
            kind == static_cast<int>(BS_3STATE) || kind == static_cast<int>(BS_AUTO3STATE))
            i.check = static_cast<int>(SendMessage(c, BM_GETCHECK, 0, 0));
        if (i.className == "combobox") {
            i.selection = static_cast<int>(SendMessage(c, CB_GETCURSEL, 0, 0));
            i.items = ItemsOf(c, true);
        } else if (i.className == "listbox") {
            i.selection = static_cast<int>(SendMessage(c, LB_GETCURSEL, 0, 0));
            i.items = ItemsOf(c, false);
        }
        GetWindowRect(c, &i.rect);
        out.push_back(std::move(i));
    }
    return out;
}

bool SetControlText(HWND control, const std::string& text)
{
    std::string cls = ClassOf(control);
    if (cls == "combobox") {
        // The edit is the combo box's first child. The call on it repeats the class, enabled and
        // read-only checks, and a combo box without a child gives false.
        HWND edit = GetWindow(control, GW_CHILD);
        return edit && SetControlText(edit, text);
    }
    if (cls != "edit" || !IsWindowEnabled(control))
        return false;
    if (GetWindowLong(control, GWL_STYLE) & ES_READONLY)
        return false;
    SetFocus(control);
    // As typed: everything selected is replaced, one character at a time, so the
    // limit and the style's filters see each one and the program's EN_CHANGE too.
    SendMessage(control, EM_SETSEL, 0, -1);
    // Backspace deletes the selection, so an empty text still clears the edit. For "ab" the
    // control gets 8, 'a', 'b'. True means that the characters were sent, not that the limit let
    // each of them in.
    SendMessage(control, WM_CHAR, 8, 0);
    for (char c : text)
        SendMessage(control, WM_CHAR, static_cast<unsigned char>(c), 0);
    return true;
}

bool ChooseItem(HWND control, const std::string& text)
{
    std::string cls = ClassOf(control);
    bool combo = cls == "combobox";
    if (!combo && cls != "listbox")
        return false;
    auto items = ItemsOf(control, combo);
    // The first item that matches wins when several have the same text.
    for (size_t i = 0; i < items.size(); ++i)
        if (CompareNoCase(items[i], text) == 0) {
            SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, i, 0);
            // LB_SETCURSEL and CB_SETCURSEL do not notify the parent, so the notices of a user's
            // choice are sent by hand. A list box without LBS_NOTIFY sends none for a user either.
            WORD code = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
            if (combo || (GetWindowLong(control, GWL_STYLE) & LBS_NOTIFY))
                NotifyParent(control, code);
            if (combo)
                NotifyParent(control, CBN_SELENDOK);
            return true;
        }
    return false;
}

bool SetCheck(HWND control, bool checked)
{
    int kind = ButtonKind(control);
    bool box = kind == static_cast<int>(BS_CHECKBOX) || kind == static_cast<int>(BS_AUTOCHECKBOX) ||
               kind == static_cast<int>(BS_3STATE) || kind == static_cast<int>(BS_AUTO3STATE);
    bool radio = kind == static_cast<int>(BS_RADIOBUTTON) || kind == static_cast<int>(BS_AUTORADIOBUTTON);
    if ((!box && !radio) || !IsWindowEnabled(control))
        return false;
    // An indeterminate box counts as not checked. A control already in the wanted state gets no
    // click: it would toggle an automatic check box back and run the program's handler for
    // nothing.
    bool now = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (now == checked)
        return true;
    if (radio && !checked)
        return false; // a radio button is cleared by choosing another one
    if (kind == static_cast<int>(BS_AUTOCHECKBOX) || kind == static_cast<int>(BS_AUTORADIOBUTTON)) {
        SendMessage(control, BM_CLICK, 0, 0);
    } else {
        // The program checks these itself on BN_CLICKED.
        SendMessage(control, BM_CLICK, 0, 0);
    }
    return true;
}

bool PressButton(HWND control)
{
    if (ButtonKind(control) < 0 || !IsWindowEnabled(control) || !IsWindowVisible(control))
        return false;
    // The call returns only after the parent has handled BN_CLICKED, so a handler that opens a
    // modal box holds it until that box closes, and the button may be gone by then.
    SendMessage(control, BM_CLICK, 0, 0);
    return true;
}

bool PressButtonByText(HWND window, const std::string& text)
{
    // The first button with the text ends the search, even if PressButton then refuses it as
    // disabled or hidden. Plain strips '&' from both sides, so "Yes" finds "&Yes", and "Save &
    // Exit" finds "Save && Exit".
    for (HWND c : DialogControls(window))
        if (ButtonKind(c) >= 0 && CompareNoCase(Plain(TextOf(c)), Plain(text)) == 0)
            return PressButton(c);
    return false;
}

std::string DescribeControls(HWND window)
{
    std::string out;
    for (const ControlInfo& i : ListControls(window)) {
        out += std::to_string(i.id) + "\t" + i.className + "\t\"" + i.text + "\"";
        if (i.check >= 0)
            out += "\tcheck=" + std::to_string(i.check);
        // A list with items but no choice prints selection=-1, which tells it from an empty list,
        // where the field is left out.
        if (i.selection >= 0 || !i.items.empty())
            out += "\tselection=" + std::to_string(i.selection);
        if (!i.visible)
            out += "\thidden";
        if (!i.enabled)
            out += "\tdisabled";
        out += "\n";
    }
    return out;
}

} // namespace win::ui
