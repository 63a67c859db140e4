/*
 * Grows a tree of items from the specs, numbers them, and turns the tree into native menus for a
 * window. The constructor fixes items and ids; Make builds the handles, after which SetChecked and
 * SetEnabled write to the native menu as well as to the item. A chosen command comes back by id
 * through Command, which finds the leaf and runs its Click.
 */
#include "platform/forms/menu.h"

#include "platform/ui/menu.h"

namespace forms {

MenuItem::MenuItem(const MenuSpec& spec, win::UINT id)
    : name_(spec.name), caption_(spec.caption), id_(id), checked_(spec.checked), enabled_(spec.enabled)
{
}

void MenuItem::SetChecked(bool checked)
{
    // Kept on the item even when no menu exists yet: Build reads the flag, so an early change
    // still shows once Make runs.
    checked_ = checked;
    if (container_)
        win::CheckMenuItem(container_, id_,
                           win::MF_BYCOMMAND | (checked ? win::MF_CHECKED : win::MF_UNCHECKED));
}

void MenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!container_)
        return;
    win::EnableMenuItem(container_, id_, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
    // Titles on the bar are not redrawn by EnableMenuItem alone.
    if (window_)
        win::DrawMenuBar(window_);
}

MenuItem* MenuItem::Find(const std::string& name)
{
    if (name_ == name)
        return this;
    for (auto& item : items_)
        if (MenuItem* found = item->Find(name))
            return found;
    return nullptr;
}

MenuItem* MenuItem::FindId(win::UINT id)
{
    // A title with a submenu has an id too, but its popup handle is appended in place of that id,
    // so only leaves may match.
    if (id_ == id && items_.empty())
        return this;
    for (auto& item : items_)
        if (MenuItem* found = item->FindId(id))
            return found;
    return nullptr;
}

namespace {

// Command ids of menu entries start here; child controls use ids below.
constexpr win::UINT kFirstMenuId = 1000;

} // namespace

void MenuBar::Grow(std::vector<std::unique_ptr<MenuItem>>& into, const std::vector<MenuSpec>& specs,
                   win::UINT& next)
{
    for (const MenuSpec& spec : specs) {
        // The counter is shared through the recursion, which keeps ids unique over the whole tree:
        // the first title gets 1000, its first entry 1001.
        into.push_back(std::make_unique<MenuItem>(spec, next++));
        Grow(into.back()->items_, spec.items, next);
    }
}

MenuBar::MenuBar(const std::vector<MenuSpec>& specs)
{
    win::UINT next = kFirstMenuId;
    Grow(items_, specs, next);
}

MenuBar::~MenuBar()
{
    if (menu_)
        win::DestroyMenu(menu_);
}

void MenuBar::Build(win::HMENU into, std::vector<std::unique_ptr<MenuItem>>& items, win::HWND window)
{
    for (auto& item : items) {
        item->container_ = into;
        item->window_ = window;
        if (item->caption_ == "-") {
            win::AppendMenu(into, win::MF_SEPARATOR, 0, nullptr);
            continue;
        }
        win::UINT state = (item->checked_ ? win::MF_CHECKED : 0) | (item->enabled_ ? 0 : win::MF_GRAYED);
        if (item->items_.empty()) {
            win::AppendMenu(into, win::MF_STRING | state, item->id_, item->caption_.c_str());
            continue;
        }
        win::HMENU popup = win::CreatePopupMenu();
        Build(popup, item->items_, window);
        // Once appended, the popup belongs to its parent, and destroying the bar destroys it as
        // well.
        win::AppendMenu(into, win::MF_POPUP | state, reinterpret_cast<win::UINT_PTR>(popup),
                        item->caption_.c_str());
    }
}

win::HMENU MenuBar::Make(win::HWND window)
{
    if (items_.empty())
        return nullptr;
    if (menu_)
        win::DestroyMenu(menu_);
    menu_ = win::CreateMenu();
    Build(menu_, items_, window);
    return menu_;
}

MenuItem* MenuBar::Find(const std::string& name)
{
    for (auto& item : items_)
        if (MenuItem* found = item->Find(name))
            return found;
    return nullptr;
}

bool MenuBar::Command(win::UINT id)
{
    for (auto& item : items_) {
        if (MenuItem* found = item->FindId(id)) {
            // A disabled entry, or one without a handler, still counts as found, so the caller
            // gets true.
            if (found->enabled_ && found->Click)
                found->Click();
            return true;
        }
    }
    return false;
}

} // namespace forms
