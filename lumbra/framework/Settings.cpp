/*
 * Turns settings records into little-endian bytes and back, and reads and writes them as files.
 * Each read goes from file bytes through a Parse function, which swaps values out of range for
 * defaults; each write goes through the matching Serialize function, which stores values
 * unchecked. The shared settings accept a partial record, while the game settings require the
 * exact size. Parse and Serialize must agree on every offset, since the files carry no field
 * names.
 */
#include "lumbra/framework/Settings.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "lumbra/framework/FileBytes.h"

namespace lumbra {

namespace {

int16_t GetI16(std::span<const uint8_t> in, std::size_t at)
{
    // Both bytes are widened to int before they are joined, and the cast restores the sign: FF FF
    // gives -1, which Switch then refuses.
    return static_cast<int16_t>(in[at] | in[at + 1] << 8);
}

void PutI16(std::span<uint8_t> out, std::size_t at, int16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    // The unsigned cast keeps the shift free of sign bits.
    out[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// A switch is 0 or 1; anything else falls back to its default.
int16_t Switch(int16_t value, int16_t fallback)
{
    return value == 0 || value == 1 ? value : fallback;
}

} // namespace

CasinoCfg ParseCasinoCfg(std::span<const uint8_t> bytes)
{
    const CasinoCfg defaults;
    // The defaults are laid out as bytes first, so a short input overwrites just its own part.
    // With 2 bytes, 00 00, maximized becomes 0 and the other four fields keep their defaults; an
    // empty input gives all defaults.
    std::array<uint8_t, kCasinoCfgSize> raw = SerializeCasinoCfg(defaults);
    // The smaller size bounds the copy, so a longer input cannot run past the 10 bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), raw.size()), raw.begin());
    CasinoCfg cfg;
    cfg.maximized = Switch(GetI16(raw, 0), defaults.maximized);
    cfg.animations = Switch(GetI16(raw, 2), defaults.animations);
    cfg.soundEffects = Switch(GetI16(raw, 4), defaults.soundEffects);
    cfg.midiMusic = Switch(GetI16(raw, 6), defaults.midiMusic);
    cfg.displayMode = Switch(GetI16(raw, 8), defaults.displayMode);
    return cfg;
}

std::array<uint8_t, kCasinoCfgSize> SerializeCasinoCfg(const CasinoCfg& cfg)
{
    std::array<uint8_t, kCasinoCfgSize> out{};
    PutI16(out, 0, cfg.maximized);
    PutI16(out, 2, cfg.animations);
    PutI16(out, 4, cfg.soundEffects);
    PutI16(out, 6, cfg.midiMusic);
    PutI16(out, 8, cfg.displayMode);
    return out;
}

GameCfg ParseGameCfg(std::span<const uint8_t> bytes)
{
    const GameCfg defaults;
    // Unlike the shared record, 2 valid bytes are not used here: the size must be exactly 4.
    if (bytes.size() != kGameCfgSize)
        return defaults;
    GameCfg cfg;
    cfg.voiceSamples = Switch(GetI16(bytes, 0), defaults.voiceSamples);
    cfg.newGameButton = Switch(GetI16(bytes, 2), defaults.newGameButton);
    return cfg;
}

std::array<uint8_t, kGameCfgSize> SerializeGameCfg(const GameCfg& cfg)
{
    std::array<uint8_t, kGameCfgSize> out{};
    PutI16(out, 0, cfg.voiceSamples);
    PutI16(out, 2, cfg.newGameButton);
    return out;
}

VPokerCfg ParseVPokerCfg(std::span<const uint8_t> bytes)
{
    const VPokerCfg defaults;
    if (bytes.size() != kVPokerCfgSize)
        return defaults;
    uint64_t raw = 0;
    // Byte i supplies bits 8*i to 8*i+7, so the result does not depend on the machine's byte
    // order. The cast comes before the shift because an int could not hold the upper bytes.
    for (int i = 0; i < 8; ++i)
        raw |= static_cast<uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    // The bits are reinterpreted, not converted: 1.0 is stored as 3FF0000000000000, so its file
    // bytes are six 00, then F0 3F.
    const double value = std::bit_cast<double>(raw);
    VPokerCfg cfg;
    // The machine has three coin values; anything else (NaN included) is the default.
    cfg.coinValue = value == 0.25 || value == 1.0 || value == 5.0 ? value : defaults.coinValue;
    return cfg;
}

std::array<uint8_t, kVPokerCfgSize> SerializeVPokerCfg(const VPokerCfg& cfg)
{
    const uint64_t raw = std::bit_cast<uint64_t>(cfg.coinValue);
    std::array<uint8_t, kVPokerCfgSize> out{};
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<uint8_t>(raw >> (8 * i));
    return out;
}

SlotCfg ParseSlotCfg(std::span<const uint8_t> bytes)
{
    const SlotCfg defaults;
    if (bytes.size() != kSlotCfgSize)
        return defaults;
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<uint32_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    // The single is widened to double before the range check, so the limits are compared in
    // double.
    const double value = std::bit_cast<float>(raw);
    SlotCfg cfg;
    // Written as an acceptance, so that NaN is refused too.
    cfg.coinValue = value >= kSlotCoinMin && value <= kSlotCoinMax ? value : defaults.coinValue;
    return cfg;
}

std::array<uint8_t, kSlotCfgSize> SerializeSlotCfg(const SlotCfg& cfg)
{
    // Narrowing to a single can change the value: 0.25 and 5 survive exactly, but 0.3 reads back
    // as about 0.30000001, and == with the old record is then false.
    const uint32_t raw = std::bit_cast<uint32_t>(static_cast<float>(cfg.coinValue));
    std::array<uint8_t, kSlotCfgSize> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<uint8_t>(raw >> (8 * i));
    return out;
}

int ReadCasinoCfgFile(CasinoCfg& cfg, const char* path)
{
    // No extra byte is asked for here, since anything past the tenth is ignored anyway.
    auto bytes = ReadFileBytes(path, kCasinoCfgSize);
    // `cfg` is replaced on failure too, so no earlier settings survive a failed read.
    cfg = bytes ? ParseCasinoCfg(*bytes) : CasinoCfg{};
    return bytes ? 1 : 0;
}

int WriteCasinoCfgFile(const CasinoCfg& cfg, const char* path)
{
    return WriteFileBytes(path, SerializeCasinoCfg(cfg)) ? 1 : 0;
}

int ReadCasinoCfg(CasinoCfg& cfg, int here)
{
    // Only exactly 1 selects the current folder; 2 or -1 means the shared path, as 0 does.
    // WriteCasinoCfg must choose the same way, or settings would be saved where they are not read.
    return ReadCasinoCfgFile(cfg, here == 1 ? kCasinoCfgHere : kCasinoCfgShared);
}

int WriteCasinoCfg(const CasinoCfg& cfg, int here)
{
    return WriteCasinoCfgFile(cfg, here == 1 ? kCasinoCfgHere : kCasinoCfgShared);
}

int ReadGameCfg(GameCfg& cfg, const char* path)
{
    // One byte more than the record tells a long file from a whole one.
    auto bytes = ReadFileBytes(path, kGameCfgSize + 1);
    cfg = bytes ? ParseGameCfg(*bytes) : GameCfg{};
    // The result tells whether bytes were read, not whether they were accepted: a 3-byte file
    // gives 1 with the defaults in `cfg`.
    return bytes ? 1 : 0;
}

int WriteGameCfg(const GameCfg& cfg, const char* path)
{
    return WriteFileBytes(path, SerializeGameCfg(cfg)) ? 1 : 0;
}

int ReadVPokerCfg(VPokerCfg& cfg, const char* path)
{
    // The limit is 9 bytes, so an overlong file arrives with a size other than 8 and is refused
    // whole instead of being cut to fit.
    auto bytes = ReadFileBytes(path, kVPokerCfgSize + 1);
    cfg = bytes ? ParseVPokerCfg(*bytes) : VPokerCfg{};
    return bytes ? 1 : 0;
}

int WriteVPokerCfg(const VPokerCfg& cfg, const char* path)
{
    return WriteFileBytes(path, SerializeVPokerCfg(cfg)) ? 1 : 0;
}

int ReadSlotCfg(SlotCfg& cfg, const char* path)
{
    // With a limit of 5 bytes, a longer file fails ParseSlotCfg's size check.
    auto bytes = ReadFileBytes(path, kSlotCfgSize + 1);
    cfg = bytes ? ParseSlotCfg(*bytes) : SlotCfg{};
    return bytes ? 1 : 0;
}

int WriteSlotCfg(const SlotCfg& cfg, const char* path)
{
    // A coin value out of range is written as it stands; it becomes the default at the next read.
    return WriteFileBytes(path, SerializeSlotCfg(cfg)) ? 1 : 0;
}

} // namespace lumbra
