// The cashier sheet as a practice player meets it: the Ecash window's deposit button
// opens "Deposit to ECASH account" without the prepaid card page, a Western Union deposit
// goes through the request dialog and lands in the record file's account, the card
// registration only says that practice needs none, and the change of user information
// skips the address form and offers the practice password.
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_cashier.h"

using namespace win;

namespace {

constexpr const char* kDeposit = e2e::kDepositSheet;
constexpr int kApply = e2e::kApplyButton;

using CasinoCashier = e2e::CasinoCashierFixture;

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
    ASSERT_TRUE(ShowPage(kDeposit, "Western Union Quick Collect")) << Scene();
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

} // namespace
