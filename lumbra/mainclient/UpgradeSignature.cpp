/*
 * Signs upgrade files and checks them with libsodium. The trailer sits at the end, so SignUpgrade
 * only appends to the payload and VerifyUpgrade finds the parts by counting back from the file's
 * size. A result starts as NotSigned with no payload, and each early return in the check therefore
 * refuses the file. libsodium must be initialised before use, which the public functions do
 * directly or through ParsePublicKey.
 */
#include "lumbra/mainclient/UpgradeSignature.h"

#include <cstdlib>
#include <cstring>

#include <sodium.h>

namespace lumbra::mainclient {

namespace {

static_assert(crypto_sign_BYTES == kSignatureBytes);
static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeyBytes);
static_assert(crypto_sign_SECRETKEYBYTES == kSecretKeyBytes);
// The magic's size counts its NUL, hence the 1 taken off: 8 + 64 = 72.
static_assert(sizeof kSignatureMagic - 1 + kSignatureBytes == kSignatureTrailerBytes);

// The static makes sodium_init run once, even with several threads. It returns 1 when the library
// was already initialised, so that counts as ready too.
void InitSodium()
{
    // Only fails when the system has no source of randomness: nothing can be signed or
    // checked safely then.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort();
}

template <std::size_t N> std::optional<std::array<uint8_t, N>> ParseHex(const std::string& hex)
{
    if (hex.size() != 2 * N)
        return std::nullopt;
    std::array<uint8_t, N> out{};
    std::size_t length = 0;
    // No characters to ignore are given, so spaces or colons between digits fail. Digits of either
    // case are accepted.
    if (sodium_hex2bin(out.data(), N, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 || length != N)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<PublicKey> ParsePublicKey(const std::string& hex)
{
    InitSodium();
    return ParseHex<kPublicKeyBytes>(hex);
}

std::optional<SecretKey> ParseSecretKey(const std::string& hex)
{
    InitSodium();
    return ParseHex<kSecretKeyBytes>(hex);
}

std::string ToHex(std::span<const uint8_t> bytes)
{
    InitSodium();
    // sodium_bin2hex also writes a NUL, so two bytes need room for 5 characters; the NUL is then
    // dropped.
    std::string out(2 * bytes.size() + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

VerifiedUpgrade VerifyUpgrade(std::span<const uint8_t> file, const std::string& publisherKeyHex)
{
    VerifiedUpgrade result;
    const std::optional<PublicKey> key = ParsePublicKey(publisherKeyHex);
    if (!key) {
        result.status = VerifyStatus::NoKey;
        return result;
    }
    // Without this check the subtraction below would wrap for a short file. Exactly 72 bytes pass
    // and mean an empty payload.
    if (file.size() < kSignatureTrailerBytes)
        return result;
    const std::size_t payloadSize = file.size() - kSignatureTrailerBytes;
    // In a file of 1000 bytes the payload takes 0 to 927, the signature 928 to 991 and the magic
    // 992 to 999.
    const uint8_t* signature = file.data() + payloadSize;
    const uint8_t* magic = signature + kSignatureBytes;
    // The magic lies outside the signed bytes, so a match only says that a trailer seems present;
    // the signature decides.
    if (std::memcmp(magic, kSignatureMagic, sizeof kSignatureMagic - 1) != 0)
        return result;
    if (crypto_sign_verify_detached(signature, file.data(), payloadSize, key->data()) != 0)
        return result;
    result.status = VerifyStatus::Verified;
    result.payload.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(payloadSize));
    return result;
}

void MakeKeyPair(PublicKey& publicKey, SecretKey& secretKey)
{
    InitSodium();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

std::vector<uint8_t> SignUpgrade(std::span<const uint8_t> payload, const SecretKey& secretKey)
{
    InitSodium();
    std::vector<uint8_t> out(payload.begin(), payload.end());
    uint8_t signature[kSignatureBytes];
    crypto_sign_detached(signature, nullptr, payload.data(), payload.size(), secretKey.data());
    // Signature first, then magic, as VerifyUpgrade expects: a payload of 100 bytes becomes 172.
    out.insert(out.end(), signature, signature + kSignatureBytes);
    out.insert(out.end(), kSignatureMagic, kSignatureMagic + sizeof kSignatureMagic - 1);
    return out;
}

} // namespace lumbra::mainclient
