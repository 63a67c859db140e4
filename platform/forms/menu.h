// A form's menu: titles on the bar, entries with a caption, a check mark, enabled or
// not, nested submenus and separators ("-"), each with a Click event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace forms {

struct MenuSpec {
    std::string name = {};
    std::string caption = {}; // "-" is a separator
    bool checked = false;
    bool enabled = true;
    std::vector<MenuSpec> items = {};
};

class MenuItem {
public:
    MenuItem(const MenuSpec& spec, win::UINT id);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    win::UINT Id() const { return id_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
    MenuItem* Find(const std::string& name);
    MenuItem* FindId(win::UINT id);

    std::function<void()> Click;

private:
    friend class MenuBar;
    std::string name_, caption_;
    win::UINT id_;
    bool checked_, enabled_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    win::HMENU container_ = nullptr; // the menu this item sits in
    win::HWND window_ = nullptr;
};

// The whole bar, made into an HMENU for the form's window.
class MenuBar {
public:
    explicit MenuBar(const std::vector<MenuSpec>& specs);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    bool Empty() const { return items_.empty(); }
    // Made for the window (which takes it with SetMenu); null when there is no menu.
    win::HMENU Make(win::HWND window);
    void Detach() { menu_ = nullptr; }
    MenuItem* Find(const std::string& name);
    // Runs the entry's Click; false when the id is none of this menu's.
    bool Command(win::UINT id);

private:
    static void Grow(std::vector<std::unique_ptr<MenuItem>>& into, const std::vector<MenuSpec>& specs,
                     win::UINT& next);
    void Build(win::HMENU into, std::vector<std::unique_ptr<MenuItem>>& items, win::HWND window);

    std::vector<std::unique_ptr<MenuItem>> items_;
    win::HMENU menu_ = nullptr;
};

} // namespace forms
