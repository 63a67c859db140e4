// The game servers the casino server plays after RUNMODULE: one interface over the six
// server libraries' entry points, and the services they take from this host: the
// account's money in SQLite (a transaction per call), the configured limits, the
// database error names of each game and a generator of the connection's own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/MessageChannel.h"
#include "peers/lumbra-server/Store.h"
#include "platform/kernel/rand15.h"

namespace lumbra::peer {

class PeerServices final : public GameServerServices {
public:
    PeerServices(Store& store, uint32_t seed) : store_(store), generator_(seed) {}
    void SetAccount(int64_t id) { account_ = id; }
    void SetNames(DbErrorNames names) { names_ = names; }
    // Limits by name; names not here come from the framework's table.
    std::map<std::string, double> limits;

    int GetMoney(int32_t userId, double& value) override;
    int AddMoney(int32_t userId, double amount) override;
    int SubtractMoney(int32_t userId, double amount) override;
    int GetBetLimit(int32_t userId, const char* name, double* value) override;
    const char* DbErrorName(int code) override;
    int Random() override;
    // The game server answers BEGINPLAY: a new round begins.
    void ResetPlaybackLogs() override
    {
        if (onRoundStart)
            onRoundStart();
    }
    std::function<void()> onRoundStart;
    void ReportPlaybackError(const char* text) override;

private:
    Store& store_;
    int64_t account_ = 0;
    DbErrorNames names_ = DbErrorNames::Standard;
    win::Rand15 generator_;
};

class GameServer {
public:
    virtual ~GameServer() = default;
    // One step: 0 while running, -1 after the exit exchange, -2 after a failure answer.
    virtual int Step(MessageChannel& channel, int32_t userId) = 0;

    // An interrupted round of the card games is kept and played on later; the others
    // have nothing to keep.
    virtual bool Restorable() const { return false; }
    // The name of the server record in a saved game ("BJDATA") and its bytes.
    virtual std::string RecordName() const { return {}; }
    virtual std::vector<uint8_t> Record() const { return {}; }
    // Loads the server record of the saved game in `file`: 0 or the failing code.
    virtual int Load(int32_t, const char*) { return -1; }
    // Forfeits what the interrupted round had at stake.
    virtual void Remove(int32_t) {}
};

// The server of a module's server tag ("BJ", "CS", "PG", "VP", "RO", "SL"); none for
// any other.
std::unique_ptr<GameServer> MakeGameServer(const std::string& serverTag, PeerServices& services);

} // namespace lumbra::peer
