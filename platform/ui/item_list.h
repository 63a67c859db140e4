// The items of a list box or of a combo box's list: texts with a value each, kept in
// order or sorted, searched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/types.h"

namespace win::ui {

struct ListItem {
    std::string text;
    LPARAM data = 0;
    bool marked = false; // selected in a multiple-selection list
};

class ItemList {
public:
    bool sorted = false;
    int selected = -1;

    int Count() const { return static_cast<int>(items_.size()); }
    const ListItem* At(int i) const
    {
        return i >= 0 && i < Count() ? &items_[static_cast<size_t>(i)] : nullptr;
    }
    ListItem* At(int i) { return i >= 0 && i < Count() ? &items_[static_cast<size_t>(i)] : nullptr; }
    // Adds in sorted place (sorted lists) or at the end; the index it took.
    int Add(std::string_view text);
    // Inserts at the index (-1: the end), sorted lists too; -1 when out of range.
    int Insert(int index, std::string_view text);
    // The count left, or -1 when out of range.
    int Remove(int index);
    void Clear();
    // The first item after `after` (-1: from the start) that begins with the prefix
    // (or equals the text), wrapping round; -1 when none.
    int FindPrefix(int after, std::string_view prefix) const;
    int FindExact(int after, std::string_view text) const;

private:
    int Find(int after, std::string_view text, bool exact) const;
    std::vector<ListItem> items_;
};

// Case-blind comparison as the lists sort.
int CompareNoCase(std::string_view a, std::string_view b);

} // namespace win::ui
