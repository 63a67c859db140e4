// The game state of the horse race's main window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "games/horse/HorseTables.h"

namespace horse {

// Players, horses and places keep their numbers from 1; element 0 is unused.
using PlayerValues = std::array<int32_t, kPlayers + 1>;
using HorseValues = std::array<int32_t, kHorses + 1>;
using PlaceOrder = std::array<int32_t, kPlaces + 1>;

enum BetKind : int32_t { kNoKind = 0, kWin = 1, kPlace = 2, kShow = 3 };

// The six payoffs in dimes per $2 bet.
enum PayoffIndex : int32_t {
    kWinnerWin,
    kWinnerPlace,
    kWinnerShow,
    kSecondPlace,
    kSecondShow,
    kThirdShow,
    kPayoffCount
};
using Payoffs = std::array<int32_t, kPayoffCount>;

// All money is in dimes: 1000 is $100.00.
struct HorseState {
    PlayerValues account{0, kStartAccount, kStartAccount, kStartAccount, kStartAccount};
    PlayerValues wager{};
    PlayerValues horse{}; // 1..8, 0 = none
    PlayerValues kind{};  // BetKind
    int32_t selectedPlayer = 0;
    bool raceSetUp = false;
    int32_t resetCount = 0;
    int32_t speedDelay = kSpeedAverage; // ms, waited on every fifth pick
    bool voicesOn = true;
    bool introPending = true;
    int32_t introDuration = 0; // ms the intro race took
    HorseValues odds{};        // 2..20, shown as "n:2"
    HorseValues nameVariant{}; // 1..3
    HorseValues pickCount{};
    PlaceOrder finishers{};
    PlaceOrder boardOrder{}; // after a race, the official order
    Payoffs payoffs{};
    // The wager dialog's text, kept from one use to the next.
    std::string wagerEntry = std::string(kWagerEntryChars, ' ');
    // The last typed characters, at most as many as the hidden key sequence.
    std::string keptChars;
};

} // namespace horse
