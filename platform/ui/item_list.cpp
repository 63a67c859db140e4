/*
 * Keeps the items of a list together with the selected index, and searches them without regard to
 * case. Adding and removing shift the selection so that it stays on the same item, with -1 for
 * none.
 */
#include "platform/ui/item_list.h"

#include <cctype>

namespace win::ui {

int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for the negative values a plain char can hold.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ItemList::Add(std::string_view text)
{
    size_t at = items_.size();
    if (sorted) {
        at = 0;
        // Stepping past equal texts puts a new duplicate after the old ones: "ace" added to "Ace",
        // "King" lands at 1.
        while (at < items_.size() && CompareNoCase(items_[at].text, text) <= 0)
            ++at;
    }
    items_.insert(items_.begin() + static_cast<long>(at), ListItem{std::string(text), 0});
    if (selected >= static_cast<int>(at))
        ++selected;
    return static_cast<int>(at);
}

// Inserts at the given place even in a sorted list; -1 appends.
int ItemList::Insert(int index, std::string_view text)
{
    if (index < -1 || index > Count())
        return -1;
    size_t at = index == -1 ? items_.size() : static_cast<size_t>(index);
    items_.insert(items_.begin() + static_cast<long>(at), ListItem{std::string(text), 0});
    if (selected >= static_cast<int>(at))
        ++selected;
    return static_cast<int>(at);
}

// Returns the number of items left, or -1 for a bad index. Removing the selected item clears the
// selection.
int ItemList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return -1;
    items_.erase(items_.begin() + index);
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    return Count();
}

void ItemList::Clear()
{
    items_.clear();
    selected = -1;
}

// Searches from the item after `after` and wraps round, trying `after` itself last: with 3 items
// and after = 1 the order is 2, 0, 1. An index out of range starts at the top.
int ItemList::Find(int after, std::string_view text, bool exact) const
{
    int n = Count();
    if (n == 0)
        return -1;
    int start = (after < -1 || after >= n) ? -1 : after;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const std::string& t = items_[static_cast<size_t>(i)].text;
        bool match = exact ? CompareNoCase(t, text) == 0
                           : (t.size() >= text.size() &&
                              CompareNoCase(std::string_view(t).substr(0, text.size()), text) == 0);
        if (match)
            return i;
    }
    return -1;
}

int ItemList::FindPrefix(int after, std::string_view prefix) const
{
    return Find(after, prefix, false);
}

int ItemList::FindExact(int after, std::string_view text) const
{
    return Find(after, text, true);
}

} // namespace win::ui
