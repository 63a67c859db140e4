/*
 * Loads and saves the balance as one fixed-size text record. Reading passes the bytes through
 * ParseMainCfg and falls back to the default when they hold no usable number. Writing formats the
 * record into a temporary file beside the target and renames it into place, so a failed write
 * leaves the old balance readable.
 */
#include "lumbra/mainclient/MainCfg.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "lumbra/mainclient/Report.h"
#include "platform/kernel/path.h"

namespace lumbra::mainclient {

std::optional<double> ParseMainCfg(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kMainCfgSize)
        return std::nullopt;
    // The stored bytes need not contain a NUL, so the extra byte gives sscanf a certain end.
    char text[kMainCfgSize + 1];
    std::memcpy(text, bytes.data(), kMainCfgSize);
    text[kMainCfgSize] = '\0';
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1 || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

std::array<uint8_t, kMainCfgSize> FormatMainCfg(double balance)
{
    std::array<uint8_t, kMainCfgSize> out{};
    char text[kMainCfgSize];
    // A balance too large for the field is cut; "%lf" of any sane sum fits many times over.
    const int n = std::snprintf(text, sizeof text, "%lf", balance);
    // The rest of the array stays zero: 4000.0 becomes "4000.000000", 11 characters followed by 69
    // NULs.
    if (n > 0)
        std::memcpy(out.data(), text, std::strlen(text));
    return out;
}

double ReadMainCfg(const char* path)
{
    std::FILE* f = win::fopen(path, "rb");
    if (!f)
        return kDefaultBalance;
    uint8_t bytes[kMainCfgSize];
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    const auto balance = ParseMainCfg(std::span<const uint8_t>(bytes, n));
    if (!balance) {
        LogLine(std::string(path) + ": no usable balance; starting with the default");
        return kDefaultBalance;
    }
    return *balance;
}

int WriteMainCfg(double balance, const char* path)
{
    // ParseMainCfg would reject such a value on the next start, so the default is stored instead.
    if (!std::isfinite(balance) || balance < 0.0)
        balance = kDefaultBalance;
    const auto bytes = FormatMainCfg(balance);
    const std::string temp = std::string(path) + ".tmp";
    std::FILE* f = win::fopen(temp.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only in fclose, so its failure counts as a failed write.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        win::remove(temp.c_str());
        return 0;
    }
    if (win::rename(temp.c_str(), path) != 0) {
        win::remove(temp.c_str());
        return 0;
    }
    return 1;
}

} // namespace lumbra::mainclient
