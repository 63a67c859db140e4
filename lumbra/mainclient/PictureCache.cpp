/*
 * Keeps game pictures in a fixed array of slots, where index -1 marks a free one. Get looks for
 * the module first and loads its file on a miss, into a slot that FindFree provides after Purge
 * has dropped what left the view.
 */
#include "lumbra/mainclient/PictureCache.h"

#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

void PictureCache::FreeSlot(Slot& slot)
{
    slot.index = -1;
    slot.picture.Free();
    slot.key = 0;
}

int PictureCache::Find(int index, int firstVisible) const
{
    if (!InView(index, firstVisible))
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].index == index)
            return static_cast<int>(i);
    return -1;
}

void PictureCache::Purge(int firstVisible)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].index == -1)
            continue;
        if (!InView(slots[i].index, firstVisible)) {
            FreeSlot(slots[i]);
            continue;
        }
        // The earlier slot wins, which is also the one Find would return.
        for (std::size_t j = 0; j < i; ++j)
            if (slots[j].index == slots[i].index) {
                FreeSlot(slots[i]);
                break;
            }
    }
}

int PictureCache::FindFree(int firstVisible)
{
    // After this, slots hold distinct modules in view. With five slots and view 3 to 7, a missing
    // 7 leaves at most 3, 4, 5 and 6, so one is free.
    Purge(firstVisible);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].index == -1)
            return static_cast<int>(i);
    Box(nullptr, "Internal Error: Can't find empty position to place game bitmap", "FATAL ERROR");
    return -1;
}

// The pointer refers into a slot and holds until that slot is freed or reloaded.
const Dib* PictureCache::Get(int index, int firstVisible, int& key, const char* path)
{
    if (!InView(index, firstVisible))
        return nullptr;
    if (const int found = Find(index, firstVisible); found >= 0) {
        key = slots[static_cast<std::size_t>(found)].key;
        return &slots[static_cast<std::size_t>(found)].picture;
    }
    const int free = FindFree(firstVisible);
    if (free < 0)
        return nullptr;
    Slot& slot = slots[static_cast<std::size_t>(free)];
    slot.index = index;
    slot.picture.Free();
    if (!load || !load(slot.picture, path)) {
        FreeSlot(slot);
        return nullptr;
    }
    const uint8_t* corner = slot.picture.PixelAddress(0, 0);
    if (!corner) {
        FreeSlot(slot);
        return nullptr;
    }
    slot.key = *corner;
    key = slot.key;
    return &slot.picture;
}

} // namespace lumbra::mainclient
