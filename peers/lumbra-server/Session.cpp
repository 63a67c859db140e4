/*
 * Answers one client's requests through two channels whose links hand over text instead of
 * touching a socket. OnPacket reads the command word on the main channel, then either passes the
 * same text to the running game's channel and steps the game, or dispatches it to a handler. A
 * handler starts its reply with Answer, adds tags with Put and ends with Finish, which applies the
 * script and sends. Login sets the account that the later handlers dereference. A restorable round
 * cut after its bet is stored, and the next start of that module plays it back.
 */
#include "peers/lumbra-server/Session.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/Link.h"
#include "lumbra/framework/ModuleParams.h"
#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/mainclient/wire/PacketHeader.h"

namespace lumbra::peer {

namespace {

// The channel's transport: the answer's text is kept for the script to shape.
class AnswerLink : public Link {
public:
    explicit AnswerLink(std::string& out) : composed(out) { state = 1; }
    int Send(const char* data, std::size_t length) override
    {
        // The length counts the trailing NUL. Zero is refused because length - 1 would wrap round
        // to a huge size.
        if (length < 1)
            return 0;
        composed.assign(data, length - 1); // without its NUL
        return 1;
    }
    int NotifyExit() override { return 1; }
    void Flush() override {}
    int IsIdle() override { return 1; }
    void Ignore(int) override {}

private:
    // Refers to the Session's string: Finish clears it, sends, then takes the text from it.
    std::string& composed;
};

// The game server's transport: its packets go out as they are.
class GameLink : public Link {
public:
    explicit GameLink(std::function<void(Outgoing)>& s) : send(s) { state = 1; }
    int Send(const char* data, std::size_t length) override
    {
        if (length < 1)
            return 0;
        Outgoing o;
        o.text.assign(data, length - 1);
        send(std::move(o));
        return 1;
    }
    int NotifyExit() override { return 1; }
    void Flush() override {}
    int IsIdle() override { return 1; }
    void Ignore(int) override {}

private:
    // A reference to the Session's function, not a copy, so the link must not be used after the
    // Session has gone.
    std::function<void(Outgoing)>& send;
};

// Steps a server takes at most for one packet; a server answers within a few.
constexpr int kStepsPerPacket = 64;
// Orders the account log shows at most.
constexpr int kOrderLogMost = 200;
// The cashier's module id.
constexpr const char* kCashierModule = "CASH";

std::string TextOf(const TagList& list)
{
    return list.ToText().value_or("");
}

// The answer with the script's changes to its tags.
std::string Reshape(const std::string& text, const Rule& r)
{
    // The tags are copied in order into a new list. With "fail Busy", an answer of "ok" becomes
    // "failed" and ERRORMSG Busy is added, while its other tags stay as they are.
    TagList in;
    in.FromText(text.c_str());
    TagList out;
    bool errorSet = false;
    for (const TagCell* c = in.Head(); c; c = c->Next()) {
        const std::string tag = c->Tag() ? c->Tag() : "";
        std::string value = c->Value() ? c->Value() : "";
        // Tags are compared with their exact case, and each occurrence of the omitted one is
        // dropped.
        if (r.action == Rule::Omit && tag == r.text)
            continue;
        if (r.action == Rule::Command && tag == "command")
            value = r.text;
        if (r.action == Rule::Fail && tag == "answer")
            value = "failed";
        if (r.action == Rule::Fail && tag == "ERRORMSG") {
            value = r.text;
            errorSet = true;
        }
        out.Add(tag.c_str(), value.c_str());
    }
    // A successful answer has no ERRORMSG to overwrite, so one is appended; an answer that had
    // already failed got its text replaced in the loop.
    if (r.action == Rule::Fail && !errorSet)
        out.Add("ERRORMSG", r.text.c_str());
    return TextOf(out);
}

std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for the negative values a plain char above 127 can
    // have.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file of this process's own for a saved game's records while they are read.
std::string TemporaryFile()
{
    // The process id separates server processes and the counter separates files within one, so two
    // sessions do not share a file.
    static std::atomic<unsigned> next{0};
    return (std::filesystem::temp_directory_path() /
            ("lumbra-server-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".sav"))
        .string();
}

std::string Amount(double v)
{
    // The format gives six decimals: 12.5 becomes "12.500000".
    char text[64];
    std::snprintf(text, sizeof text, "%lf", v);
    return text;
}

} // namespace

Session::Session(Store& s, const Config& c, std::function<void(Outgoing)> sendFn)
    : store(s), config(c), send(std::move(sendFn)), services(s, c.seed), pinState(0x2545F491u)
{
    // Both links keep references into this object, so a Session must stay where it was built.
    channel.SetLink(std::make_unique<AnswerLink>(composed));
    gameChannel.SetLink(std::make_unique<GameLink>(send));
    services.limits = c.limits;
    // The server answers BEGINPLAY: a round begins, and its logs start again.
    services.onRoundStart = [this] {
        // The finished round's bet must not make a later cut look like one with a stake, and its
        // logged packets must not be replayed into the new round.
        betPlaced = false;
        if (playback)
            playback->ResetPlaybackLogs();
    };
}

Session::~Session()
{
    // A lost connection reaches the game only through this destructor, so this is where a round
    // still open is saved or noted.
    EndGameAbnormally();
}

void Session::OnPacket(std::string_view text)
{
    // A string_view need not end in a NUL, and the parsers below take a C string.
    const std::string copy(text);
    // A heartbeat is taken and dropped by the channel itself: no answer, only the log.
    if (!channel.Receive(copy.c_str()) || !channel.Poll()) {
        // The channel keeps nothing of a packet it did not accept, so the text is parsed again
        // just to recognise a heartbeat for the log.
        TagList seen;
        seen.FromText(copy.c_str());
        const TagCell* cell = seen.Find("command");
        if (log && cell && cell->Value() && Lower(cell->Value()) == "heartbeat")
            log("HEARTBEAT");
        return;
    }
    const TagCell* cell = channel.In().Find("command");
    // Copied, since the cell belongs to the channel's packet, which is released further down while
    // the word is still needed.
    const std::string command = cell && cell->Value() ? cell->Value() : "";
    if (log)
        log(command.empty() ? "(no command)" : command);
    // Kept in a member because Finish later matches the script's rules against the request's word,
    // not against the answer's.
    current = Lower(command);
    // A module's packets go to its server until it ends or the balance is asked for.
    if (game && current == "getaccountsum")
        EndGameAbnormally();
    if (game) {
        // ENDPLAY and CLIENTEXIT close the round.
        if (current == "endplay" || current == "clientexit")
            betPlaced = false;
        // The game's channel parses the text anew, so the main one can let go of it. The bet is
        // marked only after StepGame, because its steps can end the game or begin a round, and
        // both clear the mark.
        channel.ReleasePacket();
        if (gameChannel.Receive(copy.c_str()))
            StepGame();
        // The card games take a round's bet with FIRSTDEAL. From its answer on (played
        // back or not) the round has a stake to continue or forfeit; a round cut before
        // it drew nothing from the account, and the player only gets the note.
        if (game && current == "firstdeal")
            betPlaced = true;
        // A game's request gets the script's messages after its answer.
        for (const Rule& r : config.rules)
            if (r.action == Rule::AsyncMsg && (r.command == "*" || r.command == current))
                PushAsyncMessage(r);
        return;
    }
    Dispatch(command);
    // Released only now: the handlers read their tags from channel.In() while Dispatch runs.
    channel.ReleasePacket();
}

// Starts the answer and leaves it open, so a handler can add tags before Finish. The caller
// chooses the spelling of the command, which differs in case between answers. The default error
// text replaces a null pointer only; an empty string is passed on as it is.
void Session::Answer(const char* command, bool ok, const char* error)
{
    channel.BeginPacket();
    channel.Out().Clear();
    channel.AddCommand(command);
    channel.AddAnswer(ok ? "ok" : "failed");
    if (!ok) {
        channel.AddTag("ERRORMSG");
        channel.SetValue(error ? error : "Request failed");
    }
}

void Session::Finish()
{
    // Cleared first, so that if the link is handed nothing, the previous answer is not sent a
    // second time.
    composed.clear();
    channel.Send();
    Outgoing answer;
    answer.text = composed;
    // Rules apply in script order, each to the result of the ones before. A "raw" after a "fail"
    // replaces the failed answer altogether, while a "fail" after a "raw" parses the raw text as
    // tags and changes those.
    for (const Rule& r : config.rules) {
        if (r.command.empty() || (r.command != "*" && r.command != current))
            continue;
        switch (r.action) {
        // Sent at once, while the answer is still being shaped, so the message is queued ahead of
        // it and is not held back by the answer's own delay.
        case Rule::AsyncMsg:
            PushAsyncMessage(r);
            break;
        case Rule::Fail:
        case Rule::Command:
        case Rule::Omit:
            answer.text = Reshape(answer.text, r);
            break;
        case Rule::Raw:
            answer.text = r.text;
            break;
        case Rule::Header:
            answer.header = r.text;
            break;
        // The last matching delay wins: rules of 100 and 300 give 300, not 400.
        case Rule::Delay:
            answer.delayMs = r.number;
            break;
        case Rule::Close:
            answer.close = true;
            break;
        }
    }
    // A closing answer carries no text, whatever the other rules made of it. Messages already
    // pushed still go out before the close.
    if (answer.close)
        answer.text.clear();
    send(std::move(answer));
}

void Session::PushAsyncMessage(const Rule& rule)
{
    // Built in a list of its own and sent directly, so the channel is left alone and no rule is
    // applied to the message, not even the "*" rule that caused it.
    TagList push;
    push.Add("command", "ASYNCMSG");
    push.Add("message", rule.text.c_str());
    Outgoing o;
    o.text = TextOf(push);
    send(std::move(o));
}

// Fetches a request's tag as text of at most max bytes. A tag without a value counts as missing,
// whereas an empty value passes, so callers that need content check for it themselves. With max 4,
// "abcd" passes and "abcde" fails. The error is written only on failure, which lets callers chain
// calls with && and report the first problem.
bool Session::TagText(const char* tag, std::size_t max, std::string& out, std::string& error)
{
    const TagCell* cell = channel.In().Find(tag);
    if (!cell || !cell->Value()) {
        error = std::string("Missing ") + tag;
        return false;
    }
    out = cell->Value();
    if (out.size() > max) {
        error = std::string("Value of ") + tag + " too long";
        return false;
    }
    return true;
}

// The requests that need a login, with their answer words.
const Session::Request Session::kLoggedIn[] = {
    {"getaccountsum", "getaccountsum", &Session::AccountSum},
    {"getsavedgamename", "getsavedgamename", &Session::SavedGameName},
    {"removesavedgame", "removesavedgame", &Session::RemoveSavedGame},
    {"runmodule", "runmodule", nullptr},
    {"getuser", "GETUSER", &Session::GetUser},
    {"updateuser", "UPDATEUSER", &Session::UpdateUser},
};

// The cashier's.
const Session::Request Session::kCashiers[] = {
    {"getaccountinfo", "GETACCOUNTINFO", &Session::AccountInfo},
    {"getordertypeinfo", "GETORDERTYPEINFO", &Session::OrderTypeInfo},
    {"getcreditcardinfo", "GETCREDITCARDINFO", &Session::CardInfo},
    {"requestsecuritycode", "REQUESTSECURITYCODE", &Session::SecurityCode},
    {"getorderlog", "GETORDERLOG", &Session::OrderLog},
    {"deposit", "DEPOSIT", &Session::Deposit},
    {"withdraw", "WITHDRAW", &Session::Withdraw},
    {"endmodule", "ENDMODULE", &Session::EndModule},
};

void Session::Dispatch(const std::string& command)
{
    // Matching uses the lower-case word, but the original spelling is kept: it selects the kind of
    // "runmodule" and is echoed for an unknown command.
    const std::string word = Lower(command);
    if (word == "ping") {
        Answer("ping", true);
        return Finish();
    }
    if (word == "listmodules")
        return ListModules();
    if (word == "getlicense") {
        Answer("GETLICENSE", true);
        Put("LICENSE", config.licence);
        return Finish();
    }
    if (word == "newuser")
        return NewUser();
    if (command == "LOGIN" || word == "login")
        return Login();
    const Request* r = nullptr;
    bool cashiers = false;
    for (const Request& k : kLoggedIn)
        if (word == k.word)
            r = &k;
    for (const Request& k : kCashiers)
        if (word == k.word) {
            r = &k;
            cashiers = true;
        }
    // Tested before the cashier's state, so without a login a cashier's request fails with "Not
    // logged in" under its own answer word, and the handlers below can rely on account being set.
    if (r && !account) {
        Answer(r->answer, false, "Not logged in");
        return Finish();
    }
    // The cashier's requests outside its module session are unknown here, as a game's are
    // outside its own.
    if (cashiers && !cashierOpen)
        r = nullptr;
    if (r) {
        // "runmodule" continues a saved game; "RUNMODULE" (any other case) starts the chosen one.
        if (word == "runmodule")
            return RunModule(command == "runmodule");
        // The "runmodule" entry has a null handler and has returned above; the other entries all
        // have one, so the pointer can be called.
        return (this->*(r->handler))();
    }
    Answer(command.empty() ? "unknowncommand" : command.c_str(), false, "Unknown command");
    Finish();
}

void Session::ListModules()
{
    Answer("listmodules", true);
    for (const ModuleEntry& m : config.modules) {
        // The answer is one flat list: four tags in a fixed order for a module, then a "url" for
        // each of its addresses. The next "module" tag marks where another group begins.
        const std::pair<const char*, const std::string*> group[] = {{"module", &m.id},
                                                                    {"fullname", &m.fullName},
                                                                    {"currentversion", &m.currentVersion},
                                                                    {"requiredversion", &m.requiredVersion}};
        for (const auto& [tag, value] : group)
            Put(tag, *value);
        for (const std::string& url : m.urls)
            Put("url", url);
    }
    Finish();
}

void Session::NewUser()
{
    Account a;
    std::string password, error;
    bool ok =
        TagText("login", kLoginMax, a.login, error) && TagText("password", kPasswordMax, password, error);
    // The loop stops at the first field that is missing or too long, keeping that field's error.
    // These fields may be empty; only the login name and password may not.
    for (std::size_t i = 0; ok && i < kUserFieldCount; ++i)
        ok = TagText(kUserFields[i].tag, kUserFields[i].max, a.fields[i], error);
    if (ok && (a.login.empty() || password.empty())) {
        ok = false;
        error = "Login name and password are required";
    }
    if (ok && store.ByLogin(a.login)) {
        ok = false;
        error = "Login name already in use";
    }
    if (ok) {
        // A PIN of nine digits from a generator of the connection's own.
        char pin[16];
        // The unsigned product wraps by design. The lowest bit, which merely alternates in such a
        // generator, is shifted out, and the remainder fits nine digits: 42 gives "000000042".
        pinState = pinState * 1103515245u + 12345u;
        std::snprintf(pin, sizeof pin, "%09u", (pinState >> 1) % 1000000000u);
        a.pin = pin;
        a.balance = config.openingBalance;
        // The store can still refuse the account after the check above. Success does not log the
        // new user in, since account is left as it was.
        if (!store.AddAccount(a, password)) {
            ok = false;
            error = "Login name already in use";
        }
    }
    Answer("NEWUSER", ok, error.c_str());
    Finish();
}

void Session::Login()
{
    std::string user, password, error;
    std::optional<Account> a;
    if (TagText("USER", kLoginMax, user, error) && TagText("PASSWORD", kPasswordMax, password, error))
        a = store.CheckLogin(user, password);
    // Missing tags, an unknown name and a wrong password share one message, so the text in error
    // is not used. A failed attempt leaves an earlier login in place.
    if (!a) {
        Answer("LOGIN", false, "Wrong login name or password");
        return Finish();
    }
    // Dispatch is not reached while a game runs, so a second login cannot change the account under
    // an open round.
    account = a->id;
    Answer("LOGIN", true);
    // A module that ended abnormally last time with nothing at stake: the player's note.
    if (const auto module = store.TakeAbnormalEndNote(*account)) {
        Put("module", *module);
        Put("fakemodule", *module);
    }
    Finish();
}

void Session::AccountSum()
{
    // The main client asks for the balance once a module has left.
    cashierOpen = false;
    // An empty result means the account is not there. The error text handed to Answer has an
    // effect only in that case.
    const auto balance = store.Balance(*account);
    Answer("getaccountsum", balance.has_value(), "No such account");
    if (balance) {
        Put("accountsum", Amount(*balance));
    }
    Finish();
}

void Session::SavedGameName()
{
    Answer("getsavedgamename", true);
    // Having no saved game is not a failure: the answer is still "ok", and only the absence of the
    // "module" tag tells the client.
    if (const auto saved = store.SavedGame(*account)) {
        Put("module", saved->first);
    }
    Finish();
}

void Session::RemoveSavedGame()
{
    std::string module, error;
    bool ok = TagText("module", 47, module, error);
    if (ok) {
        // What the interrupted round had at stake is forfeited before its records go.
        const auto saved = store.SavedGameOf(*account, module);
        const ModuleParams* params = FindModuleParams(module.c_str());
        if (saved && params && params->serverTag) {
            // The account is set before the game server is made, so that what the forfeit does
            // falls on this player.
            services.SetAccount(*account);
            if (auto forfeit = MakeGameServer(params->serverTag, services);
                forfeit && forfeit->Restorable()) {
                // A game server loads from a file, so the stored bytes are written to a temporary
                // one. This server exists only to load the round and remove it, and never gets a
                // channel.
                const std::string file = TemporaryFile();
                if (WriteFileReplacing(
                        file.c_str(),
                        std::span(reinterpret_cast<const uint8_t*>(saved->data()), saved->size())) &&
                    forfeit->Load(UserId(), file.c_str()) == 0)
                    forfeit->Remove(UserId());
                std::filesystem::remove(file);
            }
        }
        // The records go even if the forfeit could not be carried out, and the store's result
        // alone decides the answer.
        ok = store.RemoveSavedGame(*account, module);
    }
    Answer("removesavedgame", ok, error.c_str());
    Finish();
}

void Session::GetUser()
{
    const auto a = store.ById(*account);
    Answer("GETUSER", a.has_value(), "No such account");
    if (a) {
        Put("pin", a->pin);
        // The index ties the two arrays together: fields[i] belongs to kUserFields[i], here as in
        // NewUser and UpdateUser.
        for (std::size_t i = 0; i < kUserFieldCount; ++i) {
            Put(kUserFields[i].tag, a->fields[i]);
        }
    }
    Finish();
}

void Session::UpdateUser()
{
    // Changes are made to this copy and reach the store in one call at the end, so a request that
    // fails any check leaves the account untouched.
    auto a = store.ById(*account);
    std::string password, oldPassword, login, error;
    bool ok = a.has_value();
    for (std::size_t i = 0; ok && i < kUserFieldCount; ++i)
        ok = TagText(kUserFields[i].tag, kUserFields[i].max, a->fields[i], error);
    ok = ok && TagText("login", kLoginMax, login, error) &&
         TagText("password", kPasswordMax, password, error) &&
         TagText("oldpassword", kPasswordMax, oldPassword, error);
    if (ok && !store.PasswordMatches(*account, oldPassword)) {
        ok = false;
        error = "Wrong password";
    }
    // An empty or unchanged login name keeps the present one. Skipping the lookup for the same
    // name matters, as it would find this very account and report the name as taken.
    if (ok && !login.empty() && login != a->login) {
        if (store.ByLogin(login)) {
            ok = false;
            error = "Login name already in use";
        } else {
            a->login = login;
        }
    }
    if (ok && password.empty()) {
        ok = false;
        error = "Login name and password are required";
    }
    // An empty new password was refused above, so the store is given an empty string only when the
    // password is unchanged.
    if (ok && !store.UpdateAccount(*a, password == oldPassword ? std::string() : password)) {
        ok = false;
        error = "The account could not be stored";
    }
    Answer("UPDATEUSER", ok, error.c_str());
    Finish();
}

void Session::RunModule(bool saved)
{
    std::string module, error;
    // The two kinds of request also spell the tag differently: "module" to continue, "MODULE" to
    // start.
    bool ok = TagText(saved ? "module" : "MODULE", 47, module, error);
    bool listed = false;
    // "MAIN" may be in the configured list, but it cannot be started as a module.
    for (const ModuleEntry& m : config.modules)
        listed = listed || (m.id == module && m.id != "MAIN");
    if (ok && !listed) {
        ok = false;
        error = "No such module";
    }
    if (ok)
        runningModule = module;
    // Set on each request, so starting another module, or failing to start one, also closes the
    // cashier.
    cashierOpen = ok && module == kCashierModule;
    Answer("runmodule", ok, error.c_str());
    // The answer must leave before StartGame, whose first steps may already send game packets to
    // the client.
    Finish();
    const ModuleParams* params = ok ? FindModuleParams(module.c_str()) : nullptr;
    if (params && params->serverTag && *params->serverTag)
        StartGame(module, params->serverTag);
}

// Sets up the game server, its channel and, where the game can be restored, the logs that make
// saving possible. If no server exists for the tag, game stays null and later packets go to
// Dispatch as usual.
void Session::StartGame(const std::string& module, const char* serverTag)
{
    StopGame();
    services.SetAccount(*account);
    game = MakeGameServer(serverTag, services);
    gameChannel.Init();
    gameTag = serverTag;
    if (!game)
        return;
    // A game that cannot be restored gets no playback, which is why EndGameAbnormally can only
    // leave a note for it.
    if (game->Restorable()) {
        PlaybackHooks hooks;
        // The file name playback passes is ignored; the records are read from savedFile. The test
        // for game covers a hook called after the game has stopped.
        hooks.gameServerLoad = [this](int32_t userId, const char*) {
            return game ? game->Load(userId, savedFile.c_str()) : -1;
        };
        hooks.gameServerRemove = [this](int32_t userId) {
            if (game)
                game->Remove(userId);
        };
        hooks.infoBox = [this](const char* text) {
            std::string line = text ? text : "";
            for (char& ch : line)
                ch = ch == '\n' ? ' ' : ch;
            if (log)
                log("saved game: " + line);
        };
        // A non-empty name also tells StopGame that there is a file to remove.
        savedFile = TemporaryFile();
        playback = std::make_unique<Playback>(std::move(hooks), savedFile);
        // Installed before the restore, so the channel is already tied to playback when the stored
        // packets are run through it.
        playback->InstallPlaybackHooks(gameChannel, playbackClient);
        // A round this module left open is played back to where it stopped, then on.
        if (const auto saved = store.SavedGameOf(*account, module)) {
            if (WriteFileReplacing(savedFile.c_str(),
                                   std::span(reinterpret_cast<const uint8_t*>(saved->data()), saved->size())))
                playback->TryRestore(serverTag, gameChannel, UserId());
            // After a successful restore playback is active and the stored copy is kept for now;
            // StepGame removes it once the replay has finished.
            if (!Replaying()) {
                // Records that cannot be played back are dropped, as a module drops them.
                store.RemoveSavedGame(*account, module);
            }
        }
    }
    // Steps without waiting for a client's packet: a replay makes its first progress here, and a
    // server that speaks first can do so.
    StepGame();
}

bool Session::Replaying() const
{
    return playback && playback->packetPlaybackServer.IsActive();
}

// Drops the game without saving anything, so a caller that wants the round kept must save it
// before this call.
void Session::StopGame()
{
    game.reset();
    playback.reset();
    betPlaced = false;
    if (!savedFile.empty()) {
        // The error_code form does not throw if removal fails. ~Session comes through here, and an
        // exception leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove(savedFile, ignored);
        savedFile.clear();
    }
}

// Decides what a cut leaves behind. A round being replayed keeps its stored records, a restorable
// round with a bet is saved, and anything else leaves a note that the next login reports. StopGame
// comes last because saving reads the game, the logs and the channel.
void Session::EndGameAbnormally()
{
    if (!game || !account)
        return;
    if (Replaying()) {
        // Cut while its round was being played back: the saved game stays as it was.
    } else if (playback && betPlaced) {
        SaveOpenRound();
    } else {
        store.NoteAbnormalEnd(*account, runningModule);
    }
    StopGame();
}

// Writes the open round as a run of records, one after another: the mode, the button log, the
// packet log, the channel's state and the game's own record. Each log is preceded by its count.
// The channel must be as the cut left it, since its contents and flags are part of what is stored.
void Session::SaveOpenRound()
{
    const int32_t userId = UserId();
    const char* tag = gameTag.c_str();
    std::string records;
    auto add = [&](const char* name, int32_t index, std::span<const uint8_t> data) {
        const auto r = EncodeDbRecord(userId, tag, name, index, data);
        records.append(reinterpret_cast<const char*>(r.data()), r.size());
    };
    auto number = [](int32_t v) {
        std::array<uint8_t, 4> b{};
        bytes::PutI32(b, 0, v);
        return b;
    };
    // The terminating NUL is stored with the text, so a two-character text takes three bytes.
    auto text = [](const TagList& list) {
        const std::string t = list.ToText().value_or("");
        return std::vector<uint8_t>(t.c_str(), t.c_str() + t.size() + 1);
    };
    // Mode 1 drops the client's request after the last logged answer: the one the cut
    // left held here unanswered, which the restored channel then answers. With none held,
    // the client's next request is the player's next move and goes to the restored server.
    add(kRecExistance, 0, number(gameChannel.IsHolding() ? 1 : 2));
    const auto& presses = playback->btnLogServer.events;
    // The count is capped before it is written, so it matches the number of records that follow.
    // Above kMaxLogRecords the entries from the front of the log are kept and the rest left out.
    const int32_t pressCount = static_cast<int32_t>(std::min<std::size_t>(presses.size(), kMaxLogRecords));
    add(kRecNumBtns, 0, number(pressCount));
    int32_t i = 0;
    for (auto it = presses.begin(); i < pressCount; ++it, ++i)
        add(kRecBtnLog, i, SerializeBtnLog(*it));
    const auto& packets = playback->packetLogServer.entries;
    const int32_t packetCount = static_cast<int32_t>(std::min<std::size_t>(packets.size(), kMaxLogRecords));
    add(kRecNumPcks, 0, number(packetCount));
    i = 0;
    for (auto it = packets.begin(); i < packetCount; ++it, ++i)
        add(kRecPktLog, i, EncodePacketLogEntry(*it));
    // The index tells the channel's parts apart: 0 and 1 are the outgoing and incoming lists as
    // text, 2 to 5 its flags as numbers.
    add(kRecComm, 0, text(gameChannel.Out()));
    add(kRecComm, 1, text(gameChannel.In()));
    add(kRecComm, 2, number(gameChannel.RecvJustInit()));
    add(kRecComm, 3, number(gameChannel.SendAllocated()));
    add(kRecComm, 4, number(gameChannel.RecvAllocated()));
    add(kRecComm, 5, number(gameChannel.WantToSleep()));
    add(game->RecordName().c_str(), 0, game->Record());
    // A failure gets no more than a log line, because the caller stops the game either way.
    if (!store.SaveGame(*account, runningModule, records) && log)
        log("saved game: the open round could not be stored");
}

namespace {

// One finite amount and nothing else.
bool ReadAmount(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "12.50" passes and "12x" fails at the x. The empty text needs its own test, as strtod would
    // return 0 with the end already reached; "inf", "nan" and an overflowing "1e999" fail as not
    // finite.
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// Both bounds are inclusive, and only the characters 0 to 9 count, whatever the locale.
bool Digits(const std::string& text, std::size_t low, std::size_t high)
{
    if (text.size() < low || text.size() > high)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// Belongs between Answer and Finish: the tag is appended first, and the value is then set on it.
void Session::Put(const char* tag, const std::string& value)
{
    channel.AddTag(tag);
    channel.SetValue(value.c_str());
}

void Session::AccountInfo()
{
    const auto balance = store.Balance(*account);
    Answer("GETACCOUNTINFO", balance.has_value(), "No such account");
    if (balance) {
        Put("ACCOUNTSUM", Amount(*balance));
        // Limits are named by position, so the order in kCashierLimitNames must match that of the
        // configured values.
        for (int i = 0; i < 6; ++i)
            Put(kCashierLimitNames[i], Amount(config.cashierLimits[i]));
    }
    Finish();
}

void Session::OrderTypeInfo()
{
    Answer("GETORDERTYPEINFO", true);
    for (const OrderType& t : config.orderTypes) {
        Put("type", t.key);
        for (int i = 0; i < 6; ++i)
            Put(kOrderLimitNames[i], Amount(t.limits[i]));
    }
    Finish();
}

void Session::CardInfo()
{
    const auto card = store.CardOnFile(*account);
    Answer("GETCREDITCARDINFO", card.has_value(), "No credit card on file");
    if (card) {
        Put("CARDTYPE", card->type);
        // The stored card has just its last four digits, so the twelve stars are fixed and do not
        // show the real number's length.
        Put("NUMBER", "************" + card->lastFour);
        Put("EXPDATE", card->expiry);
        Put("NAME", card->holder);
    }
    Finish();
}

void Session::SecurityCode()
{
    // A fresh seven-digit code, kept only as its hash; it goes to the player by mail.
    char code[16];
    // Leading zeroes are kept: 4211 becomes "0004211". Seven characters is also the most Order
    // accepts for the code.
    std::snprintf(code, sizeof code, "%07d", (services.Random() * 32768 + services.Random()) % 10000000);
    const bool ok = store.SetSecurityCode(*account, code);
    Answer("REQUESTSECURITYCODE", ok, "The security code could not be made");
    if (ok)
        Put("MESSAGE", "Your security code has been sent to the e-mail address of your account.");
    Finish();
}

void Session::OrderLog()
{
    // The cashier lists every record above the one before it: oldest first, and of the
    // newest as many as one packet holds.
    Answer("GETORDERLOG", true);
    // Starts from the head of the answer already built, so the sum below is compared with the
    // whole body and not with the records alone.
    std::size_t size = TextOf(channel.Out()).size() + 1; // with its NUL
    using Record = std::array<std::pair<const char*, std::string>, 7>;
    std::vector<Record> records;
    for (const Store::Order& o : store.Orders(*account, kOrderLogMost)) {
        const bool deposit = o.kind == "deposit";
        char amount[512];
        // A withdrawal is printed with its stored sign turned. The largest double needs 309 digits
        // before the point, so 512 bytes hold any amount.
        std::snprintf(amount, sizeof amount, "%.2f", deposit ? o.amount : -o.amount);
        Record r = {{{"orderid", std::to_string(o.id)},
                     {"date", o.date},
                     {"type", deposit ? "Deposit" : "Withdrawal"},
                     {"state", "Accepted"},
                     {"amount", amount},
                     {"service", "0.00"}, // no charge is taken
                     {"comment", o.type}}};
        // Each record is encoded once just to measure it, since the encoded text can differ in
        // length from the bare values.
        TagList text;
        for (const auto& [tag, value] : r)
            text.Add(tag, value.c_str());
        const std::size_t length = TextOf(text).size() + 1; // with the "&" before it
        // Stops at the first record that does not fit instead of trying smaller older ones, so the
        // log shown has no gaps.
        if (size + length > mainclient::kBodyMax)
            break;
        size += length;
        records.push_back(std::move(r));
    }
    // Collected in the store's order and added backwards, which puts the last one taken first.
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        for (const auto& [tag, value] : *r)
            Put(tag, value);
    Finish();
}

void Session::EndModule()
{
    // The cashier's last request: it leaves.
    cashierOpen = false;
    Answer("ENDMODULE", true);
    Finish();
}

void Session::Deposit()
{
    Order(true);
}

void Session::Withdraw()
{
    Order(false);
}

// Checks run in a fixed order, each guarded by ok, so the first failure supplies the message and
// the later steps are skipped. The order itself is stored only when they have all passed.
void Session::Order(bool deposit)
{
    const char* answer = deposit ? "DEPOSIT" : "WITHDRAW";
    std::string type, amountText, code, error;
    double amount = 0;
    bool ok = TagText("type", 20, type, error) && TagText("amount", 30, amountText, error);
    if (ok && (!ReadAmount(amountText, amount) || amount <= 0.0)) {
        ok = false;
        error = "The amount must be one number above 0";
    }
    const OrderType* t = nullptr;
    for (const OrderType& o : config.orderTypes)
        if (ok && Lower(o.key) == Lower(type))
            t = &o;
    // A deposit works with the "creditcard" type alone, in any case; a withdrawal takes any
    // configured type. Past this test t is set whenever ok is true.
    if (ok && (!t || (deposit && Lower(type) != "creditcard"))) {
        ok = false;
        error = "Unknown order type";
    }
    if (ok) {
        // Positions 1 and 2 bound a deposit, 4 and 5 a withdrawal. An upper limit of 0 means none.
        // With low 10, high 500 and most 0, an amount of 9.99 is refused, 500 passes and 500.01 is
        // refused.
        const double low = t->limits[deposit ? 1 : 4], high = t->limits[deposit ? 2 : 5];
        const double most = config.cashierLimits[deposit ? 4 : 5];
        if (amount < low || (high > 0 && amount > high) || (most > 0 && amount > most)) {
            ok = false;
            error = "The amount is outside the limits of the order type";
        }
    }
    // A deposit of exactly the limit needs no code. Zero does not switch this check off: since
    // amounts are above 0, it would ask for a code on each deposit.
    if (ok && deposit && amount > config.cashierLimits[0]) {
        ok = TagText("securitycode", 7, code, error) && store.SecurityCodeMatches(*account, code);
        if (!ok)
            error = "A valid security code is needed for this amount";
    }
    // Card details are read only while none are on file; later deposits use the stored card and
    // ignore these tags.
    if (ok && deposit && !store.CardOnFile(*account)) {
        Store::Card card;
        std::string number;
        ok = TagText("cardtype", 20, card.type, error) && TagText("number", 30, number, error) &&
             TagText("expdate", 4, card.expiry, error) && TagText("name", 30, card.holder, error);
        // The minimum of ten digits also guarantees that taking the last four below stays within
        // the number.
        if (ok && (!Digits(number, 10, 30) || !Digits(card.expiry, 4, 4) || card.holder.size() < 3)) {
            ok = false;
            error = "The card data is malformed";
        }
        if (ok) {
            card.lastFour = number.substr(number.size() - 4);
            // Stored before the order, so the card remains on file even if the order is then
            // refused.
            ok = store.SetCard(*account, card);
        }
    }
    int64_t order = 0;
    if (ok) {
        order = store.AddOrder(*account, deposit ? "deposit" : "withdrawal", t->key, amount);
        // A negative result is a refusal and not an order number; -8 is the one that stands for
        // too little money.
        if (order < 0) {
            ok = false;
            error = order == -8 ? "Not enough money on the account" : "The order could not be stored";
        }
    }
    Answer(answer, ok, error.c_str());
    if (ok) {
        Put("MESSAGE",
            (std::string(deposit ? "Deposit of $" : "Withdrawal of $") + Amount(amount) + " accepted."));
        Put("ORDERID", std::to_string(order));
    }
    Finish();
}

// Advances the game after a packet or at its start, up to the step limit. A replay longer than
// that resumes with the client's next packet; one that ends earlier leaves the remaining steps to
// the live game.
void Session::StepGame()
{
    for (int i = 0; i < kStepsPerPacket && game; ++i) {
        if (Replaying()) {
            playback->PacketPlaybackStep(gameChannel, UserId());
            // Removed only when the replay is complete: a connection cut before that leaves the
            // stored round to be played back again.
            if (!Replaying())
                store.RemoveSavedGame(*account, runningModule); // played back and restored
            continue;
        }
        // A non-zero result ends the game. StopGame clears the pointer, which also ends the loop.
        if (game->Step(gameChannel, UserId()) != 0)
            StopGame();
    }
}

} // namespace lumbra::peer
