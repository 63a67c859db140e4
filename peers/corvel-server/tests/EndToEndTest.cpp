// The Corvel servers end to end through the client's MessageProcessor, cipher and
// padding on, against a real corvel-server child.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/Frame.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "peers/common/PasswordHash.h"
#include "peers/common/testing/ServerProcess.h"
#include "peers/corvel-server/Store.h"
#include "peers/corvel-server/tests/DatabaseBytes.h"

using namespace corvel;

namespace {

// Ties the socket library's startup and cleanup to the life of the fixture. As the first member of
// EndToEnd it is built first and destroyed last.
struct Winsock {
    Winsock()
    {
        win::WSADATA d;
        win::WSAStartup(win::MAKEWORD(1, 1), &d);
    }
    ~Winsock() { win::WSACleanup(); }
};

// The order of the members matters: db and records are built from dir, and server, declared last,
// is destroyed first, while the directory with its database still exists.
struct EndToEnd : ::testing::Test {
    Winsock ws;
    corveltest::TempDir dir;
    std::string db = dir.File("corvel.db");
    std::string records = dir.File("VIRU.BMG");
    std::string version = VersionText();
    std::unique_ptr<peertest::ServerProcess> server;

    // Prepares both ends with matching data: bob in the server's database and bob in the client's
    // record file. add-user has run to its end before the server starts on the same database. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(
            peertest::RunToEnd({CORVEL_SERVER, "add-user", "--db", db, "--name", "bob", "--password", "pw1",
                                "--id", "1001", "--balance", "10000", "--mail", "Welcome back, bob"}),
            0);
        key_scheme::WriteInstalledRecordFile(records);
        // Must agree with the add-user call above: the same id, and the default key text, which
        // add-user takes when --key-text is not given.
        CRecordFile(records).Create("bob", "1001", "", key_scheme::kDefaultNewUserKey, "");
        // Each of these streams is a temporary that closes at the end of its statement, so the
        // files are complete before the server reads them.
        std::ofstream(dir.File("terms.txt")) << "The terms of play.";
        // Blanks separate the parts of a rule, so a blank inside a prefix is written as \x20: the
        // gaming prefix is "GO 3". It catches the second GO of TheWholeRoad, for game 3, and
        // leaves the first, for game 1, to the server. "wait 2" sets how many HOW polls are put
        // off.
        std::ofstream(dir.File("script")) << "# scripted answers\n"
                                             "ecash MONE195 message Hello from ecash\n"
                                             "ecash HOW wait 2 LOOKING UP CARD\n"
                                             "gaming GO\\x203 offer ABORT Update<URL dl/new><Comment now>\n"
                                             "casino HANGUP close\n";
        // The kind 0 in "1,0,3" is there to be left out: the test expects the list 1 and 3. A
        // fixed seed keeps the generated padding and materials the same from run to run.
        server = std::make_unique<peertest::ServerProcess>(std::vector<std::string>{
            CORVEL_SERVER, "--db", db, "--dispatcher", "0", "--casino", "0", "--gaming", "0", "--kinds",
            "1,0,3", "--terms", dir.File("terms.txt"), "--script", dir.File("script"), "--seed", "7", "--log",
            dir.File("received.log")});
        // One port line per role, though the command names three: the ecash and table ports fall
        // back to 0 and are printed too.
        ASSERT_EQ(server->ports.size(), 5u);
    }

    // Connects to a role's port and selects the shared "login" key, under which a conversation
    // starts; the tests switch keys from there. The checks are EXPECT because ASSERT can only be
    // used in a function that returns void.
    std::unique_ptr<MessageProcessor> Open(const char* role)
    {
        auto p = std::make_unique<MessageProcessor>("/NAME:bob /PATH:" + records);
        p->Connect("127.0.0.1", server->ports[role]);
        EXPECT_EQ(p->connected, 1) << role;
        EXPECT_EQ(p->SelectKey("login", 1), 1);
        return p;
    }

    // One request and its answer, both under whatever key p has selected at the time. A failure is
    // reported with the text that was sent, and the test goes on.
    std::string Ask(MessageProcessor& p, const std::string& text)
    {
        EXPECT_EQ(p.Send(text), 1) << text;
        std::string answer;
        EXPECT_EQ(p.Receive(answer), 1) << text;
        return answer;
    }
};

TEST_F(EndToEnd, TheWholeRoad)
{
    // Dispatcher: names the casino server.
    auto disp = Open("dispatcher");
    std::string a;
    // The dispatcher speaks first, so there is a Receive without a Send before it.
    ASSERT_EQ(disp->Receive(a), 1);
    EndpointAnswer d = DispatcherAnswer(a);
    ASSERT_EQ(d.kind, AnswerKind::Ok);
    EXPECT_EQ(d.address, "127.0.0.1");
    EXPECT_EQ(d.port, server->ports["casino"]);
    disp.reset();

    // Registration: a taken name, then a new one.
    {
        auto reg = Open("casino");
        UserInfo u;
        u.firstName = "Bob";
        u.userName = "bob";
        u.password = "x";
        // Someone who registers has no record in the client's file yet, so the key goes straight
        // into the cipher instead of through SelectKey. The server runs without --new-user-key, so
        // both sides use the default text.
        reg->cipher->SetKey(key_scheme::UserKeyBytes(key_scheme::kDefaultNewUserKey),
                            key_scheme::kUserKeyRounds);
        RegistrationResult r =
            RegistrationAnswer(Ask(*reg, RegistrationText(UserInfoRecord::Build(u).Bytes())));
        EXPECT_EQ(r.kind, AnswerKind::Abort);
        EXPECT_EQ(r.message, "Name taken");
    }
    {
        auto reg = Open("casino");
        UserInfo u;
        u.firstName = "Ann";
        u.userName = "ann";
        u.password = "pw2";
        reg->cipher->SetKey(key_scheme::UserKeyBytes(key_scheme::kDefaultNewUserKey),
                            key_scheme::kUserKeyRounds);
        RegistrationResult r =
            RegistrationAnswer(Ask(*reg, RegistrationText(UserInfoRecord::Build(u).Bytes())));
        ASSERT_EQ(r.kind, AnswerKind::Ok);
        EXPECT_FALSE(r.userId.empty());
        // The id goes into later texts and into the record file, so no padding blanks may cling to
        // it.
        EXPECT_EQ(r.userId.find(' '), std::string::npos);
    }

    // Casino login: one wrong password, then the right one; terms and mail.
    auto casino = Open("casino");
    ASSERT_EQ(casino->Send(AlphaText("1001", version)), 1);
    // The switch has to come between the two texts: ALPHA goes out under the "login" key, and once
    // it has named the user, the password and its answer travel under bob's own key.
    ASSERT_EQ(casino->SelectKey("bob", 2), 1);
    EndpointAnswer wrong = PasswordAnswer(Ask(*casino, "nope"));
    EXPECT_EQ(wrong.kind, AnswerKind::Refused);
    EXPECT_EQ(wrong.message, "Invalid password");
    // The second try uses the same connection: a wrong password here is Refused, not Abort, and
    // leaves the login open.
    EndpointAnswer pw = PasswordAnswer(Ask(*casino, "pw1"));
    ASSERT_EQ(pw.kind, AnswerKind::Ok);
    EXPECT_EQ(pw.address, "127.0.0.1");
    EXPECT_EQ(pw.port, server->ports["gaming"]);
    ASSERT_TRUE(key_scheme::IsMaterial(pw.rest)) << pw.rest;
    // The material goes into field 3 of bob's record, from which SelectKey("bob", 3) makes the
    // session key for GO below.
    ASSERT_EQ(casino->recordFile->UpdateField("bob", pw.rest, 3), 1);
    // The number is an offset into the terms. The text is 18 characters long, so asking from 18 on
    // gives nothing but padding, which is how a client sees the end.
    EXPECT_EQ(Ask(*casino, GetTermsText(0)).substr(0, 18), "The terms of play.");
    EXPECT_EQ(std::string(corvel::TrimRight(Ask(*casino, GetTermsText(18)))), "");
    EXPECT_EQ(std::string(corvel::TrimRight(Ask(*casino, CheckMailText()))), "Welcome back, bob");
    // The first CHECKMAIL marked the mail delivered, so asking again brings nothing.
    EXPECT_EQ(std::string(corvel::TrimRight(Ask(*casino, CheckMailText()))), "");
    casino.reset();

    // Gaming: the game list under the "login" key, then GO under the session key.
    auto gaming = Open("gaming");
    GameListResult g = GameList(Ask(*gaming, GamingHelloText("1001", version)));
    ASSERT_TRUE(g.ok);
    // --game-port was not given, so the list must carry the port the system picked, not the 0 that
    // was asked for.
    EXPECT_EQ(g.gamePort, server->ports["table"]);
    EXPECT_EQ(g.kinds, (std::vector<int>{1, 3}));
    ASSERT_EQ(gaming->SelectKey("bob", 3), 1);
    EXPECT_TRUE(GoAnswer(Ask(*gaming, GoText(1, 1998, 3, 5, 123456))).allowed);
    // This one hits the "GO 3" rule of the script, so the answer is the offer in place of a
    // permission.
    GoResult offer = GoAnswer(Ask(*gaming, GoText(3, dir.File("missing.exe"))));
    EXPECT_FALSE(offer.allowed);
    EXPECT_EQ(offer.offer.substr(0, 24), "ABORT Update<URL dl/new>");
    gaming.reset();

    // Ecash: a wrong password first.
    {
        auto bad = Open("casino");
        bad->Send("CONNECT 1001" + version);
        bad->SelectKey("bob", 2);
        EXPECT_EQ(Ask(*bad, "nope").substr(0, 22), "ABORT Invalid password");
    }
    auto ecash = Open("casino");
    ASSERT_EQ(ecash->Send("CONNECT 1001" + version), 1);
    ASSERT_EQ(ecash->SelectKey("bob", 2), 1);
    std::string ok = Ask(*ecash, "pw1");
    ASSERT_EQ(ok.substr(0, 3), "OK,");
    // The ecash material has a field of its own, 1, beside the casino's field 3, so the two
    // sessions do not overwrite each other's key.
    ASSERT_EQ(ecash->recordFile->UpdateField("bob", ok.substr(3), 1), 1);
    ASSERT_EQ(ecash->SelectKey("bob", 1), 1);
    // At least 258, the size of the record, since padding may follow it.
    EXPECT_EQ(Ask(*ecash, "RETRIEVE").size() >= 258, true);
    std::string state = Ask(*ecash, "MONE195");
    EcashAccountState s;
    EXPECT_TRUE(s.Load(state));
    // The scripted message comes in addition to the real answer: Receive puts it in serverMessage
    // and still returns the state, which loaded above.
    EXPECT_EQ(ecash->serverMessage.substr(0, 16), "Hello from ecash");
    PaymentTexts p = PaymentTexts::BuiltIn({});
    EXPECT_EQ(p.Load(Ask(*ecash, "MONE196")), 15);
    EXPECT_EQ(p.Text(0).substr(0, 8), "Pay to: ");
    EXPECT_EQ(corvel::LeadingNumber(Ask(*ecash, "ACCNT")), 10000);

    // A deposit: WAIT, WAIT, then OK with the new balance.
    ASSERT_EQ(ecash->Send(EcashRequest(111, {std::to_string(AmountToCents("25.00")), "1234"})), 1);
    PollAnswer w1 = ReadPollAnswer(Ask(*ecash, "HOW"));
    EXPECT_EQ(w1.kind, PollAnswer::Wait);
    EXPECT_EQ(w1.text, "LOOKING UP CARD");
    EXPECT_EQ(ReadPollAnswer(Ask(*ecash, "HOW")).kind, PollAnswer::Wait);
    // The script's two waits are used up, so the third HOW gets the result of the deposit itself.
    PollAnswer done = ReadPollAnswer(Ask(*ecash, "HOW"));
    ASSERT_EQ(done.kind, PollAnswer::Approved);
    EXPECT_EQ(done.balanceCents, 12500);
    EXPECT_EQ(done.text, "Approved (by your PC)");
    {
        std::string error;
        // A second Store on the file of the running server shows that the new balance has reached
        // the database and is not just held in the server's memory.
        auto store = peer::Store::Open(db, error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->UserById("1001")->cents, done.balanceCents);
    }
    std::string st = Ask(*ecash, "MONE117");
    EXPECT_EQ(st.substr(0, 10), "MONE413001");
    // The single booking starts after "MONE413" and the count "001", at 10. Its amount is a
    // right-aligned field of ten from 7 + 3 + 10 + 18 = 38, and the kind follows at 48.
    EXPECT_EQ(st.substr(7 + 3 + 10 + 18, 10), "      2500");
    EXPECT_EQ(st[7 + 3 + 10 + 28], 'D');
    std::string summary = Ask(*ecash, "MONE118");
    EXPECT_EQ(summary.substr(0, 17), "MONE414     12500");
    // The password in this record stays empty. The login with "pw1" further down still works, so
    // such an UPDATE leaves the password alone.
    UserInfo changed;
    changed.firstName = "Robert";
    EXPECT_EQ(Ask(*ecash, "UPDATE " + UserInfoRecord::Build(changed).Bytes()).substr(0, 2), "OK");
    EXPECT_EQ(UserInfoRecord::FromAnswer(Ask(*ecash, "RETRIEVE")).Get(UserInfoRecord::FirstName), "Robert");
    ecash.reset();

    // A close in mid-answer fails the read and the link.
    auto hang = Open("casino");
    hang->Send(AlphaText("1001", version));
    hang->SelectKey("bob", 2);
    ASSERT_EQ(PasswordAnswer(Ask(*hang, "pw1")).kind, AnswerKind::Ok);
    // The script's close rule answers this text by dropping the connection, so Receive must fail
    // and also clear connected.
    hang->Send("HANGUP");
    std::string part;
    EXPECT_EQ(hang->Receive(part), 0);
    EXPECT_EQ(hang->connected, 0);

    EXPECT_EQ(server->Stop(), 0); // SIGTERM ends it cleanly

    // The log: a line per text with its role, registrations by name, no password.
    std::ifstream in(dir.File("received.log"));
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"casino REGISTER ann Ann \n", "casino ALPHA 1001 2.20 32-bit UNKNOWN\n",
                             "casino <password>\n", "casino CHECKMAIL\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    for (const char* secret : {"pw1", "pw2", "nope"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(EndToEnd, UnknownFirstFramesCloseAndReportsAreStored)
{
    auto junk = Open("casino");
    junk->cipherOn = 0; // goes out clear: deciphers to nothing the server knows
    junk->Send("HELLO THERE");
    std::string a;
    EXPECT_EQ(junk->Receive(a), 0);

    auto unknown = Open("casino");
    unknown->Send(AlphaText("9999", version));
    unknown->SelectKey("bob", 2);
    // An unknown id is refused only after the password, and with Abort, where a wrong password
    // gets Refused. bob's record holds the default key text, and the answer is readable under it.
    EndpointAnswer refused = PasswordAnswer(Ask(*unknown, "pw1"));
    EXPECT_EQ(refused.kind, AnswerKind::Abort);
    EXPECT_EQ(refused.message, "Unknown user");

    auto report = Open("casino");
    report->Send(GammaText("1001 it crashed"));
    // Closes the connection straight after sending: a report gets no answer, so nothing tells the
    // client when it is stored.
    report.reset();
    std::string error;
    auto store = peer::Store::Open(db, error);
    ASSERT_TRUE(store);
    // The server stores the report in its own time, so the test looks into the shared database up
    // to 200 times, 5 ms apart, about a second in all.
    for (int i = 0; i < 200 && store->ReportCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(store->ReportCount(), 1);
}

// Passwords chosen with characters no hash text holds, so a find cannot hit by chance.
TEST_F(EndToEnd, TheDatabaseHoldsNoClearPassword)
{
    ASSERT_EQ(peertest::RunToEnd({CORVEL_SERVER, "add-user", "--db", db, "--name", "carol", "--password",
                                  "Add-User:Secret", "--id", "2002"}),
              0);
    auto casino = Open("casino");
    ASSERT_EQ(casino->Send(AlphaText("2002", version)), 1);
    ASSERT_EQ(casino->SelectKey("bob", 2), 1); // carol has bob's key text: the default
    EXPECT_EQ(PasswordAnswer(Ask(*casino, "Add-User:Secret")).kind, AnswerKind::Ok);
    casino.reset();

    UserInfo dana;
    dana.firstName = "Dana";
    dana.city = "Springfield";
    dana.userName = "dana";
    dana.password = "Reg-Pw!";
    dana.email = "dana@example.test";
    std::string id;
    {
        auto reg = Open("casino");
        reg->cipher->SetKey(key_scheme::UserKeyBytes(key_scheme::kDefaultNewUserKey),
                            key_scheme::kUserKeyRounds);
        RegistrationResult r =
            RegistrationAnswer(Ask(*reg, RegistrationText(UserInfoRecord::Build(dana).Bytes())));
        ASSERT_EQ(r.kind, AnswerKind::Ok);
        id = r.userId;
    }
    // dana registered under the default key text, so her record gets the same one;
    // SelectKey("dana", 2) in the login below depends on it.
    CRecordFile(records).Create("dana", id, "", key_scheme::kDefaultNewUserKey, "");
    // The ecash login with a password; the first answer, and the session on success.
    auto ecashLogin = [&](const std::string& password, std::string& answer) {
        auto p = Open("casino");
        p->Send("CONNECT " + id + version);
        p->SelectKey("dana", 2);
        answer = Ask(*p, password);
        // After a refusal the record is left untouched, and the caller sees the reason in answer.
        // On success the trimmed material becomes field 1, so the returned connection is ready for
        // ecash requests.
        if (answer.substr(0, 3) == "OK,") {
            p->recordFile->UpdateField("dana", std::string(corvel::TrimRight(answer.substr(3))), 1);
            p->SelectKey("dana", 1);
        }
        return p;
    };
    std::string answer;
    auto ecash = ecashLogin("Reg-Pw!", answer);
    ASSERT_EQ(answer.substr(0, 3), "OK,");
    // The record comes back with every field but the password, which the client fills
    // in from its login.
    UserInfoRecord stored = UserInfoRecord::FromAnswer(Ask(*ecash, "RETRIEVE"));
    EXPECT_EQ(stored.Get(UserInfoRecord::Password), "");
    // With the password cleared, the expected record is rebuilt from the same fields and compared
    // byte for byte, so blanking may not disturb anything else in it.
    dana.password.clear();
    EXPECT_EQ(stored.Bytes(), UserInfoRecord::Build(dana).Bytes());

    // A password change through UPDATE: the old password stops working.
    dana.password = "New-Pw!";
    EXPECT_EQ(Ask(*ecash, "UPDATE " + UserInfoRecord::Build(dana).Bytes()).substr(0, 2), "OK");
    ecash.reset();
    ecash = ecashLogin("Reg-Pw!", answer);
    EXPECT_EQ(answer.substr(0, 22), "ABORT Invalid password");
    ecash = ecashLogin("New-Pw!", answer);
    EXPECT_EQ(answer.substr(0, 3), "OK,");
    ecash.reset();

    // The server is stopped before the bytes are read, so that nothing is still being written.
    EXPECT_EQ(server->Stop(), 0);
    std::string bytes = corveltest::DatabaseBytes(db);
    // An empty text would let the searches below pass without proving anything.
    ASSERT_FALSE(bytes.empty());
    for (const char* clear : {"Add-User:Secret", "Reg-Pw!", "New-Pw!"})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
    std::string error;
    // Opened only after the bytes were taken: Store::Open hashes clear passwords it finds, and
    // would hide the very thing the search looks for.
    auto store = peer::Store::Open(db, error);
    ASSERT_TRUE(store) << error;
    // The three came in by different ways: bob before the server started, carol by add-user while
    // it ran, dana by registration and a later UPDATE.
    for (const char* user : {"bob", "carol", "dana"})
        EXPECT_TRUE(peers::IsPasswordHash(store->UserByName(user)->passwordHash)) << user;
}

TEST(ServerCommandLine, HelpAndBadScripts)
{
    std::string out;
    EXPECT_EQ(peertest::RunToEnd({CORVEL_SERVER, "--help"}, &out), 0);
    for (const char* word : {"dispatcher", "casino", "gaming", "ecash", "table", "--db", "--script",
                             "add-user", "--seed", "--game-port", "--table-limits", "--allow-clear"})
        EXPECT_NE(out.find(word), std::string::npos) << word;
    corveltest::TempDir dir;
    std::ofstream(dir.File("bad")) << "casino ALPHA answer ok\n\ncasino ALPHA explode\n";
    EXPECT_EQ(peertest::RunToEnd({CORVEL_SERVER, "--db", dir.File("d.db"), "--dispatcher", "0", "--casino",
                                  "0", "--gaming", "0", "--script", dir.File("bad")},
                                 &out),
              2);
    EXPECT_NE(out.find("line 3"), std::string::npos) << out;
    // Only --db is given, so the check for required options stops at the missing --dispatcher.
    EXPECT_EQ(peertest::RunToEnd({CORVEL_SERVER, "--db", dir.File("d.db")}, &out), 2);
    // Limits the table could not play under are refused before anything listens.
    for (const char* limits : {"5", "0,100", "100,5", "5,x", "5,100,7", ""}) {
        EXPECT_EQ(peertest::RunToEnd({CORVEL_SERVER, "--db", dir.File("d.db"), "--dispatcher", "0",
                                      "--casino", "0", "--gaming", "0", "--table-limits", limits},
                                     &out),
                  2)
            << limits;
        EXPECT_NE(out.find("--table-limits"), std::string::npos) << limits;
    }
}

} // namespace
