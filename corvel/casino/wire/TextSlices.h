// Clamped slices of answer texts: a position past the end gives an empty text, a
// number that overflows gives 0. Every reader of outside answers goes through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvel {

// The text from position `from` (0-based) to the end; empty past the end.
inline std::string_view Tail(std::string_view s, size_t from)
{
    return from < s.size() ? s.substr(from) : std::string_view();
}

inline std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

inline std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// The field up to the next comma from `from`; `from` moves past the comma, or to npos
// when there was none (later fields are then empty).
inline std::string_view NextField(std::string_view s, size_t& from)
{
    if (from == std::string_view::npos || from >= s.size()) {
        from = std::string_view::npos;
        return {};
    }
    size_t c = s.find(',', from);
    std::string_view f = s.substr(from, c == std::string_view::npos ? std::string_view::npos : c - from);
    from = c == std::string_view::npos ? std::string_view::npos : c + 1;
    return f;
}

// The decimal number at the start (an optional sign, then digits; anything else ends
// it), as the C library reads it; 0 when there is none or it overflows 63 bits.
inline int64_t LeadingNumber(std::string_view s)
{
    bool negative = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (v > (INT64_MAX - 9) / 10)
            return 0;
        v = v * 10 + (s[i] - '0');
    }
    return negative ? -v : v;
}

inline bool Contains(std::string_view s, std::string_view word)
{
    return s.find(word) != std::string_view::npos;
}

} // namespace corvel
