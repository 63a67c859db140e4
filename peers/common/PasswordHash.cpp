#include "peers/common/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace peers {
namespace {

constexpr const char* kPrefix = "$y$";

// crypt_r's work area is 32 KB: on the heap, zeroed as crypt_r asks.
std::optional<std::string> Crypt(std::string_view password, const char* setting)
{
    if (password.find('\0') != std::string_view::npos || password.size() >= CRYPT_MAX_PASSPHRASE_SIZE)
        return std::nullopt;
    auto data = std::make_unique<crypt_data>();
    std::string clear(password);
    const char* out = crypt_r(clear.c_str(), setting, data.get());
    // A failure gives a text beginning with '*' (or nullptr), never a valid hash.
    std::string result = out && out[0] != '*' ? out : "";
    explicit_bzero(data.get(), sizeof(crypt_data));
    explicit_bzero(clear.data(), clear.size());
    if (result.empty())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<std::string> HashPassword(std::string_view password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Count 0: the library's default cost; no random bytes given: it takes them from the system.
    if (!crypt_gensalt_rn(kPrefix, 0, nullptr, 0, setting, sizeof setting))
        return std::nullopt;
    return Crypt(password, setting);
}

bool VerifyPassword(std::string_view password, std::string_view stored)
{
    if (!IsPasswordHash(stored))
        return false;
    std::optional<std::string> computed = Crypt(password, std::string(stored).c_str());
    if (!computed || computed->size() != stored.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < stored.size(); ++i)
        diff |= static_cast<unsigned char>((*computed)[i] ^ stored[i]);
    return diff == 0;
}

bool IsPasswordHash(std::string_view text)
{
    return text.substr(0, 3) == kPrefix && text.find('\0') == std::string_view::npos;
}

} // namespace peers
