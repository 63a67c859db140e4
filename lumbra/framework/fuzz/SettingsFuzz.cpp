// Any bytes as each settings file: the records read always hold values in range, and what
// is written reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lumbra/framework/Settings.h"

namespace {
bool IsSwitch(int16_t v)
{
    return v == 0 || v == 1;
}
} // namespace

// The same bytes go through four parsers in turn, with no input rejected: each parser must produce
// a valid record whatever it is given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra;
    const std::span<const uint8_t> bytes(data, size);
    const CasinoCfg casino = ParseCasinoCfg(bytes);
    if (!IsSwitch(casino.maximized) || !IsSwitch(casino.animations) || !IsSwitch(casino.soundEffects) ||
        !IsSwitch(casino.midiMusic) || !IsSwitch(casino.displayMode))
        std::abort();
    // Records are compared, not bytes, because the serialized form of a repaired record need not
    // match the input.
    if (!(ParseCasinoCfg(SerializeCasinoCfg(casino)) == casino))
        std::abort();
    const GameCfg game = ParseGameCfg(bytes);
    if (!IsSwitch(game.voiceSamples) || !IsSwitch(game.newGameButton) ||
        !(ParseGameCfg(SerializeGameCfg(game)) == game))
        std::abort();
    const VPokerCfg vp = ParseVPokerCfg(bytes);
    // Exact comparison works here, as 0.25, 1.0 and 5.0 have exact binary values; a NaN equals
    // none of them and aborts.
    if (!(vp.coinValue == 0.25 || vp.coinValue == 1.0 || vp.coinValue == 5.0))
        std::abort();
    if (!(ParseVPokerCfg(SerializeVPokerCfg(vp)) == vp))
        std::abort();
    const SlotCfg slot = ParseSlotCfg(bytes);
    // The slot coin may be any value between the limits, both included.
    if (!(slot.coinValue >= kSlotCoinMin && slot.coinValue <= kSlotCoinMax) ||
        !(ParseSlotCfg(SerializeSlotCfg(slot)) == slot))
        std::abort();
    return 0;
}
