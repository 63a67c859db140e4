// The pictures of the modules shown in the lobby's five game slots: loaded when a slot is
// first drawn, dropped when their module scrolls out of view.
#pragma once

#include <array>
#include <functional>

#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"

namespace lumbra::mainclient {

class PictureCache {
public:
    // Loads the file into the Dib and maps it to the program's palette; 1 or 0.
    using Loader = std::function<int(Dib& picture, const char* path)>;
    explicit PictureCache(Loader loader) : load(std::move(loader)) {}

    // The picture of the module at `index` and its key colour (the top-left pixel), or
    // null when it is not in view or cannot be loaded.
    const Dib* Get(int index, int firstVisible, int& key, const char* path);
    // The slot holding the index when the index is in view, else -1.
    int Find(int index, int firstVisible) const;
    // After a purge the first free slot, else -1 after a box.
    int FindFree(int firstVisible);
    // Frees every slot whose module is out of view, and the later of two slots holding
    // the same module.
    void Purge(int firstVisible);
    int SlotIndex(int slot) const { return slots[static_cast<std::size_t>(slot)].index; }

private:
    struct Slot {
        int index = -1;
        Dib picture;
        int key = 0;
    };
    static bool InView(int index, int firstVisible)
    {
        return index >= firstVisible && index < firstVisible + layout::kVisibleSlots;
    }
    void FreeSlot(Slot& slot);

    Loader load;
    std::array<Slot, layout::kVisibleSlots> slots;
};

} // namespace lumbra::mainclient
