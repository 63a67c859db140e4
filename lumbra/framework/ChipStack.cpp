/*
 * Splits an amount into chips and passes each to a callback, so counting, painting the back buffer
 * and drawing into a bitmap share one walk and agree on the number. The walk carries two values
 * from face to face: the chips placed so far and the rest still to pay. Both drawing functions
 * differ only in what their callback does with the index and face.
 */
#include "lumbra/framework/ChipStack.h"

#include <algorithm>
#include <cmath>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"

namespace lumbra {

namespace {

// How many chips of `face` the rest pays: n with rest - (n - 1) x value at least the
// threshold and rest - n x value below it.
double ChipsOf(double rest, const ChipFace& face)
{
    // Both tests are negated so that a NaN also ends here with 0, and a zero value never reaches
    // the division.
    if (!(rest >= face.threshold) || !(face.value > 0))
        return 0;
    // With rest 12, value 5 and threshold 5 this is floor(7 / 5) + 1 = 2, leaving 2, which is
    // below the threshold.
    double n = std::floor((rest - face.threshold) / face.value) + 1;
    // Past this every stack is full anyway, and a step of one no longer changes n.
    constexpr double kExact = 1e12;
    if (!(n < kExact))
        return n;
    // The division may round across a whole number, so the two loops move n until the definition
    // above holds.
    while (n > 1 && !(rest - (n - 1) * face.value >= face.threshold))
        --n;
    while (rest - n * face.value >= face.threshold)
        ++n;
    return n;
}

int Jitter(std::span<const int8_t> jitter, int index)
{
    return jitter.empty() ? 0 : jitter[static_cast<std::size_t>(index) % jitter.size()];
}

} // namespace

int StackChips(const ChipStackStyle& style, double amount,
               const std::function<void(int index, const ChipFace& face)>& chip)
{
    if (!(amount > 0))
        return 0;
    int chips = 0;
    double rest = amount;
    auto pay = [&](const ChipFace& face, double n) {
        // The minimum is taken as a double because n can be too large to convert to int.
        const int take = static_cast<int>(std::min(n, static_cast<double>(style.maxChips - chips)));
        for (int k = 0; k < take; ++k)
            if (chip)
                chip(chips + k, face);
        chips += take;
        // The rest goes down even without a callback, so CountChips follows the same path as a
        // drawing.
        rest -= take * face.value;
    };
    for (const ChipFace& face : style.faces) {
        if (chips >= style.maxChips)
            return chips;
        pay(face, ChipsOf(rest, face));
    }
    if (chips >= style.maxChips)
        return chips;
    if (style.fractionMode == FractionChip::OnceAboveZero)
        pay(style.fraction, rest > 0 ? 1 : 0);
    else
        pay(style.fraction, ChipsOf(rest, style.fraction));
    return chips;
}

int CountChips(const ChipStackStyle& style, double amount)
{
    return StackChips(style, amount, nullptr);
}

int DrawChipStack(BackBuffer* buffer, const Dib* sheet, const ChipStackStyle& style,
                  std::span<const int8_t> jitter, double amount, int x, int y, int32_t key)
{
    return StackChips(style, amount, [&](int i, const ChipFace& face) {
        if (buffer && sheet)
            buffer->DrawBackground(x + Jitter(jitter, i), y - style.step * i, sheet, face.sx, face.sy,
                                   style.chipW, style.chipH, key);
    });
}

int DrawChipStackInto(Dib& into, const Dib* sheet, const ChipStackStyle& style,
                      std::span<const int8_t> jitter, double amount, int x, int y, int keyIndex)
{
    // The clearing comes before the sheet test, so a null sheet still leaves a blank area. The
    // extra pixel on each side takes a jitter of -1 or 1.
    into.Fill(x - 1, y, style.chipW + 2, style.bufferAreaH, keyIndex);
    if (!sheet)
        return 0;
    // With y 10, bufferBase 60 and step 4, chip 0 stands at 70 and chip 2 at 62.
    const int base = y + style.bufferBase;
    return StackChips(style, amount, [&](int i, const ChipFace& face) {
        sheet->Blit(&into, x + Jitter(jitter, i), base - style.step * i, face.sx, face.sy, style.chipW,
                    style.chipH, keyIndex | kKeyFlag);
    });
}

} // namespace lumbra
