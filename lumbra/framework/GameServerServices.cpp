/*
 * Forwards money, limit and generator calls to the framework's free functions, and the playback
 * calls to two hooks that may be unset.
 */
#include "lumbra/framework/GameServerServices.h"

#include <cstdio>

#include "lumbra/framework/Limits.h"
#include "lumbra/framework/Random.h"

namespace lumbra {

int LocalServerServices::GetMoney(int32_t userId, double& value)
{
    // The namespace prefix is needed: a bare GetMoney would find this member first and call itself
    // without end.
    return lumbra::GetMoney(userId, value);
}

int LocalServerServices::AddMoney(int32_t userId, double amount)
{
    return lumbra::AddMoney(userId, amount);
}

int LocalServerServices::SubtractMoney(int32_t userId, double amount)
{
    return lumbra::SubtractMoney(userId, amount);
}

int LocalServerServices::GetBetLimit(int32_t userId, const char* name, double* value)
{
    return lumbra::GetBetLimit(userId, name, value);
}

const char* LocalServerServices::DbErrorName(int code)
{
    return lumbra::DbErrorName(code);
}

int LocalServerServices::Random()
{
    return lumbra::Random();
}

void LocalServerServices::ResetPlaybackLogs()
{
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (resetPlaybackLogs)
        resetPlaybackLogs();
}

void LocalServerServices::ReportPlaybackError(const char* text)
{
    if (reportPlaybackError)
        reportPlaybackError(text);
    else
        std::fprintf(stderr, "%s\n", text ? text : "");
}

} // namespace lumbra
