// Drawing rows of list items (list boxes and the drop-down list of combo boxes).
#pragma once

#include "platform/ui/control_common.h"
#include "platform/ui/item_list.h"

namespace win::ui {

inline constexpr int kListScrollWidth = 16;

// How rows are drawn beyond the plain look.
struct RowLook {
    // Owner-drawn: the control whose parent gets WM_DRAWITEM for each row (ctlType
    // ODT_LISTBOX or ODT_COMBOBOX).
    HWND ownerDrawn = nullptr;
    UINT ctlType = 0;
    // Multiple selection: marked items are highlighted (not `selected`), and the caret
    // row gets the focus frame while focus is true.
    bool multiple = false;
    int caret = -1;
    bool focus = false;
};

// Rows from `top` into area, the selected one highlighted; a scroll bar at the right
// edge of area when the items do not all fit (area then loses its width).
void DrawItemRows(HDC dc, HWND fontOf, RECT area, const ItemList& items, int top, int rowHeight,
                  bool scrollBar, const RowLook& look = {});
// Asks the parent of an owner-drawn control to draw one item (itemID -1: none).
void SendDrawItem(HWND control, UINT ctlType, HDC dc, RECT r, int itemID, const ItemList& items, UINT state);
// Asks the parent of an owner-drawn control for its items' height (WM_MEASUREITEM);
// the font's line height when it does not say.
int MeasureItem(HWND control, UINT ctlType, int itemID, int fallback);
// How many whole rows fit into a height.
int RowsIn(int height, int rowHeight);

} // namespace win::ui
