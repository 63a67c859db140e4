// The peer's script parser and first-frame classifier.
#include "peers/corvel-server/Script.h"

#include <gtest/gtest.h>

#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "peers/corvel-server/Classifier.h"

using namespace corvel;
using namespace corvel::peer;

namespace {

// Runs one script with each accepted line shape, then a table of bad lines that must fail with the
// right line number.
TEST(Script, Rules)
{
    ScriptError e;
    bool ok = false;
    // Seven lines give five rules, as the comment and the blank line yield none. The third line
    // ends in CR LF, and its CR must not reach the text "LOOKING UP". In the fourth, \x takes
    // exactly two hex digits, so GO\x203 is "GO", a blank and "3", and the escaped blank does not
    // end the prefix.
    auto rules = ParseScript("# c\n\necash HOW wait 2 LOOKING UP\r\ncasino GO\\x203 offer A\\tB\\r\\n\n"
                             "gaming * delay 250\ndispatcher * close\ncasino X message hi there\n",
                             e, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[0].action, Rule::Wait);
    EXPECT_EQ(rules[0].number, 2);
    EXPECT_EQ(rules[0].text, "LOOKING UP");
    EXPECT_EQ(rules[1].prefix, "GO 3");
    EXPECT_EQ(rules[1].text, "A\tB\r\n");
    EXPECT_EQ(rules[2].number, 250);
    EXPECT_TRUE(RuleMatches(rules[2], Role::Gaming, "anything"));
    EXPECT_FALSE(RuleMatches(rules[2], Role::Casino, "anything"));
    EXPECT_TRUE(RuleMatches(rules[1], Role::Casino, "GO 3 0 0"));
    EXPECT_FALSE(RuleMatches(rules[1], Role::Casino, "GO 2"));

    // The number is the line the error must name. The case with a leading line feed expects 2, so
    // blank lines have to be counted.
    const struct {
        const char* text;
        int line;
    } bad[] = {{"nobody X answer y", 1},     {"casino\n", 1},           {"casino X dance", 1},
               {"\ncasino X delay soon", 2}, {"casino X wait -1 t", 1}, {"casino X answer \\q", 1},
               {"casino X answer \\x4", 1},  {"casino X close now", 1}, {"casino \\xZZ answer y", 1}};
    // e and ok are carried from one parse to the next, and ok is still true from the good script
    // on the first pass, so ParseScript has to set both itself on a failure.
    for (const auto& b : bad) {
        ParseScript(b.text, e, ok);
        EXPECT_FALSE(ok) << b.text;
        EXPECT_EQ(e.line, b.line) << b.text;
    }
}

TEST(Classifier, FirstFrames)
{
    SessionCipher login, fresh;
    auto k = key_scheme::DeriveKey(key_scheme::kDefaultLoginMaterial, "0");
    login.SetKey(k->text, k->rounds);
    fresh.SetKey(key_scheme::kDefaultNewUserKey, 6);
    // The cipher comes in by value, so enciphering works on a copy and login and fresh keep the
    // state SetKey left for the classifier calls.
    auto under = [](SessionCipher c, std::string t) {
        c.Encipher(t);
        return t;
    };
    EXPECT_EQ(ClassifyFirstFrame(under(login, "ALPHA 1 2.20   "), login, fresh).kind, FirstFrame::Alpha);
    EXPECT_EQ(ClassifyFirstFrame(under(login, "GAMMA report"), login, fresh).kind, FirstFrame::Gamma);
    EXPECT_EQ(ClassifyFirstFrame(under(login, "CONNECT 1"), login, fresh).kind, FirstFrame::Connect);
    std::string rec = UserInfoRecord::Build({}).Bytes();
    // A registration is recognised under the new-user key with four trailing blanks, while fifteen
    // make the same record Unknown. Dropping its first byte does so too.
    EXPECT_EQ(ClassifyFirstFrame(under(fresh, rec + "    "), login, fresh).kind, FirstFrame::Registration);
    EXPECT_EQ(ClassifyFirstFrame(under(fresh, rec + std::string(15, ' ')), login, fresh).kind,
              FirstFrame::Unknown);
    EXPECT_EQ(ClassifyFirstFrame(under(fresh, rec.substr(1)), login, fresh).kind, FirstFrame::Unknown);
    EXPECT_EQ(ClassifyFirstFrame("ALPHA 1", login, fresh).kind, FirstFrame::Unknown); // clear text
    EXPECT_EQ(ClassifyFirstFrame("", login, fresh).kind, FirstFrame::Unknown);
}

TEST(Classifier, TableFrames)
{
    // The position in this vector is what TableLogin::user reports, so the expected 0, 1 and 2
    // below mean bob, ann and nokey.
    std::vector<TableCandidate> users(3);
    users[0].name = "bob";
    users[1].name = "ann";
    users[2].name = "nokey"; // no session material yet
    auto key = [](const char* material, const char* id) {
        SessionCipher c;
        auto k = key_scheme::DeriveKey(material, id);
        c.SetKey(k->text, k->rounds);
        return c;
    };
    users[0].key = key("5abcdefghij0123456789", "1001");
    users[1].key = key("3zyxwvutsrqponmlkjihg", "1002");
    auto under = [](SessionCipher c, std::string t) {
        c.Encipher(t);
        return t;
    };
    // The key has to belong to the user named: "NAME bob" under ann's key is refused even with
    // clear frames allowed. Trailing blanks are accepted as padding, but "bobby" does not match
    // bob by its first letters. A user without key material can be admitted by a clear frame.
    const struct {
        const char* what;
        std::string body;
        bool allowClear;
        int user;
        bool clear;
    } cases[] = {
        {"own key, padded", under(users[0].key, "NAME bob      "), false, 0, false},
        {"own key", under(users[1].key, "NAME ann"), false, 1, false},
        {"a longer name under the key", under(users[0].key, "NAME bobby"), false, -1, false},
        {"a line end is no padding", under(users[0].key, "NAME bob\r\n"), false, -1, false},
        {"another user's key", under(users[1].key, "NAME bob"), true, -1, false},
        {"clear, not allowed", "NAME bob  ", false, -1, false},
        {"clear, allowed", "NAME bob  ", true, 0, true},
        {"clear, a user without material", "NAME nokey", true, 2, true},
        {"clear, unknown name", "NAME eve", true, -1, false},
        {"no name", "NAME ", true, -1, false},
        {"empty", "", true, -1, false},
    };
    for (const auto& c : cases) {
        TableLogin login = CheckTableFrame(c.body, users, c.allowClear);
        EXPECT_EQ(login.user, c.user) << c.what;
        EXPECT_EQ(login.clear, c.clear) << c.what;
        // An admitted frame returns its text in the clear, also when the body came enciphered.
        if (c.user >= 0) {
            EXPECT_EQ(login.text.substr(0, 5), "NAME ") << c.what;
        }
    }
}

} // namespace
