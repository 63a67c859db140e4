// The four Corvel servers in one poll loop: the dispatcher names the casino server, the
// casino port takes logins, registrations, reports and ecash logins, the gaming port
// lists games and allows starts. A scripted delay holds back only its own connection.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvel/casino/wire/SessionCipher.h"
#include "peers/corvel-server/Script.h"
#include "peers/corvel-server/Store.h"

namespace corvel::peer {

struct ServerOptions {
    std::string db;
    int ports[4] = {0, 0, 0, 0}; // by Role; 0 picks a free port
    int gamePort = 12345;
    std::string kinds = "1,2,3";
    std::string termsFile;
    std::vector<Rule> rules;
    uint32_t seed = 1;
    std::string loginMaterial;
    std::string newUserKey;
};

class Server {
public:
    explicit Server(ServerOptions options, Store& store);
    ~Server();
    // Binds the four listeners on 127.0.0.1; false with the reason in error.
    bool Listen(std::string& error);
    int Port(Role r) const { return listenPorts[static_cast<int>(r)]; }
    // Serves until *stop becomes true.
    void Run(volatile int* stop);

    struct Connection;

private:
    void Accept(Role role);
    void OnText(Connection& c, std::string body);
    void Reply(Connection& c, std::string clear, std::string_view command, bool answerDue);
    void Casino(Connection& c, const std::string& clear);
    void Gaming(Connection& c, const std::string& clear);
    void Ecash(Connection& c, const std::string& clear);
    std::string HowAnswer(Connection& c);
    SessionCipher UserKeyOf(const std::string& id);

    ServerOptions options;
    Store& store;
    SessionCipher loginKey, newUserKey;
    int listenFds[4] = {-1, -1, -1, -1};
    int listenPorts[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<Connection>> connections;
};

} // namespace corvel::peer
