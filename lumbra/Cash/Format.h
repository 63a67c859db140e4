// printf-style formatting into a std::string of whatever length the result needs. The
// formats are always the cashier's own literals; outside texts only ever go in as %s.
#pragma once

#include <cstdio>
#include <string>

namespace lumbra::cash {

template <typename... Args> std::string Format(const char* format, Args... args)
{
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace lumbra::cash
