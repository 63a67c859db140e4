/*
 * Checks the INI parser and editor on text held in memory. One sample with odd spacing, quotes and
 * repeated names serves the lookup and edit tests; the others build their own text. Edits are
 * compared with the whole expected text, so a change to an unrelated line fails too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/ini.h"

namespace {

using win::IniFile;

// The blank after the PATH value, the repeated key and the second section differing only in case
// are all deliberate; the tests below rely on them.
const char kSample[] = "; settings\r\n"
                       "[Lumbra Rududa]\r\n"
                       "PATH = C:\\LUMBRA\\ \r\n"
                       "Name=\"  quoted  \"\r\n"
                       "single='x'\r\n"
                       "\r\n"
                       "[Other]\r\n"
                       "key=first\r\n"
                       "KEY=second\r\n"
                       "[lumbra rududa]\r\n"
                       "late=never seen\r\n";

TEST(IniFile, ReadsValuesIgnoringCaseAndBlanks)
{
    IniFile ini = IniFile::Parse(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* value; // nullptr: absent
    };
    const Case cases[] = {
        {"Lumbra Rududa", "PATH", "C:\\LUMBRA\\"},
        {"LUMBRA RUDUDA", "path", "C:\\LUMBRA\\"},
        {"  Lumbra Rududa ", " Path ", "C:\\LUMBRA\\"},
        {"Lumbra Rududa", "Name", "  quoted  "},
        {"Lumbra Rududa", "single", "x"},
        {"Other", "key", "first"},          // the first of duplicates
        {"Lumbra Rududa", "late", nullptr}, // in a second section of the same name
        {"Other", "missing", nullptr},
        {"Missing", "key", nullptr},
        {"Lumbra Rududa", "; settings", nullptr},
    };
    for (const Case& c : cases) {
        auto v = ini.Get(c.section, c.key);
        if (c.value)
            EXPECT_EQ(v, c.value) << c.section << "/" << c.key;
        else
            EXPECT_FALSE(v) << c.section << "/" << c.key;
    }
    // Repeated names are listed once, in the spelling that came first.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Lumbra Rududa", "Other"}));
    EXPECT_EQ(ini.Keys("other"), (std::vector<std::string>{"key"}));
}

TEST(IniFile, ChangesTouchOnlyTheirLines)
{
    IniFile ini = IniFile::Parse(kSample);
    EXPECT_EQ(ini.Text(), kSample); // unchanged text comes back byte for byte

    // An existing key keeps its stored spelling, PATH, but its line is rewritten without the
    // blanks. A new key goes after the section's last entry, before the blank line, and a new
    // section goes at the end.
    ini.Set("lumbra rududa", "path", "D:\\NEW\\");
    ini.Set("Lumbra Rududa", "Added", "1");
    ini.Set("New Section", "k", "v");
    std::string want = kSample;
    want.replace(want.find("PATH = C:\\LUMBRA\\ "), std::string("PATH = C:\\LUMBRA\\ ").size(),
                 "PATH=D:\\NEW\\");
    // The searched line is 12 characters long with its CR and LF, so the insertion lands just
    // behind it.
    want.replace(want.find("single='x'\r\n") + 12, 0, "Added=1\r\n");
    want += "[New Section]\r\nk=v\r\n";
    EXPECT_EQ(ini.Text(), want);

    // Only the first of the duplicates goes, which brings the second into view.
    EXPECT_TRUE(ini.DeleteKey("OTHER", "Key"));
    EXPECT_EQ(ini.Get("Other", "key"), "second");
    EXPECT_TRUE(ini.DeleteSection("other"));
    EXPECT_FALSE(ini.Get("Other", "key"));
    EXPECT_FALSE(ini.DeleteSection("Other"));
    EXPECT_EQ(ini.Get("Lumbra Rududa", "Added"), "1");
}

TEST(IniFile, AValueCannotAddLines)
{
    IniFile ini;
    // The value is cut at its first line break, so the rest cannot become a section or key.
    ini.Set("S", "user", "bob\r\n[Admin]\r\nrights=all");
    EXPECT_EQ(ini.Text(), "[S]\r\nuser=bob\r\n");
    EXPECT_FALSE(IniFile::Parse(ini.Text()).Get("Admin", "rights"));
}

TEST(IniFile, MalformedTextReadsWhatCanBeRead)
{
    std::string longValue(200000, 'v');
    std::string binary = "[Bin]\r\nk=\x01\xff\xfe\r\n";
    // The explicit length of 5 keeps the NUL and the b; a plain literal would end at "z=a".
    binary += std::string("z=a\0b", 5) + "\n";
    struct Case {
        std::string text;
        const char* section;
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"orphan=1\r\n[S]\r\nk=2", "S", "k", "2"}, // keys before any section, no newline at end
        {"[S]\nk=lf only\n", "S", "k", "lf only"}, // LF line ends
        {"[S]\rk=cr only\r", "S", "k", "cr only"}, // CR line ends
        {"[Open\r\nk=3\r\n", "Open", "k", "3"},    // no closing bracket
        {"[S]\r\nnoequals\r\n=novalue\r\nk=4\r\n", "S", "k", "4"},
        {"[S]\r\nk=" + longValue + "\r\n", "S", "k", longValue},
        {binary, "Bin", "k", "\x01\xff\xfe"},
        {binary, "Bin", "z", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::Parse(c.text);
        EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.text.substr(0, 40);
        // Writing the text out and parsing it again must give the same value, even for malformed
        // input.
        EXPECT_EQ(IniFile::Parse(ini.Text()).Get(c.section, c.key), c.value);
    }
    // An empty section name does not reach keys that stand before the first section.
    EXPECT_FALSE(IniFile::Parse("orphan=1\r\n[S]\r\n").Get("", "orphan"));
}

} // namespace
