// lumbra-server as a program: a client speaking the main client's packets asks each
// request and its refusals; the balance is read back with the balance subcommand.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/Playback.h"
#include "peers/common/testing/ServerProcess.h"
#include "peers/lumbra-server/tests/PeerFixture.h"
#include "peers/lumbra-server/tests/VokaClient.h"

namespace {

namespace fs = std::filesystem;

// Runs the server program as a separate process and checks it from outside: packets go in through
// a VokaClient, answers are compared as text, and balances and saved games are read by running
// subcommands on the same database. A connection has an order to keep: LOGIN, then RUNMODULE, then
// the module's own CLIENTINIT, BEGINPLAY and deal. Cards are dealt by the server, so answers that
// depend on them are checked by their start, or against amounts the server itself reported. Tests
// that lose a connection poll until its effect shows, because the server notices the loss in its
// own time. The script and configuration tests do without the fixture and start their own server
// in a temporary directory.
class PeerTest : public lumbratest::PeerFixture {
protected:
    // The amounts expected further down derive from this opening balance of 250.5: a lost $10
    // stake leaves 240.500000, for example. The modules are given in another order than
    // listmodules reports them, which is blackjack, roulette, videopoker.
    void SetUp() override
    {
        StartPeer({{"bj", "blackjack", "Black Jack", "1.05"},
                   {"vp", "videopoker", "Video Poker", "1.2"},
                   {"ro", "roulette", "Roulette", "1.0"}},
                  "250.5");
    }
    // A second process opens the database, so this sees what has been stored and not what a
    // running server still holds in memory. An account without a saved game gives "none\n".
    std::string SavedGameOf(const std::string& login)
    {
        std::string out;
        peertest::RunToEnd({LUMBRA_SERVER, "saved-game", "--db", db, "--login", login}, &out);
        return out;
    }
    // A Black Jack round dealt with a $10 stake (the deal press logged with its request),
    // and the connection lost (or the server stopped) before the player acts; the answers
    // the server gave.
    std::vector<std::string> CutBlackJackRound(bool stopServer = false)
    {
        // The client is a local on purpose: leaving the function destroys it, and that is what
        // cuts the connection in the middle of the round.
        lumbratest::VokaClient c(port);
        std::vector<std::string> answers;
        // These are EXPECT and not ASSERT because the function returns a value, and a fatal
        // assertion can only be used in a function returning void.
        EXPECT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
        EXPECT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
        // The answers are kept in this order, so index 0 is CLIENTINIT, 1 is BEGINPLAY and 2 is
        // FIRSTDEAL. The replay tests compare against them by index, and find BTN, STE and VAL
        // again in the first replayed answer.
        for (const char* request : {"command=CLIENTINIT", "command=BEGINPLAY",
                                    "command=FIRSTDEAL&BET=10.000000&BTN=3&STE=2&VAL=0.000000"})
            answers.push_back(c.Ask(request));
        // rfind with position 0 can match only at the start, so this is a prefix test; it recurs
        // throughout the tests wherever the rest of an answer varies with the cards.
        EXPECT_EQ(answers[2].rfind("command=FIRSTDEALANSWER&answer=ok", 0), 0u) << answers[2];
        // Here the server goes first, while the client is still connected, so the round must be
        // stored by the server's shutdown and not by its handling of a lost connection.
        if (stopServer)
            server.reset();
        return answers;
    }
    // Waits until the server has stored what the lost connection left.
    bool SavedGameShows(const std::string& login, const std::string& start)
    {
        // Up to 500 looks with 10 ms between them give the server at least five seconds. A fixed
        // sleep would be either slow or unreliable, since nothing tells the client when the store
        // has happened.
        for (int i = 0; i < 500; ++i) {
            if (SavedGameOf(login).rfind(start, 0) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// The requests share one connection and its state, so the order of the table matters: the same
// getaccountsum fails before the successful LOGIN and gives the balance after it.
TEST_F(PeerTest, EachRequestGetsItsAnswer)
{
    lumbratest::VokaClient c(port);
    ASSERT_TRUE(c.connected);
    struct Case {
        const char* request;
        const char* answer;
    };
    // MAIN is listed among the modules, yet RUNMODULE refuses it just like an unknown name. A
    // wrong password and an unknown login get the same words, so the answer does not tell which
    // logins exist.
    const Case cases[] = {
        {"command=ping", "command=ping&answer=ok"},
        {"command=listmodules",
         "command=listmodules&answer=ok&module=MAIN&fullname=Lumbra "
         "Rududa&currentversion=1.12&requiredversion=1.12"
         "&module=blackjack&fullname=Black Jack&currentversion=1.05&requiredversion=1.05"
         "&module=roulette&fullname=Roulette&currentversion=1.0&requiredversion=1.0"
         "&module=videopoker&fullname=Video Poker&currentversion=1.2&requiredversion=1.2"},
        // Before a login only the open requests are served.
        {"command=getaccountsum", "command=getaccountsum&answer=failed&ERRORMSG=Not logged in"},
        {"command=GETUSER", "command=GETUSER&answer=failed&ERRORMSG=Not logged in"},
        {"command=LOGIN&USER=ann&PASSWORD=wrong&OS=WIN NT&Proc=6&Res=640x480x8\n&Mem=64",
         "command=LOGIN&answer=failed&ERRORMSG=Wrong login name or password"},
        {"command=LOGIN&USER=nobody&PASSWORD=Secret-1",
         "command=LOGIN&answer=failed&ERRORMSG=Wrong login name or password"},
        {"command=LOGIN&USER=ann&PASSWORD=Secret-1&OS=WIN NT&Proc=6&Res=640x480x8\n&Mem=64",
         "command=LOGIN&answer=ok"},
        {"command=getaccountsum", "command=getaccountsum&answer=ok&accountsum=250.500000"},
        {"command=getsavedgamename", "command=getsavedgamename&answer=ok"},
        {"command=frobnicate", "command=frobnicate&answer=failed&ERRORMSG=Unknown command"},
        {"nocommand=1", "command=unknowncommand&answer=failed&ERRORMSG=Unknown command"},
        {"command=RUNMODULE&MODULE=NOSUCH", "command=runmodule&answer=failed&ERRORMSG=No such module"},
        {"command=RUNMODULE&MODULE=MAIN", "command=runmodule&answer=failed&ERRORMSG=No such module"},
    };
    // EXPECT lets the table go on after a mismatch, and the request is printed to show which row
    // failed.
    for (const Case& k : cases)
        EXPECT_EQ(c.AskPlain(k.request), k.answer) << k.request;
    // A heartbeat gets no answer: the next answer is the ping's.
    ASSERT_TRUE(c.Send("command=HEARTBEAT"));
    EXPECT_EQ(c.AskPlain("command=ping"), "command=ping&answer=ok");
    const std::string licence = c.AskPlain("command=GETLICENSE");
    // The licence text itself is left open; only the tags in front of it are fixed.
    EXPECT_EQ(licence.rfind("command=GETLICENSE&answer=ok&LICENSE=", 0), 0u) << licence;
}

TEST_F(PeerTest, NewUsersAndTheirData)
{
    lumbratest::VokaClient c(port);
    // The empty address2 and address3 are sent on purpose: a field may be empty but not absent, as
    // the "Missing name" refusal below shows.
    const std::string fields = "&name=Bo Brown&address1=1 Road&address2=&address3=&zipcode=12345&town=Town"
                               "&state=NY&country=United States&phone=555&email=bo@example.com";
    EXPECT_EQ(c.AskPlain("command=newuser" + fields + "&login=ann&password=pw&nickname=bo"),
              "command=NEWUSER&answer=failed&ERRORMSG=Login name already in use");
    // Over-long values fail, never cut.
    EXPECT_EQ(
        c.AskPlain("command=newuser" + fields + "&login=bo&password=pw&nickname=" + std::string(21, 'n')),
        "command=NEWUSER&answer=failed&ERRORMSG=Value of nickname too long");
    // None of the three refusals may leave a half-made account behind, or the next request could
    // not register the same login.
    EXPECT_EQ(c.AskPlain("command=newuser&login=bo&password=pw"),
              "command=NEWUSER&answer=failed&ERRORMSG=Missing name");
    EXPECT_EQ(c.AskPlain("command=newuser" + fields + "&login=bo&password=Pw-2&nickname=bo"),
              "command=NEWUSER&answer=ok");
    EXPECT_EQ(c.AskPlain("command=LOGIN&USER=bo&PASSWORD=Pw-2"), "command=LOGIN&answer=ok");
    // Without a configured opening balance a new account starts at zero; the configuration test
    // shows the other case.
    EXPECT_EQ(c.AskPlain("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=0.000000");
    // The value of pin is the server's choice, so the answer is checked in two parts: its start up
    // to pin, and the personal fields after it in their fixed order.
    const std::string user = c.AskPlain("command=GETUSER");
    EXPECT_EQ(user.rfind("command=GETUSER&answer=ok&pin=", 0), 0u) << user;
    EXPECT_NE(user.find("&name=Bo Brown&address1=1 Road&address2=&address3=&zipcode=12345&town=Town&state=NY"
                        "&country=United States&phone=555&email=bo@example.com&nickname=bo"),
              std::string::npos)
        << user;
    // The old password is checked before anything changes.
    const std::string update = "command=UPDATEUSER" + fields + "&nickname=bobby&login=bo";
    EXPECT_EQ(c.AskPlain(update + "&password=New-3&oldpassword=wrong"),
              "command=UPDATEUSER&answer=failed&ERRORMSG=Wrong password");
    EXPECT_EQ(c.AskPlain(update + "&password=New-3&oldpassword=Pw-2"), "command=UPDATEUSER&answer=ok");
    // A fresh connection is needed because the first one is already logged in. It shows that the
    // new password was stored: the old one is now refused and the new one accepted.
    lumbratest::VokaClient again(port);
    EXPECT_EQ(again.AskPlain("command=LOGIN&USER=bo&PASSWORD=Pw-2"),
              "command=LOGIN&answer=failed&ERRORMSG=Wrong login name or password");
    EXPECT_EQ(again.AskPlain("command=LOGIN&USER=bo&PASSWORD=New-3"), "command=LOGIN&answer=ok");
    EXPECT_NE(again.AskPlain("command=GETUSER").find("&nickname=bobby"), std::string::npos);
    // Registering and updating one account must not touch the money of another.
    EXPECT_EQ(BalanceOf("ann"), "250.500000\n");
}

// The value of `tag` in a packet's text ("" when absent).
std::string ValueOf(const std::string& text, const std::string& tag)
{
    // The leading "&" keeps a tag from matching the tail of a longer name. It also means that the
    // packet's first tag, which has no "&" before it, is not found. With duplicates the first one
    // counts.
    const std::size_t at = text.find("&" + tag + "=");
    if (at == std::string::npos)
        return "";
    // The 2 covers the "&" and the "=". In "a=1&MONEYLEFT=5&X=2" the match is at 3 and the tag has
    // 9 characters, so the value starts at 14 and ends before the "&" at 15.
    const std::size_t from = at + tag.size() + 2;
    // For the last tag find gives npos, and npos - from is still at least the length that remains,
    // so substr stops at the end of the text.
    return text.substr(from, text.find('&', from) - from);
}

TEST_F(PeerTest, ABlackJackHandIsPlayedOnTheAccount)
{
    lumbratest::VokaClient c(port);
    ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
    struct Row {
        const char* request;
        const char* answer; // the start of the answer
    };
    // The rows are one round in playing order and cannot be rearranged. The INSURANCE row shows
    // the stake taken: 250.5 - 10 = 240.500000, while the final amount in WANTDEALERCARDS depends
    // on the cards. A null answer marks a request that gets none.
    const Row rows[] = {
        {"command=CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=250.500000&MINBET=5.000000"},
        {"command=BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=250.500000"},
        {"command=FIRSTDEAL&BET=10.000000", "command=FIRSTDEALANSWER&answer=ok&PLAYERCARD="},
        {"command=PLAYERSTAND", "command=PLAYERSTANDANSWER&answer=ok"},
        // A heartbeat never reaches the game.
        {"command=HEARTBEAT", nullptr},
        {"command=INSURANCE&INSURANCE1=&INSURANCEFLAG=no&INSURANCE2=&INSURANCEFLAG=no",
         "command=INSURANCEANSWER&answer=ok&MONEYLEFT=240.500000"},
        {"command=WANTDEALERCARDS", "command=WANTDEALERCARDSANSWER&answer=ok&NUMCARDDEALER="},
    };
    std::string last;
    for (const Row& r : rows) {
        // A request without an answer must only be sent. Asking would wait for a packet that does
        // not come, or take the answer belonging to the next request.
        if (!r.answer) {
            ASSERT_TRUE(c.Send(r.request));
            continue;
        }
        last = c.Ask(r.request);
        EXPECT_EQ(last.rfind(r.answer, 0), 0u) << r.request << " -> " << last;
    }
    // After the loop, last holds the WANTDEALERCARDS answer. Its MONEYLEFT is the settled balance,
    // and the account must agree with it to the digit, both over the connection and in the
    // database.
    const std::string after = ValueOf(last, "MONEYLEFT");
    ASSERT_FALSE(after.empty()) << last;
    EXPECT_EQ(c.Ask("command=ENDPLAY"), "command=ENDPLAYANSWER&answer=ok");
    // The module leaves between rounds; the main client's balance request ends its
    // server's session and goes to the casino server's own.
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=" + after);
    EXPECT_EQ(BalanceOf("ann"), after + "\n");
}

TEST_F(PeerTest, AVideoPokerHandIsPlayedOnTheAccount)
{
    lumbratest::VokaClient c(port);
    ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=videopoker"), "command=runmodule&answer=ok");
    EXPECT_EQ(c.Ask("command=CLIENTINIT"), "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=250.500000");
    EXPECT_EQ(c.Ask("command=BEGINPLAY"), "command=BEGINPLAYANSWER&answer=ok");
    // Five coins of value 1 make a stake of 5, which is the amount subtracted in the expected
    // balance below.
    const std::string first = c.Ask("command=FIRSTDEAL&BET=5&COINVALUE=1");
    EXPECT_EQ(first.rfind("command=FIRSTDEALANSWER&answer=ok&WONNR=", 0), 0u) << first;
    const std::string last = c.Ask("command=FINALDEAL&HOLD1=no&HOLD2=no&HOLD3=no&HOLD4=no&HOLD5=no");
    EXPECT_EQ(last.rfind("command=FINALDEALANSWER&answer=ok&CARD1=", 0), 0u) << last;
    // MONEYWON is what the hand pays back in full, 0 for a losing one, so it is added after the
    // whole stake has been taken off.
    const std::string won = ValueOf(last, "MONEYWON");
    ASSERT_FALSE(won.empty()) << last;
    EXPECT_EQ(c.Ask("command=ENDPLAY"), "command=ENDPLAYANSWER&answer=ok");
    char expected[64];
    // %lf prints six decimals, the form the server uses for amounts. A hand paying 10 gives 250.5
    // - 5 + 10 and so "255.500000"; one paying nothing gives "245.500000".
    std::snprintf(expected, sizeof expected, "%lf", 250.5 - 5 + std::stod(won));
    EXPECT_EQ(c.Ask("command=getaccountsum"),
              std::string("command=getaccountsum&answer=ok&accountsum=") + expected);
    EXPECT_EQ(BalanceOf("ann"), std::string(expected) + "\n");
}

// The cashier installed beside a game.
class CashierPeerTest : public PeerTest {
protected:
    // This replaces the base SetUp and does not call it, so only one server is started, with the
    // cashier in its module list.
    void SetUp() override
    {
        StartPeer({{"bj", "blackjack", "Black Jack", "1.05"}, {"cash", "CASH", "Cashier", "1.0"}}, "250.5");
    }
    // A failed ASSERT in here leaves only this helper. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that the test stops too and does not go on without a cashier
    // session.
    void RunCashier(lumbratest::VokaClient& c)
    {
        ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
        ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=CASH"), "command=runmodule&answer=ok");
    }
};

// The cashier's requests are served only while the cashier runs, as a game's are only in
// its module session: before its RUNMODULE, in another module's session, after its
// ENDMODULE and once the balance has been asked for they are unknown.
TEST_F(CashierPeerTest, TheCashiersRequestsOnlyInItsModuleSession)
{
    lumbratest::VokaClient c(port);
    // The same request is repeated at each stage, and only the session state differs, so a changed
    // answer can come from nothing else.
    const std::string unknown = "command=GETACCOUNTINFO&answer=failed&ERRORMSG=Unknown command";
    const std::string served = "command=GETACCOUNTINFO&answer=ok";
    ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO"), unknown);
    EXPECT_EQ(c.AskPlain("command=DEPOSIT&type=creditcard&amount=100&securitycode="),
              "command=DEPOSIT&answer=failed&ERRORMSG=Unknown command");
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
    // The game's server takes it, and refuses it.
    const std::string inGame = c.AskPlain("command=GETACCOUNTINFO");
    // The wording of the game's refusal is left open; what counts is that a running game does not
    // serve the cashier's request.
    EXPECT_EQ(inGame.find("&answer=ok"), std::string::npos) << inGame;
    // Asking for the balance ends the module session as a side effect, so the next GETACCOUNTINFO
    // is unknown again. The same step is repeated below with the cashier running.
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=250.500000");
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO"), unknown);
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=CASH"), "command=runmodule&answer=ok");
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO").rfind(served, 0), 0u);
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=250.500000");
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO"), unknown);
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=CASH"), "command=runmodule&answer=ok");
    EXPECT_EQ(c.AskPlain("command=ENDMODULE"), "command=ENDMODULE&answer=ok");
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO"), unknown);
    // The DEPOSIT sent outside the cashier was refused, so no money may have moved.
    EXPECT_EQ(BalanceOf("ann"), "250.500000\n");
}

TEST_F(CashierPeerTest, TheCashierServesDepositsAndWithdrawalsOnTheAccount)
{
    lumbratest::VokaClient c(port);
    // Before a login the refusal is "Not logged in"; after it, without a running cashier, the same
    // request is an unknown command. The login check therefore comes first.
    EXPECT_EQ(c.AskPlain("command=GETACCOUNTINFO"),
              "command=GETACCOUNTINFO&answer=failed&ERRORMSG=Not logged in");
    ASSERT_NO_FATAL_FAILURE(RunCashier(c));
    struct Row {
        const char* request;
        const char* answer;
    };
    // The rows build on each other. Refused deposits use up no order number, so the first accepted
    // one is order 1. It also puts the card on file, which GETCREDITCARDINFO then shows masked.
    // With 350.5 on the account a withdrawal of 900 fails and one of 50.5 passes. The amount 1e999
    // is beyond the range of a double and must be refused as a number.
    const Row rows[] = {
        {"command=GETACCOUNTINFO",
         "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=250.500000&securitylimit=500.000000"
         "&currentsecuritylimit=500.000000&maxdepositper30days=5000.000000&maxwithdrawper30days=5000.000000"
         "&maxdeposit=1000.000000&maxwithdraw=1000.000000"},
        {"command=GETCREDITCARDINFO",
         "command=GETCREDITCARDINFO&answer=failed&ERRORMSG=No credit card on file"},
        {"command=DEPOSIT&type=creditcard&amount=10&securitycode=",
         "command=DEPOSIT&answer=failed&ERRORMSG=The amount is outside the limits of the order type"},
        {"command=DEPOSIT&type=creditcard&amount=1e999&securitycode=",
         "command=DEPOSIT&answer=failed&ERRORMSG=The amount must be one number above 0"},
        {"command=DEPOSIT&type=creditcard&amount=100&securitycode=&cardtype=VISA&number=41x1&expdate=1230&"
         "name=Ann",
         "command=DEPOSIT&answer=failed&ERRORMSG=The card data is malformed"},
        {"command=DEPOSIT&type=creditcard&amount=100&securitycode=&cardtype=VISA&number=4111111111111111"
         "&expdate=1230&name=Ann Example",
         "command=DEPOSIT&answer=ok&MESSAGE=Deposit of $100.000000 accepted.&ORDERID=1"},
        {"command=GETCREDITCARDINFO", "command=GETCREDITCARDINFO&answer=ok&CARDTYPE=VISA&NUMBER=************"
                                      "1111&EXPDATE=1230&NAME=Ann Example"},
        // Above the security limit only a code of the account's own goes.
        {"command=DEPOSIT&type=creditcard&amount=600&securitycode=1234567",
         "command=DEPOSIT&answer=failed&ERRORMSG=A valid security code is needed for this amount"},
        {"command=WITHDRAW&type=bankdraft&amount=900",
         "command=WITHDRAW&answer=failed&ERRORMSG=Not enough money on the account"},
        {"command=WITHDRAW&type=bankdraft&amount=50.5",
         "command=WITHDRAW&answer=ok&MESSAGE=Withdrawal of $50.500000 accepted.&ORDERID=2"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(c.AskPlain(r.request), r.answer) << r.request;
    const std::string code = c.AskPlain("command=REQUESTSECURITYCODE");
    EXPECT_EQ(code.rfind("command=REQUESTSECURITYCODE&answer=ok&MESSAGE=", 0), 0u) << code;
    EXPECT_EQ(c.AskPlain("command=ENDMODULE"), "command=ENDMODULE&answer=ok");
    // 250.5 + 100 - 50.5 = 300: only the two accepted orders count, and asking for a security code
    // costs nothing.
    EXPECT_EQ(BalanceOf("ann"), "300.000000\n");
    // The card's number is kept only as its last four digits.
    std::ifstream db(dir / "casino.db", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. The file is searched as raw bytes, so the number would be found in
    // whatever table or record it was stored.
    const std::string bytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("4111111111111111"), std::string::npos);
}

TEST_F(CashierPeerTest, TheAccountLogListsTheOrdersOldestFirstAsFarAsOnePacketHolds)
{
    lumbratest::VokaClient c(port);
    ASSERT_NO_FATAL_FAILURE(RunCashier(c));
    // An account without orders gets a plain ok with no entries, not a failure.
    EXPECT_EQ(c.AskPlain("command=GETORDERLOG"), "command=GETORDERLOG&answer=ok");
    // This first deposit brings the card data and so puts the card on file. The deposits in the
    // loop further down leave the data out and rely on that.
    ASSERT_EQ(c.AskPlain("command=DEPOSIT&type=creditcard&amount=100&securitycode=&cardtype=VISA"
                         "&number=4111111111111111&expdate=1230&name=Ann Example")
                  .rfind("command=DEPOSIT&answer=ok", 0),
              0u);
    ASSERT_EQ(
        c.AskPlain("command=WITHDRAW&type=bankdraft&amount=50.5").rfind("command=WITHDRAW&answer=ok", 0), 0u);
    // Each date reads "YYYY-MM-DD HH:MM".
    std::string log = c.AskPlain("command=GETORDERLOG");
    const std::string shape = "dddd-dd-dd dd:dd";
    // Dates differ from run to run, so each is checked for its shape and then replaced by "D",
    // which makes the whole log comparable as one string. The replacement lies behind the match,
    // so searching on from at + 1 stays correct although the text gets shorter.
    for (std::size_t at = log.find("&date="); at != std::string::npos; at = log.find("&date=", at + 1)) {
        std::string date = log.substr(at + 6, shape.size());
        // Digits become 'd' and other characters stay, so "2000-01-02 03:04" turns into
        // "dddd-dd-dd dd:dd" and a wrong separator still shows. The cast is needed because isdigit
        // is undefined for negative char values.
        for (char& ch : date)
            ch = std::isdigit(static_cast<unsigned char>(ch)) ? 'd' : ch;
        EXPECT_EQ(date, shape) << log;
        log.replace(at + 6, shape.size(), "D");
    }
    // Withdrawals are listed with a negative amount, and amounts here have two decimals, not the
    // six used in other answers.
    EXPECT_EQ(
        log, "command=GETORDERLOG&answer=ok"
             "&orderid=1&date=D&type=Deposit&state=Accepted&amount=100.00&service=0.00&comment=creditcard"
             "&orderid=2&date=D&type=Withdrawal&state=Accepted&amount=-50.50&service=0.00&comment=bankdraft");
    // Many orders: the newest that fit one packet, the newest last.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(c.AskPlain("command=DEPOSIT&type=creditcard&amount=100&securitycode=")
                      .rfind("command=DEPOSIT&answer=ok", 0),
                  0u);
    // There are now 2 + 250 = 252 orders, more than one packet holds.
    log = c.AskPlain("command=GETORDERLOG");
    EXPECT_LT(log.size(), 16384u);
    // The lower bound shows that the packet is filled nearly to its limit; an answer that dropped
    // far more orders than necessary would pass the upper bound alone.
    EXPECT_GT(log.size(), 15000u);
    // The last "&orderid=" in the text must be the one of order 252, which proves both that the
    // newest order is present and that it stands at the end.
    EXPECT_EQ(log.rfind("&orderid="), log.find("&orderid=252&"));
    EXPECT_EQ(log.find("&orderid=1&"), std::string::npos);
}

TEST_F(PeerTest, ABadHeaderClosesOnlyItsConnection)
{
    lumbratest::VokaClient bad(port);
    lumbratest::VokaClient good(port);
    // The header announces 16385 bytes, one more than the largest packet. No body follows, so the
    // server has to decide on the header alone.
    ASSERT_TRUE(bad.SendRaw("VOKA      16385 VOKN/1.0\n"));
    EXPECT_EQ(bad.Read(), "<closed>");
    // The good connection was opened before the bad header was sent, so this shows that an
    // existing neighbour survives it.
    EXPECT_EQ(good.AskPlain("command=ping"), "command=ping&answer=ok");
}

// A server of its own under a script.
struct ScriptedServer {
    fs::path dir;
    std::unique_ptr<peertest::ServerProcess> server;
    int port = 0;
    explicit ScriptedServer(const std::string& script)
    {
        // The random number keeps servers of parallel or repeated runs out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("lumbra-script-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the server reads it.
        std::ofstream(dir / "script") << script;
        // Port 0 lets the system choose a free port, so the real number has to be taken from the
        // started process afterwards.
        server = std::make_unique<peertest::ServerProcess>(
            std::vector<std::string>{LUMBRA_SERVER, "--db", (dir / "c.db").string(), "--port", "0",
                                     "--script", (dir / "script").string()},
            1);
        port = server->ports["lumbra-server"];
    }
    ~ScriptedServer()
    {
        // The server must be gone before its directory is removed, since its database lies there.
        // The member's own destructor would run only after this body.
        server.reset();
        fs::remove_all(dir);
    }
};

TEST(PeerScriptTest, EachActionShapesItsAnswer)
{
    // A rule names a request, an action and the action's text. Two rules for one request add up:
    // listmodules has both its command renamed and its fullname left out. The raw rule answers a
    // request that the server does not know at all.
    ScriptedServer s("# one rule a line\n"
                     "ping asyncmsg Tables close at midnight\n"
                     "GETLICENSE fail Licence\\x20server down\n"
                     "listmodules command LISTMODULES\n"
                     "listmodules omit fullname\n"
                     "frob raw command=frob&answer=ok&extra=1\n"
                     "newuser delay 200\n"
                     "bye close\n"
                     "hdr header VOKA      16385 VOKN/1.0\\n\n");
    ASSERT_GT(s.port, 0);
    lumbratest::VokaClient c(s.port);
    // For a request the server answers itself, the scripted message comes before the answer, so
    // the ping's own answer has to be read separately. For a game's request the order is reversed,
    // as the last test shows.
    EXPECT_EQ(c.AskPlain("command=ping"), "command=ASYNCMSG&message=Tables close at midnight");
    EXPECT_EQ(c.Read(), "command=ping&answer=ok");
    EXPECT_EQ(c.AskPlain("command=GETLICENSE").rfind("command=GETLICENSE&answer=failed&LICENSE=", 0), 0u);
    // Without configured modules the list holds MAIN alone.
    EXPECT_EQ(c.AskPlain("command=listmodules"),
              "command=LISTMODULES&answer=ok&module=MAIN&currentversion=1.12&requiredversion=1.12");
    EXPECT_EQ(c.AskPlain("command=frob"), "command=frob&answer=ok&extra=1");
    // The delayed answer still comes before the next one.
    ASSERT_TRUE(c.Send("command=newuser"));
    // Two requests are now under way. The first packet back must still be the delayed one; it is a
    // failure because the newuser carried no fields, but only its place in the order matters.
    EXPECT_EQ(c.AskPlain("command=ping").rfind("command=NEWUSER&answer=failed", 0), 0u);
    // Read shows the text as sent, with "+" for a space, where AskPlain gave the same message with
    // spaces.
    EXPECT_EQ(c.Read(), "command=ASYNCMSG&message=Tables+close+at+midnight");
    EXPECT_EQ(c.Read(), "command=ping&answer=ok");
    EXPECT_EQ(c.Ask("command=hdr"), "<bad header>");
    // The bad header leaves the first connection unusable for further packets, so the close rule
    // is tried on a new one.
    lumbratest::VokaClient d(s.port);
    EXPECT_EQ(d.Ask("command=bye"), "<closed>");
}

TEST(PeerScriptTest, EveryPushesOnEachConnectionAndBadLinesAreRefused)
{
    ScriptedServer s("every 50 asyncmsg Tick\n");
    lumbratest::VokaClient c(s.port);
    // Nothing has been sent and nobody is logged in, so the message can only come from the timer.
    // The second read shows that it repeats.
    EXPECT_EQ(c.Read(), "command=ASYNCMSG&message=Tick");
    EXPECT_EQ(c.Read(), "command=ASYNCMSG&message=Tick");

    const std::pair<const char*, const char*> bad[] = {
        {"ping frobnicate x\n", "line 1: unknown action"},
        {"# fine\nping delay soon\n", "line 2: delay needs milliseconds"},
        {"ping header short\n", "line 1: header needs exactly 25 bytes"},
        {"ping close now\n", "line 1: close takes no text"},
        {"every 0 asyncmsg x\n", "line 1: every needs a period"},
        {"ping fail bad\\q\n", "line 1: bad escape"},
    };
    for (const auto& [script, why] : bad) {
        const fs::path file =
            fs::temp_directory_path() / ("lumbra-bad-" + std::to_string(std::random_device{}()));
        std::ofstream(file) << script;
        std::string out;
        // A bad script stops the program at its start with exit code 2. Were it accepted, the
        // server would keep running and this call would have no end to wait for.
        EXPECT_EQ(peertest::RunToEnd(
                      {LUMBRA_SERVER, "--db", (file.string() + ".db"), "--script", file.string()}, &out),
                  2)
            << script;
        EXPECT_NE(out.find(why), std::string::npos) << out;
        fs::remove(file);
        // The database may not have been created at all; fs::remove returns false for a missing
        // file and does not throw.
        fs::remove(file.string() + ".db");
    }
}

TEST(PeerConfigTest, ModulesLimitsLicenceAndOpeningBalance)
{
    const fs::path dir =
        fs::temp_directory_path() / ("lumbra-config-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::ofstream(dir / "licence.txt") << "Our own terms.";
    // The file has CRLF line ends, so a reader that kept the "\r" would get every value wrong. The
    // licence is given by name only and lies in the same directory as this file.
    std::ofstream(dir / "casino.ini") << "[module:blackjack]\r\nfullname=Black Jack\r\ncurrentversion=1.1\r\n"
                                         "requiredversion=1.0\r\nurls=ftp://h/a.exe ftp://h/b.exe\r\n"
                                         "[module:MAIN]\r\ncurrentversion=1.13\r\n"
                                         "[limits]\r\nminBetBlackJack=10\r\n"
                                         "[server]\r\nlicence=licence.txt\r\nopeningbalance=50\r\n";
    peertest::ServerProcess server({LUMBRA_SERVER, "--db", (dir / "c.db").string(), "--port", "0", "--config",
                                    (dir / "casino.ini").string()},
                                   1);
    lumbratest::VokaClient c(server.ports["lumbra-server"]);
    // MAIN takes the configured currentversion and keeps the built-in requiredversion of 1.12, so
    // a section overrides single values. The space-separated urls become one url tag each, in
    // their order.
    EXPECT_EQ(
        c.AskPlain("command=listmodules"),
        "command=listmodules&answer=ok&module=MAIN&fullname=Lumbra Rududa&currentversion=1.13"
        "&requiredversion=1.12&module=blackjack&fullname=Black Jack&currentversion=1.1&requiredversion=1.0"
        "&url=ftp://h/a.exe&url=ftp://h/b.exe");
    EXPECT_EQ(c.AskPlain("command=GETLICENSE"), "command=GETLICENSE&answer=ok&LICENSE=Our own terms.");
    const std::string fields =
        "&name=N&address1=&address2=&address3=&zipcode=&town=&state=&country=&phone=&email=";
    // All the personal fields are present but empty, which is enough to register. The account made
    // here then starts with the configured 50.
    ASSERT_EQ(c.Ask("command=newuser" + fields + "&login=cy&password=pw&nickname=c"),
              "command=NEWUSER&answer=ok");
    ASSERT_EQ(c.Ask("command=LOGIN&USER=cy&PASSWORD=pw"), "command=LOGIN&answer=ok");
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=50.000000");
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
    // The minimum bet is 10 by the limits section, where the server without a configuration
    // reported 5.
    EXPECT_EQ(c.Ask("command=CLIENTINIT")
                  .rfind("command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=50.000000&MINBET=10.000000", 0),
              0u);

    // Limits are finite and at least 1: a minimum of 0 would let a table take a 0 bet.
    for (const char* bad :
         {"[limits]\nminBetPaiGowPoker=0\n", "[limits]\nmaxBetBlackJack=inf\n",
          "[module:x]\ncurrentversion=new\n", "[nonsense]\n", "[server]\nopeningbalance=-1\n"}) {
        // Opening the stream again truncates the file, so each pass holds just its own faulty
        // text.
        std::ofstream(dir / "bad.ini") << bad;
        std::string out;
        EXPECT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "--db", (dir / "c.db").string(), "--config",
                                      (dir / "bad.ini").string()},
                                     &out),
                  2)
            << bad;
    }
    fs::remove_all(dir);
}

TEST(PeerProgramTest, HelpAndBadArguments)
{
    std::string out;
    EXPECT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "--help"}, &out), 0);
    for (const char* word : {"--db", "--port", "--modules", "add-user", "balance"})
        EXPECT_NE(out.find(word), std::string::npos) << word;
    // The database has to be named: a port alone is a usage error with exit code 2.
    EXPECT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "--port", "0"}, &out), 2);
    EXPECT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "--db", "/nonexistent/x.db", "--port", "99999"}, &out), 2);
    // "nan" is accepted by the usual text-to-double conversions, so a balance has to be checked
    // for being a real amount and not just for being parsable.
    EXPECT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "add-user", "--db", "x.db", "--login", "a", "--password",
                                  "p", "--balance", "nan"},
                                 &out),
              2);
}

} // namespace

namespace {

// A round cut after the deal is kept; the module's next start replays the logged answers
// (the presses with the first, PLAYBACKDONE with the last), loads the server's record and
// plays on: the player's next move is answered by the restored server (mode 2: no request
// was left unanswered at the cut, so none is dropped), the stake is settled once and the
// saved game is gone.
TEST_F(PeerTest, ABlackJackRoundCutAfterTheDealIsReplayedAndSettledOnce)
{
    // The player's first connection is already cut when this returns. The three answers are kept,
    // because the replay must repeat them exactly, cards included.
    const std::vector<std::string> logged = CutBlackJackRound();
    ASSERT_TRUE(SavedGameShows("ann", "module blackjack\nEXISTANCEFLAG 0 4\nNUMBTNS 0 4\nBTNLOG 0 12\n"))
        << SavedGameOf("ann");
    // The listing gives a name, an index and a size in bytes for each record. The packets are
    // numbered from 0, so the three logged ones end with "PKTLOG 2".
    const std::string records = SavedGameOf("ann");
    for (const char* line : {"NUMPCKS 0 4\n", "PKTLOG 2 ", "COMM 5 4\n", "BJDATA 0 2624\n"})
        EXPECT_NE(records.find(line), std::string::npos) << line << " in\n" << records;
    const std::string file = (dir / "db_savef").string();
    // The records are also written to a file, so that the framework's own dbRead can open them and
    // confirm that the format is the one it reads.
    ASSERT_EQ(
        peertest::RunToEnd({LUMBRA_SERVER, "saved-game", "--db", db, "--login", "ann", "--write", file}), 0);
    std::vector<uint8_t> flag;
    ASSERT_EQ(lumbra::dbRead(1, "BJ", lumbra::kRecExistance, 0, flag, file.c_str()), 0);
    // The four bytes are the number 2 with its lowest byte first, the mode described above.
    ASSERT_EQ(flag, (std::vector<uint8_t>{2, 0, 0, 0}));
    // While the round is open the stored balance still includes the stake; it is charged when the
    // round is settled or given up.
    EXPECT_EQ(BalanceOf("ann"), "250.500000\n");

    lumbratest::VokaClient c(port);
    ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    EXPECT_EQ(c.Ask("command=getsavedgamename"), "command=getsavedgamename&answer=ok&module=blackjack");
    ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
    // The button press was logged with FIRSTDEAL, yet it comes with the first replayed answer, so
    // the client has all presses before it repeats its requests.
    EXPECT_EQ(c.Ask("command=CLIENTINIT"), logged[0] + "&PLAYBACK=&BTN=3&STE=2&VAL=0.000000");
    EXPECT_EQ(c.Ask("command=BEGINPLAY"), logged[1] + "&PLAYBACK=");
    // The repeated deal carries no button fields, unlike the original one, and still gets the
    // logged answer. PLAYBACKDONE marks it as the last of the log, and requests after it are
    // played for real.
    EXPECT_EQ(c.Ask("command=FIRSTDEAL&BET=10.000000"), logged[2] + "&PLAYBACKDONE=");
    EXPECT_EQ(c.Ask("command=PLAYERSTAND").rfind("command=PLAYERSTANDANSWER&answer=ok", 0), 0u);
    // Once the round is live again the stored copy must be gone, or it could be restored a second
    // time.
    EXPECT_EQ(SavedGameOf("ann"), "none\n");
    const std::string insurance =
        c.Ask("command=INSURANCE&INSURANCE1=&INSURANCEFLAG=no&INSURANCE2=&INSURANCEFLAG=no");
    EXPECT_EQ(insurance.rfind("command=INSURANCEANSWER&answer=ok", 0), 0u) << insurance;
    const std::string last = c.Ask("command=WANTDEALERCARDS");
    const std::string left = ValueOf(last, "MONEYLEFT");
    ASSERT_FALSE(left.empty()) << last;
    // Lost, pushed, won or a natural: the $10 counted once.
    const double after = std::stod(left);
    // A natural pays 3 to 2, so 250.5 + 15 = 265.5. Comparing doubles with == is exact here
    // because halves have an exact binary form. A stake taken twice would give 230.5 and fail.
    EXPECT_TRUE(after == 240.5 || after == 250.5 || after == 260.5 || after == 265.5) << last;
    EXPECT_EQ(c.Ask("command=ENDPLAY"), "command=ENDPLAYANSWER&answer=ok");
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=" + left);
    // The module left between rounds: nothing is kept and no note follows.
    EXPECT_EQ(SavedGameOf("ann"), "none\n");
}

// A restored round holds its stake again: cut once more after its replay, it is kept
// again (not noted as a session with nothing at stake).
TEST_F(PeerTest, ARestoredRoundCutAgainIsKeptAgain)
{
    const std::vector<std::string> logged = CutBlackJackRound();
    ASSERT_TRUE(SavedGameShows("ann", "module blackjack\n"));
    {
        lumbratest::VokaClient c(port);
        ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
        ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
        // These answers are not compared, but the requests are needed: the replay follows the
        // logged order, and the deal must come third.
        c.Ask("command=CLIENTINIT");
        c.Ask("command=BEGINPLAY");
        ASSERT_EQ(c.Ask("command=FIRSTDEAL&BET=10.000000"), logged[2] + "&PLAYBACKDONE=");
        // With the old copy gone, the records found after the next cut can only be newly written
        // ones. The closing brace below destroys the client and makes that cut.
        EXPECT_EQ(SavedGameOf("ann"), "none\n");
    }
    EXPECT_TRUE(SavedGameShows("ann", "module blackjack\nEXISTANCEFLAG 0 4\n")) << SavedGameOf("ann");
    lumbratest::VokaClient c(port);
    // The plain ok matters: a session ended with nothing at stake would add module and fakemodule
    // to this answer.
    EXPECT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    EXPECT_EQ(BalanceOf("ann"), "250.500000\n");
}

TEST_F(PeerTest, AServerStoppedInAnOpenRoundKeepsIt)
{
    // No polling is needed in this test, as the server has been stopped by the time the records
    // are read, and reading them takes no running server.
    CutBlackJackRound(true);
    const std::string records = SavedGameOf("ann");
    EXPECT_EQ(records.rfind("module blackjack\nEXISTANCEFLAG 0 4\n", 0), 0u) << records;
    EXPECT_NE(records.find("BJDATA 0 2624\n"), std::string::npos) << records;
}

TEST_F(PeerTest, RemovingASavedRoundForfeitsItsStake)
{
    CutBlackJackRound();
    // Without this wait the new login could come before the server has stored the round, and there
    // would be nothing to remove.
    ASSERT_TRUE(SavedGameShows("ann", "module blackjack\n"));
    lumbratest::VokaClient c(port);
    ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
    EXPECT_EQ(c.Ask("command=removesavedgame&module=blackjack"), "command=removesavedgame&answer=ok");
    // Removing the round settles it as lost: 250.5 - 10 = 240.5. A player therefore cannot get the
    // stake back by dropping a bad hand.
    EXPECT_EQ(c.Ask("command=getaccountsum"), "command=getaccountsum&answer=ok&accountsum=240.500000");
    EXPECT_EQ(c.Ask("command=getsavedgamename"), "command=getsavedgamename&answer=ok");
    EXPECT_EQ(SavedGameOf("ann"), "none\n");
}

// A module gone without its exit exchange with nothing at stake (roulette keeps no rounds;
// Black Jack between rounds, or in a round begun but not dealt) leaves the note for the
// next login, once.
TEST_F(PeerTest, AnAbnormalEndWithNothingAtStakeIsNotedAtTheNextLoginOnce)
{
    struct Case {
        const char* module;
        std::vector<const char*> requests;
    };
    // The second row finishes its round with ENDPLAY and the third has begun one without dealing.
    // In neither is money at stake, so both must be noted and not kept.
    const Case cases[] = {
        {"roulette", {"command=CLIENTINIT"}},
        {"blackjack", {"command=CLIENTINIT", "command=BEGINPLAY", "command=ENDPLAY"}},
        {"blackjack", {"command=CLIENTINIT", "command=BEGINPLAY"}},
    };
    const std::string login = "command=LOGIN&USER=ann&PASSWORD=Secret-1";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.module);
        {
            // The block ends the client's life right after the last answer, without an exit
            // exchange, which is what makes the end abnormal.
            lumbratest::VokaClient c(port);
            ASSERT_EQ(c.Ask(login), "command=LOGIN&answer=ok");
            ASSERT_EQ(c.Ask(std::string("command=RUNMODULE&MODULE=") + k.module),
                      "command=runmodule&answer=ok");
            for (const char* r : k.requests) {
                const std::string a = c.Ask(r);
                EXPECT_NE(a.find("&answer=ok"), std::string::npos) << r << " -> " << a;
            }
        }
        // The lost connection is seen by the server's loop in its own time; a login before
        // it takes nothing away.
        const std::string noted =
            std::string("command=LOGIN&answer=ok&module=") + k.module + "&fakemodule=" + k.module;
        std::string answer;
        // Each try logs in on a connection of its own, up to 500 times. The loop ends with the
        // login that got the note, because that one uses it up.
        for (int i = 0; i < 500 && answer != noted; ++i) {
            lumbratest::VokaClient c(port);
            answer = c.Ask(login);
            if (answer != noted)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(answer, noted);
        lumbratest::VokaClient again(port);
        // The note was handed out once, so this login gets the plain answer. It also leaves the
        // account clean for the next row, which uses the same one.
        EXPECT_EQ(again.Ask(login), "command=LOGIN&answer=ok");
        EXPECT_EQ(SavedGameOf("ann"), "none\n");
    }
}

// A game's request gets the script's message after the game's answer; the heartbeat is
// logged and answered by nothing.
TEST(PeerScriptTest, AGameRequestGetsItsScriptedMessageAfterItsAnswer)
{
    const fs::path dir =
        fs::temp_directory_path() / ("lumbra-game-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "GAMES" / "bj");
    // In this test the module is found by its folder: mod.inf describes it, and its idstring is
    // the name that RUNMODULE takes, whatever the folder is called.
    std::ofstream(dir / "GAMES" / "bj" / "mod.inf")
        << "name:Black Jack\r\nversion:1.0\r\nidstring:blackjack\r\n";
    std::ofstream(dir / "script") << "FIRSTDEAL asyncmsg Good luck\n";
    const std::string db = (dir / "c.db").string();
    // The account is made before the server starts, by the program's own subcommand on the same
    // database.
    ASSERT_EQ(peertest::RunToEnd({LUMBRA_SERVER, "add-user", "--db", db, "--login", "ann", "--password",
                                  "Secret-1", "--balance", "100"}),
              0);
    {
        // The shell only sends the server's error output to a file. "$0" is the program and "$@"
        // its arguments, so nothing needs quoting again, and exec puts the server in the shell's
        // place, so stopping the process stops the server itself.
        peertest::ServerProcess server({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>" + (dir / "log").string(),
                                        LUMBRA_SERVER, "--db", db, "--port", "0", "--modules",
                                        (dir / "GAMES").string(), "--script", (dir / "script").string()},
                                       1);
        lumbratest::VokaClient c(server.ports["lumbra-server"]);
        ASSERT_EQ(c.Ask("command=LOGIN&USER=ann&PASSWORD=Secret-1"), "command=LOGIN&answer=ok");
        ASSERT_EQ(c.Ask("command=RUNMODULE&MODULE=blackjack"), "command=runmodule&answer=ok");
        EXPECT_EQ(c.Ask("command=CLIENTINIT").rfind("command=CLIENTINITANSWER&answer=ok", 0), 0u);
        EXPECT_EQ(c.Ask("command=BEGINPLAY").rfind("command=BEGINPLAYANSWER&answer=ok", 0), 0u);
        ASSERT_TRUE(c.Send("command=HEARTBEAT"));
        EXPECT_EQ(c.Ask("command=FIRSTDEAL&BET=10.000000").rfind("command=FIRSTDEALANSWER&answer=ok", 0), 0u);
        // The deal's answer was read first, so the scripted message is the second packet. Had the
        // heartbeat been answered, that packet would have turned up in place of the deal's answer.
        EXPECT_EQ(c.Read(), "command=ASYNCMSG&message=Good+luck");
    }
    // The log is read only after the block above has ended the server, so everything it wrote is
    // there.
    std::ifstream in(dir / "log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The two lines are searched as one string: they must follow each other directly, with nothing
    // logged between the heartbeat and the deal.
    EXPECT_NE(log.find("lumbra-server: HEARTBEAT\nlumbra-server: FIRSTDEAL\n"), std::string::npos) << log;
    fs::remove_all(dir);
}

} // namespace
