// The shared settings file "Rududa.cfg" and each game's own settings file. Every record
// starts from its defaults; a value out of its range (every switch is 0 or 1) is put
// back to its default when read.
//
// Rududa.cfg: 10 bytes, five little-endian int16: window maximized, animations, sound
// effects, MIDI music, display-mode flag (defaults 1, 1, 1, 1, 0). A short file sets only
// its leading fields; bytes past the tenth are ignored.
//
// "BJack.cfg", "Cpoker.cfg", "Paigow.cfg": 4 bytes, two int16: voice samples, new-game
// button (defaults 1, 1). "VPoker.cfg": 8 bytes, one IEEE double, the coin value (0.25, 1
// or 5; default 1). "Slot.cfg": 4 bytes, one IEEE single, the coin value (a finite value
// from 0.25 to 5; default 1). A game settings file is taken whole or not at all: any other
// size leaves the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lumbra {

inline constexpr const char* kCasinoCfgHere = "Rududa.cfg";
inline constexpr const char* kCasinoCfgShared = "..\\..\\Rududa.cfg";
inline constexpr std::size_t kCasinoCfgSize = 10;
inline constexpr std::size_t kGameCfgSize = 4;
inline constexpr std::size_t kVPokerCfgSize = 8;
inline constexpr std::size_t kSlotCfgSize = 4;
inline constexpr double kSlotCoinMin = 0.25;
inline constexpr double kSlotCoinMax = 5.0;

struct CasinoCfg {
    int16_t maximized = 1;
    int16_t animations = 1;
    int16_t soundEffects = 1;
    int16_t midiMusic = 1;
    int16_t displayMode = 0;
    bool operator==(const CasinoCfg&) const = default;
};

struct GameCfg {
    int16_t voiceSamples = 1;
    int16_t newGameButton = 1;
    bool operator==(const GameCfg&) const = default;
};

struct VPokerCfg {
    double coinValue = 1.0;
    bool operator==(const VPokerCfg&) const = default;
};

struct SlotCfg {
    double coinValue = 1.0;
    bool operator==(const SlotCfg&) const = default;
};

// Defaults, then the bytes given from the front, then each field checked.
CasinoCfg ParseCasinoCfg(std::span<const uint8_t> bytes);
std::array<uint8_t, kCasinoCfgSize> SerializeCasinoCfg(const CasinoCfg& cfg);
GameCfg ParseGameCfg(std::span<const uint8_t> bytes);
std::array<uint8_t, kGameCfgSize> SerializeGameCfg(const GameCfg& cfg);
VPokerCfg ParseVPokerCfg(std::span<const uint8_t> bytes);
std::array<uint8_t, kVPokerCfgSize> SerializeVPokerCfg(const VPokerCfg& cfg);
// A value the server's bet check could refuse on every spin (0, NaN, infinite, outside
// 0.25 to 5) is the default.
SlotCfg ParseSlotCfg(std::span<const uint8_t> bytes);
std::array<uint8_t, kSlotCfgSize> SerializeSlotCfg(const SlotCfg& cfg);

// here 1: "Rududa.cfg" in the current folder; anything else "..\..\Rududa.cfg". Read gives
// 0 when the file cannot be opened (the record then holds the defaults), else 1; write
// gives 0 when the file cannot be created.
int ReadCasinoCfg(CasinoCfg& cfg, int here);
int WriteCasinoCfg(const CasinoCfg& cfg, int here);
int ReadCasinoCfgFile(CasinoCfg& cfg, const char* path);
int WriteCasinoCfgFile(const CasinoCfg& cfg, const char* path);

// The game's file in the module's folder; the same results.
int ReadGameCfg(GameCfg& cfg, const char* path);
int WriteGameCfg(const GameCfg& cfg, const char* path);
int ReadVPokerCfg(VPokerCfg& cfg, const char* path);
int WriteVPokerCfg(const VPokerCfg& cfg, const char* path);
int ReadSlotCfg(SlotCfg& cfg, const char* path);
int WriteSlotCfg(const SlotCfg& cfg, const char* path);

} // namespace lumbra
