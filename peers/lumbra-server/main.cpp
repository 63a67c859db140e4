// lumbra-server: the casino server behind the encryption relay, for tests and local
// runs, on 127.0.0.1 only.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>

#include "lumbra/framework/SavedGameStore.h"
#include "peers/lumbra-server/Server.h"

using namespace lumbra::peer;

namespace {

// The handler only stores to this, as little else is allowed inside a signal handler; main passes
// its address to Server::Run.
volatile int gStop = 0;

extern "C" void OnSignal(int)
{
    gStop = 1;
}

constexpr const char* kHelp = R"(usage:
  lumbra-server --db FILE [--port N] [--modules DIR] [--config FILE] [--script FILE]
                [--seed N]
  lumbra-server add-user --db FILE --login NAME --password PW [--balance AMOUNT] [user fields]
  lumbra-server balance --db FILE --login NAME
  lumbra-server saved-game --db FILE --login NAME [--write FILE]

Plays the Lumbra casino server on 127.0.0.1 (port 7710 by default). With --port 0 it
picks a free port and prints "lumbra-server <port>" once it listens. SIGTERM (or
Ctrl-C) ends it.

server options:
  --db FILE        SQLite database of the accounts and saved games (made when absent)
  --port N         listening port, 0 to 65535 (default 7710)
  --modules DIR    lists each module with a mod.inf in DIR/*/ at its version
                   ("MAIN" 1.12 comes first)
  --config FILE    INI over the defaults: [module:<id>] fullname, currentversion,
                   requiredversion, urls; [limits] <name>=<amount> (at least 1);
                   [server] licence=<file>, openingbalance=<amount>;
                   [cashier] securitylimit, currentsecuritylimit,
                   maxdepositper30days, maxwithdrawper30days, maxdeposit,
                   maxwithdraw; [ordertype:<key>] depositservice, mindeposit,
                   maxdeposit, withdrawservice, minwithdraw, maxwithdraw
  --seed N         first state of each connection's card and wheel generator
                   (default: the time)
  --script FILE    rules "<command> <action> [text]" ("*" for every request):
                   asyncmsg TEXT, fail TEXT, command WORD, omit TAG, raw BODY,
                   header TEXT (25 bytes), delay MS, close; and
                   "every MS asyncmsg TEXT"; escapes \r \n \t \\ \xNN

subcommands:
  add-user         makes an account; user fields: --name --address1 --address2
                   --address3 --zipcode --town --state --country --phone --email
                   --nickname; prints the account's number
  balance          prints the account's balance ("%lf")
  saved-game       prints the account's unfinished game: "module <id>", then each
                   record as "<name> <index> <bytes>"; "none" when there is none.
                   --write FILE also writes its records as a module's saved-game
                   file (db_savef)
)";

// Returns the exit code for a bad command line, so callers can write `return Usage(...)`. Failures
// of the database or of listening give 1 instead.
int Usage(const std::string& what)
{
    std::fprintf(stderr, "lumbra-server: %s (try --help)\n", what.c_str());
    return 2;
}

// Every option takes exactly one value, and the next argument is taken as that value whatever it
// looks like: in `--port --db x`, port becomes "--db" and "x" is reported as bad. An option given
// twice keeps its last value. Names are not checked here.
bool ParseFlags(int argc, char** argv, int from, std::map<std::string, std::string>& flags, std::string& bad)
{
    for (int i = from; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
            bad = a;
            return false;
        }
        flags[a.substr(2)] = argv[++i];
    }
    return true;
}

// Callers check that "db" is present first, since operator[] would otherwise add an empty entry.
// The error is already printed when this returns null, so they just return 1.
std::unique_ptr<Store> OpenStore(std::map<std::string, std::string>& f)
{
    std::string error;
    auto store = Store::Open(f["db"], error);
    if (!store)
        std::fprintf(stderr, "lumbra-server: %s\n", error.c_str());
    return store;
}

// All the options are checked before the database is opened, because opening creates the file when
// it is absent.
int AddUser(std::map<std::string, std::string>& f)
{
    for (const char* k : {"db", "login", "password"})
        if (!f.count(k))
            return Usage(std::string("add-user needs --") + k);
    Account a;
    a.login = f["login"];
    if (a.login.size() > kLoginMax || f["password"].size() > kPasswordMax)
        return Usage("login and password are at most 20 characters");
    for (std::size_t i = 0; i < kUserFieldCount; ++i) {
        // A field not given is stored as empty text, as its column is NOT NULL.
        a.fields[i] = f.count(kUserFields[i].tag) ? f[kUserFields[i].tag] : "";
        if (a.fields[i].size() > kUserFields[i].max)
            return Usage(std::string("--") + kUserFields[i].tag + " is at most " +
                         std::to_string(kUserFields[i].max) + " characters");
    }
    if (f.count("balance")) {
        char* end = nullptr;
        a.balance = std::strtod(f["balance"].c_str(), &end);
        // The end pointer refuses trailing text such as "12abc". The range is written as a negated
        // test so that NaN, which fails every comparison, is refused too, and the upper bound
        // keeps out infinity.
        if (f["balance"].empty() || *end != '\0' || !(a.balance >= 0.0 && a.balance < 1e15))
            return Usage("--balance is one finite amount, 0 or more");
    }
    // There is no option for the pin, so each account made here gets these nine characters, the
    // most kPinMax allows.
    a.pin = "000000000";
    auto store = OpenStore(f);
    if (!store)
        return 1;
    const auto id = store->AddAccount(a, f["password"]);
    if (!id) {
        std::fprintf(stderr, "lumbra-server: login name already in use\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(*id));
    return 0;
}

int Balance(std::map<std::string, std::string>& f)
{
    for (const char* k : {"db", "login"})
        if (!f.count(k))
            return Usage(std::string("balance needs --") + k);
    auto store = OpenStore(f);
    if (!store)
        return 1;
    const auto a = store->ByLogin(f["login"]);
    if (!a) {
        std::fprintf(stderr, "lumbra-server: no such account\n");
        return 1;
    }
    // Prints six decimals, so a balance of 100 comes out as 100.000000.
    std::printf("%lf\n", a->balance);
    return 0;
}

int SavedGame(std::map<std::string, std::string>& f)
{
    for (const auto& [k, v] : f)
        if (k != "db" && k != "login" && k != "write")
            return Usage("unknown option --" + k);
    for (const char* k : {"db", "login"})
        if (!f.count(k))
            return Usage(std::string("saved-game needs --") + k);
    auto store = OpenStore(f);
    if (!store)
        return 1;
    const auto a = store->ByLogin(f["login"]);
    if (!a) {
        std::fprintf(stderr, "lumbra-server: no such account\n");
        return 1;
    }
    // Notes of abnormal ends are not returned by this query, so an account with only a note prints
    // "none". That exit comes before the --write step, so no file is made then.
    const auto saved = store->SavedGame(a->id);
    if (!saved) {
        std::printf("none\n");
        return 0;
    }
    // Only a view of the string inside `saved`, which has to stay alive while the bytes are used.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(saved->second.data()),
                                         saved->second.size());
    std::printf("module %s\n", saved->first.c_str());
    // Records lie end to end, each a header followed by its data. With data of 10 and 20 bytes,
    // `at` goes from 0 to one header + 10, then to two headers + 30, which is the end.
    for (std::size_t at = 0; at + lumbra::kDbHeaderSize <= bytes.size();) {
        const auto h = lumbra::ParseDbRecordHeader(bytes.subspan(at, lumbra::kDbHeaderSize));
        // The loop condition guarantees a whole header is left, so the subtraction cannot wrap
        // below zero. Comparing this way round also avoids adding a size read from the record to
        // the offset. A header that does not parse, or data running past the end, stops the
        // listing.
        if (!h || h->size > bytes.size() - at - lumbra::kDbHeaderSize)
            break;
        std::printf("%s %d %u\n", lumbra::DbRecordHeader::Text(h->name).c_str(), h->index, h->size);
        at += lumbra::kDbHeaderSize + h->size;
    }
    // Writes the stored bytes whole, including any tail the listing stopped at.
    if (f.count("write") && !lumbra::WriteFileReplacing(f["write"].c_str(), bytes)) {
        std::fprintf(stderr, "lumbra-server: %s cannot be written\n", f["write"].c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // A first argument that does not begin with '-' is the subcommand, and the options then start
    // one place later.
    const std::string sub = argc >= 2 && argv[1][0] != '-' ? argv[1] : "";
    std::map<std::string, std::string> f;
    std::string bad;
    if (!ParseFlags(argc, argv, sub.empty() ? 1 : 2, f, bad))
        return Usage("bad argument " + bad);
    if (sub == "add-user")
        return AddUser(f);
    if (sub == "balance")
        return Balance(f);
    if (sub == "saved-game")
        return SavedGame(f);
    if (!sub.empty())
        return Usage("unknown subcommand " + sub);
    for (const auto& [k, v] : f)
        if (k != "db" && k != "port" && k != "modules" && k != "script" && k != "seed" && k != "config")
            return Usage("unknown option --" + k);
    if (!f.count("db"))
        return Usage("needs --db");
    long port = 7710;
    if (f.count("port")) {
        char* end = nullptr;
        port = std::strtol(f["port"].c_str(), &end, 10);
        // An empty value would leave *end at '\0' and read as port 0, so it is refused separately.
        if (f["port"].empty() || *end != '\0' || port < 0 || port > 65535)
            return Usage("--port is 0 to 65535");
    }
    Config config;
    std::string error;
    // Installed modules go into the config first, so that the config file read next works on top
    // of them.
    if (f.count("modules") && !AddInstalledModules(config, f["modules"], error)) {
        std::fprintf(stderr, "lumbra-server: %s\n", error.c_str());
        return 1;
    }
    if (f.count("config")) {
        std::ifstream in(f["config"], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Passed on as the folder of the config file: "conf/server.ini" gives "conf", and a bare
        // "server.ini" has no parent, so "." stands in.
        const std::string folder = std::filesystem::path(f["config"]).parent_path().string();
        if (!in || !ReadConfigFile(config, text.str(), folder.empty() ? "." : folder, error)) {
            // The stream's state tells an unreadable file from one whose contents were refused;
            // only the second has a reason in `error`.
            std::fprintf(stderr, "lumbra-server: %s: %s\n", f["config"].c_str(),
                         in ? error.c_str() : "cannot be read");
            return 2;
        }
    }
    if (f.count("script")) {
        std::ifstream in(f["script"], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "lumbra-server: cannot read the script %s\n", f["script"].c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // Hides the outer `bad` inside this block; it carries the line number and reason of the
        // first rule refused.
        ScriptError bad;
        auto rules = ParseScript(text.str(), bad);
        if (!rules) {
            std::fprintf(stderr, "lumbra-server: script line %d: %s\n", bad.line, bad.what.c_str());
            return 2;
        }
        config.rules = std::move(*rules);
    }
    if (f.count("seed")) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(f["seed"].c_str(), &end, 10);
        if (f["seed"].empty() || *end != '\0' || seed > 0xFFFFFFFFul)
            return Usage("--seed is a number 0 to 4294967295");
        config.seed = static_cast<uint32_t>(seed);
    } else {
        // Without --seed the start changes from run to run; a fixed seed gives the generators the
        // same first state again.
        config.seed = static_cast<uint32_t>(std::time(nullptr));
    }
    // Opened only after the options, config and script have been accepted, so a mistake in them
    // does not create a database file.
    auto store = OpenStore(f);
    if (!store)
        return 1;
    // Server is given the store and config that main owns. Both are declared before it and so are
    // destroyed after it.
    Server server(*store, config);
    if (!server.Listen(static_cast<int>(port), error)) {
        std::fprintf(stderr, "lumbra-server: %s\n", error.c_str());
        return 1;
    }
    // Installed before the port is announced, so a parent process that reads the line and sends
    // SIGTERM straight away still gets an orderly stop. Until this point a signal ends the process
    // in the default way.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    if (port == 0) {
        std::printf("lumbra-server %d\n", server.Port());
        // Output to a pipe is buffered, and Run does not return until the server stops, so without
        // the flush a waiting parent might not see the port.
        std::fflush(stdout);
    }
    server.Run(&gStop);
    return 0;
}
