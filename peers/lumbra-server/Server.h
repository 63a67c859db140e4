// The casino server's poll loop on 127.0.0.1: each connection puts packets together with
// the main client's assembler and talks through a Session of its own. A bad header
// closes that connection only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "peers/lumbra-server/Config.h"
#include "peers/lumbra-server/Store.h"

namespace lumbra::peer {

class Server {
public:
    Server(Store& store, const Config& config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1:port (0: any free port); false with the reason in error.
    bool Listen(int port, std::string& error);
    int Port() const { return port_; }
    // Serves until *stop becomes non-zero.
    void Run(volatile int* stop);

    struct Connection;

private:
    void Accept();
    // False when the connection is to be closed.
    bool Read(Connection& c);
    bool Write(Connection& c);
    void Due(Connection& c);

    Store& store_;
    const Config& config_;
    int listenFd_ = -1;
    int port_ = 0;
    std::map<int, std::unique_ptr<Connection>> connections_;
};

} // namespace lumbra::peer
