// Signed upgrade files: the payload, then a 72-byte trailer of the 64-byte Ed25519
// signature of the payload and the 8 bytes "LBSIGED1". The main client runs or installs
// only a payload whose signature verifies under the publisher's key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumbra::mainclient {

inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kSignatureTrailerBytes = 72;
inline constexpr char kSignatureMagic[] = "LBSIGED1";
inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;

using PublicKey = std::array<uint8_t, kPublicKeyBytes>;
using SecretKey = std::array<uint8_t, kSecretKeyBytes>;

enum class VerifyStatus {
    Verified,
    NoKey,    // no usable publisher key is set
    NotSigned // no trailer, a wrong signature or a file too short
};

struct VerifiedUpgrade {
    VerifyStatus status = VerifyStatus::NotSigned;
    // The file without its trailer; empty unless verified.
    std::vector<uint8_t> payload;
};

// A key of exactly 2 x size hexadecimal digits; nullopt otherwise.
std::optional<PublicKey> ParsePublicKey(const std::string& hex);
std::optional<SecretKey> ParseSecretKey(const std::string& hex);
std::string ToHex(std::span<const uint8_t> bytes);

VerifiedUpgrade VerifyUpgrade(std::span<const uint8_t> file, const std::string& publisherKeyHex);

// The signing side (the tool that builds upgrade files for tests and demos).
void MakeKeyPair(PublicKey& publicKey, SecretKey& secretKey);
std::vector<uint8_t> SignUpgrade(std::span<const uint8_t> payload, const SecretKey& secretKey);

} // namespace lumbra::mainclient
