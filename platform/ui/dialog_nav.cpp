/*
 * Finds where the keyboard goes next in a dialog: by tab stop, within a group, or by mnemonic. The
 * searches work on a fresh list of the parent's direct children in sibling order, so that order
 * decides what comes next. Nothing here moves the focus or keeps state between calls; a search
 * hands back a window handle and leaves the rest to its caller.
 */
#include "platform/ui/dialog_nav.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/ui/control_common.h"

namespace win {
namespace ui {

std::vector<HWND> DialogControls(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    std::string s = name;
    // tolower is undefined for a negative char, hence the step through unsigned char.
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

int ButtonKind(HWND hwnd)
{
    if (ClassOf(hwnd) != "button")
        return -1;
    return static_cast<int>(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK);
}

std::vector<HWND> GroupMembers(HWND control)
{
    HWND parent = GetParent(control);
    std::vector<HWND> all = DialogControls(parent);
    auto it = std::find(all.begin(), all.end(), control);
    if (it == all.end())
        return {control};
    // The group runs from the nearest WS_GROUP at or before the control up to the next WS_GROUP,
    // which is left out. With A and D marked in A B C D, asking for C gives A, B, C. With no mark
    // before it, the group starts at the first child.
    auto start = it;
    while (start != all.begin() && !(GetWindowLong(*start, GWL_STYLE) & WS_GROUP))
        --start;
    auto end = it + 1;
    while (end != all.end() && !(GetWindowLong(*end, GWL_STYLE) & WS_GROUP))
        ++end;
    return std::vector<HWND>(start, end);
}

namespace {

bool Usable(HWND c)
{
    return IsWindowVisible(c) && IsWindowEnabled(c);
}

std::string TextOf(HWND c)
{
    char buf[512] = {};
    GetWindowText(c, buf, sizeof buf);
    return buf;
}

} // namespace

HWND ControlForMnemonic(HWND dialog, char mnemonic)
{
    if (!mnemonic)
        return nullptr;
    mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic)));
    std::vector<HWND> all = DialogControls(dialog);
    for (size_t i = 0; i < all.size(); ++i) {
        HWND c = all[i];
        std::string cls = ClassOf(c);
        if ((cls != "button" && cls != "static") || MnemonicOf(TextOf(c)) != mnemonic)
            continue;
        if (cls == "button" && Usable(c))
            return c;
        // A label's mnemonic gives the focus to the next control that takes it.
        for (size_t j = i + 1; j < all.size(); ++j)
            if (Usable(all[j]) && ClassOf(all[j]) != "static")
                return all[j];
    }
    return nullptr;
}

} // namespace ui

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all = ui::DialogControls(dialog);
    std::vector<HWND> stops;
    for (HWND c : all)
        if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c))
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    // A control inside a combo box (its edit) stands for the combo box.
    if (control && GetParent(control) != dialog && IsChild(dialog, control))
        control = GetParent(control);
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end()) {
        // Not a tab stop itself: go from its place in the creation order.
        auto pos = std::find(all.begin(), all.end(), control);
        // A null or foreign control has no place in the list, so the search begins at one end.
        if (pos == all.end())
            return previous ? stops.back() : stops.front();
        if (!previous) {
            for (auto p = pos; p != all.end(); ++p)
                if (std::find(stops.begin(), stops.end(), *p) != stops.end())
                    return *p;
            return stops.front();
        }
        // Steps back before testing, so the first child is tested too and the control itself is
        // not.
        for (auto p = pos; p != all.begin();) {
            --p;
            if (std::find(stops.begin(), stops.end(), *p) != stops.end())
                return *p;
        }
        return stops.back();
    }
    size_t i = static_cast<size_t>(it - stops.begin());
    size_t n = stops.size();
    // Adding n first keeps the unsigned index from going below zero: at i = 0 of 3 stops, going
    // back gives (0 + 3 - 1) % 3 = 2, the last.
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> group = ui::GroupMembers(control);
    std::vector<HWND> usable;
    for (HWND c : group)
        if (IsWindowVisible(c) && IsWindowEnabled(c))
            usable.push_back(c);
    auto it = std::find(usable.begin(), usable.end(), control);
    if (usable.empty())
        return control;
    // A hidden or disabled control is not among the usable ones, so both directions give the first
    // of them.
    if (it == usable.end())
        return usable.front();
    size_t i = static_cast<size_t>(it - usable.begin());
    size_t n = usable.size();
    return usable[previous ? (i + n - 1) % n : (i + 1) % n];
}

} // namespace win
