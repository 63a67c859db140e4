// What a built-in game server takes from the casino's database when it plays OFFLINE:
// the table limits, the player's balance and the database error codes and names.
//
// Results are 0 or a negative code; a server that gets a code answers "fail" with
// errormsg = DbErrorName(code).
#pragma once

#include <cstdint>

#include "lumbra/framework/DbCodes.h"

namespace lumbra {

struct BetLimit {
    const char* name;
    double value;
};

// The local limits in their order; names are compared exactly (case matters).
inline constexpr BetLimit kBetLimits[] = {
    {"minBetBlackJack", 5},       {"maxBetBlackJack", 500},   {"minTableRoulette", 5},
    {"maxTableRoulette", 500},    {"minNrRoulette", 1},       {"maxNrRoulette", 100},
    {"minExternRoulette", 5},     {"maxExternRoulette", 500}, {"minBetCaribbeanStud", 5},
    {"maxBetCaribbeanStud", 500}, {"minBetPaiGowPoker", 5},   {"maxBetPaiGowPoker", 500},
};

// 0 and the limit; -1 when userId is 0 or `name` or `value` is missing; -16 when the
// name is not in the table.
int GetBetLimit(int32_t userId, const char* name, double* value);

// The module's local balance. userId is passed through and not used.
// 0 and the balance.
int GetMoney(int32_t userId, double& value);
// Adds the amount; 0.
int AddMoney(int32_t userId, double amount);
// Subtracts the amount; -8 and no change when the result would be below 0 (or not a
// number). Subtracting exactly the whole balance leaves 0.
int SubtractMoney(int32_t userId, double amount);
// Sets the balance, from the account record the main client sends.
void SetMoney(double value);

// Which names the codes past -8 have: only roulette's server knows -16 as a property
// error, only the slot machine's -9 as a game already running.
enum class DbErrorNames {
    Standard,        // -9 and -16 are "UNKNOWN DB ERROR"
    WithProperty,    // -16 is "DB_NO_PROPERTY_ERR"
    WithGameRunning, // -9 is "A game is already running"
};
// A module-wide choice, made once at start.
void SetDbErrorNames(DbErrorNames names);

// "DB_INVALID_DATA_ERR" for -1 to "DB_NOT_ENOUGH_MONEY_ERR" for -8, -9 and -16 as chosen
// above, otherwise "UNKNOWN DB ERROR".
const char* DbErrorName(int code);
// The same with the choice given, for a host that runs several games' servers.
const char* DbErrorName(int code, DbErrorNames names);
// The slot machine's names.
inline const char* SlotDbErrorName(int code)
{
    return DbErrorName(code, DbErrorNames::WithGameRunning);
}

} // namespace lumbra
