// The practice casino and ecash servers.
#include "corvel/casino/wire/LocalServer.h"

#include <gtest/gtest.h>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/tests/TempDir.h"

using namespace corvel;

namespace {

// An empty answer and no answer differ: "" means a rule matched and has no text to give, nullopt
// means no rule matched.
TEST(LocalCasinoServer, AnswersByPrefix)
{
    CLocalCasinoServer s;
    struct Case {
        const char* command;
        std::optional<std::string> answer;
    };
    // Matching goes by the start of the command, so "GOsecret" still gets the GO answer. The
    // commands are C strings, so the REGINFO row reaches the server without its zero bytes.
    const Case cases[] = {
        {"PING and more", "PONG"},
        {"PIN", std::nullopt}, // shorter than the word: no rule
        {"ALPHA 1 2.20", "OK,10.10.10.10,2345,PRACTICE0CORVEL0RUDUDA00"},
        {"REGINFO\0\0\0", "OK,12345678"},
        {"GO 1 0 0", "OK"},
        {"GOsecret", "OK"},
        {"CARD", "ABORT Can't use Prepaid Card in LOCAL MODE"},
        {"PASSWORD", "OK,10.10.10.11,7000,100000"},
        {"CHECKMAIL", ""},
        {"End Game.\r\n", ""},
        {"secret", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Answer(c.command), c.answer) << c.command;
    // The final "secret" matched no rule, and such a command leaves the stored answer text as the
    // previous one set it.
    EXPECT_EQ(s.AnswerText(), ""); // the last rule that applied: End Game.
}

// Practice ecash over a real record file. The server works on the account through a raw pointer,
// so it is declared after the account and is destroyed before it.
struct LocalEcash : ::testing::Test {
    corveltest::TempDir dir;
    std::string path = dir.File("VIRU.LMG");
    std::unique_ptr<CFileAccount> account;
    std::unique_ptr<CLocalEcashServer> server;

    void SetUp() override
    {
        // The record must exist before the account is used; its third argument is the starting
        // balance in cents, 10000.
        CRecordFile(path).Create("bob", "1", "10000", "", "");
        account = std::make_unique<CFileAccount>(path, "bob");
        server = std::make_unique<CLocalEcashServer>(account.get());
    }
    // Bookings answer with an empty text, so this is how a test learns their outcome.
    // Dereferencing is fine because HOW has a rule.
    std::string How() { return *server->Answer("HOW"); }
};

TEST_F(LocalEcash, EveryBookingCode)
{
    const std::string S(1, kFieldSeparator), T(1, kRequestTerminator);
    struct Case {
        std::string request;
        int32_t change;
    };
    // The three-digit code is followed directly by the first field, so "MONE103400" is code 103
    // with 400 cents. Where the amount stands depends on the code: first for 103, second for 104,
    // third for 107 and seventh for 105. Codes 102 and 105 take money out.
    const Case cases[] = {
        {"MONE101,x,250" + S + "z" + T, 250},
        {"MONE102" + std::string("1234") + S + "300" + T, -300},
        {"MONE103400" + S + "1234567890" + S + "Bob" + T, 400},
        {"MONE115500" + S + "x" + T, 500},
        {"MONE104Bob" + S + "600" + S + "1" + S + "2" + S + "0" + T, 600},
        {"MONE106Bob" + S + "700" + S + "1" + S + "2" + T, 700},
        {"MONE105a" + S + "b" + S + "c" + S + "d" + S + "e" + S + "f" + S + "800" + S + "pin" + T, -800},
        {"MONE107Bob" + S + "01/02/03" + S + "900" + T, 900},
        {"MONE1111000" + S + "1234" + T, 1000},
        {"MONE110" + std::string("4111,0729,Bank") + S + "Bob" + T, 0},
        {"MONE199", 0},
        {"MONE104", 0}, // missing fields: 0, nothing else
    };
    for (const Case& c : cases) {
        // The balance carries over from case to case, so the change is measured against a fresh
        // reading: 10000 becomes 10250, then 9950, and ends at 13250.
        int32_t before = account->GetBalance();
        EXPECT_EQ(server->Answer(c.request), "") << c.request;
        EXPECT_EQ(account->GetBalance() - before, c.change) << c.request;
        PollAnswer p = ReadPollAnswer(How());
        EXPECT_EQ(p.kind, PollAnswer::Approved) << c.request;
        EXPECT_EQ(p.balanceCents, account->GetBalance());
        EXPECT_EQ(p.text, "Approved (by your PC)");
    }
}

TEST_F(LocalEcash, QueriesAndOtherCommands)
{
    // Behind MONE414 come four numbers, each right-aligned in 10 characters, the balance first.
    EXPECT_EQ(server->Answer("MONE118"), "MONE414     10000         0         0         0");
    std::string st = *server->Answer("MONE117");
    // The statement text starts after a 20-character head, so the two parts are compared apart.
    EXPECT_EQ(st.substr(0, 20), "MONE413  01234567890");
    EXPECT_EQ(st.substr(20), "Unable to produce statement in Practice mode");
    EXPECT_EQ(server->Answer("MONE119"), st);
    EXPECT_EQ(server->Answer("ACCNT"), "10000");
    EXPECT_EQ(server->Answer("UPDATE xyz"), "OK");
    EXPECT_EQ(server->Answer("RETRIEVE"), "");
    EXPECT_EQ(server->Answer("CONNECT 1"), "");
    EXPECT_EQ(server->Answer("nothing"), std::nullopt);
    // A code without a booking, or one that is no number, also answers with an empty text. The
    // next HOW then reports OK with an unchanged balance and the explanation.
    EXPECT_EQ(server->Answer("MONE108x"), "");
    EXPECT_EQ(How(), "OK,10000,Transaction not implemented yet!");
    EXPECT_EQ(server->Answer("MONExyz"), "");
    EXPECT_EQ(How(), "OK,10000,Transaction not implemented yet!");
}

TEST_F(LocalEcash, RefusalsAreReportedByTheNextHow)
{
    const std::string S(1, kFieldSeparator), T(1, kRequestTerminator);
    // 9999.99 is asked of an account holding 100.00. The refusal arrives with the next HOW and
    // still carries the untouched balance.
    server->Answer("MONE102pin" + S + "999999" + T);
    PollAnswer p = ReadPollAnswer(How());
    EXPECT_EQ(p.kind, PollAnswer::Refused);
    EXPECT_EQ(p.text, "Insufficient funds");
    EXPECT_EQ(p.balanceCents, 10000);
    // A letter among the digits, a number beyond 32-bit cents and a negative amount are refused
    // alike, before the balance is touched.
    for (std::string bad : {"MONE1031x0" + S + T, "MONE10399999999999" + S + T, "MONE103-5" + S + T}) {
        server->Answer(bad);
        p = ReadPollAnswer(How());
        EXPECT_EQ(p.kind, PollAnswer::Refused) << bad;
        EXPECT_EQ(p.text, "Invalid amount");
        EXPECT_EQ(account->GetBalance(), 10000);
    }
    // 2147483600 + 100 is 2147483700, above the 32-bit maximum of 2147483647, so the deposit must
    // be refused and not wrap to a negative balance.
    account->SetBalance(2147483600);
    server->Answer("MONE103100" + S + T); // would overflow 32-bit cents
    EXPECT_EQ(ReadPollAnswer(How()).kind, PollAnswer::Refused);
    EXPECT_EQ(account->GetBalance(), 2147483600);
}

TEST(EcashBooking, IsSharedWithTheServer)
{
    // The literal is split after each \x1c because a hex escape takes in as many hex digits as
    // follow: "\x1c1" would be read as one oversized character. The function only interprets the
    // request and needs no account.
    EcashBookingResult b = EcashBooking(103, "MONE1032500\x1c"
                                             "1\x1c"
                                             "B\x19");
    EXPECT_EQ(b.action, EcashBookingResult::Deposit);
    EXPECT_EQ(b.cents, 2500);
    EXPECT_EQ(EcashBooking(123, "MONE123").action, EcashBookingResult::Unknown);
    EXPECT_EQ(EcashBooking(118, "MONE118").action, EcashBookingResult::Summary);
    EXPECT_EQ(EcashBooking(111, "MONE1111234567890\x19").cents, 123456789); // at most 9 characters
}

} // namespace
