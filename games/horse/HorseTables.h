// The fixed tables and texts of the horse race.
#pragma once

#include <cstdint>
#include <string_view>

namespace horse {

inline constexpr int32_t kPlayers = 4;
inline constexpr int32_t kHorses = 8;
inline constexpr int32_t kPlaces = 4;
inline constexpr int32_t kNameVariants = 3;

// The horse's name for its name variant (1..3); empty outside the table.
std::string_view HorseName(int32_t horse, int32_t variant);

// The wager of a fixed-wager command (105..112) in dimes; 0 for any other id.
int32_t WagerAmount(int32_t command);

enum class HorseSound { Val1, Gallops, Million, StrtGate, TheyOff, Inquiry, Official };
// The sound's file name in the program's folder.
std::string_view SoundFile(HorseSound sound);

// Speed delays in milliseconds.
inline constexpr int32_t kSpeedSlow = 100;
inline constexpr int32_t kSpeedAverage = 75;
inline constexpr int32_t kSpeedFast = 10;

// Starting money in dimes, at start and after every restart.
inline constexpr int32_t kStartAccount = 1000;
// A player needs this many dimes to be chosen.
inline constexpr int32_t kLeastToWager = 10;
// An account above this breaks the bank.
inline constexpr int32_t kBankLimit = 9'999'999;
// An intro race slower than this means the machine is slow: races then never wait.
inline constexpr int32_t kIntroNoWaitMs = 13'172;
// Characters the wager dialog's edit control takes.
inline constexpr size_t kWagerEntryChars = 14;

inline constexpr std::string_view kHelpFile = "horse.hlp";

inline constexpr std::string_view kAboutText = "Hoofrun V1.3\n\n"
                                               "Up to four players bet on eight horses.\n"
                                               "Win, Place or Show, paid from the board.";
// Typing this anywhere in the window shows the About text.
inline constexpr std::string_view kHiddenKeys = "giddyup";

} // namespace horse
