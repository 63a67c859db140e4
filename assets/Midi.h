// Standard MIDI files (format 0 or 1) and the tunes of our own composition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/Bytes.h"

namespace assets {

class MidiTrack {
public:
    void Name(const std::string& name);
    void Tempo(uint32_t tick, double bpm);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    void Note(uint32_t tick, uint32_t length, int channel, int note, int velocity);

    // Events sorted by tick (note-offs first at a tick), ending exactly at `endTick`
    // with the end-of-track event, so a player looping the file loops on the bar line.
    Bytes Encode(uint32_t endTick) const;
    uint32_t LastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order; // 0 meta, 1 note off, 2 control/program, 3 note on
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events_;
};

// Format 0 with one track, else format 1. `division` ticks per quarter note.
Bytes WriteMidi(const std::vector<MidiTrack>& tracks, int division, uint32_t endTick);

// Tunes by name: "lounge", "jazzyloop", "march".
Bytes Tune(const std::string& name);
std::vector<std::string> TuneNames();

} // namespace assets
