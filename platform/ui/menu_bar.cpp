/*
 * Draws a window's menu bar into a strip of pixels and runs it while a click or a key has hold of
 * it. InstallMenuBar hands DrawBar, ClickBar and KeyBar to the window layer; the last two lead to
 * RunBar, the loop that opens popups, moves between titles and finally posts the chosen command.
 * Drawing, hit testing and popup placement all take their geometry from MenuBarItemRects, so they
 * agree on where a title is. The highlighted title is kept per window in gHot, which RunBar writes
 * through SetHot and DrawBar reads back.
 */
#include "platform/ui/menu_bar.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/media/playsound.h"
#include "platform/ui/control_common.h"
#include "platform/ui/menu.h"
#include "platform/win/modal.h"
#include "platform/win/nonclient.h"

namespace win::ui {
namespace {

constexpr int kTitlePad = 6; // on each side of a title's text

// Guards gHot. It is not recursive, so release it before a call that may paint the bar: painting
// reads gHot through MenuBarHotItem.
std::mutex gHotMutex;
std::map<HWND, int> gHot;

// Strips the mnemonic marks so a title is measured as it will look. A single '&' is dropped and a
// pair gives one, so "A && &B" becomes "A & B".
std::string Plain(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i))
            out += text[i];
    return out;
}

bool Usable(const MenuItemInfo& it)
{
    return !(it.state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// Stores the highlight first and invalidates afterwards, so the repaint finds the new value. A
// negative index clears the highlight and sends no WM_MENUSELECT from here.
void SetHot(HWND top, int index)
{
    {
        std::lock_guard g(gHotMutex);
        if (index < 0)
            gHot.erase(top);
        else
            gHot[top] = index;
    }
    detail::InvalidateMenuBar(top);
    HMENU bar = GetMenu(top);
    auto items = MenuItems(bar);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    const MenuItemInfo& it = items[static_cast<size_t>(index)];
    // WM_MENUSELECT names a title with a popup by its position and a plain command by its id;
    // MF_POPUP in the high word tells the receiver which of the two it got.
    WORD item = it.popup ? static_cast<WORD>(index) : static_cast<WORD>(it.id);
    SendMessage(top, WM_MENUSELECT, MAKEWPARAM(item, static_cast<WORD>(it.state | (it.popup ? MF_POPUP : 0))),
                reinterpret_cast<LPARAM>(bar));
}

// The next usable title in a direction, wrapping round; the same one when none other is.
int Step(const std::vector<MenuItemInfo>& items, int from, int dir)
{
    int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps i from going negative: with n = 4, from = 0
        // and dir = -1 the first try is (-1 + 4) % 4 = 3. Only separators are passed over; a
        // greyed title can still be landed on.
        int i = ((from + dir * k) % n + n) % n;
        if (!(items[static_cast<size_t>(i)].state & MF_SEPARATOR))
            return i;
    }
    return from;
}

int TitleByMnemonic(const std::vector<MenuItemInfo>& items, UINT ch)
{
    // The mask keeps the argument within 0 to 255, the range toupper accepts. When two titles
    // share a mnemonic, the first one wins.
    char want = static_cast<char>(std::toupper(static_cast<int>(ch & 0xFF)));
    for (size_t i = 0; i < items.size(); ++i)
        if (MnemonicOf(items[i].text) == want)
            return static_cast<int>(i);
    return -1;
}

// What the bar does with one key while it is selected but no popup is open.
enum class BarKey { None, Left, Right, Open, Close, Mnemonic, Mouse };

// Runs a nested modal loop until one message has been turned into a BarKey. The result stays None
// when the loop ends without one, for instance because top was destroyed, and RunBar takes that as
// a close. ch is written only together with Mnemonic.
BarKey NextBarKey(HWND top, UINT* ch)
{
    BarKey got = BarKey::None;
    ModalLoop loop;
    loop.done = [&] { return got != BarKey::None || !IsWindow(top); };
    loop.preTranslate = [&](MSG& m) {
        switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (m.wParam) {
            case VK_LEFT:
                got = BarKey::Left;
                break;
            case VK_RIGHT:
                got = BarKey::Right;
                break;
            case VK_DOWN:
            case VK_UP:
            case VK_RETURN:
                got = BarKey::Open;
                break;
            case VK_ESCAPE:
            case VK_MENU:
            case VK_F10:
                got = BarKey::Close;
                break;
            default:
                // A letter becomes a WM_CHAR or WM_SYSCHAR here and comes back through this filter
                // as the mnemonic. The keys handled above skip this step, so Enter or Escape
                // leaves no character behind to be looked up as a title.
                TranslateMessage(&m);
                break;
            }
            return true;
        case WM_CHAR:
        case WM_SYSCHAR:
            *ch = static_cast<UINT>(m.wParam);
            got = BarKey::Mnemonic;
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // A click anywhere ends the keyboard's hold on the bar; the click goes on.
            got = BarKey::Mouse;
            return false;
        default:
            return false;
        }
    };
    RunModalLoop(loop);
    return got;
}

// One use of the bar, from a click or a key, until a command or a close.
void RunBar(HWND top, int hot, bool open, bool keyboard)
{
    HMENU bar = GetMenu(top);
    if (!bar || hot < 0)
        return;
    SendMessage(top, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(top, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    SetHot(top, hot);
    UINT chosen = 0;
    // While open is true a pass treats title hot as opened; otherwise it waits for one key.
    // keyboard stays as the caller set it and decides whether a closed popup falls back to the
    // titles or ends the use.
    for (;;) {
        // Message handlers run inside the sends and the popup loop and may destroy the window or
        // change its menu, so both are looked at afresh on every pass.
        if (!IsWindow(top))
            return;
        auto items = MenuItems(bar);
        if (items.empty() || hot >= static_cast<int>(items.size()))
            break;
        const MenuItemInfo& it = items[static_cast<size_t>(hot)];
        if (open) {
            // A greyed title ends a use begun with the mouse. With the keyboard it stays
            // highlighted and the loop goes back to waiting for a key.
            if (!Usable(it)) {
                if (!keyboard)
                    break;
                open = false;
                continue;
            }
            if (!it.popup) {
                chosen = it.id;
                NoteMenuChoice(bar, chosen);
                break;
            }
            RECT strip = detail::MenuBarRectOnScreen(top);
            auto rects = MenuBarItemRects(top);
            // Title rectangles are relative to the strip, so its screen position is added: a strip
            // at 100 and a title at 46 put the popup at 146.
            int x = strip.left +
                    (hot < static_cast<int>(rects.size()) ? rects[static_cast<size_t>(hot)].left : 0);
            PopupResult r = RunMenuPopup(it.popup, x, strip.bottom, top, hot, true);
            if (r.chosen) {
                chosen = r.chosen;
                break;
            }
            if (r.leave == 2 || (!keyboard && r.leave == 0))
                break;
            if (r.leave == 0) {
                open = false; // Escape: back to the bar's titles
                continue;
            }
            // leave is -1 or +1 by now and serves as the direction. open stays true, so no further
            // key is needed to open the neighbour.
            hot = Step(items, hot, r.leave);
            SetHot(top, hot);
            continue;
        }
        UINT ch = 0;
        BarKey k = NextBarKey(top, &ch);
        if (k == BarKey::Left || k == BarKey::Right) {
            hot = Step(items, hot, k == BarKey::Left ? -1 : 1);
            SetHot(top, hot);
        } else if (k == BarKey::Open) {
            open = true;
        } else if (k == BarKey::Mnemonic) {
            int i = TitleByMnemonic(items, ch);
            if (i < 0) {
                MessageBeep(0);
                continue;
            }
            hot = i;
            SetHot(top, hot);
            open = true;
        } else {
            break;
        }
    }
    if (!IsWindow(top))
        return;
    SetHot(top, -1);
    // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
    SendMessage(top, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(top, WM_EXITMENULOOP, FALSE, 0);
    // Posted rather than sent, so the command is handled only after the window has been told that
    // the menu loop is over.
    if (chosen)
        PostMessage(top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
}

// Paints with GDI into a temporary bitmap and copies the pixels to strip at the end. If the bitmap
// can't be made, strip keeps what it had.
void DrawBar(HWND top, Surface& strip)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = strip.width;
    bi.bmiHeader.biHeight = -strip.height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, DialogFont());
    FillSolid(dc, RECT{0, 0, strip.width, strip.height}, SysColor(COLOR_MENU));
    SetBkMode(dc, TRANSPARENT);
    auto items = MenuItems(GetMenu(top));
    auto rects = MenuBarItemRects(top);
    int hot = MenuBarHotItem(top);
    for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        if (items[i].state & MF_SEPARATOR)
            continue;
        bool isHot = static_cast<int>(i) == hot;
        if (isHot)
            FillSolid(dc, rects[i], SysColor(COLOR_HIGHLIGHT));
        bool grey = (items[i].state & (MF_GRAYED | MF_DISABLED)) != 0;
        // Grey takes precedence over the highlight for the text, while the highlighted background
        // is drawn either way.
        SetTextColor(dc, grey ? SysColor(COLOR_GRAYTEXT)
                              : SysColor(isHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        RECT r = rects[i];
        DrawText(dc, items[i].text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteDC(dc);
    const auto* px = static_cast<const uint32_t*>(bits);
    // Rows of a 32-bit bitmap have no padding, so row y begins y * width pixels in: at a width of
    // 300, row 2 begins at pixel 600. bits belongs to bmp, which therefore has to live until the
    // copy is done.
    for (int y = 0; y < strip.height; ++y)
        std::memcpy(strip.Row(y), px + static_cast<size_t>(y) * static_cast<size_t>(strip.width),
                    static_cast<size_t>(strip.width) * 4);
    DeleteObject(bmp);
}

// Turns the screen point into strip coordinates and opens the title under it; a click between or
// beside titles does nothing. A separator's rectangle has no width, so it can't be hit.
void ClickBar(HWND top, POINT screen)
{
    RECT strip = detail::MenuBarRectOnScreen(top);
    auto rects = MenuBarItemRects(top);
    POINT p{screen.x - strip.left, screen.y - strip.top};
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) {
            RunBar(top, static_cast<int>(i), true, false);
            return;
        }
}

void KeyBar(HWND top, UINT ch)
{
    // Zero stands for no letter: the first title is highlighted but not opened.
    if (ch == 0) {
        auto items = MenuItems(GetMenu(top));
        if (!items.empty())
            RunBar(top, 0, false, true);
        return;
    }
    if (!OpenMenuBarItem(top, static_cast<char>(ch)))
        MessageBeep(0);
}

HMENU LoadClassMenu(HINSTANCE instance, LPCSTR name)
{
    return LoadMenu(instance, name);
}

} // namespace

std::vector<RECT> MenuBarItemRects(HWND top)
{
    std::vector<RECT> out;
    auto items = MenuItems(GetMenu(top));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    int x = 0;
    size_t rightFrom = items.size();
    for (const MenuItemInfo& it : items) {
        if ((it.state & MF_RIGHTJUSTIFY) && rightFrom == items.size())
            rightFrom = out.size();
        // A separator gets an empty rectangle instead of none, so that index i means the same
        // title in the items and in the rectangles.
        int w = (it.state & MF_SEPARATOR) ? 0 : TextWidth(dc, Plain(it.text)) + 2 * kTitlePad;
        out.push_back(RECT{x, 1, x + w, detail::kMenuBarHeight - 1});
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // From the first right-justified title on, the titles end at the bar's right end
    // (never over the ones before them).
    RECT bar = detail::MenuBarRectOnScreen(top);
    // In a bar 400 wide with titles of 50, 40 and 60, x ends at 150 and shift is 250. If the third
    // is right-justified it moves from 90..150 to 340..400.
    int shift = (bar.right - bar.left) - x;
    if (rightFrom < out.size() && shift > 0)
        for (size_t i = rightFrom; i < out.size(); ++i)
            OffsetRect(&out[i], shift, 0);
    return out;
}

int MenuBarHotItem(HWND top)
{
    std::lock_guard g(gHotMutex);
    auto it = gHot.find(top);
    return it == gHot.end() ? -1 : it->second;
}

bool OpenMenuBarItem(HWND top, char mnemonic)
{
    auto items = MenuItems(GetMenu(top));
    // The cast to unsigned char stops a character above 127 from being sign-extended. RunBar has
    // its own message loop, so true comes back only once that use of the bar is over.
    int i = TitleByMnemonic(items, static_cast<unsigned char>(mnemonic));
    if (i < 0)
        return false;
    RunBar(top, i, true, true);
    return true;
}

void InstallMenuBar()
{
    detail::MenuBarHooks hooks;
    hooks.draw = DrawBar;
    hooks.click = ClickBar;
    hooks.key = KeyBar;
    hooks.loadClassMenu = LoadClassMenu;
    detail::SetMenuBarHooks(hooks);
}

} // namespace win::ui
