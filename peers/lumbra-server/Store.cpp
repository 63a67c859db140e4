/*
 * Keeps accounts, cards, security codes, orders and saved games in one SQLite database, over a
 * connection that Open sets up and the destructor closes. Account rows are read through a shared
 * column list and Read, which have to agree on column order. Balance changes and account updates
 * run inside a Transaction, which rolls back unless it is committed, so an early return leaves
 * nothing half done. Saved games and notes of abnormal ends share one table and are told apart
 * only by whether the record is empty.
 */
#include "peers/lumbra-server/Store.h"

#include <sqlite3.h>

#include <cmath>

#include "peers/common/PasswordHash.h"
#include "peers/common/Statement.h"

namespace lumbra::peer {
namespace {

using Stmt = peers::Statement;

// Every statement is IF NOT EXISTS, so Open can run the whole text on a new file or on one already
// in use; a column added here does not reach a table that already exists. The methods lean on the
// keys: a second account with the same login is refused, and OR REPLACE overwrites the one card or
// security code an account can have.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY, login TEXT UNIQUE NOT NULL, password TEXT NOT NULL, pin TEXT NOT NULL,
  name TEXT NOT NULL, address1 TEXT NOT NULL, address2 TEXT NOT NULL, address3 TEXT NOT NULL,
  zipcode TEXT NOT NULL, town TEXT NOT NULL, state TEXT NOT NULL, country TEXT NOT NULL,
  phone TEXT NOT NULL, email TEXT NOT NULL, nickname TEXT NOT NULL, balance REAL NOT NULL);
CREATE TABLE IF NOT EXISTS cards (
  account INTEGER PRIMARY KEY, type TEXT NOT NULL, last_four TEXT NOT NULL, expiry TEXT NOT NULL,
  holder TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS security_codes (account INTEGER PRIMARY KEY, hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY, account INTEGER NOT NULL, kind TEXT NOT NULL, type TEXT NOT NULL,
  amount REAL NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS saved_games (
  account INTEGER NOT NULL, module TEXT NOT NULL, record BLOB NOT NULL, PRIMARY KEY (account, module));
)";

// Read picks columns by position, so this list, Read and the order of kUserFields must change
// together. The password hash is left out, so no Account carries it.
constexpr const char* kColumns = "SELECT id, login, pin, name, address1, address2, address3, zipcode, town, "
                                 "state, country, phone, email, nickname, balance FROM accounts ";

// Gives nothing when no row matches or the step fails. With the 11 user fields, columns 3 to 13
// fill fields[0] to fields[10] and the balance is column 14.
std::optional<Account> Read(Stmt& st)
{
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    Account a;
    a.id = st.ColInt(0);
    a.login = st.Col(1);
    a.pin = st.Col(2);
    for (std::size_t i = 0; i < kUserFieldCount; ++i)
        a.fields[i] = st.Col(static_cast<int>(3 + i));
    a.balance = st.ColReal(static_cast<int>(3 + kUserFieldCount));
    return a;
}

// SQLite does not nest BEGIN, so a method holding one of these must not call another that opens
// its own; Balance only reads and can be called inside.
struct Transaction {
    sqlite3* db;
    bool done = false;
    explicit Transaction(sqlite3* d) : db(d)
    {
        // IMMEDIATE takes the write lock before the first read, so no other connection can change
        // a balance between reading it and writing it back.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~Transaction()
    {
        if (!done)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Commit()
    {
        done = true;
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

} // namespace

std::unique_ptr<Store> Store::Open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        error = "cannot open the database " + path;
        // SQLite normally hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return nullptr;
    }
    // Set before the first statement, so the journal switch and the schema also wait up to 5
    // seconds for a lock held by another process.
    sqlite3_busy_timeout(db, 5000);
    char* msg = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = std::string("cannot set up the database: ") + (msg ? msg : "?");
        sqlite3_free(msg);
        sqlite3_close(db);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Store>(new Store(db));
}

Store::~Store()
{
    sqlite3_close(db_);
}

std::optional<int64_t> Store::AddAccount(const Account& a, const std::string& password)
{
    const auto hash = peers::HashPassword(password);
    if (!hash)
        return std::nullopt;
    Stmt st(db_, "INSERT INTO accounts (login, password, pin, name, address1, address2, address3, zipcode, "
                 "town, state, country, phone, email, nickname, balance) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    st.Text(1, a.login).Text(2, *hash).Text(3, a.pin);
    // The fields take parameters 4 to 14 and the balance 15, matching the INSERT's column list.
    for (std::size_t i = 0; i < kUserFieldCount; ++i)
        st.Text(static_cast<int>(4 + i), a.fields[i]);
    st.Real(static_cast<int>(4 + kUserFieldCount), a.balance);
    // A login already in the table breaks its UNIQUE rule, which shows here as a result other than
    // SQLITE_DONE.
    if (st.Step() != SQLITE_DONE)
        return std::nullopt;
    return sqlite3_last_insert_rowid(db_);
}

std::optional<Account> Store::ByLogin(const std::string& login)
{
    Stmt st(db_, (std::string(kColumns) + "WHERE login = ?").c_str());
    st.Text(1, login);
    return Read(st);
}

std::optional<Account> Store::ById(int64_t id)
{
    Stmt st(db_, (std::string(kColumns) + "WHERE id = ?").c_str());
    st.Int(1, id);
    return Read(st);
}

// The hash is salted, so SQL cannot compare it with the password; it is fetched and verified here.
// An unknown id gives false.
bool Store::PasswordMatches(int64_t id, const std::string& password)
{
    Stmt st(db_, "SELECT password FROM accounts WHERE id = ?");
    st.Int(1, id);
    return st.Step() == SQLITE_ROW && peers::VerifyPassword(password, st.Col(0));
}

std::optional<Account> Store::CheckLogin(const std::string& login, const std::string& password)
{
    auto a = ByLogin(login);
    if (!a || !PasswordMatches(a->id, password))
        return std::nullopt;
    return a;
}

// The pin and balance in `a` are not written, so a stale Account cannot overwrite a newer balance.
bool Store::UpdateAccount(const Account& a, const std::string& newPassword)
{
    Transaction t(db_);
    {
        Stmt st(db_, "UPDATE accounts SET login = ?, name = ?, address1 = ?, address2 = ?, address3 = ?, "
                     "zipcode = ?, town = ?, state = ?, country = ?, phone = ?, email = ?, nickname = ? "
                     "WHERE id = ?");
        st.Text(1, a.login);
        for (std::size_t i = 0; i < kUserFieldCount; ++i)
            st.Text(static_cast<int>(2 + i), a.fields[i]);
        st.Int(static_cast<int>(2 + kUserFieldCount), a.id);
        // An UPDATE that matches no row still ends in SQLITE_DONE; only the change count shows
        // that the id is missing.
        if (st.Step() != SQLITE_DONE || sqlite3_changes(db_) != 1)
            return false;
    }
    if (!newPassword.empty()) {
        const auto hash = peers::HashPassword(newPassword);
        // Returning here leaves the transaction uncommitted, so the fields written above are
        // undone too.
        if (!hash)
            return false;
        Stmt st(db_, "UPDATE accounts SET password = ? WHERE id = ?");
        st.Text(1, *hash).Int(2, a.id);
        if (st.Step() != SQLITE_DONE)
            return false;
    }
    return t.Commit();
}

// With a balance of 100, a delta of -30 stores 70, while -150 would give -50 and returns -8 with
// nothing changed. A failed update or commit returns -3 as well, and `after` is written only on
// success.
int Store::AddToBalance(int64_t id, double delta, double* after)
{
    if (!std::isfinite(delta))
        return -8;
    Transaction t(db_);
    const auto now = Balance(id);
    if (!now)
        return -3;
    const double next = *now + delta;
    // Two finite amounts can still add up to infinity, so the sum is checked again.
    if (!std::isfinite(next) || next < 0.0)
        return -8;
    Stmt st(db_, "UPDATE accounts SET balance = ? WHERE id = ?");
    st.Real(1, next).Int(2, id);
    if (st.Step() != SQLITE_DONE || !t.Commit())
        return -3;
    if (after)
        *after = next;
    return 0;
}

std::optional<double> Store::Balance(int64_t id)
{
    Stmt st(db_, "SELECT balance FROM accounts WHERE id = ?");
    st.Int(1, id);
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    return st.ColReal(0);
}

std::optional<Store::Card> Store::CardOnFile(int64_t id)
{
    Stmt st(db_, "SELECT type, last_four, expiry, holder FROM cards WHERE account = ?");
    st.Int(1, id);
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    return Card{st.Col(0), st.Col(1), st.Col(2), st.Col(3)};
}

bool Store::SetCard(int64_t id, const Card& c)
{
    Stmt st(db_,
            "INSERT OR REPLACE INTO cards (account, type, last_four, expiry, holder) VALUES (?,?,?,?,?)");
    st.Int(1, id).Text(2, c.type).Text(3, c.lastFour).Text(4, c.expiry).Text(5, c.holder);
    return st.Step() == SQLITE_DONE;
}

bool Store::SetSecurityCode(int64_t id, const std::string& code)
{
    const auto hash = peers::HashPassword(code);
    if (!hash)
        return false;
    Stmt st(db_, "INSERT OR REPLACE INTO security_codes (account, hash) VALUES (?,?)");
    st.Int(1, id).Text(2, *hash);
    return st.Step() == SQLITE_DONE;
}

bool Store::SecurityCodeMatches(int64_t id, const std::string& code)
{
    Stmt st(db_, "SELECT hash FROM security_codes WHERE account = ?");
    st.Int(1, id);
    return st.Step() == SQLITE_ROW && peers::VerifyPassword(code, st.Col(0));
}

// Any kind other than "deposit" is taken as a withdrawal. The amount must be above 0 because the
// direction comes from the kind alone. Order numbers are positive, so callers can tell them from
// the negative codes.
int64_t Store::AddOrder(int64_t id, const std::string& kind, const std::string& type, double amount)
{
    if (!std::isfinite(amount) || amount <= 0.0)
        return -8;
    Transaction t(db_);
    const auto now = Balance(id);
    if (!now)
        return -3;
    const double next = kind == "deposit" ? *now + amount : *now - amount;
    if (!std::isfinite(next) || next < 0.0)
        return -8;
    Stmt up(db_, "UPDATE accounts SET balance = ? WHERE id = ?");
    up.Real(1, next).Int(2, id);
    // strftime gives the seconds as text, which the INTEGER column turns into a number; Orders
    // formats it back with 'unixepoch'.
    Stmt order(db_,
               "INSERT INTO orders (account, kind, type, amount, at) VALUES (?,?,?,?,strftime('%s','now'))");
    order.Int(1, id).Text(2, kind).Text(3, type).Real(4, amount);
    if (up.Step() != SQLITE_DONE || order.Step() != SQLITE_DONE)
        return -3;
    // The order's INSERT is the last one on this connection, and its id is the table's rowid, so
    // this is the order's number.
    const int64_t number = sqlite3_last_insert_rowid(db_);
    return t.Commit() ? number : -3;
}

std::vector<Store::Order> Store::Orders(int64_t id, int most)
{
    // Ids grow with each order, so sorting by id puts the newest first, even among orders made in
    // the same second.
    Stmt st(db_, "SELECT id, kind, type, strftime('%Y-%m-%d %H:%M', at, 'unixepoch'), amount FROM orders "
                 "WHERE account = ? ORDER BY id DESC LIMIT ?");
    st.Int(1, id).Int(2, most);
    std::vector<Order> orders;
    while (st.Step() == SQLITE_ROW)
        orders.push_back(Order{st.ColInt(0), st.Col(1), st.Col(2), st.Col(3), st.ColReal(4)});
    return orders;
}

// Replaces whatever the account holds for this module, including a note of an abnormal end.
bool Store::SaveGame(int64_t id, const std::string& module, const std::string& record)
{
    Stmt st(db_, "INSERT OR REPLACE INTO saved_games (account, module, record) VALUES (?,?,?)");
    st.Int(1, id).Text(2, module);
    st.Blob(3, record);
    return st.Step() == SQLITE_DONE;
}

std::optional<std::pair<std::string, std::string>> Store::SavedGame(int64_t id)
{
    // The length test skips notes. With saved games in several modules there is no set order, so
    // which one comes back is up to SQLite.
    Stmt st(db_, "SELECT module, record FROM saved_games WHERE account = ? AND length(record) > 0 LIMIT 1");
    st.Int(1, id);
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    return std::make_pair(st.Col(0), st.Col(1));
}

std::optional<std::string> Store::SavedGameOf(int64_t id, const std::string& module)
{
    Stmt st(db_, "SELECT record FROM saved_games WHERE account = ? AND module = ? AND length(record) > 0");
    st.Int(1, id).Text(2, module);
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    return st.Col(0);
}

bool Store::NoteAbnormalEnd(int64_t id, const std::string& module)
{
    // A saved game of the module stays: its round is still to be played on.
    Stmt st(db_, "INSERT OR IGNORE INTO saved_games (account, module, record) VALUES (?,?,?)");
    st.Int(1, id).Text(2, module);
    st.Blob(3, std::string());
    return st.Step() == SQLITE_DONE;
}

std::optional<std::string> Store::TakeAbnormalEndNote(int64_t id)
{
    std::optional<std::string> module;
    {
        // The inner block ends this SELECT before the DELETE below runs.
        Stmt st(db_, "SELECT module FROM saved_games WHERE account = ? AND length(record) = 0 LIMIT 1");
        st.Int(1, id);
        if (st.Step() != SQLITE_ROW)
            return std::nullopt;
        module = st.Col(0);
    }
    // The length test is repeated so that a game saved under this module since the SELECT is not
    // deleted.
    Stmt del(db_, "DELETE FROM saved_games WHERE account = ? AND module = ? AND length(record) = 0");
    del.Int(1, id).Text(2, *module);
    del.Step();
    return module;
}

// Removes a note as well as a saved game, and is true also when there was nothing to remove.
bool Store::RemoveSavedGame(int64_t id, const std::string& module)
{
    Stmt st(db_, "DELETE FROM saved_games WHERE account = ? AND module = ?");
    st.Int(1, id).Text(2, module);
    return st.Step() == SQLITE_DONE;
}

} // namespace lumbra::peer
