/*
 * Reads a dotted address into a number and judges whether a text can be a host name, with no
 * lookup and no stored state. The address parser collects up to four numeric parts, then checks
 * their ranges by how many there were and packs them into 32 bits. The name check walks the labels
 * between dots and stops at the first that breaks a rule.
 */
#include "platform/net/host_names.h"

#include <cctype>
#include <cstring>

namespace win::net::detail {

std::optional<uint32_t> ParseDottedAddress(std::string_view text)
{
    // 64 bits leave room to notice a part outgrowing 32: v is at most 0xffffffff before each
    // digit, so multiplying by 16 cannot wrap.
    uint64_t parts[4] = {};
    int count = 0;
    size_t i = 0;
    if (text.empty())
        return std::nullopt;
    for (;;) {
        // This one test refuses a fifth part, an empty part and a trailing dot: in "1.2." the text
        // has ended where the third part should start.
        if (count == 4 || i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        int base = 10;
        // A lone "0" is an octal part with no digits left and gives 0; "010" gives 8, and "08"
        // fails below because 8 is no octal digit.
        if (text[i] == '0') {
            base = 8;
            ++i;
            if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
                base = 16;
                ++i;
                if (i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i])))
                    return std::nullopt;
            }
        }
        uint64_t v = 0;
        for (; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            int d = -1;
            if (std::isdigit(c))
                d = c - '0';
            else if (base == 16 && std::isxdigit(c))
                d = std::tolower(c) - 'a' + 10;
            if (d < 0)
                break;
            if (d >= base)
                return std::nullopt;
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            if (v > 0xffffffffu)
                return std::nullopt;
        }
        parts[count++] = v;
        if (i == text.size())
            break;
        if (text[i] != '.')
            return std::nullopt;
        ++i;
    }
    uint64_t host = 0;
    switch (count) {
    case 1:
        host = parts[0];
        break;
    case 2:
        // "10.1" has two parts, so the 1 fills the low 24 bits and the result is 10.0.0.1.
        if (parts[0] > 0xff || parts[1] > 0xffffff)
            return std::nullopt;
        host = (parts[0] << 24) | parts[1];
        break;
    case 3:
        if (parts[0] > 0xff || parts[1] > 0xff || parts[2] > 0xffff)
            return std::nullopt;
        host = (parts[0] << 24) | (parts[1] << 16) | parts[2];
        break;
    default:
        for (int k = 0; k < 4; ++k)
            if (parts[k] > 0xff)
                return std::nullopt;
        host = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
        break;
    }
    uint32_t h = static_cast<uint32_t>(host);
    // Network byte order: the first byte of the text comes first in memory.
    uint8_t bytes[4] = {static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
                        static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h)};
    uint32_t net = 0;
    std::memcpy(&net, bytes, sizeof net);
    return net;
}

bool IsValidHostName(std::string_view name)
{
    if (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    if (name.empty() || name.size() > 253)
        return false;
    size_t start = 0;
    // The bound includes name.size() so that an empty last label is seen: "a.." loses one dot
    // above, then "a." reaches start 2 with an empty label and fails.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char ch : label) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (!std::isalnum(c) && c != '-' && c != '_')
                return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace win::net::detail
