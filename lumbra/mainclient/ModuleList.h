// The modules below GAMES, in the order the folder listing gives them, and the cashier
// entry held apart. The list owns its entries.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "lumbra/mainclient/ModuleInfo.h"

namespace lumbra::mainclient {

class ModuleList {
public:
    void Clear();
    void Add(std::unique_ptr<ModuleInfo> entry) { entries.push_back(std::move(entry)); }
    int Count() const { return count; }
    void SetCount(int n) { count = n; }
    int Size() const { return static_cast<int>(entries.size()); }
    // The entry at a list index, null outside the list.
    const ModuleInfo* At(int index) const;

    void Rewind() { cursor = 0; }
    int HasCurrent() const { return cursor < entries.size() ? 1 : 0; }
    void Next()
    {
        if (cursor < entries.size())
            ++cursor;
    }
    const ModuleInfo* Current() const { return HasCurrent() ? entries[cursor].get() : nullptr; }
    int CurrentId() const { return HasCurrent() ? entries[cursor]->id : 0; }
    const char* CurrentIdString() const { return HasCurrent() ? entries[cursor]->idstring : nullptr; }
    int CurrentIdStringIs(const char* text) const;
    // Frees the current entry; the cursor moves to the next.
    void RemoveCurrent();
    int FindModuleByIdString(const char* text) const;

    const ModuleInfo* Cashier() const { return cashier.get(); }
    void SetCashier(std::unique_ptr<ModuleInfo> entry) { cashier = std::move(entry); }

    int FirstVisible() const { return firstVisible; }
    void SetFirstVisible(int index) { firstVisible = index; }

private:
    std::vector<std::unique_ptr<ModuleInfo>> entries;
    std::size_t cursor = 0;
    int count = 0;
    int firstVisible = 0;
    std::unique_ptr<ModuleInfo> cashier;
};

// Fills the list from GAMES below the current folder. 1 when a cashier was found, else 0
// after a box; the list is kept either way and the current folder is the same again.
int ScanModules(ModuleList& list);

// Runs before every start: the window placement into Rududa.cfg, the music closed.
using BeforeLaunchHook = std::function<void()>;
void SetBeforeLaunchHook(BeforeLaunchHook hook);

int StartModule(const ModuleList& list, int index, int showCommand);
int StartCashier(const ModuleList& list);
int LaunchModule(const ModuleInfo& entry, int showCommand);
int RunInFolder(const ModuleInfo& entry, int showCommand);
int ExecModule(const ModuleInfo& entry, int showCommand);

} // namespace lumbra::mainclient
