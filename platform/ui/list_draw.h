// Drawing rows of list items (list boxes and the drop-down list of combo boxes).
#pragma once

#include "platform/ui/control_common.h"
#include "platform/ui/item_list.h"

namespace win::ui {

inline constexpr int kListScrollWidth = 16;

// Rows from `top` into area, the selected one highlighted; a scroll bar at the right
// edge of area when the items do not all fit (area then loses its width).
void DrawItemRows(HDC dc, HWND fontOf, RECT area, const ItemList& items, int top, int rowHeight,
                  bool scrollBar);
// How many whole rows fit into a height.
int RowsIn(int height, int rowHeight);

} // namespace win::ui
