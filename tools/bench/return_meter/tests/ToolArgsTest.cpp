// The game tools' command line: the count, the seed, numbers and switches, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bench/return_meter/ToolArgs.h"

namespace {

// One command line without the program name, and what the caller's variables must hold after the
// call, on refusal too.
struct Case {
    std::vector<std::string> args;
    bool ok;
    long rounds;
    uint32_t seed;
    double ante;
    bool mimic;
};

TEST(ToolArgs, ReadsTheCountSeedNumbersAndSwitches)
{
    // Refused rows pin down what was stored before the refusal: "12x" leaves 12, "five" leaves 0
    // and "9q" leaves 9, while "--ante" without a value changes nothing.
    const Case cases[] = {
        {{}, true, 7, 1, 10, false},
        {{"500", "--seed", "42", "--ante", "2.5", "--mimic"}, true, 500, 42, 2.5, true},
        {{"0"}, false, 0, 1, 10, false},
        {{"12x"}, false, 12, 1, 10, false},
        {{"--ante"}, false, 7, 1, 10, false},
        {{"--ante", "five"}, false, 7, 1, 0, false},
        {{"--seed", "9q"}, false, 7, 9, 10, false},
        {{"--other", "1"}, false, 0, 1, 10, false},
    };
    for (const Case& c : cases) {
        // The pointers refer to the strings in c.args, which outlive the call.
        std::vector<char*> argv{const_cast<char*>("tool")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // Set afresh for each case. These starting values are the ones a row expects where its
        // arguments leave a variable untouched.
        long rounds = 7;
        uint32_t seed = 1;
        double ante = 10;
        bool mimic = false;
        const bool ok = bench::ParseToolArgs(static_cast<int>(argv.size()), argv.data(), rounds, seed,
                                             {{"--ante", &ante}}, {{"--mimic", &mimic}}, nullptr);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(rounds, c.rounds);
        EXPECT_EQ(seed, c.seed);
        EXPECT_DOUBLE_EQ(ante, c.ante);
        EXPECT_EQ(mimic, c.mimic);
    }
}

} // namespace
