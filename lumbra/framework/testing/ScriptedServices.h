// A GameServerServices for tests: a balance, the local limits (overridable), scripted
// random draws and recorded playback calls, so a server's round is fully determined.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "platform/kernel/rand15.h"

namespace lumbra::testing {

class ScriptedServices : public GameServerServices {
public:
    double balance = 4000.0;
    // Limits by name; empty means the framework's table.
    std::map<std::string, double> limits;
    // Codes to return instead of 0, by call name ("GetMoney", "AddMoney", ...), once each.
    std::map<std::string, std::deque<int>> failures;
    // Draws handed out in order; when empty, a fixed generator continues.
    std::deque<int> draws;
    win::Rand15 generator{1};
    int resets = 0;
    std::vector<std::string> playbackErrors;
    DbErrorNames names = DbErrorNames::Standard;

    int GetMoney(int32_t, double& value) override
    {
        if (int f = Fail("GetMoney"))
            return f;
        value = balance;
        return 0;
    }
    int AddMoney(int32_t, double amount) override
    {
        if (int f = Fail("AddMoney"))
            return f;
        balance += amount;
        return 0;
    }
    int SubtractMoney(int32_t, double amount) override
    {
        if (int f = Fail("SubtractMoney"))
            return f;
        double next = balance - amount;
        if (!(next >= 0))
            return -8;
        balance = next;
        return 0;
    }
    int GetBetLimit(int32_t userId, const char* name, double* value) override
    {
        if (int f = Fail("GetBetLimit"))
            return f;
        if (limits.empty() || !name)
            return lumbra::GetBetLimit(userId, name, value);
        auto it = limits.find(name);
        if (it == limits.end())
            return -16;
        if (!value || userId == 0)
            return -1;
        *value = it->second;
        return 0;
    }
    const char* DbErrorName(int code) override
    {
        SetDbErrorNames(names);
        return lumbra::DbErrorName(code);
    }
    int Random() override
    {
        if (!draws.empty()) {
            int d = draws.front();
            draws.pop_front();
            return d;
        }
        return generator.Next();
    }
    void ResetPlaybackLogs() override { ++resets; }
    void ReportPlaybackError(const char* text) override { playbackErrors.emplace_back(text ? text : ""); }

private:
    int Fail(const std::string& call)
    {
        auto it = failures.find(call);
        if (it == failures.end() || it->second.empty())
            return 0;
        int code = it->second.front();
        it->second.pop_front();
        return code;
    }
};

} // namespace lumbra::testing
