/*
 * Turns the escapes of a script text into bytes in one pass and gives up on the first one it
 * cannot read.
 */
#include "peers/common/Unescape.h"

#include <charconv>
#include <system_error>

namespace peers {

std::optional<std::string> Unescape(std::string_view t)
{
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\') {
            out += t[i];
            continue;
        }
        if (++i >= t.size())
            return std::nullopt;
        switch (t[i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            // Both hex digits must be there: in "\x41" i is 1 at the x, and i + 2 = 3 is still
            // inside the 4 characters.
            if (i + 2 >= t.size())
                return std::nullopt;
            unsigned v = 0;
            auto r = std::from_chars(t.data() + i + 1, t.data() + i + 3, v, 16);
            // from_chars stops quietly at a non-digit, so "\x4g" is caught only by the end
            // pointer.
            if (r.ec != std::errc() || r.ptr != t.data() + i + 3)
                return std::nullopt;
            out += static_cast<char>(v);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace peers
