// The cashier sheet run as the Ecash window runs it, in practice mode over the record
// file's account: the pages shown, the panel beside them and its terms, typing through the
// filters, Apply with a failing check (the last failing speaks) and with a request that
// reaches the practice server, and the apply order over two modified pages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CardRegistration.h"
#include "corvel/casino/cashier/MainCash.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/pictures/tests/TestBmp.h"
#include "corvel/casino/wire/LocalServer.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/media/sound_log.h"
#include "platform/ui/message_box.h"
#include "platform/win/timer.h"
#include "platform/win/user.h"

using namespace corvel;
using namespace corvel::cashier;

namespace {

// Moves the virtual clock on while the sheet's dialogs wait for their timers.
class ClockMover {
public:
    ClockMover()
    {
        win::clock::SetVirtual(true);
        thread_ = std::thread([this] {
            while (!done_) {
                win::clock::Advance(20);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ClockMover()
    {
        done_ = true;
        thread_.join();
        win::clock::SetVirtual(false);
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::function<void(CMainCash&)> gScript;

void RunScript(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    win::KillTimer(nullptr, id);
    CMainCash* sheet = Ecash().currentSheet;
    ASSERT_NE(sheet, nullptr);
    auto script = std::move(gScript);
    script(*sheet);
    sheet->EndDialog(win::IDCANCEL);
}

struct CashierSheet : ::testing::Test {
    corveltest::TempDir dir;
    std::string records = dir.File("VIRU.LMG");
    CasinoSession session{CasinoSettings{}, true};
    std::unique_ptr<CFileAccount> account;
    std::unique_ptr<CLocalEcashServer> server;
    MessageProcessor connection{"/NAME:bob STLNE"};

    void SetUp() override
    {
        // The pages' pictures in res\ of the current folder.
        std::filesystem::create_directories(dir.path / "res");
        corveltest::BmpSpec picture;
        picture.width = picture.height = 4;
        picture.colours = {0xF0F0E0, 0x204080};
        picture.rows.assign(16, 0);
        for (int n : {2, 13, 14, 15, 16, 17, 18, 19, 20})
            corveltest::WriteFile(dir.File("res/b" + std::to_string(n) + ".bmp"),
                                  corveltest::MakeBmp(picture));
        ASSERT_TRUE(win::SetCurrentDirectory(dir.path.c_str()));
        InstallCasinoResources(CasinoSettings{});
        key_scheme::WriteInstalledRecordFile(records);
        CRecordFile(records).Create("bob", "12345678", "50000", "", "");
        std::ofstream terms(dir.File("TERMS.TXT"));
        for (int b = 0; b < 10; ++b) {
            terms << "Method " << b << "\r\n";
            for (int t = 0; t < 5; ++t)
                terms << "block " << b << " text " << t << "\r\n";
        }
        terms.close();
        session.recordFilePath = records;
        session.dataFolder = dir.path.string() + "/";
        session.userName = "bob";
        SetSession(&session);
        connection.Connect("", 0);
        account = std::make_unique<CFileAccount>(records, "bob");
        server = std::make_unique<CLocalEcashServer>(account.get());
        connection.localServer = server.get();
        EcashState& e = Ecash();
        e.LoadPractice();
        e.connection = &connection;
        e.balanceCents = account->GetBalance();
        win::ui::ClearMessageBoxLog();
        win::media::ClearSoundLog();
        // A quit that an earlier test's main window left in the queue would end the sheet.
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
        }
    }
    void TearDown() override
    {
        Ecash().connection = nullptr;
        SetSession(nullptr);
    }

    void Run(int kind, std::function<void(CMainCash&)> script)
    {
        gScript = std::move(script);
        win::SetTimer(nullptr, 0, 10, &RunScript);
        ClockMover clock;
        RunCashierSheet(kind);
        EXPECT_FALSE(gScript) << "the sheet never ran its script; boxes: " << Boxes();
        EXPECT_EQ(Ecash().currentSheet, nullptr);
    }

    static void Type(CashierPage& page, int id, const char* text) { page.SetDlgItemText(id, text); }
    static std::string Text(CashierPage& page, int id)
    {
        afx::CString t;
        page.GetDlgItemText(id, t);
        return static_cast<const char*>(t);
    }
    // The boxes shown so far, "caption: text" a line.
    static std::string Boxes()
    {
        std::string out;
        for (const auto& b : win::ui::MessageBoxLog())
            out += b.caption + ": " + b.text + "\n";
        return out;
    }
};

TEST_F(CashierSheet, PracticeDepositSheetPagesPanelAndTerms)
{
    Run(kDepositKind, [&](CMainCash& sheet) {
        // Practice mode: no prepaid card page.
        ASSERT_EQ(sheet.GetPageCount(), 6);
        EXPECT_EQ(sheet.panel.methods, (std::vector<int>{0, 4, 9, 5, 2, 6}));
        afx::CString caption;
        sheet.GetWindowText(caption);
        EXPECT_STREQ(caption, "Deposit to ECASH account");
        // The panel: child 4096, 235 wide, from y 5 to 30 above the window's bottom.
        ASSERT_NE(sheet.panel.m_hWnd, nullptr);
        EXPECT_EQ(sheet.panel.GetDlgCtrlID(), 4096);
        afx::CRect panel, outer;
        sheet.panel.GetWindowRect(&panel);
        sheet.GetWindowRect(&outer);
        EXPECT_EQ(panel.Width(), 235);
        sheet.ScreenToClient(&panel);
        EXPECT_EQ(panel.top, 5);
        EXPECT_EQ(panel.left + 240, outer.Width());
        // The first page in front with its picture; its terms are method 0's.
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_TRUE(sheet.PageOf(Page::CardDeposit).picture != nullptr);
        ASSERT_NE(sheet.panel.FrontRecord(), nullptr);
        EXPECT_EQ(sheet.panel.FrontRecord()->texts[0], "block 0 text 0");
        // Western Union in front: the fifth block.
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.panel.FrontRecord()->texts[3], "block 4 text 3");
        CashierPage& western = sheet.PageOf(Page::WesternUnion);
        EXPECT_EQ(Text(western, ctl::kSenderAccount), "345678");
        // Typing a letter into the amount beeps and removes it; the sender's account
        // number comes back after any edit.
        Type(western, ctl::kAmount, "2a5");
        EXPECT_EQ(Text(western, ctl::kAmount), "25");
        Type(western, ctl::kSenderAccount, "999");
        EXPECT_EQ(Text(western, ctl::kSenderAccount), "345678");
        EXPECT_FALSE(western.IsModified()); // no MTCN of ten digits yet
        Type(western, ctl::kMtcn, "12345678901x");
        EXPECT_EQ(Text(western, ctl::kMtcn), "1234567890");
        EXPECT_TRUE(western.IsModified());
    });
    EXPECT_EQ(Boxes(), "");
}

TEST_F(CashierSheet, ApplyShowsTheLastFailingCheckThenSends)
{
    Run(kDepositKind, [&](CMainCash& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(4)); // the cheque deposit
        CashierPage& cheque = sheet.PageOf(Page::ChequeDeposit);
        Type(cheque, ctl::kName, "");
        Type(cheque, ctl::kChequeNumber, "101");
        Type(cheque, ctl::kAmount, "10");
        ASSERT_TRUE(cheque.IsModified());
        EXPECT_FALSE(sheet.ApplyInOrder());
        EXPECT_EQ(Boxes(), "Ecash Message 2003-M0604: Amount specified is invalid\n");
        EXPECT_EQ(afx::CWnd::GetFocus()->GetDlgCtrlID(), ctl::kAmount);
        EXPECT_EQ(account->GetBalance(), 50000);

        // A Western Union deposit of 25: credited to the practice account.
        win::ui::ClearMessageBoxLog();
        Type(cheque, ctl::kAmount, "");
        ASSERT_TRUE(sheet.SetActivePage(1));
        CashierPage& western = sheet.PageOf(Page::WesternUnion);
        Type(western, ctl::kAmount, "25");
        Type(western, ctl::kMtcn, "1234567890");
        EXPECT_TRUE(sheet.ApplyInOrder());
        EXPECT_EQ(account->GetBalance(), 52500);
        EXPECT_EQ(Ecash().balanceCents, 52500);
        EXPECT_EQ(Text(western, ctl::kAmount), ""); // emptied, unmodified
        EXPECT_FALSE(western.IsModified());
    });
}

TEST_F(CashierSheet, ApplyRunsThePagesInOrderAndStopsAtTheFirstRefusal)
{
    Run(kDepositKind, [&](CMainCash& sheet) {
        // The wire page (applied after the cheque page) and the money order page (before
        // it): the money order's refusal stops the wire transfer from going out.
        ASSERT_TRUE(sheet.SetActivePage(3));
        CashierPage& wire = sheet.PageOf(Page::Wire);
        Type(wire, ctl::kAmount, "30");
        ASSERT_TRUE(sheet.SetActivePage(5));
        CashierPage& order = sheet.PageOf(Page::MoneyOrderDeposit);
        Type(order, ctl::kBranchNumber, "88");
        Type(order, ctl::kAmount, "40");
        EXPECT_FALSE(sheet.ApplyInOrder());
        EXPECT_EQ(Boxes(), "Ecash Message 2015-M1283: Please specify Money Order Number\n");
        EXPECT_EQ(account->GetBalance(), 50000);
        Type(order, ctl::kMoneyOrderNumber, "7");
        EXPECT_TRUE(sheet.ApplyInOrder());
        EXPECT_EQ(account->GetBalance(), 57000);
    });
}

TEST_F(CashierSheet, WithdrawalCutToTheBalanceAndTheLimit)
{
    Ecash().balanceCents = 50000;
    Run(kWithdrawalKind, [&](CMainCash& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 3);
        ASSERT_TRUE(sheet.SetActivePage(1));
        CashierPage& cheque = sheet.PageOf(Page::ChequeWithdrawal);
        // Practice: the user information is empty (the name is one blank), so the address
        // check speaks first, with the last empty field of its order.
        Type(cheque, ctl::kAmount, "600");
        EXPECT_FALSE(sheet.ApplyInOrder());
        EXPECT_EQ(Boxes(), "Ecash Message 2006-M1098: Please specify your mailing address\n");
        win::ui::ClearMessageBoxLog();
        // The card page: cut to the balance (500.00), within the practice limit of 500.
        ASSERT_TRUE(sheet.SetActivePage(0));
        CashierPage& card = sheet.PageOf(Page::CardWithdrawal);
        Type(card, ctl::kPin, "12a4");
        EXPECT_EQ(Text(card, ctl::kPin), "124");
        Type(card, ctl::kAmount, "900");
        Type(cheque, ctl::kAmount, "");
        EXPECT_TRUE(sheet.ApplyInOrder());
        EXPECT_EQ(account->GetBalance(), 0);
        EXPECT_EQ(Boxes().find("Withdrawal limit"), std::string::npos);
    });
}

TEST_F(CashierSheet, WithdrawalAboveTheLimitShowsIt)
{
    Ecash().balanceCents = 90000;
    Run(kWithdrawalKind, [&](CMainCash& sheet) {
        CashierPage& card = sheet.PageOf(Page::CardWithdrawal);
        Type(card, ctl::kPin, "1234");
        Type(card, ctl::kAmount, "600");
        EXPECT_FALSE(sheet.ApplyInOrder());
        EXPECT_EQ(Boxes(),
                  "Ecash Error 2005-M0935: Withdrawal limit exceeded.\r\nYour withdrawal limit is $500.\n");
        EXPECT_EQ(account->GetBalance(), 50000);
    });
}

TEST_F(CashierSheet, CardRegistrationInPracticeModeOnlyTellsSo)
{
    ClockMover clock;
    RunCardRegistration();
    EXPECT_EQ(Boxes(),
              "Ecash Message 2009-M0156: You are playing in Practice Mode and do not need to register your "
              "credit card to receive casino credits.\n");
}

} // namespace
