/*
 * Checks how the temporary file's path is built from two candidate directories, including a very
 * long one.
 */
#include <gtest/gtest.h>

#include <string>

#include "lumbra/Cash/TempPath.h"

namespace lumbra::cash {
namespace {

TEST(TempFilePath, TempThenTmpThenTheDriveRootWithOneSeparator)
{
    struct Case {
        const char* temp;
        const char* tmp;
        std::string want;
    };
    // The first directory wins when both are given, the second steps in when the first is null,
    // and a trailing slash or backslash is used as it stands.
    const Case cases[] = {
        {"C:\\TEMP", "D:\\other", "C:\\TEMP\\variri.tmp"},
        {"C:\\TEMP\\", nullptr, "C:\\TEMP\\variri.tmp"},
        {"/tmp/", nullptr, "/tmp/variri.tmp"},
        {nullptr, "D:\\tmp", "D:\\tmp\\variri.tmp"},
        {"", "D:\\tmp", "D:\\tmp\\variri.tmp"},
        {nullptr, nullptr, "C:\\variri.tmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempFilePath(c.temp, c.tmp), c.want) << (c.temp ? c.temp : "(none)");
    const std::string deep(5000, 'd');
    EXPECT_EQ(TempFilePath(deep.c_str(), nullptr), deep + "\\variri.tmp") << "no fixed buffer";
}

} // namespace
} // namespace lumbra::cash
