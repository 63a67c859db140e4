/*
 * Maps a window to the function that describes its entries, in one process-wide table behind a
 * mutex.
 */
#include "platform/win/own_entries.h"

#include <map>
#include <mutex>

namespace win {
namespace {

struct Describers {
    std::mutex mu;
    std::map<HWND, OwnEntriesDescriber> byWindow;
};

Describers& D()
{
    static Describers d;
    return d;
}

} // namespace

void SetOwnEntries(HWND top, OwnEntriesDescriber describer)
{
    std::lock_guard g(D().mu);
    if (describer)
        D().byWindow[top] = std::move(describer);
    else
        D().byWindow.erase(top);
}

std::vector<OwnEntry> OwnEntriesOf(HWND top)
{
    OwnEntriesDescriber describer;
    {
        std::lock_guard g(D().mu);
        auto it = D().byWindow.find(top);
        if (it == D().byWindow.end())
            return {};
        // Copied so that it runs without the mutex; a describer that calls SetOwnEntries would
        // otherwise deadlock.
        describer = it->second;
    }
    return describer();
}

} // namespace win
