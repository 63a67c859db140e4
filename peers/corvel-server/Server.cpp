/*
 * Runs five loopback listeners in one thread and answers dispatcher, casino, gaming, ecash and
 * table connections from the account store. Run polls the sockets, feeds received bytes to a
 * connection's decoder and hands whole frames to OnText, which passes them on by role. The role
 * methods answer through Reply, which applies the script, enciphers and queues a frame; Run later
 * moves due frames to the socket. A casino login stores the key material that the gaming and table
 * connections are read with, so a client has to log in there first.
 */
#include "peers/corvel-server/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/Frame.h"
#include "corvel/casino/wire/LocalServer.h"
#include "corvel/casino/wire/Random.h"
#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/vetrel/rules/LocalRouletteServer.h"
#include "peers/common/PasswordHash.h"
#include "peers/corvel-server/Classifier.h"

namespace corvel::peer {

namespace {

// Queued among a connection's delayed frames: the line goes dead when it comes due.
constexpr std::string_view kCloseMark("\0close", 6);

// The steady clock keeps delays right when the wall clock is set.
uint64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// When no key can be derived, the cipher is returned without one; CheckTableFrame passes over such
// users in its keyed trials.
SessionCipher KeyFrom(std::string_view material, std::string_view userId)
{
    SessionCipher c;
    if (auto k = key_scheme::DeriveKey(material, userId))
        c.SetKey(k->text, k->rounds);
    return c;
}

SessionCipher UserKey(const User& u)
{
    SessionCipher c;
    c.SetKey(key_scheme::UserKeyBytes(u.keyText), key_scheme::kUserKeyRounds);
    return c;
}

// The user id at the start of "ALPHA id version" (after the word) or "id version".
std::string LeadingId(std::string_view text)
{
    text = TrimLeft(text);
    return std::string(text.substr(0, text.find(' ')));
}

// Two digits each for year, month and day: tm_year counts from 1900, so 124 % 100 gives 24, and
// tm_mon counts from 0. The six characters fill the day column of the ecash statement.
std::string Today()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

} // namespace

// One client line and how far it has come. Casino lines go First, Password, Session; a CONNECT
// turns the line into an ecash one that goes on with EcashPassword and EcashSession. Gaming goes
// from GamingHello to GamingSession, a table from TableFirst to TableSession. The cipher is
// replaced along the way, so state and cipher have to change together.
struct Server::Connection {
    int fd = -1;
    Role role = Role::Casino;
    SessionCipher cipher;
    FrameDecoder in;
    std::string out;                                     // bytes due to go out
    uint64_t sendAt = 0;                                 // not before this time
    std::vector<std::pair<uint64_t, std::string>> later; // delayed frames
    bool closeAfterSend = false;
    // Only a mark: Run closes and erases the connection at the end of its turn, so references to
    // it stay good while a text is handled.
    bool dead = false;
    enum State {
        First,
        Password,
        Session,
        EcashPassword,
        EcashSession,
        GamingHello,
        GamingSession,
        TableFirst,
        TableSession
    } state = First;
    std::string userId;
    // Ecash: the last transaction's outcome for HOW.
    bool pending = false;
    // Empty means that the last transaction went through.
    std::string refusal;
    bool known = true;
    // Table: the roulette server over the user's account (declared after it, so it goes
    // first).
    std::unique_ptr<SqlAccount> account;
    std::unique_ptr<vetrel::CLocalRouletteServer> roulette;
};

Server::Server(ServerOptions o, Store& s) : options(std::move(o)), store(s)
{
    corvel::srand(options.seed);
    std::string login = options.loginMaterial.empty() ? std::string(key_scheme::kDefaultLoginMaterial)
                                                      : options.loginMaterial;
    loginKey = KeyFrom(login, key_scheme::kLoginUserId);
    std::string nu =
        options.newUserKey.empty() ? std::string(key_scheme::kDefaultNewUserKey) : options.newUserKey;
    newUserKey.SetKey(key_scheme::UserKeyBytes(nu), key_scheme::kUserKeyRounds);
    if (!options.logFile.empty())
        log = std::fopen(options.logFile.c_str(), "a");
    // Keeps the key in force, given or default, because registration and UserKeyOf read it from
    // the options later.
    options.newUserKey = nu;
}

Server::~Server()
{
    if (log)
        std::fclose(log);
    for (auto& c : connections)
        ::close(c->fd);
    for (int fd : listenFds)
        if (fd >= 0)
            ::close(fd);
}

bool Server::Listen(std::string& error)
{
    // The role's number is the index into ports, listenFds and listenPorts, and Run relies on the
    // same order in its poll list.
    for (int r = 0; r < kRoleCount; ++r) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(options.ports[r]));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
            error = std::string("cannot listen for ") + RoleName(static_cast<Role>(r));
            if (fd >= 0)
                ::close(fd);
            // Listeners opened before the failure stay in listenFds, and the destructor closes
            // them.
            return false;
        }
        // Asking the socket for its address gives the real port when port 0 let the system choose
        // one. Port() hands it to clients.
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        listenFds[r] = fd;
        listenPorts[r] = ntohs(a.sin_port);
    }
    return true;
}

void Server::Accept(Role role)
{
    int fd = ::accept(listenFds[static_cast<int>(role)], nullptr, nullptr);
    // No connection is made for a failed accept; the next poll reports the listener again if a
    // client still waits.
    if (fd < 0)
        return;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    // The ecash listener speaks as the casino port does: CONNECT comes first.
    c->role = role == Role::Ecash ? Role::Casino : role;
    c->cipher = loginKey;
    c->state = role == Role::Gaming  ? Connection::GamingHello
               : role == Role::Table ? Connection::TableFirst
                                     : Connection::First;
    if (role == Role::Table)
        c->cipher = SessionCipher(); // the first frame tells whose key applies
    // The object lives on the heap, so the reference holds after the pointer has moved into the
    // list.
    Connection& ref = *c;
    connections.push_back(std::move(c));
    // The dispatcher speaks first and names the casino port. There is no client text yet, hence
    // the empty command for the script.
    if (role == Role::Dispatcher)
        Reply(ref, "OK,127.0.0.1," + std::to_string(Port(Role::Casino)), "", true);
}

// Applies the script to an answer (or to no answer), pads, enciphers and queues it.
void Server::Reply(Connection& c, std::string clear, std::string_view command, bool answerDue)
{
    uint64_t delay = 0;
    bool close = false;
    // Rules work in script order and build on each other: delays add up, and an answer replaces
    // the text so far, including a message added by an earlier rule. A message is added to the
    // text but does not by itself make an answer due.
    for (Rule& r : options.rules) {
        if (!RuleMatches(r, c.role, command))
            continue;
        switch (r.action) {
        case Rule::Answer:
            clear = r.text;
            answerDue = true;
            break;
        case Rule::Delay:
            delay += static_cast<uint64_t>(r.number);
            break;
        case Rule::Close:
            close = true;
            break;
        case Rule::Message:
            clear += "MESSAGE " + r.text;
            break;
        case Rule::Wait:
        case Rule::Offer:
            break; // taken where the answer is made
        }
    }
    if (!answerDue && !close)
        return;
    // Whole-number division turns the draw into a small count of blanks: 5000 / 2340 gives 2. The
    // receiving side trims them.
    clear.append(static_cast<size_t>(corvel::rand() / 2340), ' ');
    // The frame is enciphered now, not when it is sent. A caller can therefore change c.cipher
    // right after Reply, and this answer still goes out under the old key.
    c.cipher.Encipher(clear);
    std::string frame = EncodeFrame(clear).value_or(std::string());
    // A frame of 10 bytes is cut to 5; one of 3 bytes would be cut to 1 and keeps 2.
    if (close) {
        // Half an answer, then the line goes dead.
        frame.resize(frame.size() / 2 < 2 ? std::min<size_t>(frame.size(), 2) : frame.size() / 2);
        c.later.push_back({NowMs() + delay, frame});
        c.later.push_back({NowMs() + delay, std::string(kCloseMark)});
        return;
    }
    // Run looks at the front of the queue only, so a delayed frame also holds back those queued
    // after it and the order is kept.
    c.later.push_back({NowMs() + delay, frame});
}

// The user's key; for an id the server does not know, the key every new user starts
// with, so that the refusal reaches a client that registered elsewhere readably.
SessionCipher Server::UserKeyOf(const std::string& id)
{
    User u;
    u.keyText = options.newUserKey;
    if (auto known = store.UserById(id))
        u = *known;
    return UserKey(u);
}

void Server::Log(Role role, std::string_view text)
{
    if (!log)
        return;
    std::string line = RoleName(role);
    line += ' ';
    char hex[5];
    for (unsigned char ch : text) {
        // The backslash is written as \x5C too, so an escape in the log cannot be mistaken for
        // text that was sent.
        if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
            line += static_cast<char>(ch);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            line += hex;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), log);
    // Flushed per line, so that the log can be read while the server runs.
    std::fflush(log);
}

// Entry point for a whole frame. Table lines do their own deciphering, and the first text on a
// casino line is classified by trial; the rest is deciphered with the line's cipher, trimmed,
// logged and passed to the method of its role.
void Server::OnText(Connection& c, std::string body)
{
    if (c.role == Role::Dispatcher)
        return;
    if (c.role == Role::Table)
        return Table(c, std::move(body));
    if (c.role == Role::Casino && c.state == Connection::First) {
        FirstFrame f = ClassifyFirstFrame(body, loginKey, newUserKey);
        if (f.kind == FirstFrame::Registration) {
            // The record's names, never its password.
            UserInfoRecord rec = UserInfoRecord::FromAnswer(f.clear);
            Log(c.role, "REGISTER " + rec.Get(UserInfoRecord::UserName) + " " +
                            rec.Get(UserInfoRecord::FirstName) + " " + rec.Get(UserInfoRecord::LastName));
        } else if (f.kind != FirstFrame::Unknown) {
            Log(c.role, TrimRight(f.clear));
        }
        // The classified text is handled entirely here: each case returns, so it is not deciphered
        // a second time below.
        switch (f.kind) {
        case FirstFrame::Unknown:
            c.dead = true;
            return;
        case FirstFrame::Alpha: {
            c.userId = LeadingId(Tail(f.clear, 6));
            // The key changes before Reply, so an answer that a script rule puts here already goes
            // out under the user's key.
            c.cipher = UserKeyOf(c.userId);
            c.state = Connection::Password;
            Reply(c, "", f.clear, false);
            return;
        }
        case FirstFrame::Gamma:
            // The state stays First, so the next text on this line is classified afresh.
            store.AddReport(LeadingId(Tail(f.clear, 6)), std::string(TrimRight(Tail(f.clear, 6))));
            Reply(c, "", f.clear, false);
            return;
        case FirstFrame::Connect: {
            c.userId = LeadingId(Tail(f.clear, 8));
            c.cipher = UserKeyOf(c.userId);
            // From here on script rules for the ecash role apply, and later texts go to Ecash.
            c.role = Role::Ecash;
            c.state = Connection::EcashPassword;
            Reply(c, "", f.clear, false);
            return;
        }
        case FirstFrame::Registration: {
            UserInfoRecord rec = UserInfoRecord::FromAnswer(f.clear);
            User u;
            u.name = rec.Get(UserInfoRecord::UserName);
            u.keyText = options.newUserKey.substr(0, key_scheme::kNewUserKeyMax);
            u.info = rec.Bytes();
            u.state = std::string(EcashAccountState::kSize, '\0');
            // The id stays empty when the name is blank or taken, or when the store adds no user;
            // the client then gets the ABORT.
            std::optional<std::string> id;
            if (!u.name.empty() && !store.UserByName(u.name))
                id = store.AddUser(u, rec.Get(UserInfoRecord::Password));
            // The answer goes under the key the record came in; the road then starts
            // again under the "login" key.
            c.cipher = newUserKey;
            Reply(c, id ? "OK," + *id : "ABORT Name taken", "REGISTER", true);
            c.cipher = loginKey;
            return;
        }
        }
    }
    std::string clear = body;
    c.cipher.Decipher(clear);
    std::string command(TrimRight(clear));
    // Both password states are caught before the general logging, so the log shows a mark in place
    // of the text.
    if (c.state == Connection::Password || c.state == Connection::EcashPassword) {
        Log(c.role, "<password>");
    } else if (c.role == Role::Ecash && command.rfind("UPDATE ", 0) == 0) {
        // The record as it came, but for the password it carries.
        UserInfoRecord record = UserInfoRecord::FromAnswer(std::string_view(command).substr(7));
        record.Set(UserInfoRecord::Password, "");
        Log(c.role, "UPDATE " + record.Bytes());
    } else {
        Log(c.role, command);
    }
    switch (c.role) {
    case Role::Casino:
        Casino(c, command);
        break;
    case Role::Gaming:
        Gaming(c, command);
        break;
    case Role::Ecash:
        Ecash(c, command);
        break;
    case Role::Dispatcher:
    case Role::Table:
        break;
    }
}

void Server::Casino(Connection& c, const std::string& text)
{
    if (text.rfind("End Game.", 0) == 0)
        return Reply(c, "", text, false);
    if (c.state == Connection::Password) {
        auto u = store.UserById(c.userId);
        if (!u)
            return Reply(c, "ABORT Unknown user", text, true);
        if (!peers::VerifyPassword(text, u->passwordHash))
            return Reply(c, "Invalid password", text, true);
        // A new login makes new material and stores it, because the gaming hello and the table
        // arrive on other connections and look it up in the store. The casino line itself stays
        // under the user's key.
        u->sessionMaterial = key_scheme::MakeMaterial();
        store.SetField(u->id, "session_material", u->sessionMaterial);
        c.state = Connection::Session;
        return Reply(c, "OK,127.0.0.1," + std::to_string(Port(Role::Gaming)) + "," + u->sessionMaterial, text,
                     true);
    }
    if (c.state != Connection::Session)
        return Reply(c, "", text, false);
    if (text.rfind("GETTERMS", 0) == 0) {
        std::string terms;
        if (!options.termsFile.empty()) {
            std::ifstream f(options.termsFile, std::ios::binary);
            std::ostringstream s;
            s << f.rdbuf();
            terms = s.str();
        }
        int64_t theirs = LeadingNumber(TrimLeft(Tail(text, 8)));
        // The client sends the size of the terms it holds. With a file of 1200 bytes "GETTERMS
        // 1200" gets an empty answer, another number the whole text. Without a terms file the size
        // is 0.
        return Reply(c, theirs == static_cast<int64_t>(terms.size()) ? "" : terms, text, true);
    }
    if (text.rfind("CHECKMAIL", 0) == 0)
        return Reply(c, store.TakeMail(c.userId), text, true);
    if (text.rfind("GAMMA ", 0) == 0) {
        store.AddReport(c.userId, text.substr(6));
        return Reply(c, "", text, false);
    }
    // No answer is due for other texts, yet they pass through Reply so that a script rule can
    // still give one.
    Reply(c, "", text, false);
}

void Server::Gaming(Connection& c, const std::string& text)
{
    if (text.rfind("End Game.", 0) == 0)
        return Reply(c, "", text, false);
    if (c.state == Connection::GamingHello) {
        c.userId = LeadingId(text);
        auto u = store.UserById(c.userId);
        if (!u)
            return Reply(c, "ABORT Unknown user", text, true);
        // The answer must be queued before the cipher changes: the client can read it only under
        // the key it used for the hello, and the session key starts with its next text.
        Reply(c, "OK," + std::to_string(Port(Role::Table)) + "," + options.kinds, text, true);
        c.cipher = KeyFrom(u->sessionMaterial, u->id);
        c.state = Connection::GamingSession;
        return;
    }
    if (text.rfind("GO", 0) == 0) {
        std::string answer = "OK";
        // With several matching offers the last one in the script wins.
        for (const Rule& r : options.rules)
            if (r.action == Rule::Offer && RuleMatches(r, c.role, text))
                answer = r.text;
        return Reply(c, answer, text, true);
    }
    Reply(c, "", text, false);
}

// Tells the outcome of the last transaction. Wait rules come first: one with count 2 answers two
// HOWs with WAIT, and the third gets the outcome. The used counter sits in the rule itself, so the
// count runs over all connections and does not start again with a new one.
std::string Server::HowAnswer(Connection& c)
{
    for (Rule& r : options.rules) {
        if (r.action == Rule::Wait && RuleMatches(r, c.role, "HOW") && r.used < r.number) {
            ++r.used;
            return "WAIT " + r.text;
        }
    }
    SqlAccount account(store, c.userId);
    char buf[160];
    if (!c.known)
        std::snprintf(buf, sizeof buf, "OK,%ld,Transaction not implemented yet!", long{account.GetBalance()});
    else if (!c.refusal.empty())
        std::snprintf(buf, sizeof buf, "NO,%ld,%d,%s", long{account.GetBalance()}, corvel::rand(),
                      c.refusal.c_str());
    else
        std::snprintf(buf, sizeof buf, "OK,%ld,%d,%s ", long{account.GetBalance()}, corvel::rand(),
                      "Approved (by your PC)");
    return buf;
}

void Server::Ecash(Connection& c, const std::string& text)
{
    if (text.rfind("End Game.", 0) == 0)
        return Reply(c, "", text, false);
    // Read anew for each text, so a password or record changed by an earlier UPDATE is seen.
    auto u = store.UserById(c.userId);
    if (c.state == Connection::EcashPassword) {
        if (!u || !peers::VerifyPassword(text, u->passwordHash))
            return Reply(c, "ABORT Invalid password", text, true);
        u->ecashMaterial = key_scheme::MakeMaterial();
        store.SetField(u->id, "ecash_material", u->ecashMaterial);
        // As in the gaming hello, the answer carrying the new material goes out under the old key,
        // and the switch comes after it.
        Reply(c, "OK," + u->ecashMaterial, text, true);
        c.cipher = KeyFrom(u->ecashMaterial, u->id);
        c.state = Connection::EcashSession;
        return;
    }
    if (!u)
        return Reply(c, "", text, false);
    SqlAccount account(store, u->id);
    char buf[128];
    // The stored record's password field is blank: the client fills in the password it
    // logged in with.
    if (text.rfind("RETRIEVE", 0) == 0)
        return Reply(c, u->info.substr(0, UserInfoRecord::kSize), text, true);
    if (text.rfind("UPDATE ", 0) == 0) {
        // The record carries the password the player chose; it becomes the account's
        // password (an empty field keeps the old one) and the stored copy goes without it.
        UserInfoRecord record = UserInfoRecord::FromAnswer(std::string_view(text).substr(7));
        std::string password = record.Get(UserInfoRecord::Password);
        // The record is stored only once the password change has succeeded, so a failure leaves
        // both as they were.
        if (!password.empty() && !store.SetPassword(u->id, password))
            return Reply(c, "ABORT Cannot change the password", text, true);
        store.SetField(u->id, "info", record.Bytes());
        return Reply(c, "OK", text, true);
    }
    if (text.rfind("ACCNT", 0) == 0) {
        std::snprintf(buf, sizeof buf, "%ld", long{account.GetBalance()});
        return Reply(c, buf, text, true);
    }
    if (text.rfind("HOW", 0) == 0)
        return Reply(c, HowAnswer(c), text, true);
    if (text.rfind("MONE", 0) != 0)
        return Reply(c, "", text, false);
    // The three characters after MONE are the code: "MONE118" gives 118.
    int code = static_cast<int>(LeadingNumber(Tail(text, 4).substr(0, 3)));
    if (code == 195) {
        std::string state = u->state;
        // Brings a stored state of another length to the fixed size, with zero bytes at the end.
        state.resize(EcashAccountState::kSize, '\0');
        return Reply(c, state, text, true);
    }
    if (code == 196) {
        PaymentTexts p = PaymentTexts::BuiltIn();
        std::string all;
        for (int i = 0; i < PaymentTexts::kCount; ++i)
            all += p.Text(i) + kRequestTerminator;
        return Reply(c, all, text, true);
    }
    if (code == 199)
        return Reply(c, "", text, false);
    if (code == 118) {
        int64_t in = 0, out = 0;
        // Bookings of kind D add to the money in and the others to the money out.
        for (const Booking& b : store.Bookings(u->id))
            (b.kind == 'D' ? in : out) += b.cents;
        std::snprintf(buf, sizeof buf, "MONE414%10ld%10ld%10ld%10ld", long{account.GetBalance()},
                      static_cast<long>(in), static_cast<long>(out), 0L);
        return Reply(c, buf, text, true);
    }
    if (code == 117 || code == 119) {
        std::vector<Booking> rows = store.Bookings(u->id);
        // The count is printed in three digits, so a longer list loses rows from its front until
        // 999 are left.
        if (rows.size() > 999)
            rows.erase(rows.begin(), rows.end() - 999);
        // Works back from the present balance by undoing the listed rows: with 7000 now, a deposit
        // of 5000 and a withdrawal of 2000, it is 7000 - 5000 + 2000 = 4000. It runs after the
        // cut, so it fits the rows that are sent.
        int64_t opening = account.GetBalance();
        for (const Booking& b : rows)
            opening -= b.kind == 'D' ? b.cents : -b.cents;
        std::snprintf(buf, sizeof buf, "MONE413%03d%10ld", static_cast<int>(rows.size()),
                      static_cast<long>(opening));
        std::string answer = buf;
        for (const Booking& b : rows) {
            char row[64];
            // Fixed columns of 6, 12, 10 and 1 characters: the precision cuts a longer day or code
            // text, so these two cannot push the amount out of place.
            std::snprintf(row, sizeof row, "%-6.6s%-12.12s%10ld%c", b.day.c_str(),
                          ("MONE" + std::to_string(b.code)).c_str(), static_cast<long>(b.cents), b.kind);
            answer += row;
        }
        if (rows.empty())
            answer += "No transactions yet";
        return Reply(c, answer, text, true);
    }
    // Transactions: booked now, their outcome told by the next HOW.
    EcashBookingResult b = EcashBooking(code, text);
    // Both fields are set again for each transaction, so HOW speaks of the latest one and not of
    // an earlier refusal.
    c.known = b.action != EcashBookingResult::Unknown;
    c.refusal.clear();
    if (!b.valid) {
        c.refusal = "Invalid amount";
    } else if (b.action == EcashBookingResult::Deposit || b.action == EcashBookingResult::Withdraw) {
        bool deposit = b.action == EcashBookingResult::Deposit;
        // The account is changed first and the booking added only if that worked, so a refused
        // transaction leaves no row in the statement.
        if (!(deposit ? account.Deposit(b.cents) : account.Withdraw(b.cents)))
            c.refusal = deposit ? "Invalid amount" : "Insufficient funds";
        else
            store.AddBooking(u->id, {Today(), code, b.cents, deposit ? 'D' : 'W'});
    }
    Reply(c, "", text, false);
}

// A table: the first text picks the user by its key, then the roulette server answers
// every text on that user's database account. Where it stays silent (an error, "End
// Game.") the connection closes, so the table sees the link lost instead of waiting.
void Server::Table(Connection& c, std::string body)
{
    if (c.state == Connection::TableFirst) {
        std::vector<User> users = store.Users();
        std::vector<TableCandidate> candidates;
        // Candidates are built in the order of users, because login.user is used as an index into
        // both lists.
        for (const User& u : users)
            candidates.push_back({u.name, KeyFrom(u.sessionMaterial, u.id)});
        TableLogin login = CheckTableFrame(body, candidates, options.allowClear);
        if (login.user < 0) {
            c.dead = true;
            return;
        }
        const User& u = users[static_cast<size_t>(login.user)];
        c.userId = u.id;
        c.cipher = login.clear ? SessionCipher() : candidates[static_cast<size_t>(login.user)].key;
        c.account = std::make_unique<SqlAccount>(store, u.id);
        // The draws reseed the peer's one generator from --seed and the count of tables,
        // so a seeded run replays.
        vetrel::RandomSource source = vetrel::RandomSource::Default();
        // With seed 100 the first table gets 101 and the second 102, so tables differ but depend
        // on nothing except the seed and the order of opening.
        uint32_t seed = options.seed + ++tablesOpened;
        source.processId = [seed] { return seed; };
        c.roulette = std::make_unique<vetrel::CLocalRouletteServer>(c.account.get(), options.tableMin,
                                                                    options.tableMax, std::move(source));
        c.state = Connection::TableSession;
        // The name text is already deciphered and goes on to the roulette server as its first
        // text; a second pass through the cipher would garble it.
        body = std::move(login.text);
    } else {
        c.cipher.Decipher(body);
    }
    std::string command(TrimRight(body));
    std::optional<std::string> answer = c.roulette->Answer(body);
    Reply(c, answer.value_or(std::string()), command, answer.has_value());
    // The mark is queued behind whatever Reply has put there, so a scripted answer, even a delayed
    // one, goes out before the line closes.
    if (!answer)
        c.later.push_back({NowMs(), std::string(kCloseMark)});
}

// One turn moves due frames to the outgoing bytes, polls, accepts, sends, receives and finally
// removes dead lines. The poll waits at most 100 ms, which is also about how long a set stop flag
// can go unnoticed while nothing happens.
void Server::Run(volatile int* stop)
{
    while (!*stop) {
        // Built anew each turn: the listeners come first in role order, then the connections in
        // list order, so the entry of connection i is i + kRoleCount.
        std::vector<pollfd> fds;
        for (int fd : listenFds)
            fds.push_back({fd, POLLIN, 0});
        uint64_t now = NowMs();
        int timeout = 100;
        for (auto& c : connections) {
            // Move due frames to the outgoing bytes, in order.
            while (!c->later.empty() && c->later.front().first <= now) {
                std::string f = std::move(c->later.front().second);
                c->later.erase(c->later.begin());
                if (f == kCloseMark) {
                    // The line is not closed yet, as bytes before the mark may still wait in out.
                    c->closeAfterSend = true;
                    break;
                }
                c->out += f;
            }
            // Wakes in time for the next delayed frame: if it is due in 30 ms, the poll waits 30
            // and not 100.
            if (!c->later.empty())
                timeout = std::min<int>(timeout, static_cast<int>(c->later.front().first - now));
            short ev = POLLIN;
            // Asked for only when there is something to send; a writable socket would otherwise
            // end every poll at once.
            if (!c->out.empty())
                ev |= POLLOUT;
            fds.push_back({c->fd, ev, 0});
        }
        int n = ::poll(fds.data(), fds.size(), std::max(timeout, 1));
        if (n < 0)
            continue;
        for (int r = 0; r < kRoleCount; ++r)
            if (fds[r].revents & POLLIN)
                Accept(static_cast<Role>(r));
        // Accept may have added connections since the poll. They have no entry in fds, so the loop
        // stops at the old count and they get their turn next time.
        size_t count = fds.size() - kRoleCount;
        for (size_t i = 0; i < count && i < connections.size(); ++i) {
            Connection& c = *connections[i];
            short rev = fds[i + kRoleCount].revents;
            if (rev & POLLOUT) {
                // The socket may take only part of the bytes; the rest stays in out for the next
                // turn. MSG_NOSIGNAL turns a lost peer into an error return in place of a signal
                // that would end the process.
                ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                if (w > 0)
                    c.out.erase(0, static_cast<size_t>(w));
                else if (w < 0 && errno != EAGAIN)
                    c.dead = true;
            }
            // A hang-up or an error is read as well, since recv then reports it and the line is
            // marked dead below.
            if (rev & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                ssize_t got = ::recv(c.fd, buf, sizeof buf, 0);
                if (got <= 0 && !(got < 0 && errno == EAGAIN)) {
                    c.dead = true;
                } else if (got > 0) {
                    c.in.Feed(std::string_view(buf, static_cast<size_t>(got)));
                    // One read can hold several frames or only part of one, so frames are taken
                    // until the decoder has none whole or a text has killed the line.
                    while (!c.dead) {
                        std::optional<std::string> body = c.in.Next();
                        if (!body)
                            break;
                        OnText(c, std::move(*body));
                    }
                }
            }
            if (c.closeAfterSend && c.out.empty())
                c.dead = true;
        }
        // Goes backwards, so that erasing one entry does not shift those still to be looked at.
        for (size_t i = connections.size(); i-- > 0;) {
            if (connections[i]->dead) {
                ::close(connections[i]->fd);
                connections.erase(connections.begin() + static_cast<long>(i));
            }
        }
    }
}

} // namespace corvel::peer
