// Command line, frames, session and ecash texts, the user record and its checks.
#include <gtest/gtest.h>

#include "corvel/casino/wire/CommandLine.h"
#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/Frame.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "corvel/casino/wire/tests/TempDir.h"

#include <fstream>

using namespace corvel;

namespace {

// Switches are recognised with or without the slash, and tokens that are no switch, such as the
// program name, are passed over.
TEST(CommandLine, Switches)
{
    struct Case {
        const char* line;
        const char* name;
        const char* port;
        const char* address;
        const char* pass;
        const char* path;
        bool local;
        bool cipherOff;
        int sock;
    };
    // PATH: takes the rest of the line, blanks included, so whatever stands behind it belongs to
    // the path. The first of two NAME: switches wins, and a socket that is no number reads as 0.
    const Case cases[] = {
        {"/NAME:bob /STLNE /PATH:C:\\My Games\\VIRU.LMG", "bob", "", "", "", "C:\\My Games\\VIRU.LMG", true,
         false, 0},
        {"vetrel.exe /NAME:bob /PORT:12345  /IPADR:10.0.0.7 /PASS:pw /PATH:C:\\C\\VIRU.BMG", "bob", "12345",
         "10.0.0.7", "pw", "C:\\C\\VIRU.BMG", false, false, 0},
        // Keys count at a token's start only, and never inside PATH:'s value.
        {"/NAME:bob /PASS:xSTLNExCODE: /PATH:C:\\STLNE CODE: PASS:zz", "bob", "", "",
         "xSTLNExCODE:", "C:\\STLNE CODE: PASS:zz", false, false, 0},
        {"NAME:al CODE: SOCK:17", "al", "", "", "", "", false, true, 17},
        {"/SOCK:abc /NAME:", "", "", "", "", "", false, false, 0},
        {"/NAME:first /NAME:second", "first", "", "", "", "", false, false, 0},
        {"", "", "", "", "", "", false, false, 0},
    };
    for (const Case& c : cases) {
        CommandLine l = ParseCommandLine(c.line);
        EXPECT_EQ(l.userName, c.name) << c.line;
        EXPECT_EQ(l.portText, c.port) << c.line;
        EXPECT_EQ(l.addressText, c.address) << c.line;
        EXPECT_EQ(l.password, c.pass) << c.line;
        EXPECT_EQ(l.recordFilePath, c.path) << c.line;
        EXPECT_EQ(l.localMode, c.local) << c.line;
        EXPECT_EQ(l.cipherOff, c.cipherOff) << c.line;
        EXPECT_EQ(l.inheritedSocket, c.sock) << c.line;
    }
}

TEST(CommandLine, PortsAndAddresses)
{
    EXPECT_EQ(ParsePort("1"), 1);
    EXPECT_EQ(ParsePort("65535"), 65535);
    // The whole text must be a number from 1 to 65535; "12a" is not read as 12.
    for (const char* bad : {"0", "65536", "", "12a", "-5", "999999"})
        EXPECT_FALSE(ParsePort(bad)) << bad;
    EXPECT_EQ(ParseDottedIPv4("127.0.0.1"), 0x7f000001u);
    EXPECT_EQ(ParseDottedIPv4("10.0.0.5"), 0x0a000005u);
    // Exactly four parts from 0 to 255 are accepted. A host name, an empty part or a trailing
    // blank makes the whole address invalid, so no name lookup is attempted.
    for (const char* bad : {"localhost", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "", "1.2.3.4 "})
        EXPECT_FALSE(ParseDottedIPv4(bad)) << bad;
}

TEST(Frame, EncodeAndDecode)
{
    EXPECT_EQ(*EncodeFrame(""), std::string(2, '\0'));
    // The length goes in front as two bytes, high byte first: 300 = 1 * 256 + 44. It does not
    // count itself, so the empty frame is just two zero bytes.
    std::string body(300, 'q');
    std::string f = *EncodeFrame(body);
    EXPECT_EQ(static_cast<uint8_t>(f[0]), 1);
    EXPECT_EQ(static_cast<uint8_t>(f[1]), 44);
    // Two length bytes reach up to 65535; a longer body is refused, since a cut-off length would
    // put the reader out of step with the stream.
    EXPECT_FALSE(EncodeFrame(std::string(65536, 'x')));
    EXPECT_TRUE(EncodeFrame(std::string(65535, 'x')));

    FrameDecoder d;
    // Bytes may arrive in pieces of any size, as from a TCP stream. This one splits even the
    // length, so the decoder has to keep what it has until a frame is complete.
    d.Feed(f.substr(0, 1));
    EXPECT_FALSE(d.Next());
    d.Feed(f.substr(1, 200));
    EXPECT_FALSE(d.Next());
    // After 199 body bytes come the missing 101, together with two more frames. One Feed can thus
    // complete several frames, and Next hands them out one per call, in order.
    d.Feed(f.substr(201) + *EncodeFrame("") + *EncodeFrame(std::string("a\0b", 3)));
    EXPECT_EQ(d.Next(), body);
    // An empty frame is a message of its own; it is returned as "" and not as the no-value result
    // that means more bytes are needed.
    EXPECT_EQ(d.Next(), "");
    EXPECT_EQ(d.Next(), std::string("a\0b", 3));
    EXPECT_FALSE(d.Next());
}

TEST(SessionTexts, Builders)
{
    EXPECT_EQ(VersionText(), " 2.20 32-bit UNKNOWN");
    // The version text brings its own leading blank, so the id and the version are joined without
    // another one.
    EXPECT_EQ(AlphaText("1001", VersionText("CD")), "ALPHA 1001 2.20 32-bit CD");
    EXPECT_EQ(GetTermsText(0), "GETTERMS 0");
    // Month and day are padded to two digits, so the date is always eight digits wide: 1998, 3, 5
    // gives 19980305.
    EXPECT_EQ(GoText(2, 1998, 3, 5, 123456), "GO 2 19980305 123456");
    corveltest::TempDir dir;
    // A file that cannot be found gives 0 for both date and size, and the text is still sent in
    // its usual form.
    EXPECT_EQ(GoText(3, dir.File("missing.exe")), "GO 3 0 0");
    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before GoText looks at the file.
    std::ofstream(dir.File("game.exe")) << "12345";
    std::string go = GoText(1, dir.File("game.exe"));
    // The date depends on when the test runs, so just the text before it and the size behind it
    // are compared.
    EXPECT_EQ(go.substr(0, 5), "GO 1 ");
    EXPECT_EQ(go.substr(go.size() - 2), " 5");
    EXPECT_EQ(EndGameText(), "End Game.\r\n");
}

TEST(SessionTexts, AnswerParsers)
{
    // Blanks at the end of an answer are padding and are dropped before the fields are read.
    auto d = DispatcherAnswer("OK,10.0.0.5,7000      ");
    EXPECT_EQ(d.kind, AnswerKind::Ok);
    EXPECT_EQ(d.address, "10.0.0.5");
    EXPECT_EQ(d.port, 7000);
    EXPECT_EQ(DispatcherAnswer("").kind, AnswerKind::NoAnswer);
    auto ab = DispatcherAnswer("ABORT Closed for maintenance   ");
    EXPECT_EQ(ab.kind, AnswerKind::Abort);
    EXPECT_EQ(ab.message, "Closed for maintenance");
    EXPECT_EQ(DispatcherAnswer("OK").address, "");
    // A port too large for a number becomes 0 and does not wrap into some other port; the answer
    // itself is still taken apart.
    EXPECT_EQ(DispatcherAnswer("OK,1.2.3.4,99999999999999999999").port, 0);

    // After address and port the rest is kept as one piece with its commas. Splitting it further
    // would tear apart text that contains a comma.
    auto p = PasswordAnswer("OK,10.0.0.9,7100,5abcdef,more   ");
    EXPECT_EQ(p.address, "10.0.0.9");
    EXPECT_EQ(p.port, 7100);
    EXPECT_EQ(p.rest, "5abcdef,more");
    // Text that starts with neither OK nor ABORT is a refusal, and the whole of it serves as the
    // message.
    auto sorry = PasswordAnswer("Sorry");
    EXPECT_EQ(sorry.kind, AnswerKind::Refused);
    EXPECT_EQ(sorry.message, "Sorry");
    EXPECT_EQ(PasswordAnswer("OK,1.2.3.4").rest, "");
    // The rest is limited to 1024 characters, however much the server sends.
    EXPECT_EQ(PasswordAnswer("OK,a,1," + std::string(2000, 'm')).rest.size(), 1024u);

    auto r = RegistrationAnswer("OK,12345678     ");
    EXPECT_EQ(r.kind, AnswerKind::Ok);
    EXPECT_EQ(r.userId, "12345678");
    // User ids are cut to 12 characters, which leaves room for the zero byte in the 13-byte id
    // field of the record file.
    EXPECT_EQ(RegistrationAnswer("OK,12345678901234").userId, "123456789012");
    EXPECT_EQ(RegistrationAnswer("ABORT Name taken").message, "Name taken");
    EXPECT_EQ(RegistrationAnswer("nothing").kind, AnswerKind::Refused);
    EXPECT_EQ(RegistrationAnswer("OK").userId, "");

    // The first number is the port and the others are game kinds; a 0 among them is skipped.
    auto g = GameList("OK,4000,1,0,3   ");
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.gamePort, 4000);
    EXPECT_EQ(g.kinds, (std::vector<int>{1, 3}));
    EXPECT_FALSE(GameList("ABORT").ok);
    EXPECT_TRUE(GameList("OK").kinds.empty());
    // Entries that are no number or are empty are skipped without ending the list, so the 7 behind
    // them still counts.
    EXPECT_EQ(GameList("OK,1,x,,7").kinds, std::vector<int>{7});

    EXPECT_TRUE(GoAnswer("OK   ").allowed);
    // A refused GO keeps the complete text, ABORT included, because an update offer may be inside
    // it.
    EXPECT_EQ(GoAnswer("ABORT Update<URL dl/new>").offer, "ABORT Update<URL dl/new>");
}

TEST(SessionTexts, Paths)
{
    // Paths are turned to upper case, and the data folder is everything up to and including the
    // last backslash.
    auto online = SessionPaths("c:\\corvel\\viru.bmg", false);
    EXPECT_EQ(online.recordFilePath, "C:\\CORVEL\\VIRU.BMG");
    EXPECT_EQ(online.dataFolder, "C:\\CORVEL\\");
    // Practice mode changes the file's ending from BMG to LMG. The folder here contains BMG as
    // well, which would be spoilt by replacing the first match in the path. A file with another
    // ending keeps its name.
    auto practice = SessionPaths("C:\\BMG stuff\\VIRU.BMG", true);
    EXPECT_EQ(practice.recordFilePath, "C:\\BMG STUFF\\VIRU.LMG"); // the folder keeps its name
    EXPECT_EQ(practice.dataFolder, "C:\\BMG STUFF\\");
    EXPECT_EQ(SessionPaths("D:\\X\\OTHER.DAT", true).recordFilePath, "D:\\X\\OTHER.DAT");
    EXPECT_EQ(SessionPaths("D:\\X\\OTHER.DAT", true).dataFolder, "D:\\X\\");
}

TEST(EcashTexts, Amounts)
{
    struct Case {
        const char* text;
        int64_t cents;
    };
    // Amounts are rounded on the third decimal, half upwards: 12.345 gives 1235 and 0.995 carries
    // over to 100. 0.285 must give 29, although 0.285 * 100 in double arithmetic falls just below
    // 28.5. A second point ends the number, so 1.2.3 is 1.20, and a value that is too large stops
    // at INT64_MAX.
    const Case cases[] = {{"12.345", 1235},
                          {"0.004", 0},
                          {"20", 2000},
                          {"1.2.3", 120},
                          {"0.285", 29},
                          {"", 0},
                          {".5", 50},
                          {"7.", 700},
                          {"abc", 0},
                          {"0.995", 100},
                          {"99999999999999999999999", INT64_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(AmountToCents(c.text), c.cents) << c.text;
}

TEST(EcashTexts, Requests)
{
    // A request without fields is the bare code, with no terminator behind it.
    EXPECT_EQ(EcashRequest(195), "MONE195");
    // With fields, \x1c separates them and \x19 closes the request. The expected literal is split
    // so that the digits 1234 are not read as part of the hex escape.
    EXPECT_EQ(EcashRequest(111, {"2500", "1234"}), "MONE1112500\x1c"
                                                   "1234\x19");
    // Commas inside a field are passed through as they are. The compared 29 characters are the
    // code, the card number and the comma-separated part behind it.
    EXPECT_EQ(EcashRequest(110, {"4111111111111111,0729,", "Bob"}).substr(0, 29),
              "MONE1104111111111111111,0729,");
}

TEST(EcashTexts, PollAnswers)
{
    struct Case {
        const char* answer;
        PollAnswer::Kind kind;
        int64_t balance;
        const char* reference;
        const char* text;
    };
    // The order is word, balance, reference, text, and the text takes what remains, so "Done,
    // thanks" keeps its comma. The leading OK decides before NO is looked for, which keeps "NO
    // FEE" in an approval from turning it into a refusal. An empty or ABORT answer counts as
    // pending, and missing fields read as 0 or "".
    const Case cases[] = {
        {"OK,2500,77,Done", PollAnswer::Approved, 2500, "77", "Done"},
        {"OK,2500,77,Done, thanks   ", PollAnswer::Approved, 2500, "77", "Done, thanks"},
        {"OK", PollAnswer::Approved, 0, "", ""},
        {"OK,150000,4711,Thank you ", PollAnswer::Approved, 150000, "4711", "Thank you"},
        {"OK,100,1,NO FEE", PollAnswer::Approved, 100, "1", "NO FEE"},
        {"NO,10,5,Insufficient funds", PollAnswer::Refused, 10, "5", "Insufficient funds"},
        {"WAIT LOOKING UP CARD  ", PollAnswer::Wait, 0, "", "LOOKING UP CARD"},
        {"WAIT", PollAnswer::Wait, 0, "", ""},
        {"ABORT busy", PollAnswer::Pending, 0, "", ""},
        {"", PollAnswer::Pending, 0, "", ""},
        {"xOKxNO", PollAnswer::Refused, 0, "", ""},
        {"OK,12", PollAnswer::Approved, 12, "", ""},
    };
    for (const Case& c : cases) {
        PollAnswer p = ReadPollAnswer(c.answer);
        EXPECT_EQ(p.kind, c.kind) << c.answer;
        EXPECT_EQ(p.balanceCents, c.balance) << c.answer;
        EXPECT_EQ(p.reference, c.reference) << c.answer;
        EXPECT_EQ(p.text, c.text) << c.answer;
    }
}

TEST(EcashTexts, AccountStateAndPaymentTexts)
{
    EcashAccountState s;
    // The fixed part is 29 bytes, so 28 are refused; anything beyond it is the message.
    EXPECT_FALSE(s.Load(std::string(28, 'x')));
    std::string a(29, '\0');
    a[0] = 2;
    // The card type sits in byte 11, followed by four card digits and a zero byte. The limit is
    // then right-aligned text of 10 characters, in cents.
    a[11] = 4;
    a.replace(12, 4, "1234");
    a.replace(17, 10, "     50000");
    a[27] = 1;
    a[28] = 1;
    ASSERT_TRUE(s.Load(a + "Hello"));
    // A 2 in byte 0 withdraws the card deposit, while the cheque deposit, whose byte was left at
    // zero, stays on offer.
    EXPECT_FALSE(s.MethodOffered(EcashAccountState::CardDeposit));
    EXPECT_TRUE(s.MethodOffered(EcashAccountState::ChequeDeposit));
    EXPECT_EQ(s.CardTypeName(), "Visa");
    EXPECT_EQ(s.LastFourDigits(), "1234");
    // The first digit of the mask comes from the card type, here 4 for Visa, as the state holds
    // just the last four digits.
    EXPECT_EQ(s.MaskedCardNumber(), "4*** **** **** 1234");
    for (auto [code, name] :
         {std::pair{0, "NONE"}, {3, "AmEx"}, {5, "Master Card"}, {1, "Other"}, {255, "Other"}})
        EXPECT_EQ(EcashAccountState::CardTypeName(static_cast<uint8_t>(code)), name) << code;
    EcashAccountState card = s;
    // SetCard keeps the first four characters it is given, so "987654" becomes 9876 and the zero
    // byte behind them in byte 16 survives.
    card.SetCard(5, "987654");
    EXPECT_EQ(card.MaskedCardNumber(), "5*** **** **** 9876");
    EXPECT_EQ(card.Bytes()[16], 0);
    EXPECT_EQ(s.WithdrawalLimitCents(), 50000);
    EXPECT_TRUE(s.HasMessage());
    EXPECT_EQ(EcashAccountState::Message(a + "Hello"), "Hello");
    EXPECT_EQ(EcashAccountState::Message(a), "");

    PaymentTexts p = PaymentTexts::BuiltIn();
    EXPECT_EQ(p.Text(0).substr(0, 8), "Pay to: ");
    // The built-in text is remembered first, because an incomplete Load is expected to leave it in
    // place.
    std::string keep = p.Text(3);
    // A text counts only once its \x19 has arrived. Three are complete and replace entries 0 to 2;
    // the unended "four" is ignored.
    EXPECT_EQ(p.Load("one\x19two\x19three\x19"
                     "four"),
              3);
    EXPECT_EQ(p.Text(2), "three");
    EXPECT_EQ(p.Text(3), keep);
}

// A form that passes the registration checks. The tests alter a field or two of it, so a failure
// can be traced to that change. The city has a point and an apostrophe to show that both are
// allowed.
UserInfo Good()
{
    UserInfo u;
    u.firstName = "Ann";
    u.lastName = "Lee";
    u.birthDate = "11/01/63";
    u.street = "1 Main St";
    u.city = "St. John's";
    u.country = "United States";
    u.zip = "12345";
    u.email = "ann@example.com";
    u.homePhone = "416-555-1234";
    return u;
}

TEST(UserInfoRecord, LayoutBuildAndShortAnswers)
{
    UserInfo u = Good();
    // Fifteen digits go into a field of 12. It may be filled completely, so a reader has to stop
    // at the field's width and not rely on a zero byte.
    u.homePhone = "123456789012345";
    UserInfoRecord r = UserInfoRecord::Build(u);
    std::string b = r.Bytes();
    ASSERT_EQ(b.size(), 258u);
    EXPECT_EQ(b.substr(0, 4), std::string("Ann\0", 4));
    EXPECT_EQ(b.substr(234, 12), "123456789012"); // no terminator when all 12 are used
    EXPECT_EQ(r.Get(UserInfoRecord::HomePhone), "123456789012");
    // For practice the first name field is replaced by REGINFO, the word by which the local casino
    // server recognises a registration.
    UserInfoRecord practice = UserInfoRecord::Build(u, true);
    EXPECT_EQ(practice.Bytes().substr(0, 20), std::string("REGINFO") + std::string(13, '\0'));
    // The first name field is 20 bytes wide and its last byte stays zero, so 19 letters of 30
    // remain.
    u.firstName = std::string(30, 'n');
    EXPECT_EQ(UserInfoRecord::Build(u).Get(UserInfoRecord::FirstName), std::string(19, 'n'));
    // A short answer is filled up with zeros to 258 bytes, so fields beyond its end read as empty;
    // a longer one is cut to that size.
    UserInfoRecord shortOne = UserInfoRecord::FromAnswer("Bob");
    EXPECT_EQ(shortOne.Get(UserInfoRecord::FirstName), "Bob");
    EXPECT_EQ(shortOne.Bytes().substr(3), std::string(255, '\0'));
    EXPECT_EQ(UserInfoRecord::FromAnswer(b + "extra").Bytes(), b);
}

TEST(UserInfoRecord, PutKeepsTheFieldsLaterBytes)
{
    UserInfoRecord r = UserInfoRecord::Build(Good());
    const std::string city = r.Get(UserInfoRecord::City);
    // The street starts at byte 50, so "Elm" ends with a zero at 53. Bytes 54 to 57 still hold "in
    // S" from "1 Main St"; Get stops at the zero and does not show them.
    r.Put(UserInfoRecord::Street, "Elm");
    const std::string b = r.Bytes();
    EXPECT_EQ(r.Get(UserInfoRecord::Street), "Elm");
    EXPECT_EQ(b[53], '\0');
    EXPECT_EQ(b.substr(54, 4), UserInfoRecord::Build(Good()).Bytes().substr(54, 4));
    EXPECT_EQ(r.Get(UserInfoRecord::City), city);
    r.Put(UserInfoRecord::Street, std::string(80, 's')); // cut to 49 and its zero byte
    EXPECT_EQ(r.Get(UserInfoRecord::Street), std::string(49, 's'));
    EXPECT_EQ(r.Get(UserInfoRecord::City), city);
    // The telephones are the exception: the rest of the field is cleared, so no old digits stay
    // behind the new ones.
    r.Put(UserInfoRecord::HomePhone, "12"); // the telephones are zero-padded
    EXPECT_EQ(r.Bytes().substr(234, 12), std::string("12") + std::string(10, '\0'));
}

TEST(UserInfoRecord, RegistrationChecks)
{
    using F = std::optional<CheckFailure>;
    struct Case {
        const char* what;
        void (*change)(UserInfo&);
        F expected;
    };
    // The first failed check is reported, and the order counts: an empty first name wins over an
    // empty city. An empty zip is accepted outside the United States. Two-digit years are valid,
    // while 1870 and 2031 fall outside the range allowed for 2026.
    const Case cases[] = {
        {"all good", [](UserInfo&) {}, std::nullopt},
        {"zip and city", [](UserInfo& u) { u.zip = u.city = ""; },
         CheckFailure{154, " 4011-M0254", control::kCity}},
        {"first name wins",
         [](UserInfo& u) {
             u.zip = u.city = "";
             u.firstName = "";
         },
         CheckFailure{184, " 4011-M0254", control::kFirstName}},
        {"zip elsewhere",
         [](UserInfo& u) {
             u.zip = "";
             u.country = "France";
         },
         std::nullopt},
        {"month", [](UserInfo& u) { u.birthDate = "13/01/63"; },
         CheckFailure{185, " 4011-M0267", control::kBirthDate}},
        {"month zero", [](UserInfo& u) { u.birthDate = "00/10/50"; },
         CheckFailure{185, " 4011-M0267", control::kBirthDate}},
        {"after 1989", [](UserInfo& u) { u.birthDate = "02/28/1995"; }, std::nullopt},
        {"future", [](UserInfo& u) { u.birthDate = "02/28/2031"; },
         CheckFailure{185, " 4011-M0267", control::kBirthDate}},
        {"too old", [](UserInfo& u) { u.birthDate = "02/28/1870"; },
         CheckFailure{185, " 4011-M0267", control::kBirthDate}},
        {"two digits", [](UserInfo& u) { u.birthDate = "02/28/05"; }, std::nullopt},
        {"digit in name", [](UserInfo& u) { u.firstName = "Ann2"; },
         CheckFailure{186, " 4011-M0279", control::kFirstName}},
        {"hyphen in city", [](UserInfo& u) { u.city = "Wilkes-Barre"; },
         CheckFailure{186, " 4011-M0279", control::kCity}},
        {"email", [](UserInfo& u) { u.email = "ann.example.com"; },
         CheckFailure{187, " 4026-M0286", control::kNone}},
        {"phones", [](UserInfo& u) { u.homePhone = "555-1234"; },
         CheckFailure{188, " 4025-M0292", control::kNone}},
        {"daytime phone",
         [](UserInfo& u) {
             u.homePhone = "";
             u.daytimePhone = "(416) 555 1234";
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        UserInfo u = Good();
        c.change(u);
        // The current year is passed in, so the birth date cases give the same result whenever the
        // test runs.
        EXPECT_EQ(CheckRegistrationForm(u, true, false, 2026), c.expected) << c.what;
    }
    // The same good form fails on the country when both flags are false; either one of them being
    // true lets it through.
    EXPECT_EQ(CheckRegistrationForm(Good(), false, false, 2026),
              (F{CheckFailure{182, "", control::kCountry}}));
    EXPECT_EQ(CheckRegistrationForm(Good(), false, true, 2026), std::nullopt);
    EXPECT_FALSE(BirthDateValid("02/30", 2026));
    EXPECT_TRUE(StateEnabled("Canada"));
    // The country must match exactly, so one trailing blank is enough to leave the state disabled.
    EXPECT_FALSE(StateEnabled("Canada "));
}

TEST(UserInfoRecord, NamePasswordChecksAndFilters)
{
    using F = std::optional<CheckFailure>;
    // The checks run in order: user name, password, repetition, then the flag. With everything
    // empty the user name is therefore reported, and "Pw" against "pw" shows that case matters.
    EXPECT_EQ(CheckUserNamePassword("", "", "", false),
              (F{CheckFailure{189, " 4011-M0291", control::kNone}}));
    EXPECT_EQ(CheckUserNamePassword("bob", "", "", false),
              (F{CheckFailure{190, " 4011-M0296", control::kNone}}));
    EXPECT_EQ(CheckUserNamePassword("bob", "Pw", "pw", false),
              (F{CheckFailure{191, " 4011-M0300", control::kNone}}));
    EXPECT_EQ(CheckUserNamePassword("bob", "pw", "pw", true),
              (F{CheckFailure{192, " 4011-M0306", control::kNone}}));
    EXPECT_EQ(CheckUserNamePassword("bob", "pw", "pw", false), std::nullopt);

    // Filtering removes the unwanted characters and keeps the rest in order; beep tells the caller
    // that something was dropped.
    auto n = FilterUserName("bo b");
    EXPECT_EQ(n.text, "bob");
    EXPECT_TRUE(n.beep);
    EXPECT_FALSE(FilterUserName("Bob7").beep);
    // A password may contain signs such as # and the backslash; here only the blank is removed.
    auto p = FilterPassword("a#b c\\d");
    EXPECT_EQ(p.text, "a#bc\\d");
    EXPECT_TRUE(p.beep);
}

TEST(UserInfoRecord, CountryEntries)
{
    // The first four characters, a code and two blanks, are skipped and the line end is dropped,
    // whether it is \r\n or \n. At most 20 characters remain, which may leave a blank at the end,
    // and a line too short for a name gives "".
    EXPECT_EQ(CountryEntry("US  United States\r\n"), "United States");
    EXPECT_EQ(CountryEntry("CA  Canada\n"), "Canada");
    EXPECT_EQ(CountryEntry("CA  Canada"), "Canada"); // an unended last line keeps its letters
    EXPECT_EQ(CountryEntry("XX  A Very Long Country Name Indeed\n"), "A Very Long Country ");
    EXPECT_EQ(CountryEntry("XX\n"), "");
}

} // namespace
