// lumbra-server as a program for tests: a private folder with the modules' mod.inf files,
// a database with the player "ann" (password "Secret-1"), the server on a port of its own
// and the balance read back with the balance subcommand.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peers/common/testing/ServerProcess.h"
#include "peers/lumbra-server/tests/PeerLink.h"
#include "peers/lumbra-server/tests/VokaClient.h"

namespace lumbratest {

class PeerFixture : public ::testing::Test {
protected:
    struct Module {
        const char* dir;
        const char* id;
        const char* name;
        const char* version;
    };
    // The modules installed, ann's opening balance and any further arguments of the server.
    void StartPeer(std::initializer_list<Module> modules, const char* balance,
                   const std::vector<std::string>& more = {})
    {
        dir = std::filesystem::temp_directory_path() /
              ("lumbra-server-" + std::to_string(std::random_device{}()));
        for (const Module& m : modules) {
            std::filesystem::create_directories(dir / "GAMES" / m.dir);
            std::ofstream(dir / "GAMES" / m.dir / "mod.inf")
                << "name:" << m.name << "\r\nversion:" << m.version << "\r\nidstring:" << m.id << "\r\n";
        }
        db = (dir / "casino.db").string();
        ASSERT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "add-user", "--db", db, "--login", "ann", "--password",
                                      "Secret-1", "--balance", balance, "--name", "Ann Example"}),
                  0);
        // One generator state for every run: the draws of a test repeat.
        std::vector<std::string> args = {
            LUMBRA_SERVER, "--db", db, "--port", "0", "--seed", "1", "--modules", (dir / "GAMES").string()};
        args.insert(args.end(), more.begin(), more.end());
        server = std::make_unique<peertest::ServerProcess>(args, 1);
        port = server->ports["lumbra-server"];
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        server.reset();
        std::filesystem::remove_all(dir);
    }
    std::string BalanceOf(const std::string& login)
    {
        std::string out;
        peertest::RunToEnd({LUMBRA_SERVER, "balance", "--db", db, "--login", login}, &out);
        return out;
    }
    // A connection on which ann has logged in and started `module`, as a channel's link.
    std::unique_ptr<PeerLink> Play(const char* module)
    {
        auto c = std::make_unique<VokaClient>(port);
        EXPECT_EQ(c->Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
        EXPECT_EQ(c->Ask(std::string("command=RUNMODULE&MODULE=") + module), "command=runmodule&answer=ok");
        return std::make_unique<PeerLink>(std::move(c));
    }

    std::filesystem::path dir;
    std::string db;
    std::unique_ptr<peertest::ServerProcess> server;
    int port = 0;
};

} // namespace lumbratest
