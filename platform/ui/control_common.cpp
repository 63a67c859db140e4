/*
 * Holds the fonts, colours and small drawing steps that controls share. HandleFontMessage keeps
 * one font per window in a store; ControlFont reads it back, and DrawLabel, LineHeight and
 * PaintScope all select their font through ControlFont, so a WM_SETFONT reaches each of them.
 * AskColors lets the parent choose colours before a control fills its background, and the edges
 * are built from FillSolid rectangles.
 */
#include "platform/ui/control_common.h"

#include <cctype>

namespace win::ui {
namespace {

// A local static is built on first use, so the order of static initialisers in other files does
// not matter.
ControlStore<HFONT>& Fonts()
{
    static ControlStore<HFONT> fonts;
    return fonts;
}

} // namespace

HFONT DialogFont()
{
    // A negative height asks for the height of the characters, without the internal leading. The
    // font is made once and shared, so callers must not delete it.
    static HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                   DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    return font;
}

HFONT ControlFont(HWND hwnd)
{
    // The dialog font stands in both when no WM_SETFONT came and when one came with a null font.
    if (HFONT* f = Fonts().Get(hwnd))
        if (*f)
            return *f;
    return DialogFont();
}

void SetControlFont(HWND hwnd, HFONT font)
{
    *Fonts().Make(hwnd) = font;
}

void ForgetControlFont(HWND hwnd)
{
    Fonts().Erase(hwnd);
}

bool HandleFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_SETFONT) {
        SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam));
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        *result = 0;
        return true;
    }
    if (msg == WM_GETFONT) {
        // Unlike ControlFont, this answers null when no font was set, even though the control
        // draws with the dialog font.
        HFONT* f = Fonts().Get(hwnd);
        *result = reinterpret_cast<LRESULT>(f ? *f : nullptr);
        return true;
    }
    // The entry is dropped but the answer is still false, so the caller goes on to its own
    // clean-up for the same message.
    if (msg == WM_NCDESTROY)
        ForgetControlFont(hwnd);
    return false;
}

void NotifyParent(HWND hwnd, WORD code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The id goes in the low word and the code in the high one: id 5 with code 2 gives 0x00020005.
    // SendMessage returns after the parent has handled it, so the control may already be destroyed
    // by then.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH AskColors(HWND hwnd, HDC hdc, UINT ctlColorMsg)
{
    bool field = ctlColorMsg == WM_CTLCOLOREDIT || ctlColorMsg == WM_CTLCOLORLISTBOX;
    bool readOnlyEdit = ctlColorMsg == WM_CTLCOLORSTATIC;
    // The default colours go in before the parent is asked, so it can override either one and
    // leave the other.
    SetTextColor(hdc, SysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, SysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
    (void)readOnlyEdit;
    HWND parent = GetParent(hwnd);
    if (parent) {
        LRESULT r =
            SendMessage(parent, ctlColorMsg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
        if (r)
            return reinterpret_cast<HBRUSH>(r);
    }
    return GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE);
}

COLORREF SysColor(int index)
{
    return static_cast<COLORREF>(GetSysColor(index));
}

void FillSolid(HDC hdc, const RECT& r, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

void DrawEdge3d(HDC hdc, const RECT& r, bool sunken)
{
    COLORREF outerTL = SysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF outerBR = SysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    COLORREF innerTL = SysColor(sunken ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
    COLORREF innerBR = SysColor(sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW);
    // The bottom and right strips are drawn last, so they own the top right and bottom left
    // corners. For a 10 by 10 rectangle at 0,0 the first ring covers pixels 0 and 9, the second
    // pixels 1 and 8.
    auto frame = [&](RECT f, COLORREF tl, COLORREF br) {
        FillSolid(hdc, RECT{f.left, f.top, f.right, f.top + 1}, tl);
        FillSolid(hdc, RECT{f.left, f.top, f.left + 1, f.bottom}, tl);
        FillSolid(hdc, RECT{f.left, f.bottom - 1, f.right, f.bottom}, br);
        FillSolid(hdc, RECT{f.right - 1, f.top, f.right, f.bottom}, br);
    };
    frame(r, outerTL, outerBR);
    frame(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, innerTL, innerBR);
}

void DrawLabel(HDC hdc, HWND hwnd, const std::string& text, RECT r, UINT format)
{
    HGDIOBJ old = SelectObject(hdc, ControlFont(hwnd));
    int mode = SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetBkMode(hdc, mode);
    SelectObject(hdc, old);
}

int TextWidth(HDC hdc, const std::string& text)
{
    SIZE sz;
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &sz);
    return sz.cx;
}

int LineHeight(HWND hwnd)
{
    // A memory DC is enough to measure with, so no window DC is taken. The old font goes back
    // before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    TEXTMETRIC tm;
    int h = GetTextMetrics(dc, &tm) ? tm.tmHeight : 13;
    SelectObject(dc, old);
    DeleteDC(dc);
    return h > 0 ? h : 13;
}

PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd)
{
    BeginPaint(hwnd, &ps_);
    GetClientRect(hwnd, &client_);
    if (ps_.hdc)
        oldFont_ = SelectObject(ps_.hdc, ControlFont(hwnd));
}

PaintScope::~PaintScope()
{
    // The font must be put back before EndPaint, which gives up the DC.
    if (ps_.hdc && oldFont_)
        SelectObject(ps_.hdc, oldFont_);
    EndPaint(hwnd_, &ps_);
}

char MnemonicOf(const std::string& text)
{
    // Stopping one short of the end ignores a trailing '&' and keeps text[i + 1] in range. A
    // doubled '&' is a literal one and is skipped as a pair, so "Save && &Exit" gives 'E'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace win::ui
