/*
 * Lays out the files and settings an upgrade test needs and runs an FTP server for them. The
 * constructor stores the public half of a fresh key pair in the settings, and payloads are later
 * signed with the secret half of that same pair. The port setting is written only after a server
 * start has reported a port above 0.
 */
#include "tests/e2e/upgrade_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lumbra/mainclient/UpgradeSettings.h"
#include "peers/module-upgrade/UpgradeBlock.h"
#include "platform/kernel/profile.h"

namespace fs = std::filesystem;
namespace M = lumbra::mainclient;

namespace e2e {

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPassword = "e2e-upgrade";

} // namespace

UpgradeFiles::UpgradeFiles(std::string folder) : ftp(std::move(folder) + "/ftp")
{
    M::MakeKeyPair(pub, sec);
    Setting(M::kPublisherKeyKey, M::ToHex(pub));
    Setting(M::kUpgradePasswordKey, kPassword);
    fs::create_directories(fs::path(ftp) / "pub");
}

void UpgradeFiles::Setting(const char* key, const std::string& value)
{
    win::WritePrivateProfileString(M::kUpgradeSection, key, value.c_str(), "LBCASINO.INI");
}

void UpgradeFiles::Signed(const std::string& relative, const std::string& payload) const
{
    const std::vector<uint8_t> bytes =
        M::SignUpgrade(std::vector<uint8_t>(payload.begin(), payload.end()), sec);
    // The temporary stream closes the file by the end of this statement. It creates no folders, so
    // a path outside pub/ needs its folder made first.
    std::ofstream(fs::path(ftp) / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void UpgradeFiles::ModuleUpgrade(const std::string& relative, const std::string& folder,
                                 const std::string& version) const
{
    std::ifstream in(LUMBRA_UPGRADE_PROGRAM, std::ios::binary);
    std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The block is appended before signing, so the signature is made over program and block
    // together.
    Signed(relative, program + *module_upgrade::MakeBlock({folder, version}));
}

void UpgradeFiles::StartServer(std::vector<std::string> args)
{
    // On a second start the new process is constructed before the old one is destroyed.
    server = std::make_unique<peertest::ServerProcess>(std::move(args), 1);
    // A failure here returns before the port setting is touched.
    ASSERT_GT(server->ports["ftp"], 0);
    Setting(M::kFtpPortKey, std::to_string(server->ports["ftp"]));
}

void UpgradeFiles::StartPyftpdlib()
{
    StartServer({kPython, std::string(FTP_TEST_DIR) + "/pyftpd.py", ftp, kPassword});
}

void UpgradeFiles::StartResponder(const std::string& script, const std::string& log)
{
    StartServer({kPython, std::string(FTP_TEST_DIR) + "/responder.py", script, log});
}

} // namespace e2e
