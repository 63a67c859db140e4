/*
 * Checks the high scores from the bytes of SCORE.DAT up to the dialogue that asks for a name.
 * Formatting and parsing are tested on strings first, then reading and writing in a temporary
 * folder, then insertion and name rules on a table in memory. The last tests run Classifica, which
 * joins these steps: it decides on entry, asks for a name, stores the table and shows it, or ends
 * in game over.
 */
#include <fstream>

#include "games/Twinfold/TwinfoldLog.h"
#include "games/Twinfold/tests/RulesFixture.h"

namespace twinfold::test {
namespace {

// The span does not own the text, so the string must outlive it. A temporary built inside the same
// call expression lasts long enough.
std::span<const uint8_t> Bytes(std::string_view s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

const char kDefaultFile[] = "\"TORVANIK\",250000\r\n"
                            "\"TORVANIK\",200000\r\n"
                            "\"TORVANIK\",150000\r\n"
                            "\"TORVANIK\",100000\r\n"
                            "\"TORVANIK\",50000\r\n";

void WriteFile(const std::filesystem::path& p, std::string_view text)
{
    // Binary mode keeps \r\n as written; text mode could translate line ends and spoil the byte
    // comparisons.
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScoreFile, TheDefaultTableIsWrittenByteForByte)
{
    // The formatter returns an optional, and an empty one compares unequal to the string, so a
    // refusal fails here too.
    EXPECT_EQ(FormatScoreFile(DefaultHighScores()), std::string(kDefaultFile));
}

TEST(ScoreFile, ReadsWhatItWritesAndTheLenientForms)
{
    HighScoreTable expected = DefaultHighScores();
    // Three spellings of one table: the written form, bare \n with no final line end, and blanks
    // or tabs around the fields with mixed line ends and an empty last line.
    const char* accepted[] = {
        kDefaultFile,
        "\"TORVANIK\",250000\n\"TORVANIK\",200000\n\"TORVANIK\",150000\n\"TORVANIK\",100000\n\"TORVANIK\","
        "50000",
        "  \"TORVANIK\" , 250000 \r\n\t\"TORVANIK\",200000\r\n\"TORVANIK\",\t150000\r\n\"TORVANIK\",100000\n"
        "\"TORVANIK\",50000\r\n\r\n",
    };
    for (const char* text : accepted) {
        ScoreFileParse p = ParseScoreFile(Bytes(text));
        ASSERT_TRUE(p.table) << p.error << "\n" << text;
        EXPECT_EQ(*p.table, expected);
    }
}

TEST(ScoreFile, RefusesAnythingElseWithAReason)
{
    // The first four records are 19 bytes long, so good.substr(19) drops the first one. Putting a
    // damaged record in front keeps the count at five and leaves the damage as the reason for
    // refusal.
    const std::string good = kDefaultFile;
    const std::string refused[] = {
        "",
        good.substr(0, good.size() - 19),                             // four records
        "\"TORVANIK,250000\r\n" + good.substr(19),                    // unclosed quote
        "\"TORVANIK\",25O000\r\n" + good.substr(19),                  // not digits
        "\"TORVANIK\",-250000\r\n" + good.substr(19),                 // a sign
        "\"TORVANIK\",250000.5\r\n" + good.substr(19),                // a fraction
        "\"TORVANIK\",9007199254740993\r\n" + good.substr(19),        // above 2^53
        "\"TORVANIK\",99999999999999999999999\r\n" + good.substr(19), // would overflow
        "\"TORVANIK\" 250000\r\n" + good.substr(19),                  // no comma
        "TORVANIK,250000\r\n" + good.substr(19),                      // no quotes
        good + "\"EXTRA\",1\r\n",                                     // a sixth record
        good.substr(0, good.size() - 2) + "\r",                       // a lone CR
    };
    for (const auto& text : refused) {
        ScoreFileParse p = ParseScoreFile(Bytes(text));
        EXPECT_FALSE(p.table) << text;
        EXPECT_FALSE(p.error.empty()) << text;
    }
    // The limit is inclusive: 9007199254740992 is accepted here, while one more is refused above.
    EXPECT_TRUE(ParseScoreFile(Bytes("\"A\",9007199254740992\n" + good.substr(19))).table) << "2^53 itself";
}

TEST(ScoreFile, EveryTableItWritesReadsBackEqual)
{
    HighScoreTable t = DefaultHighScores();
    // Covers characters of more than one byte and the largest score; the entries below add outer
    // blanks, which must survive inside the quotes, and a score of 0. The scores are out of order,
    // and the round trip must keep them so.
    t.entries[0] = {"Zoë Ångström", 9007199254740992};
    t.entries[1] = {" spaced  ", 7};
    t.entries[2] = {"x", 0};
    std::optional<std::string> text = FormatScoreFile(t);
    ASSERT_TRUE(text);
    ScoreFileParse p = ParseScoreFile(Bytes(*text));
    ASSERT_TRUE(p.table) << p.error;
    EXPECT_EQ(*p.table, t);
    // What the reader could not read back is never written.
    for (const char* name : {"say \"hi\"", "two\nlines", "cr\r"}) {
        HighScoreTable bad = DefaultHighScores();
        bad.entries[3].name = name;
        EXPECT_FALSE(FormatScoreFile(bad)) << name;
    }
    HighScoreTable negative = DefaultHighScores();
    // The parser refuses a sign, so the formatter must refuse a negative score.
    negative.entries[4].score = -1;
    EXPECT_FALSE(FormatScoreFile(negative));
}

TEST(ScoreFile, LeggiRecordFallsBackToTheDefaults)
{
    const std::string good = kDefaultFile;
    struct Case {
        const char* what;
        std::optional<std::string> content; // nullopt: no file
    };
    // The short case ends 2 bytes into the third record, since two records take 38 of its 40
    // bytes. The garbage case passes its length because it begins with a zero byte, which would
    // otherwise end the string at once.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"short", good.substr(0, 40)},
        {"entry 1 scores 0", "\"A\",0\r\n" + good.substr(19)},
        {"garbage", std::string("\x00\xff\x01", 3)},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        if (c.content)
            WriteFile(folder.path() / "SCORE.DAT", *c.content);
        std::vector<std::string> logged;
        // The sink holds a reference to logged, so it must be taken off again before logged goes
        // out of scope.
        SetLogSink([&](std::string_view l) { logged.emplace_back(l); });
        EXPECT_EQ(LeggiRecord(folder.str()), DefaultHighScores()) << c.what;
        SetLogSink({});
        // A missing file is normal on a first run and stays silent; a file that is there but
        // unusable logs one line.
        EXPECT_EQ(logged.size(), c.content ? 1u : 0u) << c.what;
        EXPECT_EQ(std::filesystem::exists(folder.path() / "SCORE.DAT"), c.content.has_value())
            << c.what << ": never created or removed by reading";
    }
    TempFolder folder;
    WriteFile(folder.path() / "SCORE.DAT", "\"A\",5\n\"B\",4\n\"C\",3\n\"D\",2\n\"E\",1\n");
    // A folder given with a trailing slash must find the same file.
    EXPECT_EQ(LeggiRecord(folder.str() + "/").entries[0], (HighScoreEntry{"A", 5}));
}

TEST(ScoreFile, AFailedWriteLeavesTheOldFileWhole)
{
    TempFolder folder;
    // Differs from the default table, so the file's content tells whether the write replaced it.
    const std::string old = "\"A\",5\r\n\"B\",4\r\n\"C\",3\r\n\"D\",2\r\n\"E\",1\r\n";
    WriteFile(folder.path() / "SCORE.DAT", old);
    // The temporary file cannot be created where a folder of its name stands.
    std::filesystem::create_directory(folder.path() / "SCORE.DAT.new");
    std::vector<std::string> logged;
    SetLogSink([&](std::string_view l) { logged.emplace_back(l); });
    std::string error = WriteScoreFile(folder.str(), DefaultHighScores());
    SetLogSink({});
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(ReadFile(folder.path() / "SCORE.DAT"), old);
    std::filesystem::remove(folder.path() / "SCORE.DAT.new");
    // With the blocking folder gone the same call succeeds, which ties the earlier failure to the
    // temporary file.
    EXPECT_EQ(WriteScoreFile(folder.str(), DefaultHighScores()), "");
    EXPECT_EQ(ReadFile(folder.path() / "SCORE.DAT"), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SCORE.DAT.new"));
}

TEST(HighScoreTable, InsertionCarriesEntriesDownWithTiesBelow)
{
    struct Case {
        int64_t score;
        int entry; // 1..5 where the new score lands, 0 for none
    };
    // A tie ranks below the entry it equals: 150000 lands fourth, under the default 150000, and
    // 50000 ties the last entry and so does not enter.
    const Case cases[] = {{50000, 0}, {50001, 5}, {150000, 4}, {250000, 2}, {250001, 1}, {999999, 1}};
    for (const auto& c : cases) {
        HighScoreTable t = DefaultHighScores();
        ASSERT_EQ(EntersTable(t, c.score), c.entry != 0) << c.score;
        if (!c.entry)
            continue;
        InsertScore(t, "NEW", c.score);
        // The default 50000 is left out because an insertion pushes it off. For 150000 at entry 4
        // the list becomes 250000, 200000, 150000, 150000, 100000.
        std::vector<int64_t> expected = {250000, 200000, 150000, 100000};
        expected.insert(expected.begin() + (c.entry - 1), c.score);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(t.entries[i].score, expected[i]) << c.score << " entry " << i + 1;
            // In a tie the scores look alike in either order, so the name has to show which entry
            // is the new one.
            EXPECT_EQ(t.entries[i].name, i == c.entry - 1 ? "NEW" : "TORVANIK");
        }
    }
}

TEST(HighScoreTable, NamesAreOneTo14CharactersWithoutQuotesOrControls)
{
    struct Case {
        const char* name;
        bool ok;
    };
    // Length counts characters, not bytes, and malformed UTF-8 is refused whatever its length.
    const Case cases[] = {
        {"", false},
        {"A", true},
        {"ABCDEFGHIJKLMN", true},   // 14
        {"ABCDEFGHIJKLMNO", false}, // 15
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", true},   // 14 characters, 28 bytes
        {"say \"hi\"", false},
        {"tab\there", false},
        {"del\x7f", false},
        {"bad \xc3", false},         // cut UTF-8
        {"over \xc0\xaf", false},    // overlong
        {"\xed\xa0\x80", false},     // a surrogate
        {"name with blanks", false}, // 16
        {"with blanks", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptableName(c.name), c.ok) << c.name;
}

using ClassificaTest = RulesTest;

TEST_F(ClassificaTest, AsksUntilTheNameIsAcceptableThenStoresAndShows)
{
    rules.FormLoad();
    // The first three are refused as empty, too long and quoted, so the box is shown four times.
    // The form reports a failure if it is asked again after that.
    form.answers = {"", "ABCDEFGHIJKLMNO", "say \"hi\"", "ABCDEFGHIJKLMN"};
    rules.Classifica(300000);
    EXPECT_EQ(form.Count("InputBox RECORD!"), 4);
    EXPECT_EQ(rules.Table().entries[0], (HighScoreEntry{"ABCDEFGHIJKLMN", 300000}));
    EXPECT_EQ(rules.Table().entries[4].score, 100000) << "the old 50000 is gone";
    // Reads the file back from disk, so an entry held just in memory would not pass.
    EXPECT_EQ(LeggiRecord(folder.str()), rules.Table());
    ASSERT_EQ(form.shownTables.size(), 1u);
    EXPECT_EQ(form.shownTables[0], rules.Table());
    EXPECT_EQ(form.Events().back(), "VisualizzaClassifica");
    EXPECT_EQ(rules.ScoreWriteError(), "");
}

TEST_F(ClassificaTest, AProgramEndingWhileTheNameIsAskedMakesNoEntry)
{
    rules.FormLoad();
    form.answers = {""};
    // An empty answer would normally bring the box back; with the end asked for, the loop must
    // stop after this one.
    form.ending = true;
    rules.Classifica(300000);
    EXPECT_EQ(form.Count("InputBox RECORD!"), 1);
    EXPECT_EQ(rules.Table(), DefaultHighScores());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SCORE.DAT"));
    EXPECT_TRUE(form.shownTables.empty());
}

TEST_F(ClassificaTest, NoEntryShowsGameOver)
{
    rules.FormLoad();
    // Equal to the lowest default score, so there is no entry, no question and no file.
    rules.Classifica(50000);
    EXPECT_EQ(form.Events(), std::vector<std::string>{"gameover"});
    EXPECT_TRUE(rules.State().gameOverVisible);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "SCORE.DAT"));
}

TEST_F(ClassificaTest, AFailedWriteKeepsTheEntryInMemory)
{
    rules.FormLoad();
    // A folder under the temporary file's name makes the write fail.
    std::filesystem::create_directory(folder.path() / "SCORE.DAT.new");
    form.answers = {"KEPT"};
    // Swallows the log line that the failed write produces.
    SetLogSink([](std::string_view) {});
    rules.Classifica(120000);
    SetLogSink({});
    EXPECT_FALSE(rules.ScoreWriteError().empty());
    // 120000 falls between 150000 and 100000, so it takes the fourth place even though the disk
    // was not updated.
    EXPECT_EQ(rules.Table().entries[3], (HighScoreEntry{"KEPT", 120000}));
    EXPECT_EQ(form.Events().back(), "VisualizzaClassifica");
}

} // namespace
} // namespace twinfold::test
