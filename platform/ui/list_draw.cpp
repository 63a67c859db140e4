/*
 * Draws a list's rows and scroll bar into a given rectangle, and sends the two messages by which
 * an owner-drawn control's parent measures and paints items. DrawItemRows works out how many rows
 * fit, takes the bar's strip off the area, then walks down from the top row, painting each one
 * itself or handing it to SendDrawItem. MeasureItem stands apart from drawing: its result is a
 * height that a caller can pass back as rowHeight. Nothing is kept between calls, so scroll
 * position, selection and caret come in as arguments.
 */
#include "platform/ui/list_draw.h"

#include <algorithm>

namespace win::ui {

// Divisor and result are both at least 1, so a row height of 0 cannot divide by zero and a very
// low control still counts one row. A height of 50 with rows of 16 gives 3.
int RowsIn(int height, int rowHeight)
{
    return std::max(1, height / std::max(1, rowHeight));
}

void SendDrawItem(HWND control, UINT ctlType, HDC dc, RECT r, int itemID, const ItemList& items, UINT state)
{
    DRAWITEMSTRUCT di;
    di.CtlType = ctlType;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    di.itemID = static_cast<UINT>(itemID);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = state;
    di.hwndItem = control;
    di.hDC = dc;
    di.rcItem = r;
    if (const ListItem* it = items.At(itemID))
        di.itemData = static_cast<ULONG_PTR>(it->data);
    SendMessage(GetParent(control), WM_DRAWITEM, static_cast<WPARAM>(di.CtlID),
                reinterpret_cast<LPARAM>(&di));
}

int MeasureItem(HWND control, UINT ctlType, int itemID, int fallback)
{
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ctlType;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    mi.itemID = static_cast<UINT>(itemID);
    // The fallback goes in as the starting height, so a parent that ignores the message leaves it
    // standing.
    mi.itemHeight = static_cast<UINT>(fallback);
    SendMessage(GetParent(control), WM_MEASUREITEM, static_cast<WPARAM>(mi.CtlID),
                reinterpret_cast<LPARAM>(&mi));
    // A height of nothing, or past any sane row, keeps the font's.
    return mi.itemHeight > 0 && mi.itemHeight <= 255 ? static_cast<int>(mi.itemHeight) : fallback;
}

void DrawItemRows(HDC dc, HWND fontOf, RECT area, const ItemList& items, int top, int rowHeight,
                  bool scrollBar, const RowLook& look)
{
    int rows = RowsIn(area.bottom - area.top, rowHeight);
    if (scrollBar) {
        RECT bar{area.right - kListScrollWidth, area.top, area.right, area.bottom};
        area.right = bar.left;
        FillSolid(dc, bar, SysColor(COLOR_SCROLLBAR));
        RECT up{bar.left, bar.top, bar.right, bar.top + kListScrollWidth};
        RECT down{bar.left, bar.bottom - kListScrollWidth, bar.right, bar.bottom};
        for (const RECT& b : {up, down}) {
            FillSolid(dc, b, SysColor(COLOR_BTNFACE));
            DrawEdge3d(dc, b, false);
        }
        int cx = (bar.left + bar.right) / 2;
        for (int i = 0; i < 4; ++i) {
            FillSolid(dc, RECT{cx - i, up.top + 6 + i, cx + i + 1, up.top + 7 + i}, SysColor(COLOR_BTNTEXT));
            FillSolid(dc, RECT{cx - i, down.bottom - 7 - i, cx + i + 1, down.bottom - 6 - i},
                      SysColor(COLOR_BTNTEXT));
        }
        int n = items.Count();
        int track = down.top - up.bottom;
        // With a track of 100 and 10 of 40 rows in view, the thumb is 25 high, and top = 15 puts
        // it 75 * 15 / 30 = 37 below the up arrow. The test n > rows also keeps the divisor above
        // zero.
        if (n > rows && track > 8) {
            int thumb = std::max(8, track * rows / n);
            int y = up.bottom + (track - thumb) * std::min(top, n - rows) / (n - rows);
            RECT t{bar.left, y, bar.right, y + thumb};
            FillSolid(dc, t, SysColor(COLOR_BTNFACE));
            DrawEdge3d(dc, t, false);
        }
    }
    COLORREF text = GetTextColor(dc);
    // One row more than fits whole is tried, so a partly visible last row is drawn too.
    for (int i = top; i < items.Count() && i < top + rows + 1; ++i) {
        RECT row{area.left, area.top + (i - top) * rowHeight, area.right,
                 area.top + (i - top + 1) * rowHeight};
        if (row.top >= area.bottom)
            break;
        bool sel = look.multiple ? items.At(i)->marked : i == items.selected;
        if (look.ownerDrawn) {
            UINT state = (sel ? ODS_SELECTED : 0) |
                         (look.focus && i == (look.multiple ? look.caret : items.selected) ? ODS_FOCUS : 0);
            SendDrawItem(look.ownerDrawn, look.ctlType, dc, row, i, items, state);
            continue;
        }
        if (sel)
            FillSolid(dc, row, SysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, sel ? SysColor(COLOR_HIGHLIGHTTEXT) : text);
        RECT tr{row.left + 2, row.top, row.right, row.bottom};
        DrawLabel(dc, fontOf, items.At(i)->text, tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (look.multiple && look.focus && i == look.caret) {
            HBRUSH frame = CreateSolidBrush(SysColor(COLOR_WINDOWFRAME));
            FrameRect(dc, &row, frame);
            DeleteObject(frame);
        }
    }
    SetTextColor(dc, text);
}

} // namespace win::ui
