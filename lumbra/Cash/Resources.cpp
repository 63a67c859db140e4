/*
 * Supplies the dialogs and texts that the cashier's windows are built from, as one table in
 * memory. CashierResources starts from the module's common resources and puts the cashier's two
 * dialog templates and its strings into them. Start-up sets this table before it fills the order
 * pages, because the pages fetch their texts by id from it. It reads them through a 1024-byte
 * buffer, so a longer text would not reach the page whole.
 */
#include "lumbra/Cash/Resources.h"

#include "lumbra/Cash/AccountLog.h"
#include "lumbra/Cash/OrderPages.h"
#include "lumbra/Cash/layout.h"
#include "lumbra/framework/shell/ModuleResources.h"
#include "platform/ui/common_controls.h"

namespace lumbra::cash {

using namespace win;
namespace L = layout;

namespace {

// The page texts in the cashier's own wording, and the operator's payment details.
const StringResource kStrings[] = {
    {kStrCardIntro,
     "A creditcard deposit is the fastest way to fund your account. Only one card can be used at "
     "a time; to change to another card your balance must be $5 or less."},
    {kStrWireStep1, "1. Ask your bank to wire the amount to Harbour Mercantile Bank, Portvale, in favour of "
                    "Lumbra Gaming Ltd., account no. 40-1177-20."},
    {kStrWireStep2,
     "2. If your bank does not work with ours directly, it may send the transfer through one of "
     "the correspondent banks listed below."},
    {kStrQuickPayIntro,
     "Western Union Quick Pay lets you pay from any Western Union office in the world. The "
     "forms and office hours are on Western Union's own web site."},
    {kStrQuickPayStep3,
     "3. Write the Money Transfer Control Number, your PIN and your personal details in the "
     "reference field of the Quick Pay form."},
    {kStrMoneyTransferStep1,
     "1. Call Western Union on 1-800-325-6000 for your nearest office; offices outside the "
     "USA are listed on www.lumbra-casino.example/westernunion."},
    {kStrMoneyTransferStep3,
     "3. Give the Money Transfer Control Number, your PIN and your personal details in the "
     "message field of the transfer."},
    {kStrPostalAddress,
     "Lumbra Gaming Ltd.\nCashier Department\n14 Harbour Street\nPortvale PV3 9QA\nMarrenland"},
    {kStrBankList, "Northgate Trust, New York\r\n  SWIFT NGTBUS33, account 2200-4410-77\r\n\r\n"
                   "River Crown Bank, London\r\n  SWIFT RCRBGB2L, account 80-61-12 4471239\r\n\r\n"
                   "Altmark Handelsbank, Frankfurt\r\n  SWIFT ALHBDEFF, account 5501 2234 00\r\n\r\n"
                   "Pacifica Savings, Sydney\r\n  SWIFT PCSVAU2S, account 062-118 5520 19\r\n\r\n"
                   "Please name Lumbra Gaming Ltd. as the receiver\r\nand give your PIN as the reference."},
    {kStrQuickPayReceiver, "Company: Lumbra Gaming Ltd.\nCode city: PORTVALE"},
};

// Shared by both dialogs. DS_CENTER places the dialog, which is why the templates leave their
// position at 0, 0.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// Sizes are in dialog units. The list ends at 7 + 348 = 355, which leaves the same margin of 7 on
// the right of the 362 as on the left; a change of width has to move both.
DialogTemplate AccountLogTemplate()
{
    return {L::kAccountLogDialog,
            "Account log",
            kDialogStyle,
            0,
            0,
            362,
            198,
            {
                {kIdLogList, WC_LISTVIEW, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 7, 30, 348, 140},
                {IDOK, "BUTTON", "Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 159, 178, 43, 13},
                // Place holders: the user and balance texts are drawn beside them.
                {kIdLogUser, "STATIC", "", 0, 7, 7, 97, 18},
                {kIdLogBalance, "STATIC", "", 0, 111, 7, 121, 18},
            }};
}

// The tab control and Cancel both end at 353 (112 + 241 and 301 + 52), 7 short of the width of
// 360. The buttons start at 259, 4 below the tabs' end at 255. The 112 units to the left hold no
// control of the template.
DialogTemplate OrderTemplate()
{
    return {L::kOrderDialog,
            "",
            kDialogStyle,
            0,
            0,
            360,
            279,
            {
                // The five deposit tabs do not fit one row of 241 units.
                {kIdTabs, WC_TABCONTROL, "", WS_VISIBLE | WS_TABSTOP | TCS_MULTILINE, 112, 30, 241, 225},
                {IDOK, "BUTTON", "Ok", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 112, 259, 52, 13},
                {kIdHelp, "BUTTON", "Help", WS_VISIBLE | WS_TABSTOP, 206, 259, 52, 13},
                {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 301, 259, 52, 13},
            }};
}

} // namespace

const ResourceTable& CashierResources(const ModuleParams& params)
{
    // The lambda runs on the first call only, so the params of that call decide the table and
    // those of later calls have no effect. Being static, the table outlives the caller, which
    // start-up needs as it hands on its address.
    static const ResourceTable table = [&] {
        ResourceTable t = ModuleResources(params);
        // Dialogs and strings are assigned, not appended: any that came with the module's table
        // are replaced, while its other resources stay.
        t.dialogs = {AccountLogTemplate(), OrderTemplate()};
        t.strings.assign(std::begin(kStrings), std::end(kStrings));
        return t;
    }();
    return table;
}

} // namespace lumbra::cash
