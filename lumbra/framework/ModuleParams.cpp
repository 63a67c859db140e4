/*
 * Holds the constant table that describes every program of the suite, one row per module, and
 * finds a row by its key. The rows are filled by position, so their values must follow the field
 * order of ModuleParams; swapping two neighbouring fields of the same type still compiles but
 * changes their meaning. Rows hold pointers and spans rather than copies, and everything they
 * refer to has static storage, so a row can be kept for the whole run.
 */
#include "lumbra/framework/ModuleParams.h"

#include <cstring>

namespace lumbra {

namespace {

// Kept at namespace scope because the rows store only a span of it. The & in a caption marks the
// access key of its check box.
constexpr OptionBox kCardOptions[] = {
    {kOptAnimations, "Show &animations"},
    {kOptSounds, "Play &sound effects"},
    {kOptVoices, "Play &voice samples"},
    {kOptMusic, "Play &midi music"},
    {kOptNewGameButton, "&Enable new game button"},
};
// Uses the same ids as the card set but has no voice or new game box, so a module with this set
// offers no control for those two settings.
constexpr OptionBox kTableOptions[] = {
    {kOptAnimations, "Show &Animations"},
    {kOptSounds, "Play &Sound Effects"},
    {kOptMusic, "Play &Midi \"Music\""},
};

// Windows ignores case in file names, so this and the next spelling reach the same help file.
constexpr const char* kHelpUpper = "..\\..\\LBCASINO.HLP";
constexpr const char* kHelpMixed = "..\\..\\LBCasino.hlp";
// Rows whose close rule never refuses (roulette, slots, cashier) carry a null refusal text and a
// close row of 0 that their rule does not look at.
constexpr const char* kRefusal = "You can't quit at this point";
constexpr const char* kSheetError = "Failed to load the \"res\\Data.bmp\" file!";
// For roulette and slots, whose sheets have other names than the one in the text above.
constexpr const char* kBitmapDataError = "Failed to load the bitmap data!";

// clang-format off
constexpr ModuleParams kTable[] = {
    {"blackjack", "Black Jack", "BJ", "BJack.cfg", "../midi/casino02.mid", kHelpUpper, 5000, LateTick::Carry40,
     "ERROR", 580, 17, true, BusyTitle::Installed, true, false, "res\\BtnData.bmp", "res\\Data.bmp", 133, 106,
     true, false, false, kSheetError, true, kCardOptions, "Options", CloseRule::WhileExitEnabled, 15, kRefusal,
     640, 480, false, nullptr, false, false, false},
    {"cpoker", "Caribbean Poker", "CS", "Cpoker.cfg", "../midi/casino04.mid", kHelpUpper, 3000, LateTick::Drop,
     "FATAL ERROR", 580, 15, false, BusyTitle::None, true, true, "res\\BtnData.bmp", "res\\Data.bmp", 133, 106,
     true, false, false, kSheetError, true, kCardOptions, "Options", CloseRule::WhileExitEnabled, 13, kRefusal,
     640, 480, false, nullptr, false, false, false},
    {"paigow", "Pai Gow Poker", "PG", "Paigow.cfg", "../midi/casino02.mid", kHelpUpper, 5000, LateTick::Carry40,
     "FATAL ERROR", 580, 23, true, BusyTitle::Installed, true, true, "res\\BtnData.bmp", "res\\Data.bmp", 133, 106,
     true, false, false, kSheetError, true, kCardOptions, "Options", CloseRule::WhileExitEnabled, 13, kRefusal,
     640, 480, false, nullptr, false, false, false},
    {"videopoker", "Video Poker", "VP", "VPoker.cfg", "../midi/casino03.mid", kHelpMixed, 5000, LateTick::Carry40,
     "ERROR", 466, 23, true, BusyTitle::Installed, true, false, "res\\BtnData.bmp", "res\\Data.bmp", 135, 132,
     false, true, true, kSheetError, true, kTableOptions, "Video Poker Configuration", CloseRule::UnlessRowEnabled, 13,
     "You can't quit at this point!", 640, 480, false, nullptr, false, false, false},
    {"roulette", "Roulette", "RO", nullptr, "../midi/casino02.mid", kHelpMixed, 5000, LateTick::Carry40,
     "ERROR", 466, 14, true, BusyTitle::Animates, false, false, "res\\r_button.bmp", "res\\r_data.bmp", 101, 118,
     false, false, true, kBitmapDataError, false, kTableOptions, "Roulette Configuration", CloseRule::Always, 0,
     nullptr, 640, 480, false, nullptr, false, false, false},
    {"slots", "Slot", "SL", "Slot.cfg", "../midi/casino03.mid", kHelpMixed, 5000, LateTick::Carry40,
     "ERROR", 466, 18, true, BusyTitle::Animates, false, false, "res\\s_button.bmp", "res\\s_data.bmp", 101, 118,
     false, false, true, kBitmapDataError, true, kTableOptions, "Slot Configuration", CloseRule::Always, 0,
     nullptr, 640, 480, true, nullptr, false, false, false},
    {"cashier", "Cashier", "", nullptr, nullptr, "../../LBCasino.hlp", 1000, LateTick::Never,
     "FATAL ERROR", 0, 12, false, BusyTitle::None, false, false, nullptr, "res\\Data.bmp", 101, 131,
     false, true, true, kSheetError, false, {}, "Options", CloseRule::ExitRequestOnly, 0, nullptr, 400, 259, false,
     "This program requires 256 colors or more!\nChange to display mode that has at least 256 colors and try "
     "again.", true, true, true},
};
// clang-format on

} // namespace

std::span<const ModuleParams> ModuleTable()
{
    return kTable;
}

// The match is exact and case-sensitive, so "Blackjack" finds nothing. The result points into the
// table and must not be freed.
const ModuleParams* FindModuleParams(const char* key)
{
    if (!key)
        return nullptr;
    // Iterates by reference because the address is returned; a copy would be gone after the loop.
    for (const ModuleParams& p : kTable)
        if (std::strcmp(p.key, key) == 0)
            return &p;
    return nullptr;
}

} // namespace lumbra
