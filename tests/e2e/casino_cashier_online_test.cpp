// The cashier sheet online against the servers' stand-in: a card registered and shown on
// the deposit page, a credit card deposit confirmed and approved after two waits, a
// cheque withdrawal cut to the balance, the withdrawal limit of the account state
// refusing a withdrawal before anything is sent, Apply sending two pages in its own
// order, and the changes of user information (a name the record file holds, a new
// address).
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/win/user_constants.h"
#include "tests/e2e/casino_cashier.h"

using namespace win;

namespace {

constexpr const char* kDeposit = e2e::kDepositSheet;
constexpr const char* kWithdrawal = e2e::kWithdrawalSheet;
constexpr const char* kRequest = e2e::kRequestDialog;
constexpr const char* kForm = "Change of address form";
constexpr const char* kNames = "User Name and Password Registration";
constexpr const char* kApproved = "Ecash operation result: APPROVED  REF# ";
constexpr int kApply = e2e::kApplyButton;
constexpr size_t kNone = std::string::npos;

// The account state as a script answer to MONE195 (its 29 bytes escaped): the credit
// card deposit byte, the card's type code and last four digits, the withdrawal limit in
// cents; every other byte 0.
std::string AccountState(int cardDeposit, int cardType, const std::string& tail,
                         const std::string& limitCents)
{
    std::string state(29, '\0');
    state[0] = static_cast<char>(cardDeposit);
    state[11] = static_cast<char>(cardType);
    state.replace(12, tail.size(), tail);
    state.replace(17, limitCents.size(), limitCents);
    std::string escaped = "ecash MONE195 answer ";
    char hex[5];
    for (unsigned char c : state) {
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        escaped += hex;
    }
    return escaped;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != kNone; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class CasinoCashierOnline : public e2e::CasinoCashierFixture {
protected:
    // Moves the clock on until the peer has received the n-th HOW, then holds it until the
    // request dialog has taken the answer in (n marks of progress, or the dialog gone): the
    // clock would run on while the dialog waits for the peer and bring the next poll early.
    bool Polled(size_t n)
    {
        if (!UntilDone([&] { return Count(PeerLog(), "ecash HOW\n") >= n; }, 40000))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const std::string progress = Text(kRequest, 1095);
            if (progress == "<none>" || progress.size() >= n)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool Approvals(size_t n, uint64_t ms = 40000)
    {
        return UntilDone([&] { return Answered(kApproved) >= n; }, ms);
    }
};

TEST_F(CasinoCashierOnline, OnlineACardRegisteredShowsOnTheDepositPage)
{
    AddLocalUser("ann", AddUser("ann", "right"));
    StartPeer();
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 296)); // register credit card
    constexpr const char* kCard = "Register/change Credit Card";
    ASSERT_TRUE(Shown(kCard)) << Scene();
    ASSERT_TRUE(Field(kCard, 1083, "4111 1111-1111 4321"));
    ASSERT_TRUE(Field(kCard, 1061, "1230"));
    ASSERT_TRUE(Field(kCard, 1080, "First Bank"));
    ASSERT_TRUE(ClickControl(kCard, 1101));
    ASSERT_TRUE(Answer("Ecash operation result: APPROVED  REF# ", 20000)) << Scene();
    EXPECT_TRUE(UntilDone([&] { return !Window(kCard).visible; }, 5000));
    // MONE110: the digits, the expiry and the bank joined by commas.
    EXPECT_NE(PeerLog().find("MONE1104111111111114321,1230,First Bank"), std::string::npos) << PeerLog();
    // The deposit page shows the new card.
    ASSERT_TRUE(ClickAt(ecash, 36, 158));
    ASSERT_TRUE(Shown(kDeposit)) << Scene();
    EXPECT_EQ(Text(kDeposit, 1105), "Visa");
    EXPECT_EQ(Text(kDeposit, 1083), "4*** **** **** 4321");
}

TEST_F(CasinoCashierOnline, OnlineANameTheRecordFileHoldsIsRefusedBeforeUpdate)
{
    AddLocalUser("ann", AddUser("ann", "right"));
    AddLocalUser("zed", "77");
    StartPeer();
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 342)); // user information
    constexpr const char* kForm = "Change of address form";
    ASSERT_TRUE(Shown(kForm)) << Scene();
    for (auto [id, text] : std::vector<std::pair<int, std::string>>{{1024, "Ann"},
                                                                    {1025, "Lee"},
                                                                    {1026, "11/01/63"},
                                                                    {1028, "1 Main Street"},
                                                                    {1014, "Springfield"},
                                                                    {1015, "IL"},
                                                                    {1016, "62701"},
                                                                    {1021, "ann@example.com"},
                                                                    {1019, "416-555-1234"}})
        ASSERT_TRUE(Replace(kForm, id, text)) << id;
    ASSERT_TRUE(ClickControl(kForm, 1));
    constexpr const char* kNames = "User Name and Password Registration";
    ASSERT_TRUE(Shown(kNames)) << Scene();
    ASSERT_TRUE(Replace(kNames, 1008, "zed"));
    ASSERT_TRUE(ClickControl(kNames, 1));
    ASSERT_TRUE(Answer("Ecash Message 2014-M0902")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "This user name is already in use. Please choose another one."));
    EXPECT_EQ(PeerLog().find("UPDATE"), std::string::npos) << PeerLog();
    auto records = Records("VIRU.BMG");
    bool annKept = false;
    for (const auto& r : records)
        annKept = annKept || r.key == "ann";
    EXPECT_TRUE(annKept);
}

TEST_F(CasinoCashierOnline, ACardDepositOf20IsConfirmedWaitsTwiceAndIsApproved)
{
    AddAnn(10000);
    StartPeer({AccountState(1, 4, "4321", "50000"), "ecash HOW wait 2 Checking your card"});
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 158)); // deposit
    ASSERT_TRUE(Shown(kDeposit)) << Scene();
    EXPECT_EQ(FrontPage(kDeposit), "Credit Card");
    EXPECT_EQ(Text(kDeposit, 1105), "Visa");
    EXPECT_EQ(Text(kDeposit, 1083), "4*** **** **** 4321");
    EXPECT_TRUE(UntilDone([&] { return PanelShowsBalance(kDeposit, "$100.00"); }, 5000));
    EXPECT_FALSE(PanelShowsBalance(kDeposit, "$120.00"));
    ASSERT_TRUE(Field(kDeposit, 1077, "20"));
    ASSERT_TRUE(Field(kDeposit, 1096, "1234"));
    ASSERT_TRUE(ClickControl(kDeposit, kApply));
    // The question is answered Yes (its default); then the request goes out once.
    ASSERT_TRUE(Shown(kRequest)) << Scene();
    EXPECT_TRUE(Logged("msgbox",
                       "Ecash Message 2003-M0227\tYou have requested that $20.00 be debited from your "
                       "Visa account and deposited to your Ecash account."))
        << LogOf("msgbox");
    // The first poll after 5 s and the second 15 s after the start wait; the third is approved.
    // (The status keeps the blanks that pad the answer on the wire.)
    ASSERT_TRUE(Polled(1)) << Scene();
    EXPECT_NE(PeerReceived("ecash MONE1112000\\x1C1234\\x19\necash HOW\n"), kNone) << PeerLog();
    EXPECT_EQ(Text(kRequest, 1094).rfind("Checking your card", 0), 0u) << Scene();
    EXPECT_EQ(Text(kRequest, 1095), "\x1C");
    ASSERT_TRUE(Polled(2)) << Scene();
    EXPECT_EQ(Text(kRequest, 1095), "\x1C\x1C");
    ASSERT_TRUE(Approvals(1)) << Scene();
    EXPECT_EQ(Count(PeerLog(), "ecash HOW\n"), 3u);
    EXPECT_EQ(Count(PeerLog(), "ecash MONE111"), 1u);
    EXPECT_EQ(Count(LogOf("sound"), "started|voices\\f94.wav"), 2u) << LogOf("sound");
    EXPECT_TRUE(Logged("sound", "voices\\f111.wav"));
    // The panel shows the balance of the peer's answer; the amount is emptied.
    EXPECT_TRUE(UntilDone([&] { return PanelShowsBalance(kDeposit, "$120.00"); }, 5000)) << Scene();
    EXPECT_EQ(Text(kDeposit, 1077), "");
    EXPECT_FALSE(Window(kRequest).visible);
}

TEST_F(CasinoCashierOnline, AChequeWithdrawalAboveTheBalanceIsCutToIt)
{
    AddAnn(30000);
    StartPeer({AccountState(0, 0, "", "50000")});
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 204, 158)); // withdraw
    ASSERT_TRUE(Shown(kWithdrawal)) << Scene();
    ASSERT_TRUE(ShowPage(kWithdrawal, "By Cheque")) << Scene();
    EXPECT_EQ(Text(kWithdrawal, 1081), "Ann Lee");
    EXPECT_EQ(Text(kWithdrawal, 1014), "Springfield");
    ASSERT_TRUE(Field(kWithdrawal, 1096, "123456"));
    ASSERT_TRUE(Field(kWithdrawal, 1077, "400"));
    ASSERT_TRUE(ClickControl(kWithdrawal, kApply));
    ASSERT_TRUE(Approvals(1)) << Scene();
    // 400.00 on a balance of 300.00: the whole balance is asked for.
    EXPECT_NE(PeerReceived("ecash MONE105Ann Lee\\x1C1 Main Street\\x1CSpringfield\\x1CIL\\x1C62701\\x1CUSA"
                           "\\x1C30000\\x1C123456\\x19\n"),
              kNone)
        << PeerLog();
    EXPECT_TRUE(UntilDone([&] { return PanelShowsBalance(kWithdrawal, "$0.00"); }, 5000)) << Scene();
}

TEST_F(CasinoCashierOnline, TheAccountsWithdrawalLimitStopsApplyBeforeAnythingIsSent)
{
    AddAnn(90000);
    StartPeer({AccountState(0, 0, "", "50000")});
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 204, 158)); // withdraw
    ASSERT_TRUE(Shown(kWithdrawal)) << Scene();
    EXPECT_EQ(FrontPage(kWithdrawal), "By Credit Card");
    ASSERT_TRUE(Field(kWithdrawal, 1096, "123456"));
    ASSERT_TRUE(Field(kWithdrawal, 1077, "600"));
    // A second modified page, after the card page in the apply order.
    ASSERT_TRUE(ShowPage(kWithdrawal, "By Cheque")) << Scene();
    ASSERT_TRUE(Field(kWithdrawal, 1096, "123456"));
    ASSERT_TRUE(Field(kWithdrawal, 1077, "100"));
    ASSERT_TRUE(ClickControl(kWithdrawal, kApply));
    ASSERT_TRUE(Answer("Ecash Error 2005-M0935")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Your withdrawal limit is $500.")) << LogOf("msgbox");
    Advance(1000);
    EXPECT_EQ(PeerReceived("ecash MONE10"), kNone) << PeerLog();
    EXPECT_TRUE(Window(kWithdrawal).visible);
    EXPECT_FALSE(Window(kRequest).visible);
}

TEST_F(CasinoCashierOnline, ApplySendsTheChequeBeforeTheWireTransferItsTabPrecedes)
{
    AddAnn(0);
    StartPeer();
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 158)); // deposit
    ASSERT_TRUE(Shown(kDeposit)) << Scene();
    ASSERT_TRUE(ShowPage(kDeposit, "Wire Transfer")) << Scene();
    EXPECT_EQ(Text(kDeposit, 1081), "Ann Lee");
    const std::string date = Text(kDeposit, 1016); // today, mm/dd/yy
    ASSERT_TRUE(Field(kDeposit, 1077, "100"));
    ASSERT_TRUE(ShowPage(kDeposit, "Cheque")) << Scene();
    ASSERT_TRUE(Field(kDeposit, 1100, "987654"));
    ASSERT_TRUE(Field(kDeposit, 1099, "1001"));
    ASSERT_TRUE(Field(kDeposit, 1077, "50"));
    ASSERT_TRUE(ClickControl(kDeposit, kApply));
    ASSERT_TRUE(Approvals(2)) << Scene();
    const size_t cheque = PeerReceived("ecash MONE104Ann Lee\\x1C5000\\x1C987654\\x1C1001\\x1C0\\x19\n");
    const size_t wire = PeerReceived("ecash MONE107Ann Lee\\x1C" + date + "\\x1C10000\\x19\n");
    ASSERT_NE(cheque, kNone) << PeerLog();
    ASSERT_NE(wire, kNone) << PeerLog();
    EXPECT_LT(cheque, wire);
    EXPECT_LT(PeerReceived("ecash HOW"), wire); // the cheque's outcome before the wire goes out
    EXPECT_TRUE(UntilDone([&] { return PanelShowsBalance(kDeposit, "$150.00"); }, 5000)) << Scene();
}

TEST_F(CasinoCashierOnline, ANewAddressIsSentAndCostsANewPin)
{
    AddAnn(0);
    StartPeer();
    ToOnlineEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 342)); // user information
    ASSERT_TRUE(Shown(kForm)) << Scene();
    EXPECT_EQ(Text(kForm, 1014), "Springfield");
    ASSERT_TRUE(Replace(kForm, 1014, "Chicago"));
    ASSERT_TRUE(ClickControl(kForm, 1));
    ASSERT_TRUE(Shown(kNames)) << Scene();
    EXPECT_EQ(Text(kNames, 1008), "ann");
    ASSERT_TRUE(ClickControl(kNames, 1));
    ASSERT_TRUE(Answer("Ecash Message 2014-M0915")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Your information has been changed. A new PIN has been assigned and will be "
                                 "mailed to your new address."))
        << LogOf("msgbox");
    // The whole record went to the peer with the new city; the peer's log keeps no password.
    const std::string log = PeerLog();
    const size_t update = log.find("ecash UPDATE Ann\\x00");
    ASSERT_NE(update, kNone) << log;
    const std::string line = log.substr(update, log.find('\n', update) - update);
    EXPECT_NE(line.find("1 Main Street\\x00"), kNone) << line;
    EXPECT_NE(line.find("Chicago\\x00"), kNone) << line;
    EXPECT_EQ(line.find("Springfield"), kNone) << line;
    EXPECT_EQ(log.find("right"), kNone) << log;
}

} // namespace
