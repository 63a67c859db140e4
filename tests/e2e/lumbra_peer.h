// The casino server peer as the main client's ONLINE tests run it: lumbra-server on a
// port of its own with the test's database, modules folder and rules, its request log in
// peer.log, and LBCASINO.INI (in the current Windows folder) pointing the relay the main
// client starts at it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "peers/common/testing/ServerProcess.h"

namespace e2e {

class LumbraPeer {
public:
    // Its files below folder (casino.db, script, peer.log).
    explicit LumbraPeer(std::string folder);

    std::string Db() const { return folder + "/casino.db"; }
    void AddUser(const std::string& login, const std::string& password, const std::string& balance) const;
    // The balance as the server prints it ("%lf").
    std::string Balance(const std::string& login) const;
    // The peer listing the modules below `modules`, with the script's rules and the extra
    // options (--config FILE ...), seeded; the relay's port and the server's address
    // written for the main client.
    void Start(const std::string& modules, const std::string& script = "",
               const std::vector<std::string>& extra = {});
    // The command words the peer was asked, in order.
    std::vector<std::string> Requests() const;

private:
    std::string folder;
    std::unique_ptr<peertest::ServerProcess> process;
};

} // namespace e2e
