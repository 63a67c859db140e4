/*
 * Packs version 4.0 into one DWORD, unless WIN_VERSION holds a well-formed replacement.
 */
#include "platform/win/version.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace win {
namespace {

constexpr DWORD kMajor = 4, kMinor = 0;

// "major.minor", each 0..255; false for anything else.
bool ParseVersion(std::string_view text, DWORD& major, DWORD& minor)
{
    size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return false;
    auto number = [](std::string_view part, DWORD& out) {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc{} || end != part.data() + part.size() || part.empty() || v > 255)
            return false;
        out = v;
        return true;
    };
    return number(text.substr(0, dot), major) && number(text.substr(dot + 1), minor);
}

} // namespace

DWORD GetVersion()
{
    DWORD major = kMajor, minor = kMinor;
    if (const char* v = std::getenv("WIN_VERSION")) {
        // Separate variables, because "3.x" sets the major part before the minor part fails, and
        // the default must then stay whole.
        DWORD a = 0, b = 0;
        if (ParseVersion(v, a, b)) {
            major = a;
            minor = b;
        }
    }
    // 4.10 becomes 4 | (10 << 8) = 0x0A04.
    return major | (minor << 8);
}

} // namespace win
