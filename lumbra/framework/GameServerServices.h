// What a built-in game server takes from its host. A module binds the framework's own
// local balance, limits and generator (LocalServerServices); the casino-server stand-in
// binds its accounts; tests bind a scripted one. The server code calls only these, so
// one library plays the game in all three places.
#pragma once

#include <cstdint>
#include <functional>

namespace lumbra {

class GameServerServices {
public:
    virtual ~GameServerServices() = default;

    // The results are the database codes of Limits.h: 0, or a negative code whose
    // DbErrorName the server puts into errormsg.
    virtual int GetMoney(int32_t userId, double& value) = 0;
    virtual int AddMoney(int32_t userId, double amount) = 0;
    virtual int SubtractMoney(int32_t userId, double amount) = 0;
    virtual int GetBetLimit(int32_t userId, const char* name, double* value) = 0;
    virtual const char* DbErrorName(int code) = 0;
    // 0 to 32767.
    virtual int Random() = 0;
    // A new round starts: the button and packet logs of the restore begin again.
    virtual void ResetPlaybackLogs() = 0;
    // The playback error report: a server's set-up or load failure text.
    virtual void ReportPlaybackError(const char* text) = 0;
};

// The module's binding: the framework's local money and limits, its one generator,
// and (once the playback exists) its logs. The error names follow SetDbErrorNames.
class LocalServerServices final : public GameServerServices {
public:
    // The playback's two calls; the module shell sets them when its logs exist.
    std::function<void()> resetPlaybackLogs;
    std::function<void(const char*)> reportPlaybackError;

    int GetMoney(int32_t userId, double& value) override;
    int AddMoney(int32_t userId, double amount) override;
    int SubtractMoney(int32_t userId, double amount) override;
    int GetBetLimit(int32_t userId, const char* name, double* value) override;
    const char* DbErrorName(int code) override;
    int Random() override;
    void ResetPlaybackLogs() override;
    void ReportPlaybackError(const char* text) override;
};

} // namespace lumbra
