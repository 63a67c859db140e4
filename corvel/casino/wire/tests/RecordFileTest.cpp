// The record file, the practice account and the file lock under them.
#include "corvel/casino/wire/RecordFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/casino/wire/tests/TempDir.h"

using namespace corvel;

namespace {

// Each test gets its own directory and path, but no file: LastIndex is -1 until a test creates the
// first record.
struct RecordFileTest : ::testing::Test {
    corveltest::TempDir dir;
    std::string path = dir.File("VIRU.BMG");

    // Reads the file as stored, still inverted. Binary mode matters because text mode on Windows
    // would translate some of the inverted bytes as line ends.
    std::string Bytes()
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(RecordFileTest, RecordsAreStoredInvertedAndReadBack)
{
    CRecordFile f(path);
    EXPECT_EQ(f.LastIndex(), -1);
    ASSERT_EQ(f.Create("bob", "1001", "50000", "key", "material"), 1);
    std::string raw = Bytes();
    // One record takes 245 bytes. The key has 11 of them, the user id 13, field 1 has 150 and
    // field 2 has 21, as the reads in these tests show.
    ASSERT_EQ(raw.size(), 245u);
    std::string clear = "bob";
    // The ~ operator works on int, so both sides are cut back to 8 bits before they are compared.
    for (size_t i = 0; i < clear.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(raw[i]), static_cast<uint8_t>(~clear[i]));
    EXPECT_EQ(static_cast<uint8_t>(raw[3]), 0xff); // the zero byte, inverted
    CFileAccount a(path, "bob");
    EXPECT_EQ(a.GetBalance(), 50000);
    EXPECT_EQ(f.FindId("bob"), "1001");
    // ReadField returns the full width of the field with its zero fill, here 3 + 18 = 21 bytes.
    // Callers that want the text cut it at the first zero.
    std::string field2 = f.ReadField("bob", 2);
    EXPECT_EQ(field2, std::string("key") + std::string(18, '\0')); // zero-filled after the text
    EXPECT_EQ(f.ReadField("bob", 4), "");
    EXPECT_EQ(f.ReadField("nobody", 1), "");
}

TEST_F(RecordFileTest, CreateRulesAndKeyLength)
{
    CRecordFile f(path);
    EXPECT_EQ(f.Create("", "1", "", "", ""), 0);
    ASSERT_EQ(f.Create("ann", "", "first", "", ""), 1);
    // An empty user id does not count as taken: a second record is added, the first
    // keeps answering.
    ASSERT_EQ(f.Create("ann", "77", "second", "", ""), 1);
    EXPECT_EQ(f.LastIndex(), 1);
    EXPECT_EQ(f.FindId("ann"), "");
    EXPECT_EQ(f.ReadField("ann", 1).substr(0, 5), "first");
    ASSERT_EQ(f.Create("carl", "5", "", "", ""), 1);
    EXPECT_EQ(f.Create("carl", "6", "", "", ""), 0);
    // The key field is 11 bytes wide and Create keeps one for the zero byte, so 12 letters are
    // stored as 10. A lookup does not shorten its argument, so the full name no longer finds the
    // record.
    ASSERT_EQ(f.Create("twelvechars1", "9", "", "", ""), 1);
    EXPECT_EQ(f.KeyAt(3), "twelvechar");
    EXPECT_EQ(f.FindId("twelvechars1"), "");
    EXPECT_EQ(f.FindId("twelvechar"), "9");
}

TEST_F(RecordFileTest, AccountBookings)
{
    CRecordFile f(path);
    ASSERT_EQ(f.Create("bob", "1", "4999", "", ""), 1);
    CFileAccount a(path, "bob");
    // One cent short is refused without a partial booking, while withdrawing exactly the balance
    // further down succeeds and leaves 0.
    EXPECT_EQ(a.Withdraw(5000), 0);
    EXPECT_EQ(a.GetBalance(), 4999);
    EXPECT_EQ(a.Deposit(1), 1);
    EXPECT_EQ(a.GetBalance(), 5000);
    EXPECT_EQ(a.Withdraw(5000), 1);
    EXPECT_EQ(a.GetBalance(), 0);
    EXPECT_EQ(a.SetBalance(2147483647), 1);
    EXPECT_EQ(a.Deposit(1), 0); // would overflow 32-bit cents
    EXPECT_EQ(a.GetBalance(), 2147483647);
    CFileAccount nobody(path, "nobody");
    EXPECT_EQ(nobody.Deposit(5), 0);
    CFileAccount missing(dir.File("none.BMG"), "bob");
    // Withdrawing 0 would pass a funds check on any balance, so the 0 returned here can come only
    // from the missing file.
    EXPECT_EQ(missing.Withdraw(0), 0); // a write that cannot happen is not success
}

TEST_F(RecordFileTest, PartialTailsAndKeyAt)
{
    // 735 is three whole records of 245 bytes; 740 adds 5 stray bytes, which must not count as a
    // fourth.
    for (size_t size : {735u, 740u}) {
        // Create adds to an existing file, so the one from the previous pass has to go first.
        std::remove(path.c_str());
        {
            CRecordFile f(path);
            f.Create("a", "1", "", "", "");
            f.Create("b", "2", "", "", "");
            f.Create("c", "3", "", "", "");
        }
        if (size > 735) {
            std::ofstream o(path, std::ios::binary | std::ios::app);
            o << std::string(size - 735, 'x');
        }
        CRecordFile f(path);
        EXPECT_EQ(f.LastIndex(), 2) << size;
        EXPECT_EQ(f.KeyAt(2), "c");
        EXPECT_EQ(f.KeyAt(3), "");
        EXPECT_EQ(f.KeyAt(-1), "");
        // A shorter value is written in place. The file keeps its size, with or without the stray
        // bytes at its end.
        EXPECT_EQ(f.UpdateField("c", "new", 3), 1);
        EXPECT_EQ(Bytes().size(), size); // the tail is never touched
    }
}

TEST_F(RecordFileTest, RenameAndUpdate)
{
    CRecordFile f(path);
    f.Create("bob", "1", "10", "", "");
    // Renaming a record to its own key counts as success, although that key is already in use.
    EXPECT_EQ(f.RenameKey("bob", "bob"), 1);
    EXPECT_EQ(f.RenameKey("nobody", "x"), 0);
    EXPECT_EQ(f.RenameKey("bob", "robert"), 1);
    EXPECT_EQ(f.FindId("robert"), "1");
    // The other fields stay with the record when its key changes. The explicit length 3 keeps the
    // zero byte in the expected text.
    EXPECT_EQ(f.ReadField("robert", 1).substr(0, 3), std::string("10\0", 3));
    // Field 1 holds 150 bytes. Of the 200 letters 149 are kept, so that its zero byte still fits.
    EXPECT_EQ(f.UpdateField("robert", std::string(200, 'z'), 1), 1);
    EXPECT_EQ(f.ReadField("robert", 1), std::string(149, 'z') + '\0');
    EXPECT_EQ(f.UpdateField("nobody", "x", 1), 0);
}

TEST_F(RecordFileTest, AFieldWithoutItsZeroByteIsReadToItsWidth)
{
    // Create leaves room for a zero byte, so this record is built by hand in clear and then
    // inverted. If the reader looked for a zero without minding the width, the key would run on
    // into the user id.
    std::string rec(245, '\0');
    rec.replace(0, 11, "abcdefghijk");    // no zero byte in the key
    rec.replace(11, 13, "1234567890123"); // nor in the user id
    for (char& c : rec)
        c = static_cast<char>(~c);
    std::ofstream(path, std::ios::binary) << rec;
    CRecordFile f(path);
    EXPECT_EQ(f.KeyAt(0), "abcdefghijk");
    EXPECT_EQ(f.FindId("abcdefghijk"), "1234567890123");
}

// Two accounts on one file booking at once (the casino's practice ecash and the table
// run as two programs): the lock over each read-modify-write loses nothing.
TEST_F(RecordFileTest, ConcurrentBookingsLoseNothing)
{
    CRecordFile(path).Create("bob", "1", "0", "", "");
    // Each thread opens its own account object, so nothing but the file is shared. Two bookings
    // that read the same balance would lose a cent, and the total would fall short of 2 * 200 =
    // 400.
    auto book = [&] {
        CFileAccount a(path, "bob");
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(a.Deposit(1), 1);
    };
    std::thread t1(book), t2(book);
    t1.join();
    t2.join();
    EXPECT_EQ(CFileAccount(path, "bob").GetBalance(), 400);
}

TEST_F(RecordFileTest, InstalledFileHoldsTheTwoSystemRecords)
{
    ASSERT_EQ(key_scheme::WriteInstalledRecordFile(path), 1);
    CRecordFile f(path);
    EXPECT_EQ(f.LastIndex(), 1);
    EXPECT_EQ(f.KeyAt(0), "login");
    EXPECT_EQ(f.FindId("login"), "0");
    EXPECT_EQ(f.KeyAt(1), "install");
    std::string m = f.ReadField("login", 1);
    // The field comes back zero-filled, so it is cut at the first zero before the comparison.
    EXPECT_EQ(m.substr(0, m.find('\0')), key_scheme::kDefaultLoginMaterial);
    EXPECT_EQ(Bytes(), key_scheme::InstalledRecordFileBytes()); // what the asset recipe writes
    ASSERT_EQ(key_scheme::WriteInstalledRecordFile(path), 1); // replaces, never appends
    EXPECT_EQ(CRecordFile(path).LastIndex(), 1);
}

} // namespace
