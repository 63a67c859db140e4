// Password hashes and the users table: no clear password in the database file.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "peers/common/PasswordHash.h"
#include "peers/corvel-server/Store.h"
#include "peers/corvel-server/tests/DatabaseBytes.h"

using namespace corvel;
using namespace corvel::peer;

namespace {

TEST(PasswordHash, SaltedAndVerified)
{
    std::optional<std::string> a = peers::HashPassword("Open-Sesame");
    std::optional<std::string> b = peers::HashPassword("Open-Sesame");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(peers::IsPasswordHash(*a));
    EXPECT_NE(*a, *b); // a fresh salt each time
    EXPECT_EQ(a->find("Open-Sesame"), std::string::npos);
    EXPECT_TRUE(peers::VerifyPassword("Open-Sesame", *a));
    EXPECT_TRUE(peers::VerifyPassword("Open-Sesame", *b));
    // Near misses: another case, the last letter missing, a blank too many, and nothing at all.
    for (std::string_view wrong : {"open-sesame", "Open-Sesam", "Open-Sesame ", ""})
        EXPECT_FALSE(peers::VerifyPassword(wrong, *a)) << wrong;
    // A zero byte would cut the password short in the hash function.
    EXPECT_FALSE(peers::HashPassword(std::string_view("pw\0x", 4)));
    // 13 is 11 letters, the zero byte and the x. Cut at the zero this would be the right password,
    // so it has to be refused before hashing.
    EXPECT_FALSE(peers::VerifyPassword(std::string_view("Open-Sesame\0x", 13), *a));
    // A clear text where a hash belongs matches nothing, itself included.
    EXPECT_FALSE(peers::VerifyPassword("Open-Sesame", "Open-Sesame"));
    // An empty stored text is no hash either, so a row without one cannot be entered with an empty
    // password.
    EXPECT_FALSE(peers::VerifyPassword("", ""));
    // The empty password itself is allowed: it gets a real hash that matches it and nothing else.
    std::optional<std::string> empty = peers::HashPassword("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(peers::VerifyPassword("", *empty));
    EXPECT_FALSE(peers::VerifyPassword("x", *empty));
}

// A record that carries the password in clear, as a client sends it; the tests check that the
// store blanks that field and keeps the others.
UserInfoRecord Record(std::string_view password)
{
    UserInfo u;
    u.firstName = "Erin";
    u.userName = "erin";
    u.password = std::string(password);
    u.email = "erin@example.test";
    return UserInfoRecord::Build(u);
}

TEST(PasswordStore, AddUserAndChangesKeepNoClearPassword)
{
    corveltest::TempDir dir;
    std::string db = dir.File("s.db");
    {
        // The block ends the life of the store, so the database is closed before its bytes are
        // searched.
        std::string error;
        auto store = Store::Open(db, error);
        ASSERT_TRUE(store) << error;
        User u;
        u.name = "erin";
        u.info = Record("Erin-1!").Bytes();
        // u.id is empty, so the store picks the id. The password goes in twice, as the argument
        // and inside u.info, and neither copy may reach the file.
        std::optional<std::string> id = store->AddUser(u, "Erin-1!");
        ASSERT_TRUE(id);
        std::optional<User> back = store->UserById(*id);
        ASSERT_TRUE(back);
        EXPECT_TRUE(peers::VerifyPassword("Erin-1!", back->passwordHash));
        UserInfoRecord r = UserInfoRecord::FromAnswer(back->info);
        EXPECT_EQ(r.Get(UserInfoRecord::Password), "");
        EXPECT_EQ(r.Get(UserInfoRecord::FirstName), "Erin");
        EXPECT_EQ(r.Get(UserInfoRecord::Email), "erin@example.test");

        ASSERT_TRUE(store->SetPassword(*id, "Erin-2!"));
        // A change takes two calls: SetPassword replaces the hash, and SetField stores the record,
        // whose password field is dropped.
        ASSERT_TRUE(store->SetField(*id, "info", Record("Erin-2!").Bytes()));
        back = store->UserById(*id);
        EXPECT_FALSE(peers::VerifyPassword("Erin-1!", back->passwordHash));
        EXPECT_TRUE(peers::VerifyPassword("Erin-2!", back->passwordHash));
        EXPECT_EQ(UserInfoRecord::FromAnswer(back->info).Get(UserInfoRecord::Password), "");
        // The column is not open to SetField.
        EXPECT_FALSE(store->SetField(*id, "password", "Erin-3!"));
    }
    std::string bytes = corveltest::DatabaseBytes(db);
    ASSERT_FALSE(bytes.empty());
    for (const char* clear : {"Erin-1!", "Erin-2!", "Erin-3!"})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
}

// A database written before passwords were hashed: opening it hashes them, blanks the
// stored records and leaves the old texts nowhere in the file.
TEST(PasswordStore, OpenHashesOldClearRows)
{
    corveltest::TempDir dir;
    std::string db = dir.File("old.db");
    {
        // A row as Store writes it, then the two columns as they used to be written.
        std::string error;
        auto store = Store::Open(db, error);
        ASSERT_TRUE(store) << error;
        User u;
        // A fixed id, so that the row can be found again once the database is reopened.
        u.id = "7";
        u.name = "old";
        ASSERT_TRUE(store->AddUser(u, "x"));
        store.reset();
        // The store is closed first, and the row is then changed through SQLite itself, because
        // Store's own methods would hash or blank these texts.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "UPDATE users SET password = ?, info = ?", -1, &st, nullptr),
                  SQLITE_OK);
        // The column and the record get different passwords, so the search at the end can tell
        // which of the two was left behind.
        std::string clear = "Old-Pw:1", info = Record("Old-Pw!").Bytes();
        // Bound with explicit lengths, as the record may hold zero bytes. SQLITE_TRANSIENT makes
        // SQLite take its own copy.
        sqlite3_bind_blob(st, 1, clear.data(), static_cast<int>(clear.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, info.data(), static_cast<int>(info.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    ASSERT_NE(corveltest::DatabaseBytes(db).find("Old-Pw:1"), std::string::npos); // the fixture holds it
    {
        std::string error;
        // Opening is all it takes: no other call is made before the row is checked.
        auto store = Store::Open(db, error);
        ASSERT_TRUE(store) << error;
        std::optional<User> u = store->UserById("7");
        ASSERT_TRUE(u);
        // The hash must come from the password column, not from the different text inside the
        // record.
        EXPECT_TRUE(peers::VerifyPassword("Old-Pw:1", u->passwordHash));
        UserInfoRecord r = UserInfoRecord::FromAnswer(u->info);
        EXPECT_EQ(r.Get(UserInfoRecord::Password), "");
        EXPECT_EQ(r.Get(UserInfoRecord::UserName), "erin");
    }
    // The whole file is searched, not just the row: after an UPDATE SQLite can leave old content
    // in unused parts of its pages, so replacing the columns would not be enough by itself.
    std::string bytes = corveltest::DatabaseBytes(db);
    EXPECT_EQ(bytes.find("Old-Pw:1"), std::string::npos);
    EXPECT_EQ(bytes.find("Old-Pw!"), std::string::npos);
}

} // namespace
