// The Corvel servers in one poll loop: the dispatcher names the casino server, the
// casino port takes logins, registrations, reports and ecash logins, the gaming port
// lists games and allows starts, the table port plays roulette on the user's account.
// A scripted delay holds back only its own connection.
#pragma once

#include <cstdint>
#include <cstdio>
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
    int ports[kRoleCount] = {};       // by Role; 0 picks a free port. The table port is the game port.
    int tableMin = 5, tableMax = 100; // dollars
    bool allowClear = false;          // a table may log in without the cipher
    std::string kinds = "1,2,3";
    std::string termsFile;
    std::vector<Rule> rules;
    uint32_t seed = 1;
    std::string loginMaterial;
    std::string newUserKey;
    std::string logFile; // a line per deciphered text, "<role> <text>"; empty: none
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
    void Table(Connection& c, std::string body);
    std::string HowAnswer(Connection& c);
    SessionCipher UserKeyOf(const std::string& id);
    // One line of the log: the role and the text, bytes outside the printable range as \xNN.
    void Log(Role role, std::string_view text);

    ServerOptions options;
    Store& store;
    SessionCipher loginKey, newUserKey;
    int listenFds[kRoleCount] = {-1, -1, -1, -1, -1};
    int listenPorts[kRoleCount] = {};
    uint32_t tablesOpened = 0;
    std::vector<std::unique_ptr<Connection>> connections;
    std::FILE* log = nullptr;
};

} // namespace corvel::peer
