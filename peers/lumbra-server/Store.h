// The casino server's accounts in SQLite (WAL, bound parameters only). Passwords are
// kept as salted hashes; no secret is ever logged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lumbra::peer {

// The user fields in the order the requests carry them, with the most characters each
// holds.
struct UserField {
    const char* tag;
    std::size_t max;
};
inline constexpr UserField kUserFields[] = {
    {"name", 30}, {"address1", 30}, {"address2", 30}, {"address3", 30}, {"zipcode", 10},  {"town", 20},
    {"state", 2}, {"country", 53},  {"phone", 20},    {"email", 60},    {"nickname", 20},
};
inline constexpr std::size_t kUserFieldCount = std::size(kUserFields);
inline constexpr std::size_t kLoginMax = 20, kPasswordMax = 20, kPinMax = 9;

struct Account {
    int64_t id = 0;
    std::string login;
    std::string pin;
    std::vector<std::string> fields = std::vector<std::string>(kUserFieldCount);
    double balance = 0.0;
};

class Store {
public:
    static std::unique_ptr<Store> Open(const std::string& path, std::string& error);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The new account's id; nothing when the login is taken or hashing fails.
    std::optional<int64_t> AddAccount(const Account& a, const std::string& password);
    std::optional<Account> ByLogin(const std::string& login);
    std::optional<Account> ById(int64_t id);
    // The account whose password matches; nothing otherwise.
    std::optional<Account> CheckLogin(const std::string& login, const std::string& password);
    bool PasswordMatches(int64_t id, const std::string& password);
    // Fields, login and (when not empty) a new password, in one transaction.
    bool UpdateAccount(const Account& a, const std::string& newPassword);
    // Adds delta to the balance in one transaction: 0, -8 when the result would be below 0
    // or is not finite, -3 without the account.
    int AddToBalance(int64_t id, double delta, double* after = nullptr);
    std::optional<double> Balance(int64_t id);

    // The cashier's card on file (the last four digits only) and its security code's hash.
    struct Card {
        std::string type, lastFour, expiry, holder;
    };
    std::optional<Card> CardOnFile(int64_t id);
    bool SetCard(int64_t id, const Card& card);
    bool SetSecurityCode(int64_t id, const std::string& code);
    bool SecurityCodeMatches(int64_t id, const std::string& code);
    // An order and its balance change in one transaction: the order's number, or the
    // money code (-8, -3).
    int64_t AddOrder(int64_t id, const std::string& kind, const std::string& type, double amount);
    // The account's orders, newest first, at most `most`; the date as "YYYY-MM-DD HH:MM" (UTC).
    struct Order {
        int64_t id = 0;
        std::string kind, type, date;
        double amount = 0;
    };
    std::vector<Order> Orders(int64_t id, int most);

    // Saved games: one per account and module, its records as the saved-game store
    // file holds them. An empty record is a note that a module ended abnormally with
    // nothing at stake, given once with the next login.
    bool SaveGame(int64_t id, const std::string& module, const std::string& record);
    std::optional<std::pair<std::string, std::string>> SavedGame(int64_t id); // module, record
    std::optional<std::string> SavedGameOf(int64_t id, const std::string& module);
    bool RemoveSavedGame(int64_t id, const std::string& module);
    bool NoteAbnormalEnd(int64_t id, const std::string& module);
    // The module of a pending note, which is removed.
    std::optional<std::string> TakeAbnormalEndNote(int64_t id);

private:
    explicit Store(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

} // namespace lumbra::peer
