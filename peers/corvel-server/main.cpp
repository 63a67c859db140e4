// corvel-server: the Corvel dispatcher, casino, gaming, ecash and table servers for
// tests and local runs, on 127.0.0.1 only.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "peers/corvel-server/Server.h"
#include "peers/corvel-server/Store.h"

using namespace corvel;
using namespace corvel::peer;

namespace {

volatile std::sig_atomic_t gStop = 0;
// The handler's message to the server loop: main hands Server::Run the address of this int, so a
// signal needs no call into the server.
volatile int gStopFlag = 0;

// C linkage suits the C function signal(). The handler just stores to flags, since a signal can
// land in the middle of printf or malloc, and neither may be entered again from here.
extern "C" void OnSignal(int)
{
    gStop = 1;
    gStopFlag = 1;
}

// A raw string, so the escapes in the --script part, such as \xNN, print as typed. Defaults and
// ranges are repeated here by hand, so a change to the option handling in AddUser or main has to
// be made here too.
constexpr const char* kHelp = R"(usage:
  corvel-server --db FILE --dispatcher PORT --casino PORT --gaming PORT [options]
  corvel-server add-user --db FILE --name NAME --password PW [fixture options]

Plays the Corvel servers on 127.0.0.1. Port 0 picks a free port; each role
prints a line "<role> <port>" once it listens. SIGTERM (or Ctrl-C) ends it.

roles:
  dispatcher   greets every connection with "OK,127.0.0.1,<casino port>"
  casino       logins (ALPHA), registrations, terms, mail, bug reports (GAMMA),
               and the ecash server's logins (CONNECT) and requests
  gaming       the game list and the permission to start a game (GO)
  ecash        served on the casino port after CONNECT; its port prints too
  table        the roulette table's game server on the game port: the first text
               is "NAME <user>" under that user's session key (from the last
               casino login), then bets are played on the user's balance

server options:
  --db FILE              SQLite database of users, bookings, mail and reports
  --dispatcher P --casino P --gaming P
                         listening ports (0: any free port)
  --ecash P              port of a separate ecash listener (default 0)
  --game-port N          the table port, which the gaming server names in its
                         game list (default 0: any free port)
  --table-limits MIN,MAX the table's limits in dollars (default 5,100)
  --allow-clear          tables may also log in without the cipher (CODE:)
  --kinds LIST           game kinds it lists, comma separated (default 1,2,3)
  --terms FILE           the terms text GETTERMS hands out
  --script FILE          rules "<role> <prefix> <action> [text]" (roles as
                         above), actions:
                         answer TEXT, delay MS, close, message TEXT, wait N TEXT,
                         offer TEXT; escapes \r \n \t \xNN
  --seed N               seed of the padding and material generator (default 1)
  --log FILE             appends a line "<role> <text>" for every text it
                         deciphers (passwords as "<password>")
  --login-material M     material of the installed "login" record
  --new-user-key K       the key text new users register under

add-user options:
  --name N --password P  required
  --id ID                user id (default: the next free number)
  --balance CENTS        ecash balance (default 0)
  --session-material M --ecash-material M
                         key material as handed out at the last login
  --key-text K           the user's key text (default: the new-user key)
  --info FILE            the user information record RETRIEVE hands out (its
                         first 258 bytes; default all zero)
  --mail TEXT            mail waiting for CHECKMAIL
)";

// Returns the exit code for a bad command line, so that callers can write "return Usage(...)"; a
// database or listening failure ends with 1 instead. The text is used up before the return, so the
// c_str() of a temporary will do.
int Usage(const char* what)
{
    std::fprintf(stderr, "corvel-server: %s (try --help)\n", what);
    return 2;
}

// Fills flags from argv[from] on, keyed without the two dashes: "--seed 7" becomes flags["seed"] =
// "7". At the first word that is no option, or an option with nothing after it, it returns false
// with that word in bad. A repeated option keeps its last value.
bool ParseFlags(int argc, char** argv, int from, std::map<std::string, std::string>& flags, std::string& bad)
{
    for (int i = from; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--allow-clear") { // the one switch without a value
            flags[a.substr(2)] = "1";
            continue;
        }
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) {
            bad = a;
            return false;
        }
        // Stepping i here consumes the value, so the loop does not take it for an option. A value
        // may itself begin with dashes.
        flags[a.substr(2)] = argv[++i];
    }
    return true;
}

// Gives nullopt when the file cannot be opened, but an empty text for an empty file. Binary mode
// keeps zero bytes and line ends as they are, which the --info record needs.
std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The whole of s must be a decimal number from low to high. On failure out keeps its old value.
bool ToInt(const std::string& s, long low, long high, long& out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The empty text needs its own test: strtol reads no digits there and leaves end on the
    // terminator, just as after a good number. For "5x" end stops at the x, which fails.
    if (s.empty() || *end != '\0' || v < low || v > high)
        return false;
    out = v;
    return true;
}

// The add-user command: 0 with the new id on stdout, 1 when the database refuses, 2 for a bad
// option. Messages go to stderr, so a script can read the id from stdout alone.
int AddUser(std::map<std::string, std::string>& f)
{
    for (const char* k : {"db", "name", "password"})
        if (!f.count(k))
            return Usage((std::string("add-user needs --") + k).c_str());
    std::string error;
    auto store = Store::Open(f["db"], error);
    if (!store) {
        std::fprintf(stderr, "corvel-server: %s\n", error.c_str());
        return 1;
    }
    User u;
    u.id = f.count("id") ? f["id"] : "";
    u.name = f["name"];
    u.keyText = f.count("key-text") ? f["key-text"] : std::string(key_scheme::kDefaultNewUserKey);
    // Without --info the record is still full length, all zero bytes, never an empty text.
    u.info = std::string(UserInfoRecord::kSize, '\0');
    if (f.count("info")) {
        std::optional<std::string> info = ReadWhole(f["info"]);
        if (!info)
            return Usage("cannot read the --info file");
        u.info = UserInfoRecord::FromAnswer(*info).Bytes();
    }
    u.state = std::string(EcashAccountState::kSize, '\0');
    long cents = 0;
    if (f.count("balance") && !ToInt(f["balance"], 0, 0x7fffffff, cents))
        return Usage("--balance takes cents 0 to 2147483647");
    u.cents = cents;
    // An absent material option skips the check and stays empty below; a given one must pass,
    // since the server derives keys from it.
    for (const char* k : {"session-material", "ecash-material"})
        if (f.count(k) && !key_scheme::IsMaterial(f[k]))
            return Usage("material is a round digit and lowercase letters or digits");
    u.sessionMaterial = f.count("session-material") ? f["session-material"] : "";
    u.ecashMaterial = f.count("ecash-material") ? f["ecash-material"] : "";
    auto id = store->AddUser(u, f["password"]);
    if (!id) {
        std::fprintf(stderr, "corvel-server: name or id taken, or the password cannot be hashed\n");
        return 1;
    }
    if (f.count("mail"))
        store->AddMail(*id, f["mail"]);
    std::printf("%s\n", id->c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // This comes before ParseFlags, which would call a lone "--help" an option without a value.
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    std::map<std::string, std::string> f;
    std::string bad;
    bool addUser = argc >= 2 && std::strcmp(argv[1], "add-user") == 0;
    if (!ParseFlags(argc, argv, addUser ? 2 : 1, f, bad))
        return Usage(("bad argument " + bad).c_str());
    if (addUser)
        return AddUser(f);

    ServerOptions o;
    for (const char* k : {"db", "dispatcher", "casino", "gaming"})
        if (!f.count(k))
            return Usage((std::string("needs --") + k).c_str());
    // The order must match the Role enum: the same index picks the name here, the slot in o.ports
    // and the Role given to server.Port below.
    const char* roles[kRoleCount] = {"dispatcher", "casino", "gaming", "ecash", "table"};
    // Stops before "table", whose port comes from --game-port. Since p starts at 0 each time, a
    // missing --ecash means any free port.
    for (int r = 0; r < 4; ++r) {
        long p = 0;
        if (f.count(roles[r]) && !ToInt(f[roles[r]], 0, 65535, p))
            return Usage("ports are 0 to 65535");
        o.ports[r] = static_cast<int>(p);
    }
    long v = 0;
    if (f.count("game-port")) {
        if (!ToInt(f["game-port"], 0, 65535, v))
            return Usage("--game-port is 0 to 65535");
        o.ports[static_cast<int>(Role::Table)] = static_cast<int>(v);
    }
    if (f.count("table-limits")) {
        const std::string& t = f["table-limits"];
        size_t comma = t.find(',');
        long low = 0, high = 0;
        // The split is at the first comma, so "5,100,7" leaves "100,7" for the second number, and
        // ToInt refuses it. Equal limits such as "5,5" pass.
        if (comma == std::string::npos || !ToInt(t.substr(0, comma), 1, 1000000, low) ||
            !ToInt(t.substr(comma + 1), 1, 1000000, high) || low > high)
            return Usage("--table-limits is MIN,MAX in dollars, 1 <= MIN <= MAX <= 1000000");
        o.tableMin = static_cast<int>(low);
        o.tableMax = static_cast<int>(high);
    }
    o.allowClear = f.count("allow-clear") != 0;
    if (f.count("kinds"))
        o.kinds = f["kinds"];
    if (f.count("terms"))
        o.termsFile = f["terms"];
    if (f.count("seed")) {
        if (!ToInt(f["seed"], 0, 0x7fffffff, v))
            return Usage("--seed is a number");
        o.seed = static_cast<uint32_t>(v);
    }
    if (f.count("login-material")) {
        if (!key_scheme::IsMaterial(f["login-material"]))
            return Usage("material is a round digit and lowercase letters or digits");
        o.loginMaterial = f["login-material"];
    }
    if (f.count("new-user-key")) {
        if (f["new-user-key"].empty() || f["new-user-key"].size() > key_scheme::kNewUserKeyMax)
            return Usage("--new-user-key is 1 to 20 characters");
        o.newUserKey = f["new-user-key"];
    }
    if (f.count("script")) {
        std::optional<std::string> script = ReadWhole(f["script"]);
        if (!script)
            return Usage("cannot read the script");
        ScriptError e;
        bool ok = false;
        o.rules = ParseScript(*script, e, ok);
        if (!ok) {
            std::fprintf(stderr, "corvel-server: script line %d: %s\n", e.line, e.what.c_str());
            return 2;
        }
    }
    std::string error;
    auto store = Store::Open(f["db"], error);
    if (!store) {
        std::fprintf(stderr, "corvel-server: %s\n", error.c_str());
        return 1;
    }
    if (f.count("log"))
        o.logFile = f["log"];
    o.db = f["db"];
    // The options are moved away here, so o must be filled before this line and not read after it.
    // store is declared earlier than server and so outlives it.
    Server server(std::move(o), *store);
    if (!server.Listen(error)) {
        std::fprintf(stderr, "corvel-server: %s\n", error.c_str());
        return 1;
    }
    // The handlers stand before the port lines go out: a parent may send SIGTERM as soon as it has
    // read them, and the default action would kill the process instead of letting Run return.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Without this, writing to a connection the client has closed would end the whole process;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    for (int r = 0; r < kRoleCount; ++r)
        std::printf("%s %d\n", roles[r], server.Port(static_cast<Role>(r)));
    // Into a pipe stdout is fully buffered, so without the flush a parent waiting for the ports
    // would see nothing while Run is at work.
    std::fflush(stdout);
    server.Run(&gStopFlag);
    return 0;
}
