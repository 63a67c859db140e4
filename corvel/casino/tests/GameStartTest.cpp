// The game start's texts: the update offer's tags in any order, missing, empty, without
// their ">" or repeated, and the command line in both modes.
#include <gtest/gtest.h>

#include "corvel/casino/InteriorDialog.h"

using namespace corvel;

namespace {

// Each found tag is cut out of the message, and the Comment's text is joined on without a blank:
// "Update" and "now" give "Updatenow".
TEST(GameStart, ParseOfferTable)
{
    // A tag without its ">" stays in the message, and of two URL tags only the first is taken. An
    // answer that does not begin with ABORT gives four empty texts.
    const struct {
        const char* answer;
        const char *message, *url, *pass, *user;
    } rows[] = {
        {"ABORT Update<URL dl/new><Comment now>", "Updatenow", "dl/new", "", ""},
        {"ABORT Update <URL dl/new><Comment now>      ", "Update now", "dl/new", "", ""}, // padded
        {"ABORT   New version<User bob><Pass pw><URL https://x.example/v2>", "New version",
         "https://x.example/v2", "pw", "bob"},
        {"ABORT Update", "Update", "", "", ""},
        {"ABORT Update<URL>", "Update", "", "", ""},
        {"ABORT Update<URL dl/new", "Update<URL dl/new", "", "", ""},
        {"ABORT a<URL one>b<URL two>", "ab<URL two>", "one", "", ""},
        {"ABORT <Comment>", "", "", "", ""},
        {"NO", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (auto r : rows) {
        OfferTexts t = ParseOffer(r.answer);
        EXPECT_EQ(t.message, r.message) << r.answer;
        EXPECT_EQ(t.url, r.url) << r.answer;
        EXPECT_EQ(t.pass, r.pass) << r.answer;
        EXPECT_EQ(t.user, r.user) << r.answer;
    }
}

TEST(GameStart, CommandLineKeepsItsFormat)
{
    // Without local mode two blanks stand before /IPADR, where /STLNE would go. The path comes
    // last because GetSwitch reads it to the end of the line, so "C:\My Files" needs no quotes.
    EXPECT_EQ(GameCommandLine("vetrel.exe", "bob", 12345, false, "10.0.0.7", "pw", "C:\\CORVEL\\VIRU.BMG"),
              "vetrel.exe /NAME:bob /PORT:12345  /IPADR:10.0.0.7 /PASS:pw /PATH:C:\\CORVEL\\VIRU.BMG");
    EXPECT_EQ(GameCommandLine("vetrel.exe", "bob", 12345, true, "10.0.0.7", "", "C:\\My Files\\VIRU.LMG"),
              "vetrel.exe /NAME:bob /PORT:12345 /STLNE /IPADR:10.0.0.7 /PASS: /PATH:C:\\My Files\\VIRU.LMG");
}

} // namespace
