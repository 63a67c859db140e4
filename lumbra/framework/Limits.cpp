/*
 * Serves a built-in game server's database requests from memory. Limits come from a search of the
 * header's constant table, while the balance and the choice of error names are single values
 * shared by the whole module, whatever user id is passed. SetMoney overwrites the balance that the
 * add and subtract calls change.
 */
#include "lumbra/framework/Limits.h"

#include <cstring>

namespace lumbra {

namespace {

double localMoney = 0;
DbErrorNames errorNames = DbErrorNames::Standard;

struct DbErrorText {
    int code;
    const char* name;
};

constexpr DbErrorText kDbErrorTexts[] = {
    {-1, "DB_INVALID_DATA_ERR"},    {-2, "DB_NOT_UNIQUE_ERR"},       {-3, "DB_CUSTOMER_NOT_FOUND_ERR"},
    {-4, "DB_INVALID_CONTENT_ERR"}, {-5, "DB_NO_CREDITCARD_ERR"},    {-6, "DB_ACCOUNT_NOT_ZERO_ERR"},
    {-7, "DB_INVALID_CARD_ERR"},    {-8, "DB_NOT_ENOUGH_MONEY_ERR"},
};

constexpr const char* kUnknownDbError = "UNKNOWN DB ERROR";
constexpr const char* kNoPropertyName = "DB_NO_PROPERTY_ERR";
constexpr const char* kGameRunningName = "A game is already running";

} // namespace

int GetBetLimit(int32_t userId, const char* name, double* value)
{
    if (userId == 0 || !name || !value)
        return kDbInvalidDataErr;
    // A name that differs only in case, such as "minbetblackjack", runs through the whole table
    // and leaves *value untouched.
    for (const BetLimit& limit : kBetLimits) {
        if (std::strcmp(limit.name, name) == 0) {
            *value = limit.value;
            return kDbOk;
        }
    }
    return kDbNoPropertyErr;
}

int GetMoney(int32_t, double& value)
{
    value = localMoney;
    return kDbOk;
}

int AddMoney(int32_t, double amount)
{
    localMoney += amount;
    return kDbOk;
}

int SubtractMoney(int32_t, double amount)
{
    // The difference is worked out aside, so a refusal leaves the balance alone: from 100, taking
    // 100 gives 0 and passes, taking 100.5 gives -0.5 and is refused.
    double after = localMoney - amount;
    // Written so that a NaN result is refused as well.
    if (!(after >= 0))
        return kDbNotEnoughMoneyErr;
    localMoney = after;
    return kDbOk;
}

void SetMoney(double value)
{
    localMoney = value;
}

void SetDbErrorNames(DbErrorNames names)
{
    errorNames = names;
}

const char* DbErrorName(int code)
{
    return DbErrorName(code, errorNames);
}

const char* DbErrorName(int code, DbErrorNames names)
{
    // The table's codes read the same under every choice, so they are tried first; the choice
    // matters only for the codes handled below.
    for (const DbErrorText& t : kDbErrorTexts)
        if (t.code == code)
            return t.name;
    if (code == kDbNoPropertyErr && names == DbErrorNames::WithProperty)
        return kNoPropertyName;
    if (code == kDbGameRunningErr && names == DbErrorNames::WithGameRunning)
        return kGameRunningName;
    return kUnknownDbError;
}

} // namespace lumbra
