/*
 * Checks that ShellOpen accepts http and https addresses, refuses other input, and records what it
 * accepts. Both tests empty the shared automation log first, make their calls, then compare the
 * shell entries found there. The first test stops at once unless the headless backend is in use.
 */
#include "platform/win/shell.h"

#include <gtest/gtest.h>

#include "platform/kernel/automation_log.h"
#include "platform/win/backend.h"

namespace win {
namespace {

// Reading with true has to empty the log: the second pass of the loop below expects its own entry
// alone. The same read also discards entries of other kinds.
std::vector<std::string> ShellEntries()
{
    std::vector<std::string> out;
    for (const auto& e : detail::ReadAutomationLog(true))
        if (e.kind == "shell")
            out.push_back(e.text);
    return out;
}

TEST(Shell, OpensWebAddressesOnlyAndLogsThem)
{
    ASSERT_EQ(std::string(CurrentBackend().Name()), "headless");
    detail::ReadAutomationLog(true);
    // The second address covers an upper-case scheme, a port, a query, a percent escape and a
    // fragment, and must be logged unchanged.
    for (const char* ok : {"http://lumbra.example/news.html", "HTTPS://lumbra.example:8443/a?b=c&d=%20e#f"}) {
        EXPECT_GT(ShellOpen(nullptr, "open", ok, nullptr, ".", 10), kShellSuccessFloor) << ok;
        EXPECT_EQ(ShellEntries(), std::vector<std::string>{std::string("open|") + ok});
    }
    // The HINSTANCE form carries the same number.
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, nullptr, "http://a.example", "", ".", 10)),
              kShellOpened);
    // Takes out the entry of the call above so that it is not left for a later test.
    ShellEntries();
}

TEST(Shell, RefusesEverythingElseWithoutRunningIt)
{
    struct Case {
        const char* verb;
        const char* file;
        const char* parameters;
        intptr_t result;
    };
    const Case cases[] = {
        {"open", "lumbra.example/news.html", nullptr, SE_ERR_NOASSOC}, // no scheme, as the site is written
        {"open", "file:///etc/passwd", nullptr, SE_ERR_NOASSOC},
        {"open", "javascript:alert(1)", nullptr, SE_ERR_NOASSOC},
        {"open", "ftp://lumbra.example/x", nullptr, SE_ERR_NOASSOC},
        {"open", "games/demo/demo.exe", nullptr, SE_ERR_NOASSOC},
        {"open", "/bin/sh", nullptr, SE_ERR_NOASSOC},
        {"open", "http://", nullptr, SE_ERR_NOASSOC},
        {"open", "http:///etc/passwd", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/x y", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/\"; rm -rf ~", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/'x'", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/\nx", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/\\..\\x", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/<x>", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/\x7f", nullptr, SE_ERR_NOASSOC},
        {"open", "http://a.example/\xc3\xa9", nullptr, SE_ERR_NOASSOC},
        {"open", "", nullptr, SE_ERR_NOASSOC},
        {"open", nullptr, nullptr, SE_ERR_NOASSOC},
        {"edit", "http://a.example/", nullptr, SE_ERR_ACCESSDENIED},
        {"runas", "http://a.example/", nullptr, SE_ERR_ACCESSDENIED},
        {"open", "http://a.example/", "--new-window", SE_ERR_ACCESSDENIED},
    };
    detail::ReadAutomationLog(true);
    for (const Case& c : cases) {
        const std::string name = c.file ? c.file : "(null)";
        EXPECT_EQ(ShellOpen(nullptr, c.verb, c.file, c.parameters, ".", 10), c.result) << name;
        // Rows refused with SE_ERR_NOASSOC must fail IsWebAddress too. The SE_ERR_ACCESSDENIED
        // rows hold acceptable addresses and are refused for their verb or parameters.
        EXPECT_FALSE(IsWebAddress(c.file ? c.file : "") && c.result == SE_ERR_NOASSOC) << name;
    }
    // A refused call must log nothing, so one check after the loop covers every row.
    EXPECT_TRUE(ShellEntries().empty());
}

} // namespace
} // namespace win
