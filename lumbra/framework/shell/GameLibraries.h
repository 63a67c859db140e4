// The hooks a module fills from its own libraries: the client state machine (ClientInit,
// ClientStep, ClientFree) and the built-in game server (ServerInit, ServerStep,
// ServerFree, GameServerLoad, GameServerRemove). The module keeps the two records; the
// shell makes, steps and frees them through these hooks, so a module's Startup.cpp binds
// its functions once, beside UseModuleScreen, and holds only what is its own.
//
//     UseGameLibraries(hooks, client,
//                      {.init = [&] { return bj::ClientInit(drawing); },
//                       .step = [&](auto& r, auto& ch) { return bj::ClientStep(r, ch, table, drawing); }},
//                      server,
//                      {.init = [&](const char* tag) { return bj::ServerInit(tag, services); },
//                       .step = [&](auto& r, auto& ch) { return bj::ServerStep(r, ch, kModuleUserId,
//                       services); }});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/shell/ModuleShell.h"

namespace lumbra {

template <class Record> struct ClientLibrary {
    std::function<std::unique_ptr<Record>()> init{};
    std::function<int(Record&, MessageChannel&)> step{};
    // Unset: the record is dropped.
    std::function<void(std::unique_ptr<Record>&)> free{};
    // Told of the record once it is made, and of none before it is freed.
    std::function<void(Record*)> attached{};
};

template <class Record> struct ServerLibrary {
    std::function<std::unique_ptr<Record>(const char* tag)> init{};
    std::function<int(Record&, MessageChannel&)> step{};
    std::function<void(std::unique_ptr<Record>&)> free{};
    // Both optional (a game without restore leaves them unset).
    std::function<int(Record&, int32_t userId, const char* game)> load{};
    std::function<void(Record&, int32_t userId)> remove{};
};

// Fills clientInit, clientStep, clientFree, serverInit, serverStep, serverFree,
// gameServerLoad and gameServerRemove. The records must outlive the shell's run; a step
// without its record does nothing.
template <class Client, class Server>
void UseGameLibraries(ModuleHooks& hooks, std::unique_ptr<Client>& client, ClientLibrary<Client> c,
                      std::unique_ptr<Server>& server, ServerLibrary<Server> s)
{
    hooks.clientInit = [&client, init = c.init, attached = c.attached] {
        client = init ? init() : nullptr;
        if (client && attached)
            attached(client.get());
        return client ? 1 : 0;
    };
    hooks.clientStep = [&client, step = c.step](MessageChannel& ch) {
        return client && step ? step(*client, ch) : 0;
    };
    hooks.clientFree = [&client, free = c.free, attached = c.attached] {
        if (attached)
            attached(nullptr);
        if (free)
            free(client);
        client.reset();
    };
    hooks.serverInit = [&server, init = s.init](const char* tag) {
        server = init ? init(tag) : nullptr;
        return server ? 1 : 0;
    };
    hooks.serverStep = [&server, step = s.step](MessageChannel& ch) {
        return server && step ? step(*server, ch) : 0;
    };
    hooks.serverFree = [&server, free = s.free] {
        if (free)
            free(server);
        server.reset();
    };
    if (s.load)
        hooks.gameServerLoad = [&server, load = s.load](int32_t userId, const char* game) {
            return server ? load(*server, userId, game) : -1;
        };
    if (s.remove)
        hooks.gameServerRemove = [&server, remove = s.remove](int32_t userId) {
            if (server)
                remove(*server, userId);
        };
}

} // namespace lumbra
