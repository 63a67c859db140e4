// The command line the game tools share: [N] [--seed S], options that take a number
// (--ante A) and switches (--mimic); and their timing line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace bench {

struct NumberOption {
    const char* name;
    double* value;
};

struct SwitchOption {
    const char* name;
    bool* on;
};

// Reads the arguments into `rounds`, `seed` and the options. False for an unknown
// argument, an option without its value, a value that is not wholly a number, or N <= 0.
// --help and -h print `usage` to stdout and end the program with exit code 0.
bool ParseToolArgs(int argc, char** argv, long& rounds, uint32_t& seed,
                   std::initializer_list<NumberOption> numbers, std::initializer_list<SwitchOption> switches,
                   void (*usage)(std::FILE*));

// "rounds/s=R seconds=S" on stdout.
void PrintRate(long rounds, double seconds);

} // namespace bench
