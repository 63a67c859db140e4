// The checked standard MIDI file reader: walks every track to find the tune's length,
// so the sequencer can report length and position and notify at the end without
// asking the synthesiser. Refuses files whose chunks or events run past their ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace win::media {

struct MidiInfo {
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint32_t lengthMs = 0;
};

struct MidiError {
    std::string text;
};

using MidiResult = std::variant<MidiInfo, MidiError>;

MidiResult ParseMidi(std::span<const uint8_t> bytes);

} // namespace win::media
