/*
 * Runs six casino games behind one Step interface and gives them money, limits, error names and
 * random numbers from the host. MakeGameServer picks the error-name set for the tag, then builds a
 * wrapper whose constructor has the game's library create its record; Step hands that record back
 * to the library. Money calls go to the account last given to SetAccount, whatever user id the
 * game passes. The card game wrappers keep a reference to the PeerServices, which must therefore
 * outlive them.
 */
#include "peers/lumbra-server/Games.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/ro/server/RouletteServer.h"
#include "lumbra/sl/server/SlotServer.h"

namespace lumbra::peer {

// Without a balance for the account the answer is -3 and value is left untouched.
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

// The amount is negated for the store, so a negative one would turn into a credit: -50 would add
// 50. The check refuses it with -8, along with NaN and infinities.
int PeerServices::SubtractMoney(int32_t, double amount)
{
    if (!std::isfinite(amount) || amount < 0.0)
        return -8;
    return store_.AddToBalance(account_, -amount);
}

// A configured limit hides the framework's entry of the same name. An unknown name gives -16 and
// bad arguments -1, both without writing to value.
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

// The same code can read differently from game to game, as names_ is set by MakeGameServer.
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

// The four card games share one shape of entry points; their forfeits differ in what
// they take.
template <class State, auto Init, auto StepFn, auto Serialize, auto LoadFn, auto RemoveFn>
class CardGame final : public GameServer {
public:
    // Init may yield no record. The object still exists then, and the methods below test for it:
    // Step answers -2, Load -1, Record is empty and Remove does nothing.
    CardGame(const char* tag, PeerServices& s) : services(s), tag(tag), record(Init(tag, s)) {}
    int Step(MessageChannel& channel, int32_t userId) override
    {
        return record ? StepFn(*record, channel, userId, services) : -2;
    }
    bool Restorable() const override { return record != nullptr; }
    std::string RecordName() const override { return tag + "DATA"; }
    std::vector<uint8_t> Record() const override
    {
        if (!record)
            return {};
        const auto bytes = Serialize(*record);
        return {bytes.begin(), bytes.end()};
    }
    int Load(int32_t userId, const char* file) override
    {
        return record ? LoadFn(*record, userId, tag.c_str(), services, file) : -1;
    }
    void Remove(int32_t userId) override
    {
        if (!record)
            return;
        // Some games' remove function takes the services and some do not. The choice has to be
        // made with if constexpr, because the call with the wrong number of arguments would not
        // compile in an ordinary if.
        if constexpr (std::is_invocable_v<decltype(RemoveFn), State&, int32_t, GameServerServices&>)
            RemoveFn(*record, userId, services);
        else
            RemoveFn(*record, userId);
    }

private:
    PeerServices& services;
    std::string tag;
    std::unique_ptr<State> record;
};

// Spares the caller from naming the class: the entry points are template arguments, so each game
// gets a CardGame type of its own.
template <class State, auto Init, auto StepFn, auto Serialize, auto LoadFn, auto RemoveFn>
std::unique_ptr<GameServer> MakeCardGame(const char* tag, PeerServices& services)
{
    return std::make_unique<CardGame<State, Init, StepFn, Serialize, LoadFn, RemoveFn>>(tag, services);
}

// Keeps the base class defaults for saving, so it reports itself as not restorable and its Load
// answers -1.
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
    // Set before the game is built, so the names are already in place when its ServerInit receives
    // the services. An unknown tag also sets Standard, although no server is returned for it.
    services.SetNames(tag == "RO"   ? DbErrorNames::WithProperty
                      : tag == "SL" ? DbErrorNames::WithGameRunning
                                    : DbErrorNames::Standard);
    if (tag == "BJ")
        return MakeCardGame<bj::BlackJackServerRecord, bj::ServerInit, bj::ServerStep, bj::SerializeRecord,
                            bj::GameServerLoad, bj::GameServerRemove>("BJ", services);
    if (tag == "CS")
        return MakeCardGame<cs::CaribbeanServerRecord, cs::ServerInit, cs::ServerStep, cs::SerializeRecord,
                            cs::GameServerLoad, cs::GameServerRemove>("CS", services);
    if (tag == "PG")
        return MakeCardGame<pg::PaiGowServerRecord, pg::ServerInit, pg::ServerStep, pg::SerializeRecord,
                            pg::GameServerLoad, pg::GameServerRemove>("PG", services);
    if (tag == "VP")
        return MakeCardGame<vp::VideoPokerServerRecord, vp::ServerInit, vp::ServerStep, vp::SerializeRecord,
                            vp::GameServerLoad, vp::GameServerRemove>("VP", services);
    if (tag == "RO")
        return std::make_unique<Roulette>(services);
    if (tag == "SL")
        return std::make_unique<Slots>(services);
    return nullptr;
}

} // namespace lumbra::peer
