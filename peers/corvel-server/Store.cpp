/*
 * Keeps the users, their bookings, mail and reports in a SQLite database, and lets a game read and
 * move one user's balance. Opening a store creates the tables and then replaces clear passwords
 * with hashes before the caller gets it. Later writes keep that up: passwords are hashed on the
 * way in and user records lose their password field. SqlAccount holds no balance of its own; it
 * reads the user's row and writes the new amount back through the store.
 */
#include "peers/corvel-server/Store.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

#include "corvel/casino/wire/UserInfoRecord.h"
#include "peers/common/PasswordHash.h"
#include "peers/common/Statement.h"

namespace corvel::peer {
namespace {

// The users keep their texts as blobs, as they always have.
using Stmt = peers::Statement;

// Runs at every open, so IF NOT EXISTS leaves present tables alone; a column added here does not
// reach a database that already has the table. The n keys are row ids that SQLite assigns, and
// reading by n gives bookings and mail in the order they were added.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY, name TEXT UNIQUE NOT NULL, password TEXT NOT NULL, key_text TEXT NOT NULL,
  info BLOB NOT NULL, cents INTEGER NOT NULL, session_material TEXT NOT NULL, ecash_material TEXT NOT NULL,
  state BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS bookings (
  n INTEGER PRIMARY KEY, user_id TEXT NOT NULL, day TEXT NOT NULL, code INTEGER NOT NULL,
  cents INTEGER NOT NULL, kind TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS mail (
  n INTEGER PRIMARY KEY, user_id TEXT NOT NULL, body BLOB NOT NULL, delivered INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS reports (n INTEGER PRIMARY KEY, user_id TEXT NOT NULL, body BLOB NOT NULL);
)";

// ReadUser picks these columns by position, so the order here and the indexes there must change
// together.
constexpr const char* kUserColumns =
    "SELECT id, name, password, key_text, info, cents, session_material, ecash_material, state FROM users ";

std::optional<User> ReadUser(Stmt& st)
{
    // An SQL error ends up here like a missing row: callers see no user in both cases.
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    User u;
    u.id = st.Col(0);
    u.name = st.Col(1);
    u.passwordHash = st.Col(2);
    u.keyText = st.Col(3);
    u.info = st.Col(4);
    u.cents = st.ColInt(5);
    u.sessionMaterial = st.Col(6);
    u.ecashMaterial = st.Col(7);
    u.state = st.Col(8);
    return u;
}

// The stored copy of a user information record keeps every field but the password.
// Anything but a whole record is kept as it is: it holds no password field.
std::string WithoutPassword(const std::string& info)
{
    if (info.size() != UserInfoRecord::kSize)
        return info;
    UserInfoRecord r = UserInfoRecord::FromAnswer(info);
    r.Set(UserInfoRecord::Password, "");
    return r.Bytes();
}

} // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed. It is null only when memory ran out, and closing null does
        // nothing.
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // Deleted and overwritten rows are zeroed, so no old password outlives its hashing.
    sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    // From here the store owns the handle, so the early returns below close it through the
    // destructor. The error text is copied before that happens.
    std::unique_ptr<Store> s(new Store(db));
    if (!s->Exec(kSchema)) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    if (!s->HashClearPasswords()) {
        error = "cannot hash the stored passwords";
        return nullptr;
    }
    return s;
}

Store::~Store()
{
    sqlite3_close(db);
}

bool Store::Exec(const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Store::HashClearPasswords()
{
    // Rows to change are collected first and written after the reading statement's scope has
    // ended, because updating a table during a SELECT on it leaves open which rows the SELECT
    // still returns.
    std::vector<std::pair<std::string, std::string>> clear; // id, password
    std::vector<std::pair<std::string, std::string>> infos; // id, record
    {
        Stmt st(db, "SELECT id, password, info FROM users");
        while (st.Step() == SQLITE_ROW) {
            if (!peers::IsPasswordHash(st.Col(1)))
                clear.emplace_back(st.Col(0), st.Col(1));
            std::string info = st.Col(2);
            if (WithoutPassword(info) != info)
                infos.emplace_back(st.Col(0), info);
        }
    }
    for (const auto& [id, password] : clear)
        if (!SetPassword(id, password))
            return false;
    // The record goes in as it was read; SetField strips the password while storing it.
    for (const auto& [id, info] : infos)
        if (!SetField(id, "info", info))
            return false;
    return true;
}

std::optional<User> Store::UserById(const std::string& id)
{
    Stmt st(db, (std::string(kUserColumns) + "WHERE id = ?").c_str());
    // Bound as a blob because ids are stored as blobs, and SQLite never finds a blob equal to a
    // text with the same bytes.
    st.Blob(1, id);
    return ReadUser(st);
}

std::optional<User> Store::UserByName(const std::string& name)
{
    Stmt st(db, (std::string(kUserColumns) + "WHERE name = ?").c_str());
    st.Blob(1, name);
    return ReadUser(st);
}

std::vector<User> Store::Users()
{
    std::vector<User> all;
    Stmt st(db, (std::string(kUserColumns) + "ORDER BY id").c_str());
    while (auto u = ReadUser(st))
        all.push_back(std::move(*u));
    return all;
}

// Returns the id of the new row, or nothing if hashing or the insert fails, for instance on a name
// or id already taken. The password argument is what gets hashed; u.passwordHash is not used.
std::optional<std::string> Store::AddUser(const User& u, std::string_view password)
{
    std::optional<std::string> hash = peers::HashPassword(password);
    if (!hash)
        return std::nullopt;
    std::string id = u.id;
    if (id.empty()) {
        // The cast makes MAX compare numbers, not bytes. With no users MAX is NULL, so the first
        // id is 10000000 + 1 = 10000001, and the next is 10000002.
        Stmt next(db, "SELECT COALESCE(MAX(CAST(id AS INTEGER)), 10000000) + 1 FROM users");
        if (next.Step() != SQLITE_ROW)
            return std::nullopt;
        id = std::to_string(next.ColInt(0));
    }
    Stmt st(db,
            "INSERT INTO users (id, name, password, key_text, info, cents, session_material, ecash_material, "
            "state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.Blob(1, id)
        .Blob(2, u.name)
        .Blob(3, *hash)
        .Blob(4, u.keyText)
        .Blob(5, WithoutPassword(u.info))
        .Int(6, u.cents);
    st.Blob(7, u.sessionMaterial).Blob(8, u.ecashMaterial).Blob(9, u.state);
    if (st.Step() != SQLITE_DONE)
        return std::nullopt;
    return id;
}

bool Store::SetField(const std::string& id, const char* column, const std::string& value)
{
    // column is one of the fixed names below, never outside text; the password goes
    // through SetPassword only.
    static constexpr const char* kColumns[] = {"key_text", "info", "session_material", "ecash_material",
                                               "state"};
    bool known = false;
    for (const char* c : kColumns)
        known = known || std::strcmp(c, column) == 0;
    if (!known)
        return false;
    Stmt st(db, (std::string("UPDATE users SET ") + column + " = ? WHERE id = ?").c_str());
    st.Blob(1, std::strcmp(column, "info") == 0 ? WithoutPassword(value) : value).Blob(2, id);
    // An UPDATE that matches no row still finishes with SQLITE_DONE, so the change count is what
    // reveals an unknown id. A matched row counts even if its value stays the same.
    return st.Step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

bool Store::SetPassword(const std::string& id, std::string_view password)
{
    std::optional<std::string> hash = peers::HashPassword(password);
    if (!hash)
        return false;
    Stmt st(db, "UPDATE users SET password = ? WHERE id = ?");
    st.Blob(1, *hash).Blob(2, id);
    return st.Step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

bool Store::SetCents(const std::string& id, int64_t cents)
{
    Stmt st(db, "UPDATE users SET cents = ? WHERE id = ?");
    st.Int(1, cents).Blob(2, id);
    return st.Step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

bool Store::AddBooking(const std::string& id, const Booking& b)
{
    Stmt st(db, "INSERT INTO bookings (user_id, day, code, cents, kind) VALUES (?, ?, ?, ?, ?)");
    st.Blob(1, id).Blob(2, b.day).Int(3, b.code).Int(4, b.cents).Blob(5, std::string(1, b.kind));
    return st.Step() == SQLITE_DONE;
}

std::vector<Booking> Store::Bookings(const std::string& id)
{
    std::vector<Booking> out;
    Stmt st(db, "SELECT day, code, cents, kind FROM bookings WHERE user_id = ? ORDER BY n");
    st.Blob(1, id);
    while (st.Step() == SQLITE_ROW) {
        std::string kind = st.Col(3);
        // An empty kind reads as 'D'; otherwise the first character counts.
        out.push_back(
            {st.Col(0), static_cast<int>(st.ColInt(1)), st.ColInt(2), kind.empty() ? 'D' : kind[0]});
    }
    return out;
}

// Joins the undelivered bodies, oldest first and with nothing between them, then marks them
// delivered, so a second call returns an empty string until new mail is added.
std::string Store::TakeMail(const std::string& id)
{
    std::string all;
    {
        Stmt st(db, "SELECT body FROM mail WHERE user_id = ? AND delivered = 0 ORDER BY n");
        st.Blob(1, id);
        while (st.Step() == SQLITE_ROW)
            all += st.Col(0);
    }
    Stmt done(db, "UPDATE mail SET delivered = 1 WHERE user_id = ?");
    done.Blob(1, id);
    done.Step();
    return all;
}

bool Store::AddMail(const std::string& id, const std::string& body)
{
    Stmt st(db, "INSERT INTO mail (user_id, body) VALUES (?, ?)");
    st.Blob(1, id).Blob(2, body);
    return st.Step() == SQLITE_DONE;
}

bool Store::AddReport(const std::string& id, const std::string& body)
{
    Stmt st(db, "INSERT INTO reports (user_id, body) VALUES (?, ?)");
    st.Blob(1, id).Blob(2, body);
    return st.Step() == SQLITE_DONE;
}

int Store::ReportCount()
{
    Stmt st(db, "SELECT COUNT(*) FROM reports");
    return st.Step() == SQLITE_ROW ? static_cast<int>(st.ColInt(0)) : 0;
}

// Gives 0 for an unknown user and for an amount that does not fit the 32-bit result, since the
// column holds 64 bits.
int32_t SqlAccount::GetBalance()
{
    auto u = store.UserById(userId);
    if (!u || u->cents < 0 || u->cents > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(u->cents);
}

int SqlAccount::Withdraw(int32_t cents)
{
    int64_t b = GetBalance();
    // Nothing is written when the amount is negative or above the balance: with 500 cents, taking
    // 200 stores 300 and returns 1, while taking 600 returns 0.
    if (cents < 0 || b < cents)
        return 0;
    return store.SetCents(userId, b - cents) ? 1 : 0;
}

int SqlAccount::Deposit(int32_t cents)
{
    // The sum is made in 64 bits so that it cannot overflow before the check: 2147483600 + 100
    // gives 2147483700, which is over the 32-bit limit of 2147483647 and is refused.
    int64_t b = int64_t{GetBalance()} + cents;
    if (cents < 0 || b > std::numeric_limits<int32_t>::max())
        return 0;
    return store.SetCents(userId, b) ? 1 : 0;
}

} // namespace corvel::peer
