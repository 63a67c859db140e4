// The upgrade download's settings: section "Upgrade" of the product INI file in the
// Windows folder. The password and the publisher key are never logged or shown.
#pragma once

#include <cstddef>
#include <string>

namespace lumbra::mainclient {

inline constexpr const char* kUpgradeSection = "Upgrade";
inline constexpr const char* kUpgradePasswordKey = "Password";
inline constexpr const char* kPublisherKeyKey = "PublisherKey";
inline constexpr const char* kFtpPortKey = "FtpPort";
inline constexpr const char* kLocalAddressKey = "LocalAddress";
inline constexpr std::size_t kUpgradePasswordMax = 31;
inline constexpr int kDefaultFtpPort = 21;
// Where GetLocalIp aims its datagram probe (nothing is sent) to learn the local address
// when neither the control connection nor the host's own name gives one.
inline constexpr const char* kDefaultLocalAddress = "127.0.0.1";
// The FTP user of every upgrade download.
inline constexpr const char* kUpgradeUser = "casino";

// The password (empty by default); a longer one than 31 characters is refused as empty
// with a log line that does not show it.
std::string UpgradePassword();
// The publisher's Ed25519 key as 64 hexadecimal digits; empty when not set.
std::string PublisherKeyHex();
// The server's port, 21 unless set (tests run their own servers).
int FtpPort();
std::string FallbackLocalAddress();
// Keeps the INI file readable and writable by its owner only, since it holds the
// password.
void ProtectProductIni();

} // namespace lumbra::mainclient
