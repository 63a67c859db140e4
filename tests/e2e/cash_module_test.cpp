// The cashier under fakemain: ONLINE against a scripted casino server (the start's
// requests, a deposit refused by its minimum and then sent with the card, the account log,
// Leave), and its life: one copy, no main client, no ticks while inactive, the temporary
// file and Rududa.cfg at a normal end, nothing written when the main client is lost.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lumbra/Cash/CashierView.h"
#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/layout.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"
#include "tests/e2e/cash_screen.h"
#include "tests/e2e/e2e_fixture.h"

namespace fs = std::filesystem;
namespace C = lumbra::cash::layout;
using namespace lumbra::cash;

namespace {

constexpr int kOk = 1;

const char* const kScript =
    "GETUSER command=GETUSER&answer=ok&pin=4711&name=Ann+Player&address1=1+Quay+Road&address2=&address3=&"
    "zipcode=PV1&town=Portvale&state=&country=Marrenland\n"
    "GETACCOUNTINFO "
    "command=GETACCOUNTINFO&answer=ok&ACCOUNTSUM=500&securitylimit=300&currentsecuritylimit=300&"
    "maxdepositper30days=5000&maxwithdrawper30days=5000&maxdeposit=1000&maxwithdraw=1000\n"
    "GETORDERTYPEINFO command=GETORDERTYPEINFO&answer=ok&type=creditcard&mindeposit=20&maxdeposit=1000\n"
    "GETCREDITCARDINFO command=GETCREDITCARDINFO&answer=fail\n"
    "DEPOSIT command=DEPOSIT&answer=ok&MESSAGE=Your+deposit+is+booked&ORDERID=777\n"
    "GETORDERLOG "
    "command=GETORDERLOG&answer=ok&orderid=1&date=2026-12-01&type=creditcard&state=done&amount=100&"
    "service=0&comment=first&orderid=2&date=2026-12-02&type=bankdraft&state=sent&amount=-50&service=5&"
    "comment=second\n"
    "ENDMODULE command=ENDMODULE&answer=ok\n";

class CashierModule : public e2e::ModuleFixture {
protected:
    CashierModule()
    {
        folder = CopyFolder("lumbra/GAMES/Cash");
        // The temporary folder the cashier cleans at its end.
        temp = Folder() + "/temp";
        fs::create_directories(temp);
        setenv("TEMP", temp.c_str(), 1);
        std::ofstream(temp + "/variri.tmp") << "old";
    }
    ~CashierModule() override { unsetenv("TEMP"); }

    win::desk::PrivateDesktop::Program StartCashier(const std::string& extra = {})
    {
        return StartMain(folder + "/cashier", extra);
    }
    std::string Script()
    {
        const std::string path = Folder() + "/cashier.script";
        std::ofstream(path) << kScript;
        return "--mode ONLINE --script " + path;
    }
    std::string Boxes() const
    {
        std::ifstream in(folder + "/boxes.log");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Cfg() const { return Folder() + "/lumbra/Rududa.cfg"; }
    bool Order(const std::function<bool(win::desk::Automation&, win::HWND)>& fill)
    {
        const std::string title = "DEPOSIT";
        win::HWND dialog = nullptr;
        if (!UntilDone([&] { return (dialog = Auto().Resolve(title)) != nullptr; }, 3000))
            return false;
        return WhileRunning([&](win::desk::Automation& a) { return fill(a, dialog); });
    }

    // Both clocks on by `ms`, in 10 ms steps.
    void RunClocks(uint64_t ms)
    {
        for (uint64_t t = 0; t < ms; t += 10) {
            if (module)
                Auto().AdvanceClock(module, 10);
            Auto().AdvanceClock(main.pid, 10);
        }
    }

    std::string folder, temp;
    e2e::CashierScreen screen{
        Dist("lumbra/GAMES/Cash/res/Data.bmp"),
        [this](const std::function<bool(win::desk::Automation&)>& call) { return WhileRunning(call); },
        [this] { RunClocks(100); }};
};

TEST_F(CashierModule, OnlineStartDepositLogAndLeave)
{
    ASSERT_TRUE(screen.Loaded());
    StartCashier(Script());
    win::HWND w = ModuleWindow("Cashier");
    ASSERT_NE(w, nullptr);
    screen.SetWindow(w);
    ASSERT_TRUE(Activate(w));
    // The start: the user, the account, the order types and the card, in that order.
    ASSERT_TRUE(Until("c1 command=GETCREDITCARDINFO", 3000)) << Log();
    std::string log = Log();
    const auto at = [&](const char* text) { return log.find(text); };
    EXPECT_LT(at("c1 command=GETUSER"), at("c1 command=GETACCOUNTINFO"));
    EXPECT_LT(at("c1 command=GETACCOUNTINFO"), at("c1 command=GETORDERTYPEINFO"));
    EXPECT_LT(at("c1 command=GETORDERTYPEINFO"), at("c1 command=GETCREDITCARDINFO"));
    ASSERT_TRUE(screen.NameAndBalanceShow("player", "$500.00")) << Boxes();

    // A deposit of 10 is under the credit card's minimum: the box, and the dialog stays.
    ASSERT_TRUE(screen.ClickRow(kButtonConfirm));
    ASSERT_TRUE(Order([&](win::desk::Automation& a, win::HWND d) {
        return screen.Fill(a, d, kIdAmount, "10") && screen.ClickControl(a, d, kOk);
    }));
    ASSERT_TRUE(UntilDone(
        [&] {
            return Boxes().find("Minimum amount\tThe minimum you can deposit using CreditCard is $20") !=
                   std::string::npos;
        },
        3000))
        << Boxes();
    EXPECT_NE(Auto().Resolve("DEPOSIT"), nullptr);
    // 100 with the card: DEPOSIT with its tags in order, then the transaction's number.
    ASSERT_TRUE(Order([&](win::desk::Automation& a, win::HWND d) {
        return screen.FillAll(a, d,
                              {{kIdAmount, "100"},
                               {kIdExpDate, "1229"},
                               {kIdCardNo, "4111111111111111"},
                               {kIdHolder, "Ann Player"}}) &&
               screen.ClickControl(a, d, kOk);
    }));
    ASSERT_TRUE(Until("c1 command=DEPOSIT", 3000)) << Log() << Boxes() << [&] {
        std::string texts;
        for (const auto& wi : Auto().List(true))
            for (const auto& c : wi.controls)
                texts += wi.title + " " + std::to_string(c.id) + "=" + c.text + "\n";
        return texts;
    }();
    EXPECT_NE(Log().find("c1 command=DEPOSIT&type=creditcard&amount=100&securitycode=&cardtype=VISA&"
                         "number=4111111111111111&expdate=1229&name=Ann+Player"),
              std::string::npos)
        << Log();
    const std::string id =
        "TransactionID# = 777.\nPlease refer to this number if you contact\nthe casino about "
        "this transaction.";
    EXPECT_TRUE(screen.UntilShot([&](const win::Surface& s) {
        return screen.ContinueOffered(s) &&
               screen.Shows(s, id, 25, 155, lumbra::BackBuffer::TextWidth(screen.Font(), id.c_str()),
                            2 * (C::kLineHeight - 2) + C::kLineHeight, true);
    }));
    ASSERT_TRUE(screen.ClickRow(kButtonContinue));

    // View log: the log's dialog over the menu; Escape closes it.
    ASSERT_TRUE(screen.NameAndBalanceShow("player", "$500.00"));
    ASSERT_TRUE(screen.ClickRow(kButtonViewLog));
    ASSERT_TRUE(Until("c1 command=GETORDERLOG", 3000)) << Log();
    win::HWND logDialog = nullptr;
    ASSERT_TRUE(UntilDone([&] { return (logDialog = Auto().Resolve("Account log")) != nullptr; }, 3000));
    ASSERT_TRUE(WhileRunning([&](win::desk::Automation& a) {
        return a.Key(logDialog, win::desk::KeyAction::Press, win::VK_ESCAPE);
    }));
    ASSERT_TRUE(UntilDone([&] { return Auto().Resolve("Account log") == nullptr; }, 3000));

    // Leave: ENDMODULE, the exit notice, the end. The menu comes back a step after the
    // dialog has gone.
    ASSERT_TRUE(screen.UntilShot([&](const win::Surface& s) { return screen.RowEnabled(s, kButtonLeave); }));
    ASSERT_TRUE(screen.ClickRow(kButtonLeave));
    ASSERT_TRUE(Until("module ended 0 after its exit notice", 5000)) << Log();
    EXPECT_NE(Log().find("c1 command=ENDMODULE"), std::string::npos);
    EXPECT_EQ(Desktop().WaitExit(main, 10000), 0);
}

TEST_F(CashierModule, OfflineEndDeletesTheTemporaryFileAndWritesRududaCfgAfterTheExitNotice)
{
    ASSERT_FALSE(fs::exists(Cfg()));
    StartCashier();
    win::HWND w = ModuleWindow("Cashier");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    // A second copy brings the first forward and ends without a word or a write.
    auto second = Start(folder + "/cashier", {}, win::SW_SHOWNORMAL);
    EXPECT_EQ(Desktop().WaitExit(second, 10000), 0);
    EXPECT_FALSE(fs::exists(Cfg()));
    EXPECT_EQ(Boxes(), "");
    // Escape asks to leave at once.
    ASSERT_TRUE(WhileRunning(
        [&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, win::VK_ESCAPE); }));
    ASSERT_TRUE(Until("module ended 0 after its exit notice", 5000)) << Log();
    EXPECT_NE(Log().find("account balance 4000.00"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(Cfg()));
    EXPECT_FALSE(fs::exists(temp + "/variri.tmp"));
    EXPECT_EQ(Boxes(), "");
}

TEST_F(CashierModule, InactiveItNeitherTicksNorChecksAndActiveAgainItChecksAtOnce)
{
    StartCashier(Script());
    win::HWND w = ModuleWindow("Cashier");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Until("c1 command=GETCREDITCARDINFO", 3000)) << Log();
    ASSERT_TRUE(Until("alive asked", 3000)) << Log();
    // Another program in front: once the cashier has heard of it, its loop only waits.
    win::HWND other = Auto().Resolve("MainClientWindowClass");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(WhileRunning([&](win::desk::Automation& a) { return a.Activate(other); }));
    RunClocks(200);
    const std::size_t before = Log().size();
    RunClocks(3000);
    EXPECT_EQ(Log().find("alive asked", before), std::string::npos) << Log();
    EXPECT_EQ(Log().find("c1 command=", before), std::string::npos) << Log();
    // Active again, more than a second after the last check: the first tick checks.
    ASSERT_TRUE(Activate(w));
    EXPECT_TRUE(UntilDone([&] { return Log().find("alive asked", before) != std::string::npos; }, 100))
        << Log();
}

TEST_F(CashierModule, TheAccountRecordCountsOnlyInTheGreetingAndAFailingServerIsShownOnce)
{
    StartCashier("--account-again --server-packet command=BOGUS --alive-ms 300");
    win::HWND w = ModuleWindow("Cashier");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    EXPECT_TRUE(Until("account again 0", 3000)) << Log();
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // Two requests the play-for-fun server does not know: two "fail" answers, one box.
    ASSERT_TRUE(UntilDone([&] { return count(Log(), "server packet taken") == 2; }, 5000)) << Log();
    ASSERT_TRUE(UntilDone([&] { return count(Log(), "c2 command=BOGUSanswer&answer=fail") == 2; }, 3000))
        << Log();
    RunClocks(500);
    EXPECT_EQ(count(Boxes(), "INFO\tSERVER FATAL ERROR"), 1) << Boxes();
}

TEST_F(CashierModule, ALostMainClientEndsItWithItsBoxAndNoWrite)
{
    StartCashier("--die 500");
    win::HWND w = ModuleWindow("Cashier");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Activate(w));
    ASSERT_TRUE(Until("dying", 2000)) << Log();
    for (int i = 0; i < 600 && Auto().Wait("Cashier", 1, true) == nullptr; ++i)
        Auto().AdvanceClock(module, 10);
    EXPECT_NE(Auto().Wait("Cashier", 5000, true), nullptr);
    EXPECT_NE(Boxes().find("FATAL ERROR\tConnection with mainclient is lost"), std::string::npos) << Boxes();
    EXPECT_FALSE(fs::exists(Cfg()));
    EXPECT_TRUE(fs::exists(temp + "/variri.tmp")) << "a lost main client leaves the file";
}

TEST_F(CashierModule, WithoutAMainClientItSaysSoAndEnds)
{
    auto alone = Start(folder + "/cashier", {}, win::SW_SHOWNORMAL);
    EXPECT_EQ(Desktop().WaitExit(alone, 10000), 0);
    EXPECT_NE(Boxes().find("FATAL ERROR\tCannot find local Main Client!"), std::string::npos) << Boxes();
    EXPECT_FALSE(fs::exists(Cfg()));
}

} // namespace
