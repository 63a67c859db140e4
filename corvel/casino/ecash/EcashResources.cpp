// The Ecash window's dialogs and strings in the casino's table.
#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/DialogItems.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashIds.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

using namespace dlg;

// The legend takes the ids from kStrLegendFirst to kStrLegendLast, 236 to 289, without a gap: 54
// entries, written as bare numbers. Those two constants must move with the table when an entry is
// added at either end. The entries holding a single blank divide the groups and keep the run
// unbroken, so dropping one would leave an id in the range without a string. The other entries
// start with a three-character code, the same width as the code ReadStatement cuts from offset 6
// of a row.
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

// A hidden text that the statement dialog paints itself.
Item Hidden(int id, const char* text, short x, short y, short w, short h)
{
    // SS_LEFT is passed without WS_VISIBLE, so the control stays unseen and serves as a carrier of
    // a rectangle and a text. Moving one in the template therefore moves what is painted from it.
    return Item{id, "STATIC", text, SS_LEFT, x, y, w, h};
}

// An amount the summary shows to the right of its label.
Items SummaryLine(const char* label, int id, short y)
{
    // The label spans 6 to 130 and the amount 136 to 200, which leaves a gap of 6 and fits the
    // summary's width of 210. The amount starts empty and is reached through its id.
    return {Label(label, 6, y, 124, 9, kRightLabel), Item{id, "STATIC", "", kLabel, 136, y, 64, 9}};
}

// Positions and sizes are in dialog units, which Windows scales with the dialog's font, so they
// are not pixels. Items are created in the order listed, and that order is also the tab order; a
// control put in the middle changes the path the focus takes.
void AddDialogs(std::vector<win::DialogTemplate>& d)
{
    // The window's face is drawn; it is resized to the picture. It shows no caption; its
    // title names it to the window list.
    d.push_back(
        {static_cast<int>(kEcashWindowDialog), "Corvel Ecash", WS_POPUP | DS_MODALFRAME, 0, 0, 187, 99, {}});
    // Both edits are disabled, so the user cannot type in them and their content comes from
    // EcashRequestDialog::ShowTexts. The button carries IDCANCEL, the command that leads to
    // OnCancel. OnOK is overridden to do nothing there, so Enter cannot close the dialog while a
    // request is under way.
    d.push_back({static_cast<int>(kEcashRequestDialog), "Process ECASH operation request",
                 WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 220, 58,
                 Rows({LabelEdit("Status", 40, 7, 30, kRequestStatus, 72, 140, kEdit | WS_DISABLED),
                       LabelEdit("Progress", 40, 25, 30, kRequestProgress, 72, 140, kEdit | WS_DISABLED),
                       {Button(IDCANCEL, "Stop Waiting", 85, 42, 50, 13,
                               WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON)}})});
    // The combo box and the kHiddenMerchant edit share the place at 76, 10. Only the combo is
    // meant to be seen: the edit's style has no WS_VISIBLE. The order number does name WS_VISIBLE
    // and WS_BORDER, because a style given here stands in place of the usual one, and ES_READONLY
    // lets the number be selected but not changed. CBS_SORT puts the merchants in alphabetical
    // order whatever order they are added in.
    d.push_back(Modal(
        kPurchaseDialog, "Ecash Purchase", 220, 120,
        Rows({{Label("To Merchant", 10, 12, 60),
               Item{kMerchant, "COMBOBOX", "", kCombo | CBS_SORT, 76, 10, 134, 60},
               Edit(kHiddenMerchant, 76, 10, 134, ES_AUTOHSCROLL)},
              LabelEdit("Order #", 10, 28, 60, kOrderNumber, 76, 70, WS_VISIBLE | WS_BORDER | ES_READONLY),
              LabelEdit("Amount", 10, 46, 60, kAmount, 76, 70),
              {Label(
                  "If you wish to approve this transaction select OK. If you wish to cancel this transaction "
                  "select Cancel.",
                  10, 66, 200, 26)},
              OkCancel(50, 98, 14)})));
    // The amount has the same id, kAmount, as in the purchase dialog. EcashSpendDialog::OnOK
    // serves both and reads the amount by that id, so the two templates have to keep it in common.
    d.push_back(Modal(kTransferDialog, "Ecash Transfer", 220, 104,
                      Rows({LabelEdit("To Account", 10, 10, 60, kToAccount, 76, 134),
                            LabelEdit("Amount", 10, 28, 60, kAmount, 76, 70),
                            {Label("Enter the Email adress you want to transfer Ecash to and the amount and "
                                   "select OK or select Cancel to exit.",
                                   10, 48, 200, 26)},
                            OkCancel(50, 82, 14)})));
    // The group box runs from 24 to 74 and encloses the three lines at 36, 48 and 60; the current
    // balance stands above it. Cancel is the default button, so Enter leaves the summary instead
    // of opening a statement, one of which is labelled with a charge. The statement buttons have
    // control ids of their own, and their handlers translate them into the results 100 and 99.
    d.push_back(Modal(kSummaryDialog, "Balance summary", 210, 143,
                      Rows({SummaryLine("Current Balance:", kSummaryBalance, 10),
                            {Group("Credit Card", 4, 24, 202, 50)},
                            SummaryLine("Total Deposit (current month):", kSummaryDeposits, 36),
                            SummaryLine("Total Withdrawal (current month):", kSummaryWithdrawals, 48),
                            SummaryLine("Outstanding deposit limit:", kSummaryDepositLimit, 60),
                            {Button(kCurrentStatement, "Current Statement", 10, 82, 80, 14),
                             Label("Transactions since last statement", 96, 85, 110),
                             Button(kMonthlyStatement, "Monthly Statement", 10, 102, 80, 14),
                             Label("$1.00 service charge", 96, 105, 110),
                             Button(IDCANCEL, "Cancel", 80, 124, 50, 14, kDefault)}})));
    // The hidden items lay out the painted parts: headings at 5, the table from 14 to 79, then the
    // codes' heading at 85 and the codes from 95 to 146. The codes end at 207, clear of the
    // buttons that start at 230. The first five headings follow the column order of
    // StatementTable, so a column moved there has to be moved here as well. Print is the default
    // button and answers Enter.
    d.push_back(Modal(kStatementDialog, "Ecash Statement", 286, 153,
                      {
                          Button(IDCANCEL, "Exit", 230, 134, 50, 12),
                          Button(kPrint, "Print", 230, 95, 50, 12, kDefault),
                          Button(kPrintCodes, "Print Codes", 230, 114, 50, 12),
                          Hidden(kStatementPlace, "Place Statement here", 6, 14, 274, 65),
                          Hidden(kCodesPlace, "Codes", 6, 95, 201, 51),
                          Hidden(kStatementHeadings[0], "Date", 16, 5, 28, 8),
                          Hidden(kStatementHeadings[1], "Operation Code", 45, 5, 60, 8),
                          Hidden(kStatementHeadings[2], "Withdrawals", 109, 5, 50, 8),
                          Hidden(kStatementHeadings[3], "Deposits", 171, 5, 40, 8),
                          Hidden(kStatementHeadings[4], "Balance", 226, 5, 40, 8),
                          Hidden(kStatementHeadings[5], "Operation Codes", 6, 85, 80, 8),
                      }));
}

} // namespace

// Appends to whatever the table already holds and does not look for ids that are present, so it is
// to be called once per table; a second call would enter each string and dialog twice.
void AddEcashResources(win::ResourceTable& table, const CasinoSettings&)
{
    for (const win::StringResource& s : kStrings)
        table.strings.push_back(s);
    AddDialogs(table.dialogs);
}

} // namespace corvel
