// A window's own entries in the automation listing: parts of it that are no windows of
// their own (a form's lightweight controls), described by the window's code. The
// describer runs on the window's thread when a listing asks (deskctl list, the tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace win {

struct OwnEntry {
    std::string name = {};
    int index = -1; // an element of a control array, else -1
    std::string kind = {};
    std::string text = {}; // caption or text
    std::string tag = {};
    bool visible = false;
    RECT rect = {}; // in the window's client area
};

using OwnEntriesDescriber = std::function<std::vector<OwnEntry>()>;

// Sets (or with an empty describer removes) the window's describer.
void SetOwnEntries(HWND top, OwnEntriesDescriber describer);
// The window's entries, from its describer run on the calling thread; none without one.
std::vector<OwnEntry> OwnEntriesOf(HWND top);

} // namespace win
