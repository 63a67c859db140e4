// The cashier sheet as a practice player meets it: the Ecash window's deposit button
// opens "Deposit to ECASH account" without the prepaid card page, a Western Union deposit
// goes through the request dialog and lands in the record file's account, the card
// registration only says that practice needs none, and the change of user information
// skips the address form and offers the practice password.
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_fixture.h"

using namespace win;

namespace {

constexpr const char* kEntrance = "Corvel Rududa: Practice mode";
constexpr const char* kLogin = "Corvel Rududa Login";
constexpr const char* kDeposit = "Deposit to ECASH account";
constexpr int kApply = 0x3021;

class CasinoCashier : public e2e::CasinoFixture {
protected:
    // Online as ann against the peer, into the lobby and the Ecash window.
    void ToOnlineEcashWindow()
    {
        StartCasino("");
        ASSERT_TRUE(ThroughTheDoor()) << Scene();
        ASSERT_TRUE(SignIn("ann", "right"));
        ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 15000)) << Scene();
        ThroughTheCashierDoor();
    }
    void ThroughTheCashierDoor()
    {
        Advance(500);
        const HWND lobby = Auto().Resolve("Corvel Rududa");
        ASSERT_TRUE(WhileRunning(
            [&](desk::Automation& a) { return a.Mouse(lobby, desk::MouseAction::Move, 245, 452); }));
        ASSERT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Click(lobby, 245, 452); }));
        ASSERT_TRUE(UntilDone([&] { return (ecash = EcashWindow()) != nullptr; }, 10000)) << Scene();
    }
    // The control's text replaced by typing.
    bool Replace(const std::string& window, int id, const std::string& text)
    {
        if (!ClickControl(window, id) || !Press(window, VK_END))
            return false;
        for (int i = 0; i < 30; ++i)
            if (!Press(window, VK_BACK))
                return false;
        return TypeInto(window, text);
    }
    // Through the entrance as a new practice player, into the lobby and the Ecash window.
    void ToEcashWindow()
    {
        StartCasino();
        ASSERT_TRUE(Shown(kEntrance, 5000));
        ASSERT_TRUE(Press(kEntrance, VK_RETURN));
        ASSERT_TRUE(Shown(kLogin, 5000));
        ASSERT_TRUE(TypeInto(kLogin, "bob"));
        ASSERT_TRUE(Press(kLogin, VK_RETURN));
        ASSERT_TRUE(Shown("Unknown User "));
        ASSERT_TRUE(ClickControl("Unknown User ", 1005));
        ASSERT_TRUE(Shown("Practice mode Registration"));
        ASSERT_TRUE(TypeInto("Practice mode Registration", "bob"));
        ASSERT_TRUE(Press("Practice mode Registration", VK_RETURN));
        ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000));
        // The cashier door.
        // The practice notice comes before the window shows.
        Advance(500);
        const HWND lobby = Auto().Resolve("Corvel Rududa");
        ASSERT_TRUE(WhileRunning(
            [&](desk::Automation& a) { return a.Mouse(lobby, desk::MouseAction::Move, 245, 452); }));
        ASSERT_TRUE(WhileRunning([&](desk::Automation& a) { return a.Click(lobby, 245, 452); }));
        // The practice notice, then the window.
        ASSERT_TRUE(Answer("Ecash Message 2008-M1003")) << Scene();
        ASSERT_TRUE(UntilDone([&] { return (ecash = EcashWindow()) != nullptr; }, 10000)) << Scene();
    }
    HWND EcashWindow()
    {
        for (const auto& w : Auto().List(false))
            if (w.visible && w.title == "Corvel Ecash")
                return w.hwnd;
        return nullptr;
    }
    // Waits for a box whose caption begins so and answers it with Enter; a box the test's
    // policy answered at once (its line in boxes.log) counts as answered.
    bool Answer(const std::string& caption, uint64_t ms = 10000)
    {
        std::string title;
        if (!UntilDone(
                [&] {
                    if (AnsweredAtOnce(caption))
                        return true;
                    for (const auto& w : Auto().List(false))
                        if (w.visible && w.title.rfind(caption, 0) == 0) {
                            title = w.title;
                            return true;
                        }
                    return false;
                },
                ms))
            return false;
        return title.empty() || Press(title, VK_RETURN);
    }
    bool AnsweredAtOnce(const std::string& caption)
    {
        const std::string log = LogOf("msgbox");
        for (size_t at = log.find(caption); at != std::string::npos; at = log.find(caption, at + 1)) {
            const size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.find('\t') != std::string::npos)
                return true;
        }
        return false;
    }
    bool ClickAt(HWND w, int x, int y)
    {
        return WhileRunning([&](desk::Automation& a) { return a.Click(w, x, y); });
    }
    std::string Text(const std::string& window, int id)
    {
        for (const auto& c : Window(window, true).controls)
            if (c.id == id && c.visible)
                return c.text;
        return "<none>";
    }
    HWND ecash = nullptr;
};

TEST_F(CasinoCashier, PracticeDepositSheetAndAWesternUnionDeposit)
{
    WriteIni();
    ToEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 158)); // deposit
    ASSERT_TRUE(Shown(kDeposit));
    desk::WindowInfo sheet = Window(kDeposit, true);
    int panels = 0;
    for (const auto& c : sheet.controls)
        panels += c.id == 4096 && c.visible && c.rect.right - c.rect.left == 235;
    EXPECT_EQ(panels, 1);

    // Western Union, the second tab: the reference number stands in the sender's account.
    ASSERT_TRUE(ClickAt(sheet.hwnd, 165, 18));
    ASSERT_TRUE(UntilDone([&] { return Text(kDeposit, 1057) != "<none>"; }, 3000));
    EXPECT_EQ(Text(kDeposit, 1078), "345678");
    ASSERT_TRUE(Field(kDeposit, 1077, "2x5"));
    EXPECT_EQ(Text(kDeposit, 1077), "25");
    ASSERT_TRUE(Field(kDeposit, 1057, "1234567890"));
    ASSERT_TRUE(ClickControl(kDeposit, kApply));
    // The request dialog polls after 5 s; the approval box is answered and logged.
    ASSERT_TRUE(Answer("Ecash operation result: APPROVED  REF# ", 20000)) << Scene();
    auto records = Records("VIRU.LMG");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].field1, "52500");
    EXPECT_TRUE(UntilDone([&] { return Text(kDeposit, 1077).empty(); }, 3000));
    // Escape closes the sheet; the Ecash window stays.
    ASSERT_TRUE(Press(kDeposit, VK_ESCAPE));
    EXPECT_TRUE(UntilDone([&] { return !Window(kDeposit).visible; }, 3000));
    EXPECT_NE(EcashWindow(), nullptr);
}

TEST_F(CasinoCashier, PracticeCardRegistrationAndUserInformation)
{
    WriteIni();
    ToEcashWindow();
    ASSERT_NE(ecash, nullptr);
    ASSERT_TRUE(ClickAt(ecash, 36, 296)); // register credit card
    ASSERT_TRUE(Answer("Ecash Message 2009-M0156")) << Scene();
    EXPECT_FALSE(Window("Register/change Credit Card").visible);

    ASSERT_TRUE(ClickAt(ecash, 36, 342)); // user information: no address form in practice
    ASSERT_TRUE(Shown("User Name and Password Registration")) << Scene();
    EXPECT_FALSE(Window("Change of address form").visible);
    EXPECT_EQ(Text("User Name and Password Registration", 1008), "bob");
    ASSERT_TRUE(Press("User Name and Password Registration", VK_RETURN));
    ASSERT_TRUE(Answer("Ecash Message 2014-M0915")) << Scene();
    EXPECT_TRUE(Logged("msgbox", "Information successfully updated."));
    EXPECT_FALSE(Logged("msgbox", "Change of address"));
}

TEST_F(CasinoCashier, OnlineACardRegisteredShowsOnTheDepositPage)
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

TEST_F(CasinoCashier, OnlineANameTheRecordFileHoldsIsRefusedBeforeUpdate)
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

} // namespace
