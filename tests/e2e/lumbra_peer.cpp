/*
 * Runs the casino server program against one database file, both for single commands and as a
 * child process that stays up. AddUser and Balance each run it to its end on casino.db. Start
 * launches it on the same file with its error output going to peer.log, which Requests reads back.
 * Start also writes the ports to LBCASINO.INI, so it has to come before the main client reads
 * them.
 */
#include "tests/e2e/lumbra_peer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/kernel/profile.h"
#include "tests/e2e/online_harness.h"

namespace e2e {

LumbraPeer::LumbraPeer(std::string folder) : folder(std::move(folder)) {}

void LumbraPeer::AddUser(const std::string& login, const std::string& password,
                         const std::string& balance) const
{
    std::string out;
    ASSERT_EQ(peertest::RunToEnd({LUMBRA_SERVER,   "add-user",   "--db",   Db(),         "--login",
                                  login,           "--password", password, "--balance",  balance,
                                  "--nickname",    login,        "--name", "Ann Player", "--address1",
                                  "1 Main Street", "--zipcode",  "71000",  "--town",     "Sarajevo",
                                  "--country",     "Switzerland"},
                                 &out),
              0)
        << out;
}

std::string LumbraPeer::Balance(const std::string& login) const
{
    std::string out;
    peertest::RunToEnd({LUMBRA_SERVER, "balance", "--db", Db(), "--login", login}, &out);
    return out.substr(0, out.find('\n'));
}

void LumbraPeer::Start(const std::string& modules, const std::string& script,
                       const std::vector<std::string>& extra)
{
    const std::string file = folder + "/script";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the server starts.
    std::ofstream(file) << script;
    // The shell takes LUMBRA_SERVER as $0 and what follows as $@, so the arguments reach the
    // server unsplit, and exec puts the server in the shell's place under the same process id.
    std::vector<std::string> args{"/bin/sh",     "-c",     "exec \"$0\" \"$@\" 2>>" + folder + "/peer.log",
                                  LUMBRA_SERVER, "--db",   Db(),
                                  "--port",      "0",      "--modules",
                                  modules,       "--seed", "7",
                                  "--script",    file};
    args.insert(args.end(), extra.begin(), extra.end());
    process = std::make_unique<peertest::ServerProcess>(std::move(args), 1);
    const int port = process->ports["lumbra-server"];
    ASSERT_GT(port, 0) << "the peer did not start";
    win::WritePrivateProfileString("Online", "RelayPort", std::to_string(online::FreePort()).c_str(),
                                   "LBCASINO.INI");
    win::WritePrivateProfileString("Relay", "Server", ("127.0.0.1:" + std::to_string(port)).c_str(),
                                   "LBCASINO.INI");
}

std::vector<std::string> LumbraPeer::Requests() const
{
    std::ifstream in(folder + "/peer.log");
    std::vector<std::string> out;
    const std::string lead = "lumbra-server: ";
    // The search for a space starts after the lead, which has one itself: "lumbra-server: login"
    // gives "login", while "lumbra-server: login ann" is passed over.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(lead, 0) == 0 && line.find(' ', lead.size()) == std::string::npos)
            out.push_back(line.substr(lead.size()));
    return out;
}

} // namespace e2e
