/*
 * Loads sound files into locked memory blocks and plays them from there. The HorseSound value
 * indexes both slots_ and kSoundFiles, so the three orders must agree. A block stays locked from
 * Load until Release, because an asynchronous sound is still being read after Play has returned.
 */
#include "games/horse/Sounds.h"

#include <cstdio>

#include "games/horse/horse_layout.h"
#include "platform/kernel/path.h"
#include "platform/media/media.h"

namespace horse {

HorseSounds::~HorseSounds()
{
    Release();
}

void HorseSounds::Load(HorseSound sound)
{
    Slot& slot = slots_[static_cast<size_t>(sound)];
    // A loaded sound is kept; one that failed left its slot empty, so another Load tries again.
    if (slot.block)
        return;
    const layout::SoundFileEntry& entry = layout::kSoundFiles[static_cast<size_t>(sound)];
    std::FILE* f = win::fopen(entry.file, "rb");
    if (!f)
        return;
    auto bytes = static_cast<size_t>(entry.bytes);
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes);
    void* p = block ? win::GlobalLock(block) : nullptr;
    bool whole = p && std::fread(p, 1, bytes, f) == bytes;
    std::fclose(f);
    if (!whole) {
        if (block) {
            win::GlobalUnlock(block);
            win::GlobalFree(block);
        }
        return;
    }
    slot.block = block;
    slot.bytes = p;
}

bool HorseSounds::Loaded(HorseSound sound) const
{
    return slots_[static_cast<size_t>(sound)].bytes != nullptr;
}

void HorseSounds::Play(HorseSound sound, PlayMode mode)
{
    const Slot& slot = slots_[static_cast<size_t>(sound)];
    if (!slot.bytes)
        return;
    // Without SND_ASYNC the call returns only when the sound has ended, which is PlayMode::Sync;
    // SND_LOOP requires SND_ASYNC.
    win::UINT flags = win::SND_MEMORY | win::SND_NODEFAULT;
    if (mode == PlayMode::Async)
        flags |= win::SND_ASYNC;
    else if (mode == PlayMode::Loop)
        flags |= win::SND_ASYNC | win::SND_LOOP;
    win::sndPlaySound(static_cast<win::LPCSTR>(slot.bytes), flags);
}

void HorseSounds::Stop()
{
    win::sndPlaySound(nullptr, 0);
}

void HorseSounds::Release()
{
    bool any = false;
    for (const Slot& s : slots_)
        any = any || s.block;
    if (!any)
        return;
    // Must come before the freeing, or a playing sound would read released memory.
    Stop();
    for (Slot& s : slots_) {
        if (!s.block)
            continue;
        win::GlobalUnlock(s.block);
        win::GlobalFree(s.block);
        // Emptying the slot makes a second Release, such as the destructor's, do nothing.
        s = Slot{};
    }
}

} // namespace horse
