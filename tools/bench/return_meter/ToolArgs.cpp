/*
 * Walks a tool's arguments once, from left to right, storing each value through the caller's
 * pointers and references, and prints the timing line.
 */
#include "tools/bench/return_meter/ToolArgs.h"

#include <cstdlib>
#include <string>

namespace bench {

bool ParseToolArgs(int argc, char** argv, long& rounds, uint32_t& seed,
                   std::initializer_list<NumberOption> numbers, std::initializer_list<SwitchOption> switches,
                   void (*usage)(std::FILE*))
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the value it hands out, so the loop does not read that value again as an
        // argument. Null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        }
        const SwitchOption* on = nullptr;
        for (const SwitchOption& s : switches)
            if (a == s.name)
                on = &s;
        // A switch has no text to convert, so it skips the check of end below, which would refuse
        // its null pointer.
        if (on) {
            *on->on = true;
            continue;
        }
        const NumberOption* number = nullptr;
        for (const NumberOption& n : numbers)
            if (a == n.name)
                number = &n;
        char* end = nullptr;
        if (a == "--seed") {
            const char* v = value();
            if (!v)
                return false;
            seed = static_cast<uint32_t>(std::strtoul(v, &end, 10));
        } else if (number) {
            const char* v = value();
            if (!v)
                return false;
            *number->value = std::strtod(v, &end);
        } else {
            // An unknown option lands here too: "--other" converts to 0 and is refused. The
            // caller's rounds is already overwritten by then.
            rounds = std::strtol(a.c_str(), &end, 10);
            if (rounds <= 0)
                return false;
        }
        // Stops at leftover text, as in "12x", after the number 12 has been stored.
        if (!end || *end != '\0')
            return false;
    }
    return true;
}

void PrintRate(long rounds, double seconds)
{
    std::printf("rounds/s=%.0f seconds=%.3f\n", seconds > 0 ? static_cast<double>(rounds) / seconds : 0.0,
                seconds);
}

} // namespace bench
