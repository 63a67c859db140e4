/*
 * Paints labels, filled and framed rectangles, etched lines, icons and bitmaps, and reports clicks
 * to the parent when the style asks for it. StaticProc passes messages to ControlProc with
 * kStatic, whose Handle works on a StaticState. That state holds nothing but the image handle;
 * text and style are read from the window at each paint, so handlers that change something only
 * need to invalidate.
 */
#include <cstdlib>

#include "platform/ui/control_base.h"
#include "platform/ui/icons.h"

namespace win::ui {
namespace {

struct StaticState {
    HANDLE image = nullptr; // an icon or bitmap of SS_ICON / SS_BITMAP
};

// The rectangle and line kinds paint and return inside the switch. The rest share the background
// fill, then draw either their image or their text.
void PaintStatic(HWND hwnd)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD kind = style & SS_TYPEMASK;
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
        FillSolid(dc, r, SysColor(COLOR_WINDOWFRAME));
        // A frame is the solid fill with its inside painted over in the background brush. r itself
        // shrinks by one pixel a side: a 10 by 10 client keeps a one-pixel ring and fills 1 to 9.
        if (kind == SS_BLACKFRAME)
            FillRect(dc, &(r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}),
                     AskColors(hwnd, dc, WM_CTLCOLORSTATIC));
        return;
    case SS_GRAYRECT:
        FillSolid(dc, r, SysColor(COLOR_BTNSHADOW));
        return;
    case SS_WHITERECT:
        FillSolid(dc, r, SysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDHORZ:
        FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{r.left, r.top + 1, r.right, r.top + 2}, SysColor(COLOR_BTNHIGHLIGHT));
        return;
    default:
        break;
    }
    HBRUSH brush = AskColors(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, brush);
    if (kind == SS_BITMAP || kind == SS_ICON) {
        StaticState* s = StateOf<StaticState>(hwnd);
        if (kind == SS_ICON && s && s->image)
            DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(s->image));
        if (kind == SS_BITMAP && s && s->image) {
            HDC mem = CreateCompatibleDC(dc);
            // The picture is drawn at its own size from the top left, unscaled. The old bitmap
            // goes back before DeleteDC, so the program's bitmap is not left selected in a dying
            // DC.
            HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(s->image));
            BITMAP bm{};
            GetObject(reinterpret_cast<HGDIOBJ>(s->image), sizeof bm, &bm);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        return;
    }
    if (style & SS_SUNKEN)
        DrawEdge3d(dc, r, true);
    // The buffer bounds the label: text past 2047 characters is not drawn.
    char buf[2048];
    GetWindowText(hwnd, buf, sizeof buf);
    UINT format = DT_WORDBREAK;
    if (kind == SS_CENTER)
        format = DT_CENTER | DT_WORDBREAK;
    else if (kind == SS_RIGHT)
        format = DT_RIGHT | DT_WORDBREAK;
    else if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP)
        format = DT_SINGLELINE;
    // DT_VCENTER works only on a single line, so word wrap has to go. SS_CENTER with
    // SS_CENTERIMAGE ends as DT_CENTER, DT_SINGLELINE and DT_VCENTER.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // This comes after AskColors, so that grey wins over a text colour set there.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, SysColor(COLOR_GRAYTEXT));
    DrawLabel(dc, hwnd, buf, r, format);
}

LRESULT Handle(HWND hwnd, StaticState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (msg) {
    case WM_CREATE: {
        // An icon static's text names its icon ("#101" or "101"); it takes the icon's size.
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (!cs || (static_cast<DWORD>(cs->style) & SS_TYPEMASK) != SS_ICON || !cs->lpszName ||
            IS_INTRESOURCE(cs->lpszName))
            return 0;
        const char* name = cs->lpszName[0] == '#' ? cs->lpszName + 1 : cs->lpszName;
        char* end = nullptr;
        long id = std::strtol(name, &end, 10);
        // The whole name must be a number from 1 to 65535: "#101" gives 101, while "12a", "logo"
        // and "0" leave the control without an image. Creation goes on either way.
        if (end == name || *end || id <= 0 || id > 0xFFFF)
            return 0;
        s.image = reinterpret_cast<HANDLE>(LoadIcon(cs->hInstance, MAKEINTRESOURCE(id)));
        SIZE size{};
        if (!(static_cast<DWORD>(cs->style) & SS_CENTERIMAGE) &&
            IconSize(reinterpret_cast<HICON>(s.image), &size))
            SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_PAINT:
        PaintStatic(hwnd);
        return 0;
    case WM_SETTEXT:
        // The default handler stores the text first; the repaint then reads it back with
        // GetWindowText.
        result = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_NCHITTEST: {
        // Labels let clicks through unless the program asked to hear about them.
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN:
        if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
        // The former handle goes back to the caller, and nothing here destroys either image, so
        // ownership stays with the program. STM_SETICON carries its handle in wParam, STM_SETIMAGE
        // in lParam.
        HANDLE old = s.image;
        s.image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s.image);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

constexpr ControlClass<StaticState> kStatic{.handle = Handle, .dlgCode = DLGC_STATIC};

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kStatic, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
