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

// A tune's conductor at tick 0: its name, tempo and time signature (numerator over
// 2 ^ denominatorPower).
void StartConductor(MidiTrack& conductor, const std::string& name, double bpm, int numerator = 4,
                    int denominatorPower = 2);
// A voice's instrument on its channel at tick 0, and its volume (controller 7) where one is
// given.
void StartVoice(MidiTrack& track, int channel, int program, int volume = -1);

// Format 0 with one track, else format 1. `division` ticks per quarter note.
Bytes WriteMidi(const std::vector<MidiTrack>& tracks, int division, uint32_t endTick);

// Tunes by name: "lounge", "jazzyloop", "march".
Bytes Tune(const std::string& name);
std::vector<std::string> TuneNames();

} // namespace assets
