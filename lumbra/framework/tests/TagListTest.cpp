/*
 * Checks the list of tag and value cells: how it is written as "tag=value&..." text, parsed back,
 * searched, cleared and moved into another list. PairsOf flattens a list by following the cells
 * from the head, so comparing its result covers order and repeated tags as well as the texts.
 * Several tests add a cell after a clear or a move, because the list must still know where its end
 * is.
 */
#include "lumbra/framework/TagList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumbra {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs PairsOf(const TagList& l)
{
    Pairs p;
    for (TagCell* c = l.Head(); c; c = c->Next())
        p.emplace_back(c->Tag() ? c->Tag() : "<none>", c->Value() ? c->Value() : "<none>");
    return p;
}

TEST(TagTextEqual, SetsBitFiveInBothBytes)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Setting bit five (0x20) folds capitals to small letters, but it also joins other pairs: "@"
    // is 0x40 and becomes 0x60, the backquote, and 0x11 becomes 0x31, the digit "1". The
    // comparison is therefore looser than one that ignores case only.
    const Case cases[] = {
        {"command", "COMMAND", true},
        {"CLIENTINIT", "clientinit", true},
        {"abc", "abcd", false},
        {"@", "`", true},
        {"[\\]^_", "{|}~\x7f", true},
        {"a", "b", false},
        {"", "", true},
        {"1", "\x11", true},
        {"ok", "fail", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagTextEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Null equals nothing, not even another null.
    EXPECT_FALSE(TagTextEqual(nullptr, ""));
    EXPECT_FALSE(TagTextEqual(nullptr, nullptr));
}

TEST(TagList, WritesEscapedTextAndReadsItBack)
{
    TagList l;
    l.Add("command", "CLIENTINIT");
    l.Add("note", "a b&c+d=e%f");
    auto text = l.ToText();
    ASSERT_TRUE(text);
    // A space becomes "+", and the characters with a meaning in the text, "&", "+", "=" and "%",
    // become "%" and two digits, so a value can't be split when it is read back.
    EXPECT_EQ(*text, "command=CLIENTINIT&note=a+b%26c%2Bd%3De%25f");

    TagList back;
    EXPECT_EQ(back.FromText(text->c_str()), 2);
    EXPECT_EQ(PairsOf(back), (Pairs{{"command", "CLIENTINIT"}, {"note", "a b&c+d=e%f"}}));
}

TEST(TagList, WritesControlAndHighBytesUnchanged)
{
    TagList l;
    l.Add("t\x01", "\xff\xe9\t");
    // Bytes outside the printable range aren't escaped, not even the tab.
    EXPECT_EQ(*l.ToText(), "t\x01=\xff\xe9\t");
    TagList empty;
    EXPECT_EQ(*empty.ToText(), "");
    TagList missing;
    // A null value is written like an empty one, so the text doesn't keep the difference.
    missing.Append(std::make_unique<TagCell>("x", nullptr));
    EXPECT_EQ(*missing.ToText(), "x=");
}

TEST(TagList, ReadsTextForms)
{
    struct Case {
        const char* text;
        int count;
        Pairs pairs;
    };
    // The text is split before it is decoded, so an escaped "=" stays in the tag: "x%2b%3d" is one
    // tag "x+=" with no value. Only the first "=" divides a pair. An "&" at the end adds no cell,
    // but an empty piece before an "&" does, so "a=1&&b=2" gives three.
    const Case cases[] = {
        {"", 0, {}},
        {"a=1", 1, {{"a", "1"}}},
        {"a=1&", 1, {{"a", "1"}}},
        {"a=1&&b=2", 3, {{"a", "1"}, {"", ""}, {"b", "2"}}},
        {"&a=1", 2, {{"", ""}, {"a", "1"}}},
        {"x%2b%3d", 1, {{"x+=", ""}}},
        {"a=b=c", 1, {{"a", "b=c"}}},
        {"a+b=c+d", 1, {{"a b", "c d"}}},
        {"a=%2B+", 1, {{"a", "+ "}}},
        // A "%" without two hexadecimal digits stays as it is.
        {"a=%", 1, {{"a", "%"}}},
        {"a=%4", 1, {{"a", "%4"}}},
        {"a=%zz1", 1, {{"a", "%zz1"}}},
        {"a=%4g", 1, {{"a", "%4g"}}},
        {"a=%%41", 1, {{"a", "%A"}}},
        // "+" is decoded first, so it never forms a digit.
        {"a=%+1", 1, {{"a", "% 1"}}},
        // A decoded NUL ends the text it stands in.
        {"a=x%00y&b=2", 2, {{"a", "x"}, {"b", "2"}}},
    };
    for (const Case& c : cases) {
        TagList l;
        EXPECT_EQ(l.FromText(c.text), c.count) << c.text;
        EXPECT_EQ(PairsOf(l), c.pairs) << c.text;
    }
}

TEST(TagList, FromTextAppendsToWhatIsThere)
{
    TagList l;
    l.Add("first", "1");
    // The result counts the cells this call added, 1, and not the 2 now in the list.
    EXPECT_EQ(l.FromText("b=2"), 1);
    EXPECT_EQ(PairsOf(l), (Pairs{{"first", "1"}, {"b", "2"}}));
}

TEST(TagList, FindsRepeatedAndCaseBlindTags)
{
    TagList l;
    l.FromText("COMMAND=clientinit&a=1&a=2");
    TagCell* cmd = l.Find("command");
    ASSERT_NE(cmd, nullptr);
    // The value is compared without regard to case, and a shorter text is no match.
    EXPECT_EQ(cmd->ValueIs("CLIENTINIT"), 1);
    EXPECT_EQ(cmd->ValueIs("CLIENTINI"), 0);

    EXPECT_STREQ(l.GetValue("a"), "1");
    TagCell* first = l.Find("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(l.Find("a", first), first) << "from itself is tested";
    // The search tests the cell it starts from, so it must start one further on to find the next
    // repeat.
    TagCell* second = l.Find("a", TagList::Next(first));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Value(), "2");
    // No cell after the last hit means "from the head": a reader walking repeated tags
    // stops when Next gives none rather than searching from it.
    EXPECT_EQ(TagList::Next(second), nullptr);
    EXPECT_EQ(l.Find("a", TagList::Next(second)), first);
    EXPECT_EQ(l.GetValue("missing"), nullptr);
    EXPECT_EQ(TagList::Next(nullptr), nullptr);
}

TEST(TagList, CellsOwnCopiesAndClearEmpties)
{
    std::string tag = "t", value = "v";
    TagList l;
    TagCell* c = l.Add(tag.c_str(), value.c_str());
    // The caller's strings change after the add, and the cell must still hold the old texts.
    tag = "changed";
    value = "changed";
    EXPECT_STREQ(c->Tag(), "t");
    EXPECT_STREQ(c->Value(), "v");
    c->SetValue("w");
    EXPECT_STREQ(l.GetValue("T"), "w");
    l.Clear();
    EXPECT_EQ(l.Head(), nullptr);
    EXPECT_EQ(*l.ToText(), "");
    // Fails if Clear resets the head but leaves the list's end at a cell that is gone.
    l.Add("after", "clear");
    EXPECT_EQ(PairsOf(l), (Pairs{{"after", "clear"}}));
}

TEST(TagList, LongListParsesAndClears)
{
    std::string text;
    // Each "&" ends an empty piece, so the text gives 200000 empty cells. At this length, freeing
    // each cell from within the one before it could run out of stack.
    for (int i = 0; i < 200000; ++i)
        text += "&";
    TagList l;
    EXPECT_EQ(l.FromText(text.c_str()), 200000);
    l.Clear();
    EXPECT_EQ(l.Head(), nullptr);
}

} // namespace

TEST(TagList, TakeAllMovesEveryCellAndLeavesBothListsUsable)
{
    TagList to, from;
    to.Add("command", "ECHO");
    from.FromText("a=1&b=2&a=3");
    to.TakeAll(from);
    // Must land after the cells just taken, so the end of the list has to move along with them.
    to.Add("z", "last");
    EXPECT_EQ(PairsOf(to), (Pairs{{"command", "ECHO"}, {"a", "1"}, {"b", "2"}, {"a", "3"}, {"z", "last"}}));
    EXPECT_EQ(from.Head(), nullptr);
    // The emptied list must start again from its head, not after a cell it no longer owns.
    from.Add("again", "x");
    EXPECT_EQ(PairsOf(from), (Pairs{{std::string("again"), "x"}}));

    TagList empty;
    // Taking from an empty list, or from itself, must change nothing: the five cells stay.
    to.TakeAll(empty);
    to.TakeAll(to);
    EXPECT_EQ(PairsOf(to).size(), 5u);
    TagList fresh;
    // Here the receiver is empty, so it has to take over the head as well as the end; the add that
    // follows shows both.
    fresh.TakeAll(from);
    fresh.Add("y", "2");
    EXPECT_EQ(PairsOf(fresh), (Pairs{{"again", "x"}, {"y", "2"}}));
}

} // namespace lumbra
