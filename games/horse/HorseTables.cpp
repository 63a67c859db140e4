/*
 * Turns the race's numbers into fixed texts and amounts: a horse and variant into a name, a menu
 * command into a wager, a sound into a file name.
 */
#include "games/horse/HorseTables.h"

#include "games/horse/horse_layout.h"

#include <array>

namespace horse {

namespace {

// Every name is at most 19 characters; the boards leave room for no more.
constexpr std::array<std::array<std::string_view, kNameVariants>, kHorses> kNames{{
    {"Green Peace", "Irish Green", "Wenna's Choice"},
    {"Purple Haze", "Purple Iris", "Smoky Purple"},
    {"Red Rose", "Scarlet", "Devil's Due"},
    {"Yellow Rose", "Sunny Skies", "Morning Sun"},
    {"Deep Blue Sea", "Blueberry", "Navy Blue"},
    {"Gray Lady", "SilverSpice", "Quick Silver"},
    {"Bright Spot", "Ivory", "Vanilla Cream"},
    {"Solar Flare", "Kessa's Viola", "Violets"},
}};

// Dimes for commands 105..112: $5 .. $10,000.
constexpr std::array<int32_t, 8> kWagers{50, 100, 500, 1000, 5000, 10000, 50000, 100000};
constexpr int32_t kFirstWagerCommand = 105;

} // namespace

// Both numbers count from 1, so a variant still at 0 before the first roll gives an empty name.
std::string_view HorseName(int32_t horse, int32_t variant)
{
    if (horse < 1 || horse > kHorses || variant < 1 || variant > kNameVariants)
        return {};
    return kNames[horse - 1][variant - 1];
}

// Command 107 gives index 2, so 500 dimes or $50; 113 gives index 8, past the table, so 0.
int32_t WagerAmount(int32_t command)
{
    int32_t i = command - kFirstWagerCommand;
    if (i < 0 || i >= static_cast<int32_t>(kWagers.size()))
        return 0;
    return kWagers[i];
}

// The enum value is the index, so kSoundFiles must keep the order of HorseSound.
std::string_view SoundFile(HorseSound sound)
{
    return layout::kSoundFiles[static_cast<size_t>(sound)].file;
}

} // namespace horse
