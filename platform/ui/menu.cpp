/*
 * Keeps menus as lists of items in one process-wide table keyed by handle, and runs them as popup
 * windows. The calls that build, change or query menus look the handle up in that table under one
 * lock, while the popup code works on copied snapshots and sends its messages with the lock
 * released. RunMenuPopup creates the window and spins a modal loop; the window procedure and the
 * key filter both write their outcome into one shared Track, which ends the loop. The chosen id
 * then travels back to the caller, and TrackPopupMenu or ChooseMenuCommand turns it into
 * WM_COMMAND.
 */
#include "platform/ui/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/automation_log.h"
#include "platform/ui/control_common.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/resources.h"
#include "platform/win/nonclient.h"

namespace win {
namespace {

struct Item {
    std::string text;
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    // Set only together with MF_POPUP, and then id stays 0. It is a key into gMenus, so it may
    // name a menu that has since been destroyed; Find then gives null.
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<Item> items;
};

// Guards gMenus and gNext. It is recursive because locked functions call each other: Remove calls
// DestroyMenu, which calls itself for each submenu.
std::recursive_mutex gMutex;
std::map<HMENU, Menu> gMenus;
// Handles are plain counter values, not pointers. Since the counter only goes up, a handle kept
// after DestroyMenu fails in Find instead of reaching a newer menu.
uintptr_t gNext = 0x4D00;

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// The caller must hold gMutex, and go on holding it while it uses the pointer, because another
// thread could erase the entry.
Menu* Find(HMENU m)
{
    auto it = gMenus.find(m);
    return it == gMenus.end() ? nullptr : &it->second;
}

HMENU NewMenu()
{
    std::lock_guard g(gMutex);
    HMENU h = reinterpret_cast<HMENU>(gNext++);
    gMenus[h];
    return h;
}

// The item by position or by command id (searching submenus); its menu comes back too.
Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr)
{
    Menu* m = Find(menu);
    if (!m)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &m->items[item];
    }
    // Depth first, so the first match in display order wins when an id occurs twice. Popup items
    // and separators never match by id; they can be reached only by position. The returned pointer
    // goes into a vector, so adding or removing items in that menu invalidates it.
    for (Item& it : m->items) {
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner)
                *owner = menu;
            return &it;
        }
        if (it.popup)
            if (Item* in = Locate(it.popup, item, flags, owner))
                return in;
    }
    return nullptr;
}

Item MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Item it;
    // Only state and kind bits are stored. Addressing bits such as MF_BYPOSITION belong to the
    // call, not to the item, and are dropped here.
    it.flags = flags & (kStateBits | MF_SEPARATOR | MF_POPUP | MF_RIGHTJUSTIFY);
    if (flags & MF_POPUP)
        it.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        it.id = static_cast<UINT>(idOrPopup);
    if (!(flags & MF_SEPARATOR) && text)
        it.text = text;
    return it;
}

void Build(HMENU menu, const std::vector<MenuItemTemplate>& items)
{
    for (const MenuItemTemplate& t : items) {
        if (t.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            // The submenu is filled before it is attached. Nesting in the template becomes
            // recursion, and the parent item stores just the handle.
            Build(sub, t.items);
            AppendMenu(menu, t.flags, reinterpret_cast<UINT_PTR>(sub), t.text);
        } else {
            AppendMenu(menu, t.flags, t.id, t.text);
        }
    }
}

// The popup shown by TrackPopupMenu.
constexpr const char* kPopupClass = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kLeaveAll = 2;

// The state of one open popup. It lives on the stack of RunMenuPopup and the window holds a raw
// pointer to it, so the window has to be gone before that function returns.
struct Track {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    HWND window = nullptr;
    int hot = -1;
    bool done = false;
    // Zero means that nothing was chosen, so a command with id 0 looks the same as a cancel.
    UINT chosen = 0;
    // Opened from the menu bar: Left and Right leave for the neighbouring title.
    bool fromBar = false;
    int leave = 0;        // -1, +1: to a neighbour; kLeaveAll: the whole menu closes
    bool pressed = false; // a button went down while the popup was open
};

// A copy taken under the lock, so that painting and message handlers can run without it, even if
// the program changes the menu meanwhile.
std::vector<ui::MenuItemInfo> Snapshot(HMENU menu)
{
    return ui::MenuItems(menu);
}

bool Selectable(const ui::MenuItemInfo& i)
{
    return !(i.state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The top edge of an item, below a 2 pixel border. Passing the item count gives the bottom of the
// last item: command, separator, command is 2 + 18 + 8 + 18 = 46.
int ItemTop(const std::vector<ui::MenuItemInfo>& items, int index)
{
    int y = 2;
    for (int i = 0; i < index; ++i)
        y += (items[static_cast<size_t>(i)].state & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    return y;
}

// The inverse of ItemTop: with a command first, y from 2 to 19 gives 0. The border and the space
// below the last item give -1, which SetHot and Choose both accept.
int ItemAt(const std::vector<ui::MenuItemInfo>& items, int y)
{
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        int top = ItemTop(items, i);
        int h = (items[static_cast<size_t>(i)].state & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        if (y >= top && y < top + h)
            return i;
    }
    return -1;
}

// Moves the highlight and tells the owner. As in Win32, WM_MENUSELECT carries the position for an
// item with a submenu and the id for a command. An index of -1 clears the highlight without a
// message.
void SetHot(Track& t, int index)
{
    t.hot = index;
    auto items = Snapshot(t.menu);
    if (index >= 0 && index < static_cast<int>(items.size()))
        SendMessage(t.owner, WM_MENUSELECT,
                    MAKEWPARAM(static_cast<WORD>(items[static_cast<size_t>(index)].popup
                                                     ? index
                                                     : items[static_cast<size_t>(index)].id),
                               static_cast<WORD>(items[static_cast<size_t>(index)].state)),
                    reinterpret_cast<LPARAM>(t.menu));
    InvalidateRect(t.window, nullptr, TRUE);
}

// Separators, disabled items and indexes out of range are ignored, so the popup stays open after a
// click on them. A command ends the loop through done; a submenu runs its own popup first.
void Choose(Track& t, int index)
{
    auto items = Snapshot(t.menu);
    if (index < 0 || index >= static_cast<int>(items.size()) ||
        !Selectable(items[static_cast<size_t>(index)]))
        return;
    const ui::MenuItemInfo& it = items[static_cast<size_t>(index)];
    if (it.popup) {
        RECT r;
        GetWindowRect(t.window, &r);
        // The submenu runs to its end inside this call, overlapping this popup by 4 pixels and
        // level with its item. TPM_RETURNCMD hands the id back here instead of posting WM_COMMAND,
        // so the outermost caller alone decides how the command goes out.
        UINT id = static_cast<UINT>(TrackPopupMenu(it.popup, TPM_RETURNCMD, r.right - 4,
                                                   r.top + ItemTop(items, index), 0, t.owner, nullptr));
        if (id) {
            t.chosen = id;
            t.done = true;
        }
        return;
    }
    t.chosen = it.id;
    t.done = true;
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The Track arrives as the last argument of CreateWindowEx. Messages that come before this
        // one find no pointer and take the default path below.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* t = reinterpret_cast<Track*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!t)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        ui::FillSolid(dc, r, ui::SysColor(COLOR_MENU));
        ui::DrawEdge3d(dc, r, false);
        auto items = Snapshot(t->menu);
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const ui::MenuItemInfo& it = items[static_cast<size_t>(i)];
            int top = ItemTop(items, i);
            if (it.state & MF_SEPARATOR) {
                // A shadow line with a highlight line right under it looks like a groove; at
                // offsets 3 and 4 it sits in the middle of the 8 pixel row.
                ui::FillSolid(dc, RECT{r.left + 3, top + 3, r.right - 3, top + 4},
                              ui::SysColor(COLOR_BTNSHADOW));
                ui::FillSolid(dc, RECT{r.left + 3, top + 4, r.right - 3, top + 5},
                              ui::SysColor(COLOR_BTNHIGHLIGHT));
                continue;
            }
            RECT row{r.left + 2, top, r.right - 2, top + kItemHeight};
            bool hot = i == t->hot;
            if (hot)
                ui::FillSolid(dc, row, ui::SysColor(COLOR_HIGHLIGHT));
            bool grey = (it.state & (MF_GRAYED | MF_DISABLED)) != 0;
            SetTextColor(dc, grey ? ui::SysColor(COLOR_GRAYTEXT)
                                  : ui::SysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            if (it.state & MF_CHECKED)
                ui::DrawLabel(dc, hwnd, "\xd7", RECT{row.left + 4, row.top, row.left + 18, row.bottom},
                              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            std::string label = it.text;
            std::string accel;
            // The part after the tab is the shortcut, drawn at the right: "Open\tCtrl+O" becomes
            // "Open" and "Ctrl+O".
            if (size_t tab = label.find('\t'); tab != std::string::npos) {
                accel = label.substr(tab + 1);
                label.resize(tab);
            }
            ui::DrawLabel(dc, hwnd, label, RECT{row.left + 20, row.top, row.right - 8, row.bottom},
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (!accel.empty())
                ui::DrawLabel(dc, hwnd, accel, RECT{row.left + 20, row.top, row.right - 12, row.bottom},
                              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (it.popup)
                ui::DrawLabel(dc, hwnd, ">", RECT{row.right - 12, row.top, row.right - 2, row.bottom},
                              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        int i = ItemAt(Snapshot(t->menu), GET_Y_LPARAM(lParam));
        // Acts only when the item changes; otherwise each mouse move would repaint the popup and
        // send the owner another WM_MENUSELECT.
        if (i != t->hot)
            SetHot(*t, i);
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The popup holds the mouse capture, so releases outside its window arrive here too, with
        // coordinates beyond the client area.
        if (!PtInRect(&r, p)) {
            // The release of the press on the bar title that opened the popup.
            if (t->fromBar && !t->pressed)
                return 0;
            t->leave = kLeaveAll;
            t->done = true;
            return 0;
        }
        Choose(*t, ItemAt(Snapshot(t->menu), p.y));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        t->pressed = true;
        RECT r;
        GetClientRect(hwnd, &r);
        if (!PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            t->leave = kLeaveAll;
            t->done = true;
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Without the capture, clicks outside would no longer reach the popup, so losing it to
        // another window ends the loop. The check of done leaves an outcome that is already
        // decided alone.
        if (reinterpret_cast<HWND>(lParam) != hwnd && !t->done)
            t->done = true;
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    // The initialiser of a function-local static runs once, even with several threads, so the
    // class is registered on the first popup only.
    static bool done = [] {
        WNDCLASS wc;
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = PopupProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kPopupClass;
        return RegisterClass(&wc) != 0;
    }();
    (void)done;
}

// Submenus open popups of their own; only the outermost tells automation the choice.
thread_local int tPopupDepth = 0;

// The menu's keys while it is open.
bool PopupKey(Track& t, const MSG& m)
{
    // Every keyboard message handled here yields true, also for keys with no meaning in a menu;
    // other messages, such as mouse and paint, yield false.
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        auto items = Snapshot(t.menu);
        int n = static_cast<int>(items.size());
        auto step = [&](int dir) {
            for (int k = 1; k <= n; ++k) {
                // Wraps around at both ends, and n * 2 keeps the sum from going negative. With
                // three items and nothing hot, Down gives (-1 + 1 + 6) % 3 = 0 and Up gives (0 - 1
                // + 6) % 3 = 2. An empty menu never gets here, so there is no division by zero.
                // Disabled items can be highlighted; only separators are skipped.
                int i = ((t.hot < 0 ? (dir > 0 ? -1 : 0) : t.hot) + dir * k + n * 2) % n;
                if (!(items[static_cast<size_t>(i)].state & MF_SEPARATOR)) {
                    SetHot(t, i);
                    return;
                }
            }
        };
        switch (m.wParam) {
        case VK_DOWN:
            step(1);
            return true;
        case VK_UP:
            step(-1);
            return true;
        case VK_RETURN:
            Choose(t, t.hot);
            return true;
        case VK_ESCAPE:
            t.done = true;
            return true;
        case VK_MENU:
        case VK_F10:
            t.leave = kLeaveAll;
            t.done = true;
            return true;
        case VK_RIGHT:
            // Right opens a submenu if the highlighted item has one; otherwise it moves on to the
            // next title, which exists only for a popup opened from the bar.
            if (t.hot >= 0 && items[static_cast<size_t>(t.hot)].popup)
                Choose(t, t.hot);
            else if (t.fromBar) {
                t.leave = 1;
                t.done = true;
            }
            return true;
        case VK_LEFT:
            // In a popup from the bar, Left asks for the previous title; in any other it closes
            // just this popup, with nothing chosen.
            t.leave = t.fromBar ? -1 : 0;
            t.done = true;
            return true;
        default:
            // Letters become characters: the mnemonics.
            TranslateMessage(&m);
            return true;
        }
    }
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        auto items = Snapshot(t.menu);
        // The mask keeps the value within the range std::toupper accepts. The first item with the
        // mnemonic is taken, and the search stops there even if Choose refuses it as disabled.
        char want = static_cast<char>(std::toupper(static_cast<int>(m.wParam & 0xFF)));
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (ui::MnemonicOf(items[static_cast<size_t>(i)].text) == want) {
                SetHot(t, i);
                Choose(t, i);
                break;
            }
        return true;
    }
    return m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
}

} // namespace

namespace ui {
// Logs the id and the label without its shortcut and mnemonic marks: id 5 with "&Open\tCtrl+O"
// gives "5|Open". A doubled ampersand comes out as one. The id is also looked up in submenus, so
// the outermost menu will do; an unknown id leaves the label empty.
void NoteMenuChoice(HMENU menu, UINT id)
{
    char text[256] = {};
    GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    std::string label;
    for (const char* p = text; *p && *p != '\t'; ++p)
        if (*p != '&' || p[1] == '&')
            label += *p;
    detail::AppendAutomationLog("menu", std::to_string(id) + "|" + label);
}
} // namespace ui

HMENU CreateMenu()
{
    return NewMenu();
}

HMENU CreatePopupMenu()
{
    return NewMenu();
}

BOOL DestroyMenu(HMENU menu)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    // The handles are copied out first, because erasing the entry frees the items. Erasing before
    // the recursion also means that a menu reached again through its own submenus is no longer
    // found, which ends the recursion.
    std::vector<HMENU> subs;
    for (const Item& it : m->items)
        if (it.popup)
            subs.push_back(it.popup);
    gMenus.erase(menu);
    for (HMENU s : subs)
        DestroyMenu(s);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    std::lock_guard g(gMutex);
    return Find(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    m->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // 0xFFFFFFFF means append, and a position past the end is clamped to it: 9 in a menu of
        // three items inserts at 3.
        if (position != 0xFFFFFFFFu)
            at = std::min<size_t>(position, m->items.size());
    } else {
        // By command, the new item goes in front of the one found, in whichever submenu that is.
        // The index is worked out before the insert, since inserting may move the items and leave
        // the pointer dangling.
        HMENU owner = nullptr;
        Item* it = Locate(menu, position, 0, &owner);
        if (!it)
            return FALSE;
        Menu* om = Find(owner);
        at = static_cast<size_t>(it - om->items.data());
        om->items.insert(om->items.begin() + static_cast<long>(at),
                         MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text));
        return TRUE;
    }
    m->items.insert(m->items.begin() + static_cast<long>(at),
                    MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text));
    return TRUE;
}

// Replaces the item as a whole, so a check mark or grey state that is not given again in flags is
// lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    std::lock_guard g(gMutex);
    Item* it = Locate(menu, position, flags);
    if (!it)
        return FALSE;
    *it = MakeItem(flags & ~MF_BYPOSITION, idOrPopup, text);
    return TRUE;
}

namespace {
BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy)
{
    std::lock_guard g(gMutex);
    HMENU owner = nullptr;
    Item* it = Locate(menu, position, flags, &owner);
    if (!it)
        return FALSE;
    Menu* om = Find(owner);
    // Read before the erase, after which the item pointer no longer refers to this item.
    HMENU sub = it->popup;
    om->items.erase(om->items.begin() + (it - om->items.data()));
    if (destroy && sub)
        DestroyMenu(sub);
    return TRUE;
}
} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return Remove(menu, position, flags, true);
}

// A submenu taken out this way stays in the table with its handle valid, so the caller may attach
// it elsewhere and has to destroy it if not. DeleteMenu destroys it at once.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return Remove(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard g(gMutex);
    Item* it = Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    DWORD old = it->flags & MF_CHECKED;
    // Only the check bit is taken from flags, which also carries the addressing mode; the other
    // state bits keep their values.
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard g(gMutex);
    Item* it = Locate(menu, item, flags);
    if (!it)
        return -1;
    BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together. MF_ENABLED is zero, so passing it clears them.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::lock_guard g(gMutex);
    Item* it = Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    UINT state = it->flags & (kStateBits | MF_SEPARATOR | MF_POPUP);
    // For a submenu the item count goes in from bit 8 up, as in Win32: three items add 0x300.
    if (it->popup)
        if (Menu* sub = Find(it->popup))
            state |= static_cast<UINT>(sub->items.size()) << 8;
    return state;
}

int GetMenuItemCount(HMENU menu)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return 0xFFFFFFFFu;
    const Item& it = m->items[static_cast<size_t>(position)];
    // An item with a submenu has no command id and gives the same value as a bad position;
    // GetSubMenu tells the two apart.
    return it.popup ? 0xFFFFFFFFu : it.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    std::lock_guard g(gMutex);
    Menu* m = Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return nullptr;
    return m->items[static_cast<size_t>(position)].popup;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    std::lock_guard g(gMutex);
    Item* it = Locate(menu, item, flags);
    if (!it)
        return 0;
    // Without a buffer the result is the full length, not counting the terminator. With one, the
    // text is cut to fit and always terminated: "Open" with size 4 gives "Ope" and returns 3.
    if (!buffer || size <= 0)
        return static_cast<int>(it->text.size());
    size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// The caller owns the menu; destroying it takes the submenus built here with it. A null template
// gives a null handle, which LoadMenu passes on.
HMENU LoadMenuIndirect(const MenuTemplate* tmpl)
{
    if (!tmpl)
        return nullptr;
    HMENU m = CreateMenu();
    Build(m, tmpl->items);
    return m;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    return LoadMenuIndirect(ui::FindMenuTemplate(name));
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!detail::HasMenuBar(hwnd))
        return FALSE;
    detail::InvalidateMenuBar(hwnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND, BOOL)
{
    return nullptr;
}

namespace ui {
PopupResult RunMenuPopup(HMENU menu, int x, int y, HWND owner, int index, bool fromBar)
{
    PopupResult result;
    if (!IsMenu(menu) || !IsWindow(owner))
        return result;
    // Raised only after the early return above; the destructor lowers it again on every later
    // path, including a failed window creation.
    ++tPopupDepth;
    struct Depth {
        ~Depth() { --tPopupDepth; }
    } depth;
    RegisterPopupClass();
    // Sent before the snapshot, because the owner may add, grey or check items in reply, and the
    // popup is measured from the result.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), static_cast<LPARAM>(index));
    auto items = Snapshot(menu);
    int width = 120;
    {
        // The window does not exist yet, so the text is measured in a memory DC. The popup is at
        // least 120 wide; a widest text of 100 gives 148.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, ui::DialogFont());
        for (const auto& it : items)
            width = std::max(width, ui::TextWidth(dc, it.text) + 48);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    int height = ItemTop(items, static_cast<int>(items.size())) + 2;
    // The popup stays on the screen: one that would leave it at the right or the bottom
    // moves back in (a title at the bar's right end opens its popup leftwards).
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    // The outer max comes last, so a popup larger than the screen starts at 0 and keeps its top
    // left corner visible.
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    Track t;
    t.menu = menu;
    t.owner = owner;
    t.fromBar = fromBar;
    t.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, x, y, width,
                              height, owner, nullptr, nullptr, &t);
    if (!t.window) {
        result.leave = kLeaveAll;
        return result;
    }
    // Shown without activation, so the owner keeps the focus; the capture then brings in clicks
    // made outside the popup.
    ShowWindow(t.window, SW_SHOWNA);
    SetCapture(t.window);
    ModalLoop loop;
    // Also ends when something else destroys the window, for then no further message could set
    // done.
    loop.done = [&t] { return t.done || !IsWindow(t.window); };
    loop.preTranslate = [&t](MSG& m) { return PopupKey(t, m); };
    RunModalLoop(loop);
    // The capture or the window may already be gone by now, so each is given up only if it is
    // still there.
    if (GetCapture() == t.window)
        ReleaseCapture();
    if (IsWindow(t.window))
        DestroyWindow(t.window);
    result.chosen = t.chosen;
    result.leave = t.leave;
    if (t.chosen && tPopupDepth == 1)
        NoteMenuChoice(menu, t.chosen);
    return result;
}
} // namespace ui

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return FALSE;
    ui::PopupResult r = ui::RunMenuPopup(menu, x, y, owner, 0, false);
    Track t;
    t.chosen = r.chosen;
    // Flags of 0xFFFF with a null menu are the Win32 sign that the menu has closed; it is sent
    // after a cancel as well.
    SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(t.chosen);
    // Posted, not sent, so the command is handled only after this call has returned. Without
    // TPM_RETURNCMD the result is TRUE even after a cancel.
    if (t.chosen && !(flags & TPM_NONOTIFY))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(t.chosen), 0), 0);
    return TRUE;
}

namespace ui {

// An unknown handle gives an empty list, the same as a menu without items.
std::vector<MenuItemInfo> MenuItems(HMENU menu)
{
    std::lock_guard g(gMutex);
    std::vector<MenuItemInfo> out;
    Menu* m = Find(menu);
    if (!m)
        return out;
    for (const Item& it : m->items)
        out.push_back(MenuItemInfo{it.text, it.id, it.flags, it.popup});
    return out;
}

bool ChooseMenuCommand(HWND hwnd, UINT id)
{
    HMENU bar = GetMenu(hwnd);
    if (!bar)
        return false;
    // Find the popup of the bar that holds the command, and let the program ready it.
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (!sub)
            continue;
        // GetMenuState also searches nested submenus, but only the popup directly under the bar is
        // announced.
        if (GetMenuState(sub, id, MF_BYCOMMAND) == 0xFFFFFFFFu)
            continue;
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), static_cast<LPARAM>(i));
        break;
    }
    // Read after WM_INITMENUPOPUP, whose handler may just have enabled or greyed the command. A
    // command placed directly on the bar is found here too, though no popup was announced for it.
    UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
    if (state == 0xFFFFFFFFu || (state & (MF_GRAYED | MF_DISABLED)))
        return false;
    SendMessage(hwnd, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(state)),
                reinterpret_cast<LPARAM>(bar));
    SendMessage(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // The label is logged before the command runs, since its handler may change the menu.
    // WM_COMMAND is sent, so the handler has finished when true comes back.
    NoteMenuChoice(bar, id);
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return true;
}

bool OpenMenuByMnemonic(HWND hwnd, char mnemonic)
{
    return OpenMenuBarItem(hwnd, mnemonic);
}

} // namespace ui
} // namespace win
