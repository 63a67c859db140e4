// The Ecash window's dialogs and strings in the casino's table.
#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashIds.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

using Item = win::DialogItemTemplate;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
const DWORD kLabel = WS_VISIBLE | SS_LEFT;
const DWORD kRightLabel = WS_VISIBLE | SS_RIGHT;
const DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

const win::StringResource kStrings[] = {
    {kStrEcashOperations, "ECASH OPERATIONS"},
    {kStrEcashError, "Ecash Error"},
    {kStrEcashMessage, "Ecash Message"},
    {kStrEcashPractice,
     "Ecash is operating in Practice Mode. Practice Mode is for demonstration purposes only, "
     "no actual money transfer will take place. You do not need to register your credit card."},
    {kStrNoEcashServer, "Cannot connect to Ecash server. Please try again later."},
    {kStrNoEcashInfo, "Cannot retrieve information from the Ecash server. Please try again later"},
    {kStrStatementUser, "User "},
    {236, "CCW Credit Card Withdraw "},
    {237, "CCD Credit Card Deposit"},
    {238, "CCI Credit Card Service Charge "},
    {239, "CCO Credit Card Other "},
    {240, " "},
    {241, "CHD Cheque Deposit "},
    {242, "CED Certified Cheque Deposit "},
    {243, "CSC Cheque Service Charge "},
    {244, "CSO Cheque Other Charge "},
    {245, "CHW Cheque Withdrawal "},
    {246, "CHN Cheque NSF Charge "},
    {247, "CHS Cheque Stop Charge "},
    {248, " "},
    {249, "MOD Money Order Deposit "},
    {250, "MOW Money Order Withdraw "},
    {251, "MSC Money Order Service Charge "},
    {252, "MOC Money Order Other Charge "},
    {253, "MON Money Order NSF Charge "},
    {254, "MOS Money Order Stop Charge "},
    {255, " "},
    {256, "CWD Western Union Deposit "},
    {257, "CTD Wire Transfer Deposit "},
    {258, "CPD Prepaid Card Deposit "},
    {259, " "},
    {260, "ADJ Adjustments "},
    {261, "STA Additional Statement Charge "},
    {262, "REV Merchandise Reversal "},
    {263, "TRA Transfer "},
    {264, "US$ Currency Exchange "},
    {265, " "},
    {266, "SPP Sports Betting Parlay Card "},
    {267, "SPT Sports Betting Teaser Card "},
    {268, "SPS Sports Betting Straight Card "},
    {269, " "},
    {270, "001 Roulette Game Results "},
    {271, "002 Black Jack Game Results "},
    {272, "003 Slots Game Results"},
    {273, "004 Caribbean Poker Game Results"},
    {274, "005 Video Poker Game Results"},
    {275, "007 Craps Game Results"},
    {276, "008 Baccarat Game Results"},
    {277, "009 Scratch'n Win Game Results"},
    {278, "010 Keno Game Results"},
    {279, "011 Lottery Game Results"},
    {280, "012 Pai Gow Poker Game Results"},
    {281, "013 Bingo Game Results"},
    {282, "012 Pai Gow Poker Game Result"},
    {283, "015 Let it Ride Poker Game Result"},
    {284, "016 Hold'em Poker Game Result"},
    {285, "017 Power Black Jack Game Result"},
    {286, "018 Live Roulette Game Result"},
    {287, "019 Live Black Jack Game Result"},
    {288, "020 Seven Card Stud Poker Game Result"},
    {289, "021 Other Game Result"},
    {kStrFontFace, "Arial"},
};

void AddDialogs(std::vector<win::DialogTemplate>& d)
{
    // The window's face is drawn; it is resized to the picture. It shows no caption; its
    // title names it to the window list.
    d.push_back(
        {static_cast<int>(kEcashWindowDialog), "Corvel Ecash", WS_POPUP | DS_MODALFRAME, 0, 0, 187, 99, {}});
    d.push_back({static_cast<int>(kEcashRequestDialog),
                 "Process ECASH operation request",
                 WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                 0,
                 0,
                 220,
                 58,
                 {
                     Item{IDC_STATIC, "STATIC", "Status", kLabel, 40, 9, 30, 9},
                     Item{kRequestStatus, "EDIT", "", kEdit | WS_DISABLED, 72, 7, 140, 13},
                     Item{IDC_STATIC, "STATIC", "Progress", kLabel, 40, 27, 30, 9},
                     Item{kRequestProgress, "EDIT", "", kEdit | WS_DISABLED, 72, 25, 140, 13},
                     Item{IDCANCEL, "BUTTON", "Stop Waiting", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 85,
                          42, 50, 13},
                 }});
    d.push_back(
        {static_cast<int>(kPurchaseDialog),
         "Ecash Purchase",
         kModal,
         0,
         0,
         220,
         120,
         {
             Item{IDC_STATIC, "STATIC", "To Merchant", kLabel, 10, 12, 60, 9},
             Item{kMerchant, "COMBOBOX", "",
                  WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 76, 10, 134, 60},
             Item{kHiddenMerchant, "EDIT", "", ES_AUTOHSCROLL, 76, 10, 134, 13},
             Item{IDC_STATIC, "STATIC", "Order #", kLabel, 10, 30, 60, 9},
             Item{kOrderNumber, "EDIT", "", WS_VISIBLE | WS_BORDER | ES_READONLY, 76, 28, 70, 13},
             Item{IDC_STATIC, "STATIC", "Amount", kLabel, 10, 48, 60, 9},
             Item{kAmount, "EDIT", "", kEdit, 76, 46, 70, 13},
             Item{IDC_STATIC, "STATIC",
                  "If you wish to approve this transaction select OK. If you wish to cancel this transaction "
                  "select Cancel.",
                  kLabel, 10, 66, 200, 26},
             Item{IDOK, "BUTTON", "OK", kDefault, 50, 98, 50, 14},
             Item{IDCANCEL, "BUTTON", "Cancel", kPush, 120, 98, 50, 14},
         }});
    d.push_back(
        {static_cast<int>(kTransferDialog),
         "Ecash Transfer",
         kModal,
         0,
         0,
         220,
         104,
         {
             Item{IDC_STATIC, "STATIC", "To Account", kLabel, 10, 12, 60, 9},
             Item{kToAccount, "EDIT", "", kEdit, 76, 10, 134, 13},
             Item{IDC_STATIC, "STATIC", "Amount", kLabel, 10, 30, 60, 9},
             Item{kAmount, "EDIT", "", kEdit, 76, 28, 70, 13},
             Item{IDC_STATIC, "STATIC",
                  "Enter the Email adress you want to transfer Ecash to and the amount and select OK or "
                  "select Cancel to exit.",
                  kLabel, 10, 48, 200, 26},
             Item{IDOK, "BUTTON", "OK", kDefault, 50, 82, 50, 14},
             Item{IDCANCEL, "BUTTON", "Cancel", kPush, 120, 82, 50, 14},
         }});
    d.push_back(
        {static_cast<int>(kSummaryDialog),
         "Balance summary",
         kModal,
         0,
         0,
         210,
         143,
         {
             Item{IDC_STATIC, "STATIC", "Current Balance:", kRightLabel, 6, 10, 124, 9},
             Item{kSummaryBalance, "STATIC", "", kLabel, 136, 10, 64, 9},
             Item{IDC_STATIC, "BUTTON", "Credit Card", WS_VISIBLE | BS_GROUPBOX, 4, 24, 202, 50},
             Item{IDC_STATIC, "STATIC", "Total Deposit (current month):", kRightLabel, 6, 36, 124, 9},
             Item{kSummaryDeposits, "STATIC", "", kLabel, 136, 36, 64, 9},
             Item{IDC_STATIC, "STATIC", "Total Withdrawal (current month):", kRightLabel, 6, 48, 124, 9},
             Item{kSummaryWithdrawals, "STATIC", "", kLabel, 136, 48, 64, 9},
             Item{IDC_STATIC, "STATIC", "Outstanding deposit limit:", kRightLabel, 6, 60, 124, 9},
             Item{kSummaryDepositLimit, "STATIC", "", kLabel, 136, 60, 64, 9},
             Item{kCurrentStatement, "BUTTON", "Current Statement", kPush, 10, 82, 86, 14},
             Item{IDC_STATIC, "STATIC", "Transactions since last statement", kLabel, 102, 85, 104, 9},
             Item{kMonthlyStatement, "BUTTON", "Monthly Statement", kPush, 10, 102, 86, 14},
             Item{IDC_STATIC, "STATIC", "$1.00 service charge", kLabel, 102, 105, 104, 9},
             Item{IDCANCEL, "BUTTON", "Cancel", kDefault, 80, 124, 50, 14},
         }});
    d.push_back({static_cast<int>(kStatementDialog),
                 "Ecash Statement",
                 kModal,
                 0,
                 0,
                 279,
                 153,
                 {
                     Item{IDCANCEL, "BUTTON", "Exit", kPush, 222, 134, 50, 12},
                     Item{kPrint, "BUTTON", "Print", kDefault, 222, 95, 50, 12},
                     Item{kPrintCodes, "BUTTON", "Print Codes", kPush, 222, 114, 50, 12},
                     Item{kStatementPlace, "STATIC", "Place Statement here", SS_LEFT, 6, 14, 266, 65},
                     Item{kCodesPlace, "STATIC", "Codes", SS_LEFT, 6, 95, 201, 51},
                     Item{kStatementHeadings[0], "STATIC", "Date", SS_LEFT, 16, 5, 28, 8},
                     Item{kStatementHeadings[1], "STATIC", "Operation Code", SS_LEFT, 45, 5, 60, 8},
                     Item{kStatementHeadings[2], "STATIC", "Withdrawals", SS_LEFT, 109, 5, 50, 8},
                     Item{kStatementHeadings[3], "STATIC", "Deposits", SS_LEFT, 171, 5, 40, 8},
                     Item{kStatementHeadings[4], "STATIC", "Balance", SS_LEFT, 226, 5, 40, 8},
                     Item{kStatementHeadings[5], "STATIC", "Operation Codes", SS_LEFT, 6, 85, 80, 8},
                 }});
}

} // namespace

void AddEcashResources(win::ResourceTable& table, const CasinoSettings&)
{
    for (const win::StringResource& s : kStrings)
        table.strings.push_back(s);
    AddDialogs(table.dialogs);
}

} // namespace corvel
