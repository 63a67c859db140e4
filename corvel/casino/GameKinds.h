// The game kinds the lobby lists: kind 0 the cashier (never listed), 1 the roulette
// table, 2 to 20 game programs outside this system whose file names are settings.
#pragma once

#include <array>
#include <string_view>

namespace corvel {

inline constexpr int kMaxKind = 20;
inline constexpr int kMaxGameRows = 20;

struct GameKind {
    std::string_view name;
    std::string_view defaultProgram; // a bare file name; empty for the cashier
};

inline constexpr std::array<GameKind, kMaxKind + 1> kGameKinds{{
    {"Cashier", ""},
    {"Roulette", "vetrel.exe"},
    {"Black Jack", "cblackj.exe"},
    {"Slots", "cslots.exe"},
    {"Caribbean Poker", "ccaribb.exe"},
    {"Video Poker", "cvpoker.exe"},
    {"Sports Betting", "csports.exe"},
    {"Craps", "ccraps.exe"},
    {"Baccarat", "cbaccar.exe"},
    {"Scratch'n Win", "cscratch.exe"},
    {"Keno", "ckeno.exe"},
    {"Lottery", "clotto.exe"},
    {"Pai Gow Poker", "cpaigow.exe"},
    {"Bingo", "cbingo.exe"},
    {"Red Dog", "creddog.exe"},
    {"Let It Ride Poker", "cletride.exe"},
    {"Texas Hold'em Poker", "choldem.exe"},
    {"Black Jack Pro", "cbjpro.exe"},
    {"Live Roulette", "clivert.exe"},
    {"Live Black Jack", "clivebj.exe"},
    {"Seven Card Stud", "cstud.exe"},
}};

// Sports betting starts without asking the gaming server, on the casino server's endpoint.
inline constexpr int kSportsBetting = 6;

constexpr bool ValidKind(int kind)
{
    return kind >= 1 && kind <= kMaxKind;
}

// The kind's name; empty outside 0 to 20.
constexpr std::string_view KindName(int kind)
{
    return kind >= 0 && kind <= kMaxKind ? kGameKinds[static_cast<size_t>(kind)].name : std::string_view{};
}

} // namespace corvel
