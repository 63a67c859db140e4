// What the casino server offers: the module list of "listmodules", the agreement text,
// the opening balance of a new account.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "peers/lumbra-server/Script.h"

namespace lumbra::peer {

struct ModuleEntry {
    std::string id; // "MAIN", a module's idstring
    std::string fullName;
    std::string currentVersion;
    std::string requiredVersion;
    std::vector<std::string> urls;
};

// The cashier's account limits, in the order GETACCOUNTINFO carries them.
inline constexpr const char* kCashierLimitNames[] = {"securitylimit",       "currentsecuritylimit",
                                                     "maxdepositper30days", "maxwithdrawper30days",
                                                     "maxdeposit",          "maxwithdraw"};
// An order type's limits, in the order GETORDERTYPEINFO carries them.
inline constexpr const char* kOrderLimitNames[] = {"depositservice",  "mindeposit",  "maxdeposit",
                                                   "withdrawservice", "minwithdraw", "maxwithdraw"};

struct OrderType {
    std::string key;
    double limits[6];
};

struct Config {
    // "MAIN" first.
    std::vector<ModuleEntry> modules{{"MAIN", "Lumbra Rududa", "1.12", "1.12", {}}};
    std::string licence = "Play for your own enjoyment. Bets are settled on your account balance.";
    double openingBalance = 0.0;
    std::vector<Rule> rules;
    double cashierLimits[6] = {500, 500, 5000, 5000, 1000, 1000};
    std::vector<OrderType> orderTypes{{"creditcard", {0, 20, 1000, 0, 0, 0}},
                                      {"bankdraft", {0, 100, 5000, 5, 50, 1000}},
                                      {"wiretransfer", {0, 100, 5000, 10, 50, 1000}}};
    // Bet limits by name over the framework's table.
    std::map<std::string, double> limits;
    // The first state of each connection's generator.
    uint32_t seed = 1;
};

// Adds every module with a mod.inf in dir/*/ at its version (current and required).
// False with the reason when dir cannot be read.
bool AddInstalledModules(Config& config, const std::string& dir, std::string& error);

// Reads a configuration INI over what is there:
//   [module:<id>]  fullname, currentversion, requiredversion, urls (blank separated):
//                  adds the module or overrides its fields
//   [limits]       <limit name>=<amount>, each finite and at least 1
//   [server]       licence=<file> (the agreement text), openingbalance=<amount>
//   [cashier]      the six account limits of GETACCOUNTINFO (securitylimit, ...)
//   [ordertype:<key>] the six limits of an order type (depositservice, mindeposit, ...)
// False with the first bad entry named.
bool ReadConfigFile(Config& config, std::string_view text, const std::string& licenceFolder,
                    std::string& error);

} // namespace lumbra::peer
