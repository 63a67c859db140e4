#include "peers/lumbra-server/Games.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/ro/server/RouletteServer.h"
#include "lumbra/sl/server/SlotServer.h"

namespace lumbra::peer {

int PeerServices::GetMoney(int32_t, double& value)
{
    const auto b = store_.Balance(account_);
    if (!b)
        return -3;
    value = *b;
    return 0;
}

int PeerServices::AddMoney(int32_t, double amount)
{
    if (!std::isfinite(amount) || amount < 0.0)
        return -8;
    return store_.AddToBalance(account_, amount);
}

int PeerServices::SubtractMoney(int32_t, double amount)
{
    if (!std::isfinite(amount) || amount < 0.0)
        return -8;
    return store_.AddToBalance(account_, -amount);
}

int PeerServices::GetBetLimit(int32_t userId, const char* name, double* value)
{
    if (userId == 0 || !name || !value)
        return -1;
    if (const auto it = limits.find(name); it != limits.end()) {
        *value = it->second;
        return 0;
    }
    for (const BetLimit& l : kBetLimits) {
        if (std::strcmp(l.name, name) == 0) {
            *value = l.value;
            return 0;
        }
    }
    return -16;
}

const char* PeerServices::DbErrorName(int code)
{
    return lumbra::DbErrorName(code, names_);
}

int PeerServices::Random()
{
    return generator_.Next();
}

void PeerServices::ReportPlaybackError(const char* text)
{
    std::fprintf(stderr, "lumbra-server: game server: %s\n", text ? text : "");
}

namespace {

// The four card games share one shape of entry points.
template <class Record, auto Init, auto StepFn> class CardGame final : public GameServer {
public:
    CardGame(const char* tag, PeerServices& s) : services(s), record(Init(tag, s)) {}
    int Step(MessageChannel& channel, int32_t userId) override
    {
        return record ? StepFn(*record, channel, userId, services) : -2;
    }

private:
    PeerServices& services;
    std::unique_ptr<Record> record;
};

class Roulette final : public GameServer {
public:
    explicit Roulette(PeerServices& s) : record(ro::ServerInit(s, "RO")) {}
    int Step(MessageChannel& channel, int32_t userId) override
    {
        return record ? ro::ServerStep(*record, channel, userId) : -2;
    }

private:
    std::unique_ptr<ro::RouletteServerRecord> record;
};

class Slots final : public GameServer {
public:
    explicit Slots(PeerServices& s) : record(sl::ServerInit(s)) {}
    int Step(MessageChannel& channel, int32_t userId) override
    {
        return record ? sl::ServerStep(*record, channel, userId) : -2;
    }

private:
    std::unique_ptr<sl::SlotLocalServer> record;
};

} // namespace

std::unique_ptr<GameServer> MakeGameServer(const std::string& tag, PeerServices& services)
{
    services.SetNames(tag == "RO"   ? DbErrorNames::WithProperty
                      : tag == "SL" ? DbErrorNames::WithGameRunning
                                    : DbErrorNames::Standard);
    if (tag == "BJ")
        return std::make_unique<CardGame<bj::BlackJackServerRecord, bj::ServerInit, bj::ServerStep>>(
            "BJ", services);
    if (tag == "CS")
        return std::make_unique<CardGame<cs::CaribbeanServerRecord, cs::ServerInit, cs::ServerStep>>(
            "CS", services);
    if (tag == "PG")
        return std::make_unique<CardGame<pg::PaiGowServerRecord, pg::ServerInit, pg::ServerStep>>("PG",
                                                                                                  services);
    if (tag == "VP")
        return std::make_unique<CardGame<vp::VideoPokerServerRecord, vp::ServerInit, vp::ServerStep>>(
            "VP", services);
    if (tag == "RO")
        return std::make_unique<Roulette>(services);
    if (tag == "SL")
        return std::make_unique<Slots>(services);
    return nullptr;
}

} // namespace lumbra::peer
