/*
 * Checks a store that keeps saved games as records laid end to end in one file, each a 76-byte
 * header followed by its data. The tests build such files in memory, write them to a folder of
 * their own and then read or delete through the store's functions. A result of 0 is success, -18
 * means that nothing matched, and -1 is a bad argument or a failed delete. Reads go through the
 * records in order and stop at damage, while deletes need the whole file to be sound, because they
 * write the remaining records to a temporary file that then takes the old one's place.
 */
#include "lumbra/framework/SavedGameStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/testing/SaveFolder.h"

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Takes the characters only, with no closing NUL, so the data size equals the text's length.
Bytes B(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Each test gets its own folder and store file.
class StoreTest : public ::testing::Test {
protected:
    void Write(const Bytes& bytes) { folder.Write(bytes); }
    Bytes Read()
    {
        std::ifstream f(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    // Appends one encoded record to a file image in memory; nothing reaches the disk until Write.
    static void Add(Bytes& file, int32_t user, const char* game, const char* name, int32_t index,
                    const Bytes& data)
    {
        Bytes r = EncodeDbRecord(user, game, name, index, data);
        file.insert(file.end(), r.begin(), r.end());
    }
    const char* File() const { return path.c_str(); }

    testing::SaveFolder folder{"fwstore"};
    const std::string& path = folder.file;
};

TEST(DbRecordHeader, LayoutFieldByField)
{
    // The size 79 is a header of 76 and 3 bytes of data. The user is at 0, the game at 4, the name
    // at 36, the index at 68 and the data size at 72, numbers low byte first.
    Bytes r = EncodeDbRecord(0x01020304, "CS", "CSDATA", 7, B("xyz"));
    ASSERT_EQ(r.size(), 79u);
    EXPECT_EQ((Bytes{r[0], r[1], r[2], r[3]}), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(r[4], 'C');
    EXPECT_EQ(r[5], 'S');
    EXPECT_EQ(r[6], 0);
    EXPECT_EQ(r[35], 0);
    EXPECT_EQ(std::string(r.begin() + 36, r.begin() + 42), "CSDATA");
    EXPECT_EQ(r[42], 0);
    EXPECT_EQ((Bytes{r[68], r[69], r[70], r[71]}), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ((Bytes{r[72], r[73], r[74], r[75]}), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(std::string(r.begin() + 76, r.end()), "xyz");

    auto h = ParseDbRecordHeader(std::span(r).first(76));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 0x01020304);
    EXPECT_EQ(DbRecordHeader::Text(h->game), "CS");
    EXPECT_EQ(DbRecordHeader::Text(h->name), "CSDATA");
    EXPECT_EQ(h->index, 7);
    EXPECT_EQ(h->size, 3u);
    auto again = SerializeDbRecordHeader(*h);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), r.begin()));
    // The parser wants exactly 76 bytes: one less is refused, and so is the whole record with its
    // data.
    EXPECT_FALSE(ParseDbRecordHeader(std::span(r).first(75)));
    EXPECT_FALSE(ParseDbRecordHeader(r));
}

TEST(DbRecordHeader, FullWidthTextsHaveNoTerminator)
{
    std::string full(32, 'N');
    // The name given is 36 characters long and is cut to its field of 32, which then has no room
    // for a NUL. Text must therefore stop at the field's width as well.
    Bytes r = EncodeDbRecord(1, full.c_str(), (full + "MORE").c_str(), 0, {});
    auto h = ParseDbRecordHeader(std::span(r).first(76));
    EXPECT_EQ(DbRecordHeader::Text(h->game), full);
    EXPECT_EQ(DbRecordHeader::Text(h->name), full) << "cut to 32";
    EXPECT_TRUE(DbRecordHeader::Matches(h->game, full.c_str()));
    EXPECT_TRUE(DbRecordHeader::Matches(h->game, (full + "X").c_str())) << "compared over 32 characters";
    // 31 characters do not match a field of 32, so a shorter text is not taken as a prefix.
    EXPECT_FALSE(DbRecordHeader::Matches(h->game, full.substr(1).c_str()));
}

TEST_F(StoreTest, ReadsTheMatchingRecordOnly)
{
    // The first four records each differ from the wanted one in a single field and stand before
    // it, so a read that skips one comparison returns the wrong text.
    Bytes file;
    Add(file, 2, "CS", "CSDATA", 0, B("user2"));
    Add(file, 1, "BJ", "CSDATA", 0, B("other game"));
    Add(file, 1, "CS", "PKTLOG", 0, B("other name"));
    Add(file, 1, "CS", "CSDATA", 1, B("other index"));
    Add(file, 1, "CS", "CSDATA", 0, B("mine"));
    Add(file, 1, "CS", "EMPTY", 0, {});
    Write(file);

    struct Case {
        int32_t user;
        const char* game;
        const char* name;
        int32_t index;
        int result;
        const char* data;
    };
    // A record without data is still found and gives 0, which sets it apart from -18. With a null
    // name the user, game and index still count, so PKTLOG is the first to fit. A null game is an
    // error, -1.
    const Case cases[] = {
        {1, "CS", "CSDATA", 0, 0, "mine"},      {1, "CS", "CSDATA", 1, 0, "other index"},
        {1, "CS", nullptr, 0, 0, "other name"}, // any name: the first match
        {1, "CS", "EMPTY", 0, 0, ""},           {1, "CS", "csdata", 0, -18, nullptr}, // case matters
        {1, "cs", "CSDATA", 0, -18, nullptr},   {3, "CS", "CSDATA", 0, -18, nullptr},
        {1, nullptr, "CSDATA", 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        // The old content makes the EMPTY case meaningful: a successful read must replace what was
        // there, even with nothing.
        Bytes data = B("stale");
        EXPECT_EQ(dbRead(c.user, c.game, c.name, c.index, data, File()), c.result) << (c.name ? c.name : "-");
        if (c.data) {
            EXPECT_EQ(data, B(c.data)) << c.data;
        }
    }
}

TEST_F(StoreTest, MissingFile)
{
    Bytes data;
    std::string game;
    // For a reader a missing file is the same as no match, -18. For a delete it is a failure, -1,
    // and none of these calls may create the file.
    EXPECT_EQ(dbRead(1, "CS", "CSDATA", 0, data, File()), -18);
    EXPECT_EQ(dbGameName(1, &game, File()), -18);
    EXPECT_EQ(dbDelete(1, "CS", "CSDATA", 0, 1, File()), -1);
    EXPECT_EQ(dbDeleteUser(1, nullptr, File()), -1);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(StoreTest, GameNameOfTheUsersFirstRecord)
{
    Bytes file;
    Add(file, 2, "PG", "PGDATA", 0, B("x"));
    // This game name fills its field with no NUL, so reading on to a terminator would run into the
    // record's name. It is also user 1's first record, which is why BJ is not the answer.
    Add(file, 1, std::string(32, 'G').c_str(), "A", 0, B("y"));
    Add(file, 1, "BJ", "BJDATA", 0, B("z"));
    Write(file);
    std::string game;
    EXPECT_EQ(dbGameName(1, &game, File()), 0);
    EXPECT_EQ(game, std::string(32, 'G'));
    EXPECT_EQ(dbGameName(2, &game, File()), 0);
    EXPECT_EQ(game, "PG");
    EXPECT_EQ(dbGameName(3, &game, File()), -18);
    EXPECT_EQ(dbGameName(1, nullptr, File()), -1);
}

TEST_F(StoreTest, DeleteUserKeepsOthersInOrder)
{
    Bytes file, expected;
    Add(file, 2, "CS", "A", 0, B("a"));
    Add(file, 1, "CS", "B", 0, B("b"));
    Add(file, 2, "BJ", "C", 0, B("c"));
    Add(file, 1, "BJ", "D", 0, B("d"));
    Add(expected, 2, "CS", "A", 0, B("a"));
    Add(expected, 2, "BJ", "C", 0, B("c"));
    Write(file);
    EXPECT_EQ(dbDeleteUser(1, nullptr, File()), 0);
    EXPECT_EQ(Read(), expected);
    // The temporary file must be gone after a delete that worked.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(StoreTest, DeleteByGameAndByName)
{
    Bytes file;
    Add(file, 1, "CS", "PKTLOG", 0, B("p0"));
    Add(file, 1, "CS", "PKTLOG", 1, B("p1"));
    Add(file, 1, "BJ", "PKTLOG", 0, B("bj"));
    Write(file);

    // The fifth argument 1 asks for deletion by name, which takes just the record with this name
    // and index: entry 0 stays. In this mode a second try gives -18, while with 0 finding nothing
    // is a success.
    EXPECT_EQ(dbDelete(1, "CS", "PKTLOG", 1, 1, File()), 0);
    Bytes data;
    EXPECT_EQ(dbRead(1, "CS", "PKTLOG", 1, data, File()), -18);
    EXPECT_EQ(dbRead(1, "CS", "PKTLOG", 0, data, File()), 0);
    EXPECT_EQ(dbDelete(1, "CS", "PKTLOG", 1, 1, File()), -18) << "by name, nothing matched";
    EXPECT_EQ(dbDelete(1, "XX", "PKTLOG", 0, 0, File()), 0) << "not by name: nothing matched is fine";

    // With a game given only that game's records go. The null game further down clears the user
    // out completely.
    EXPECT_EQ(dbDeleteUser(1, "CS", File()), 0);
    EXPECT_EQ(dbRead(1, "CS", "PKTLOG", 0, data, File()), -18);
    EXPECT_EQ(dbRead(1, "BJ", "PKTLOG", 0, data, File()), 0);
    EXPECT_EQ(dbDeleteUser(1, nullptr, File()), 0);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u) << "no record left: an empty file";
}

TEST_F(StoreTest, MalformedFilesGiveErrorsAndLoseNothing)
{
    Bytes good;
    Add(good, 1, "CS", "CSDATA", 0, B("data"));

    auto withSize = [&](uint32_t size) {
        Bytes f = good;
        Add(f, 1, "CS", "BAD", 0, B("12345678"));
        // Overwrites the size field of the second record, 72 bytes into its header. The true size
        // is 8, so 9 claims one byte more than the file has. With -76 the header and data add up
        // to 0 in 32 bits, which could keep a careless reader on the same record for ever.
        bytes::PutU32(f, good.size() + 72, size);
        return f;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"size past the end", withSize(9)},
        {"negative size", withSize(0xFFFFFFF0u)},
        {"size -76", withSize(static_cast<uint32_t>(-76))},
        {"absurd size", withSize(0x7FFFFFFFu)},
        {"truncated header",
         [&] {
             Bytes f = good;
             // 40 bytes are too few for a header of 76.
             f.insert(f.end(), 40, 0x01);
             return f;
         }()},
    };
    for (const Case& c : cases) {
        Write(c.file);
        Bytes data;
        // A record before the damage is still found; one after it is not.
        EXPECT_EQ(dbRead(1, "CS", "CSDATA", 0, data, File()), 0) << c.what;
        EXPECT_EQ(dbRead(1, "CS", "BAD", 0, data, File()), -18) << c.what;
        EXPECT_EQ(dbRead(1, "CS", "NONE", 0, data, File()), -18) << c.what;
        std::string game;
        // User 7 has no record, so this search reaches the damage. It ends there as it would at
        // the end of the file, with -18 and not -1.
        EXPECT_EQ(dbGameName(7, &game, File()), -18) << c.what;
        // The wanted record is sound and stands before the damage, yet the delete is refused.
        // Going on would lose the bytes that could not be read as records.
        EXPECT_EQ(dbDelete(1, "CS", "CSDATA", 0, 1, File()), -1) << c.what;
        EXPECT_EQ(dbDeleteUser(1, nullptr, File()), -1) << c.what;
        EXPECT_EQ(Read(), c.file) << c.what << ": the file is untouched";
    }
}

TEST_F(StoreTest, FailedRewriteKeepsTheOldFile)
{
    Bytes file;
    Add(file, 1, "CS", "CSDATA", 0, B("keep me"));
    Write(file);
    // A folder where the temporary file would go: it cannot be created.
    fs::create_directory(path + ".tmp");
    // The old file is replaced only by a finished temporary one, so failing to create that leaves
    // the records as they were.
    EXPECT_EQ(dbDeleteUser(1, nullptr, File()), -1);
    EXPECT_EQ(Read(), file);
}

} // namespace
} // namespace lumbra
