// The horse race's seven sounds, each read whole into a global memory block of its
// listed size and played from memory.
#pragma once

#include <array>

#include "games/horse/HorseScreen.h"
#include "platform/win/user.h"

namespace horse {

class HorseSounds {
public:
    HorseSounds() = default;
    ~HorseSounds();
    HorseSounds(const HorseSounds&) = delete;
    HorseSounds& operator=(const HorseSounds&) = delete;

    // Reads the sound's file (in the current folder) into a block of its listed size. A
    // file that cannot be opened or read in full leaves the sound silent; of a longer
    // file only the listed bytes are read.
    void Load(HorseSound sound);
    bool Loaded(HorseSound sound) const;
    // Plays from memory without a default sound; starting one stops the one playing.
    void Play(HorseSound sound, PlayMode mode);
    void Stop();
    // Stops the playing sound, then unlocks and frees every block.
    void Release();

private:
    struct Slot {
        win::HGLOBAL block = nullptr;
        void* bytes = nullptr; // the block locked
    };
    std::array<Slot, 7> slots_{};
};

} // namespace horse
