// A chip stack of an amount, the way every card table pays a bet out into chips: greedy
// from the largest chip, each chip a few pixels above the one below and shifted sideways
// by a jitter row, then the fraction chip. The games differ only in the style: chip
// values and their sheet pictures, the thresholds (Black Jack pays a chip while the rest
// is at least its value, Caribbean while it is at least the value less 0.0001), whether
// the fraction chip repeats or comes once for any rest above 0, and the most chips drawn.
//
// Chips are counted by division, never one at a time, so a huge amount from a server
// costs no more than a small one; a stack never holds more than the style's maximum.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace lumbra {

class BackBuffer;
class Dib;

// One chip: its value, the rest from which it is paid, and its picture on the sheet.
struct ChipFace {
    double value = 0;
    double threshold = 0;
    int sx = 0, sy = 0;
};

enum class FractionChip {
    Repeat,        // while the rest is at least the fraction's threshold, its value less
    OnceAboveZero, // one chip when anything above 0 remains
};

struct ChipStackStyle {
    std::span<const ChipFace> faces; // the largest first
    ChipFace fraction;
    FractionChip fractionMode = FractionChip::Repeat;
    int chipW = 32, chipH = 24;
    int step = 4; // each chip this many pixels above the one below
    int maxChips = 60;
    // DrawChipStackInto: the area cleared to the key, chipW + 2 by this, and how far below
    // its top the lowest chip stands.
    int bufferAreaH = 84;
    int bufferBase = 60;
};

// Calls `chip` for each chip from the bottom (index from 0) with its face; the number of
// chips. Nothing for an amount that is not above 0.
int StackChips(const ChipStackStyle& style, double amount,
               const std::function<void(int index, const ChipFace& face)>& chip);
// The number of chips of the amount's stack (at most the style's maximum).
int CountChips(const ChipStackStyle& style, double amount);

// The stack painted into the table's background, colour-keyed, its lowest chip at (x, y):
// chip i at (x + jitter[i mod size], y - step x i). A null buffer or sheet draws nothing
// and still counts. The number of chips.
int DrawChipStack(BackBuffer* buffer, const Dib* sheet, const ChipStackStyle& style,
                  std::span<const int8_t> jitter, double amount, int x, int y, int32_t key);
// The stack drawn into a buffer bitmap: the area (x - 1, y), chipW + 2 by bufferAreaH,
// filled with the key colour, then the stack with its lowest chip at (x, y + bufferBase).
int DrawChipStackInto(Dib& into, const Dib* sheet, const ChipStackStyle& style,
                      std::span<const int8_t> jitter, double amount, int x, int y, int keyIndex);

} // namespace lumbra
