// What an upgrade test serves: the publisher's key pair (its public half and the upgrade
// password in LBCASINO.INI), signed files below <folder>/ftp, and an FTP server on a port
// of its own (Debian's pyftpdlib, or the scripted responder where a transfer must stall)
// whose port the settings name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lumbra/mainclient/UpgradeSignature.h"
#include "peers/common/testing/ServerProcess.h"

namespace e2e {

class UpgradeFiles {
public:
    // The keys made and the settings written in the current Windows folder; <folder>/ftp/pub.
    explicit UpgradeFiles(std::string folder);

    static void Setting(const char* key, const std::string& value);
    // A file below ftp/, signed with the publisher's key.
    void Signed(const std::string& relative, const std::string& payload) const;
    // The module-upgrade program with its instruction (the module folder below GAMES and
    // the version it installs), signed.
    void ModuleUpgrade(const std::string& relative, const std::string& folder,
                       const std::string& version) const;
    // An FTP server from its command line ("ftp <port>" printed once it listens).
    void StartServer(std::vector<std::string> args);
    // pyftpdlib over ftp/, user "casino" with the upgrade password.
    void StartPyftpdlib();
    // The scripted responder (lumbra/mainclient/tests/ftp/responder.py) with its script and log.
    void StartResponder(const std::string& script, const std::string& log);

    const std::string& Ftp() const { return ftp; }

private:
    std::string ftp;
    lumbra::mainclient::PublicKey pub;
    lumbra::mainclient::SecretKey sec;
    std::unique_ptr<peertest::ServerProcess> server;
};

} // namespace e2e
