// The peer's accounts in SQLite: users, bookings, mail and reports. Every text from a
// client reaches the database as a bound parameter only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvel/casino/wire/RecordFile.h"

struct sqlite3;

namespace corvel::peer {

struct User {
    // passwordHash: HashPassword's text, never the password. info: the user information
    // record with its password field blanked. The two materials stay readable: the
    // server derives the session and ecash keys from them.
    std::string id, name, passwordHash, keyText, info, sessionMaterial, ecashMaterial, state;
    int64_t cents = 0;
};

struct Booking {
    std::string day; // yymmdd
    int code = 0;
    int64_t cents = 0;
    char kind = 'D';
};

class Store {
public:
    // Opens (creating) the database; nullptr with the reason in error.
    static std::unique_ptr<Store> Open(const std::string& path, std::string& error);
    ~Store();

    std::optional<User> UserById(const std::string& id);
    std::optional<User> UserByName(const std::string& name);
    std::vector<User> Users();
    // A new user with the next free numeric id (or `id` when given), stored with the hash
    // of password (u.passwordHash is ignored) and u.info's password blanked; nullopt when
    // the name or id is taken or the password cannot be hashed.
    std::optional<std::string> AddUser(const User& u, std::string_view password);
    bool SetPassword(const std::string& id, std::string_view password);
    // The "info" column takes the record with its password blanked.
    bool SetField(const std::string& id, const char* column, const std::string& value);
    bool SetCents(const std::string& id, int64_t cents);
    bool AddBooking(const std::string& id, const Booking& b);
    std::vector<Booking> Bookings(const std::string& id);
    // The user's undelivered mail, marked delivered.
    std::string TakeMail(const std::string& id);
    bool AddMail(const std::string& id, const std::string& body);
    bool AddReport(const std::string& id, const std::string& body);
    int ReportCount();

private:
    explicit Store(sqlite3* db) : db(db) {}
    bool Exec(const char* sql);
    // Rows written before passwords were hashed: hashes them and blanks their records.
    bool HashClearPasswords();
    sqlite3* db;
};

// The balance of one user in the database, in cents.
class SqlAccount : public CAccount {
public:
    SqlAccount(Store& store, std::string userId) : store(store), userId(std::move(userId)) {}
    int Withdraw(int32_t cents) override;
    int Deposit(int32_t cents) override;
    int32_t GetBalance() override;

private:
    Store& store;
    std::string userId;
};

} // namespace corvel::peer
