// The cashier's strings and templates. The pages' label controls are hidden statics the
// pages paint themselves; the texts that carry the operator's payment details come from
// the payment texts at run time.
#include "corvel/casino/cashier/CashierResources.h"

#include "corvel/casino/DialogItems.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/ecash/CashierHooks.h"

namespace corvel::cashier {

using namespace afx;

namespace {

using dlg::Item;
using dlg::kEdit;
using dlg::kPush;

// Display boxes keep the border of an edit but leave out WS_TABSTOP, so the Tab key passes over
// them, and the user cannot type in them.
const DWORD kDisplay = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;

// A painted label: a hidden static.
Item L(int id, const char* text, short x, short y, short w, short h = 10)
{
    // WS_VISIBLE is left out on purpose. A hidden static still answers with its text and
    // rectangle, which is all CashierPage::OnPaint needs; a visible one would show the text a
    // second time.
    return Item{id, "STATIC", text, SS_LEFT, x, y, w, h};
}
Item E(int id, short x, short y, short w)
{
    // Takes typed input. The height is fixed at 12 units, so rows that are 14 or 16 units apart do
    // not touch.
    return Item{id, "EDIT", "", kEdit, x, y, w, 12};
}
Item D(int id, short x, short y, short w)
{
    // Same shape as E, but read-only; the program fills it.
    return Item{id, "EDIT", "", kDisplay, x, y, w, 12};
}

// Gives every page the same size, whatever it holds, so items must be placed within that common
// area. Positions and sizes are in dialog units, not pixels.
win::DialogTemplate PageTemplate(int id, const char* caption, std::vector<Item> items)
{
    return {id,
            caption,
            WS_POPUP | WS_CAPTION,
            0,
            0,
            static_cast<short>(layout::kCashierPageDu.width),
            static_cast<short>(layout::kCashierPageDu.height),
            std::move(items)};
}

// Shared by the three withdrawal pages, each of which shows it in label 1148.
const char* const kPinNote =
    "PIN number was mailed to you when you opened your account. Please allow time for mail to deliver it.";

// Builds all the templates anew on each call and returns them by value, so the caller may move
// them out. Control ids need to be unique only within one dialog and are reused with other
// meanings: 1016 is the ZIP display on the credit card page but the transfer date edit on the wire
// page, and 1118 heads the address on one page and names the account number on another.
std::vector<win::DialogTemplate> Templates()
{
    std::vector<win::DialogTemplate> d;
    // Only the amount (1077) and the PIN (1096) can be typed here; the card and the address are
    // displays, each changed through its own button. Each box sits 2 units above its label, for
    // example 18 against 20, which brings the text inside the border level with the label.
    d.push_back(PageTemplate(193, "Credit Card",
                             {L(1119, "Current Card", 8, 6, 120),
                              L(1111, "Card type", 8, 20, 60),
                              D(1105, 72, 18, 80),
                              L(1112, "Card number", 8, 34, 60),
                              D(1083, 72, 32, 120),
                              Item{1031, "BUTTON", "Change/Register Card", kPush, 196, 24, 76, 14},
                              L(1118, "Mailing address (must be your billing address)", 8, 52, 220),
                              L(1115, "Street", 8, 66, 60),
                              D(1028, 72, 64, 140),
                              Item{1102, "BUTTON", "Change", kPush, 216, 64, 56, 14},
                              L(1114, "City", 8, 80, 60),
                              D(1014, 72, 78, 140),
                              L(1113, "State/Province", 8, 94, 60),
                              D(1015, 72, 92, 40),
                              L(1116, "ZIP, Country", 114, 94, 56),
                              D(1016, 174, 92, 40),
                              D(1017, 216, 92, 56),
                              L(1117, "Amount (USD)", 8, 116, 60),
                              E(1077, 72, 114, 50),
                              L(1120, "PIN number", 128, 116, 50),
                              E(1096, 182, 114, 40)}));
    // Labels 1129 and 1130 are empty here and get the payment details at run time, so their
    // rectangles must leave room for text that is not in the template. Box 1078 is made with E,
    // not D: the template does not make the sender's number read-only.
    d.push_back(PageTemplate(
        186, "Western Union Quick Collect",
        {L(1126, "Go to a Western Union agent and fill in the blue Quick Collect form with these details:", 8,
           4, 284, 24),
         L(1129, "", 8, 30, 284, 12), L(1130, "", 8, 42, 284, 12),
         L(1097, "Write the reference number below as the sender's account number on the form.", 8, 58, 284,
           24),
         L(1118, "Sender's account number", 8, 84, 130), E(1078, 142, 82, 60),
         L(1131,
           "When the money is sent, enter the MTCN from your receipt, the amount and your name, then press "
           "Apply.",
           8, 100, 284, 24),
         L(1133, "MTCN", 8, 128, 130), E(1057, 142, 126, 70), L(1117, "Amount (USD)", 8, 144, 130),
         E(1077, 142, 142, 40), L(1121, "Name", 8, 160, 130), E(1081, 142, 158, 110),
         L(1132, "Deposits from 20.00 to 5000.00 dollars are accepted.", 8, 178, 284, 12),
         L(1127, "The agent's fee is paid by the sender.", 8, 192, 284, 12)}));
    // The instruction is one sentence in two labels: 1131 ends in a comma above the edits and 1132
    // goes on with "and press Apply" below them, so the two must be reworded together. The four
    // empty lines run 1129, 1161, 1130, 1135 from top to bottom, which is not the order of their
    // ids.
    d.push_back(PageTemplate(
        203, "MoneyGram Express Payment",
        {L(1126, "Go to a MoneyGram agent and fill in a blue Express Payment form with these details:", 8, 4,
           284, 24),
         L(1129, "", 8, 30, 230, 12), L(1161, "", 8, 42, 230, 12), L(1130, "", 8, 54, 230, 12),
         L(1135, "", 8, 66, 230, 12),
         L(1097, "Write the reference number below as the account number on the form.", 8, 82, 284, 24),
         L(1118, "Sender's account number", 8, 108, 130), E(1078, 142, 106, 60),
         L(1131, "Then enter the reference number (RN) from your receipt,", 8, 124, 284, 12),
         L(1159, "RN", 8, 140, 130), E(1160, 142, 138, 60), L(1117, "Amount (USD)", 8, 156, 130),
         E(1077, 142, 154, 40), L(1121, "Name", 8, 172, 130), E(1081, 142, 170, 110),
         L(1132, "and press Apply. Deposits from 20.00 to 5000.00 dollars are accepted.", 8, 188, 284, 20)}));
    // Every line above the input row starts empty, because the bank details and the reference text
    // are set at run time. The three inputs stand side by side with their captions 14 units above
    // them: the name spans 8 to 98, the amount 104 to 174 and the date 196 to 276.
    d.push_back(PageTemplate(
        185, "Wire Transfer",
        {L(1126, "", 8, 4, 284, 12), L(1138, "", 8, 18, 284, 12), L(1134, "", 8, 30, 284, 12),
         L(1123, "", 8, 42, 284, 12), L(1124, "", 8, 54, 284, 12), L(1136, "", 8, 66, 284, 12),
         L(1139, "", 8, 78, 284, 12), L(1098, "", 8, 94, 284, 36), L(1121, "Name", 8, 136, 90, 12),
         E(1081, 8, 150, 90), L(1117, "Amount (USD)", 104, 136, 70, 12), E(1077, 104, 150, 70),
         L(1137, "Transfer date (mm/dd/yy)", 180, 136, 112, 12), E(1016, 196, 150, 80)}));
    // The check box has no caption of its own. Its words are label 1164, 4 units to its right, so
    // that they are painted over the background picture in the same font as the other labels.
    // Labels 1126 and 1098 are filled at run time.
    d.push_back(PageTemplate(
        183, "Cheque",
        {L(1126, "", 8, 4, 284, 36), L(1098, "", 8, 42, 284, 36),
         L(1122, "Fill in the details of your cheque and press Apply:", 8, 82, 284, 12),
         L(1121, "Name", 8, 100, 110), E(1081, 122, 98, 110), L(1123, "Account number", 8, 116, 110),
         E(1100, 122, 114, 70), L(1124, "Cheque number", 8, 132, 110), E(1099, 122, 130, 50),
         L(1117, "Amount (USD)", 8, 148, 110), E(1077, 122, 146, 50),
         Item{1163, "BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 122, 165, 10, 10},
         L(1164, "Send the cheque by TeleCheck", 136, 164, 156, 12)}));
    // Laid out like the cheque page and with the same label ids, but the edits differ: 1107 and
    // 1106 stand here where the cheque page has 1100 and 1099. Code that handles both pages cannot
    // take the edit from the label.
    d.push_back(PageTemplate(
        187, "Money Order",
        {L(1126, "", 8, 4, 284, 36), L(1098, "", 8, 42, 284, 36),
         L(1122, "Fill in the details of your money order and press Apply:", 8, 82, 284, 12),
         L(1121, "Name", 8, 100, 110), E(1081, 122, 98, 110), L(1123, "Money order number", 8, 116, 110),
         E(1107, 122, 114, 50), L(1124, "Branch transfer number", 8, 132, 110), E(1106, 122, 130, 70),
         L(1117, "Amount (USD)", 8, 148, 110), E(1077, 122, 146, 50)}));
    // This page asks for no amount, only the card's two numbers. Id 1107 is the serial number here
    // and the money order number on the money order page.
    d.push_back(PageTemplate(
        174, "Prepaid  Card",
        {L(1128, "Scratch the back of your prepaid card, enter its numbers and press Apply:", 8, 8, 284, 24),
         L(1127, "Serial Number", 8, 30, 100), E(1107, 112, 28, 50), L(1120, "PIN number", 8, 46, 100),
         E(1108, 112, 44, 70)}));
    // Card type and number share one row, the first display ending at 142 and the second starting
    // at 146. Only the PIN and the amount can be typed.
    d.push_back(PageTemplate(179, "By Credit Card",
                             {L(1119, "Current Card", 8, 6, 120), L(1112, "Card", 8, 22, 60),
                              D(1105, 72, 20, 70), D(1083, 146, 20, 110), L(1120, "PIN number", 8, 44, 60),
                              E(1096, 72, 42, 40), L(1117, "Amount (USD)", 8, 60, 60), E(1077, 72, 58, 50),
                              L(1148, kPinNote, 8, 80, 284, 36)}));
    // The two mailed withdrawals differ only in template id and caption, which fits the single
    // class MailedWithdrawalPage that serves both. The name (1081) is a display here, while the
    // deposit pages that have it make it an edit.
    for (auto [id, caption] : {std::pair{184, "By Cheque"}, std::pair{188, "By Money Order"}})
        d.push_back(PageTemplate(
            id, caption,
            {L(1118, "Mailing adress", 8, 6, 200), L(1121, "Name", 8, 22, 60), D(1081, 72, 20, 120),
             L(1115, "Street", 8, 36, 60), D(1028, 72, 34, 200), L(1114, "City", 8, 50, 60),
             D(1014, 72, 48, 100), L(1113, "State/Province", 8, 64, 60), D(1015, 72, 62, 60),
             L(1116, "ZIP, Country", 8, 78, 60), D(1016, 72, 76, 50), D(1017, 126, 76, 80),
             L(1120, "PIN number", 8, 98, 60), E(1096, 72, 96, 40), L(1117, "Amount (USD)", 8, 112, 60),
             E(1077, 72, 110, 50), L(1148, kPinNote, 8, 132, 284, 36)}));
    // The card registration dialog: labels beside 12-unit edits and displays.
    auto field = [](const char* label, short x, short y, short labelW, int id, short editX, short editW,
                    DWORD style = kEdit) {
        // Makes one label and edit pair as a row for dlg::Rows. The style defaults to a typed
        // edit; the address rows pass kDisplay to become read-only.
        return dlg::LabelEdit(label, x, y, labelW, id, editX, editW, style, 12);
    };
    // CardRegistrationDialog is a plain dialog without the pages' label painting, so its labels
    // come from dlg::Label and not from the hidden L. Its Apply button is 1101 rather than IDOK,
    // and the class overrides OnOK with an empty body, so an IDOK command does not close the
    // dialog.
    d.push_back(dlg::Modal(kCardRegistrationDialog, "Register/change Credit Card", 300, 204,
                           dlg::Rows({{dlg::Label("Card type", 8, 10, 60),
                                       Item{1078, "COMBOBOX", "", dlg::kCombo, 72, 8, 90, 60}},
                                      field("Card number", 8, 24, 60, 1083, 72, 100),
                                      field("Bank name", 8, 40, 60, 1080, 72, 100),
                                      field("Expire date (mmyy)", 8, 56, 64, 1061, 72, 30),
                                      field("Name on the card", 8, 72, 60, 1081, 72, 120),
                                      field("Bank's phone", 8, 88, 60, 1084, 72, 70),
                                      {dlg::Group("Current card", 180, 4, 112, 50), D(1103, 186, 18, 100),
                                       D(1104, 186, 34, 100), dlg::Group("Mailing address", 8, 106, 284, 72)},
                                      field("Street", 14, 118, 40, 1028, 56, 160, kDisplay),
                                      field("City", 14, 132, 40, 1014, 56, 100, kDisplay),
                                      field("State", 14, 146, 40, 1015, 56, 40, kDisplay),
                                      field("ZIP", 104, 146, 20, 1016, 126, 50, kDisplay),
                                      field("Country", 14, 160, 40, 1017, 56, 100, kDisplay),
                                      {Item{1102, "BUTTON", "Change", kPush, 226, 118, 56, 14}},
                                      dlg::DefaultAndCancel(1101, "Apply", 90, 184, 50, 14, 70)})));
    return d;
}

const std::vector<win::StringResource>& Strings()
{
    // Built once, on the first call, and shared afterwards. Some ids carry the same words, such as
    // 142, 156 and 214; they stay separate entries because a string is looked up by its id.
    // Entries 1178 to 1181 end in a space that belongs to the text.
    static const std::vector<win::StringResource> s = {
        {kStrSheetCaption, "ECASH OPERATIONS"},
        {kStrEcashError, "Ecash Error"},
        {kStrEcashMessage, "Ecash Message"},
        {139, "Amount specified is invalid"},
        {142, "Please specify your Name as it appears on the card"},
        {143, "Please specify your account number (bottom line on the cheque)"},
        {152, "Please specify your Country"},
        {156, "Please specify your Name as it appears on the card"},
        {kStrNewPin,
         "Your information has been changed. A new PIN has been assigned and will be mailed to your new "
         "address. All Ecash withdrawals require the new PIN number"},
        {kStrUpdated, "Information successfully updated."},
        {213, "Please specify Money Order Number"},
        {214, "Please specify your Name as it appears on the card"},
        {215, "Please specify transfer date"},
        {216, "Incorrect date format. Please enter your transfer date as mm/dd/yy i.e. 05/31/97"},
        {217, "Serial Number must consist of 8 digits"},
        {218, "RN Number must consist of 12 digits"},
        {kStrChangeOfAddress, "Change of address form"},
        {kStrChangeWarning, "WARNING! If you change your address or any of your personal information, you "
                            "will be issued a new PIN "
                            "number by regular mail. You will not be able to withdraw funds from your Ecash "
                            "account until you receive "
                            "this new PIN."},
        {kStrTermsHeading, "Transaction term summary"},
        {1178, "Time "},
        {1179, "Charge "},
        {1180, "Maximum "},
        {1181, "Minimum "},
        {1182, "Note:"},
        {kStrPanelFace, "Arial"},
        {kStrDepositCaption, "Deposit to ECASH account"},
        {kStrWithdrawCaption, "Withdraw from ECASH account"},
        {kStrNameInUse, "This user name is already in use. Please choose another one."},
    };
    return s;
}

} // namespace

} // namespace corvel::cashier

namespace corvel {

// Strings already in the table win over the ones here, so a table that brings its own wording for
// an id keeps it. Dialogs are appended without such a test, so a second call on the same table
// would add every template twice.
void AddCashierResources(win::ResourceTable& table, const CasinoSettings&)
{
    using namespace cashier;
    for (const win::StringResource& s : Strings()) {
        bool present = false;
        // The search covers entries added earlier in this same loop, so if an id stood twice in
        // Strings only the first would be taken.
        for (const win::StringResource& t : table.strings)
            present = present || t.id == s.id;
        if (!present)
            table.strings.push_back(s);
    }
    // The loop keeps the returned vector alive until it ends, so its templates can be moved into
    // the table instead of copied.
    for (win::DialogTemplate& t : Templates())
        table.dialogs.push_back(std::move(t));
}

} // namespace corvel
