/*
 * Builds the casino's strings, dialog templates, menu and pictures as one table in memory and
 * hands it to the platform layer. InstallCasinoResources() writes the strings, takes the templates
 * from Dialogs(), passes the table on for the ecash and cashier entries, and makes it current as
 * its last step. Str(), ProductTitle() and TitleHas() then look strings up by id, so an install
 * has to come before them. Texts composed at run time are stored beside the table that points to
 * them, and tables are kept until the program ends, so a later install leaves earlier pointers
 * good.
 */
#include "corvel/casino/Resources.h"

#include <deque>
#include <string>
#include <vector>

#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/DialogItems.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/wire/SessionTexts.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

// The table and the texts made from the settings, kept for the program's life.
struct Table {
    // Has to be a container that leaves its elements in place as it grows: the table holds c_str()
    // pointers into these strings. In a vector, growth would move the strings, and a short one
    // that keeps its characters inside the object would leave a dangling pointer.
    std::deque<std::string> texts;
    win::ResourceTable table;
};

// Returns the templates that need nothing from the settings; it takes no argument, so a text
// naming the phone or a web address can't be written here. Control ids need to be unique only
// within one dialog: 1053 is the text box of several of them and 1001 is both the login name and
// the mail text. In a Win32 dialog the order of the items is also the tab order, and a radio group
// runs from one WS_GROUP item to the next, so moving an item can change how the keyboard and the
// radio buttons behave.
std::vector<win::DialogTemplate> Dialogs()
{
    using namespace dlg;
    // Entries written out in full give id, title, style, x, y, width, height and items. Those made
    // with Modal() give only id, title, size and items.
    std::vector<win::DialogTemplate> d;
    // The entrance: the picture is drawn; 1070 is the door's push button (Enter).
    d.push_back({static_cast<int>(kEntranceDialog),
                 "Corvel Rududa",
                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                 0,
                 0,
                 426,
                 295,
                 {Button(kDoorButton, "Enter", 0, 0, 1, 1, WS_TABSTOP | BS_DEFPUSHBUTTON)}});
    // Drive A opens the radio group with WS_GROUP, B belongs to it by having none, and the
    // WS_GROUP on the register button closes it. Without that last flag the group would run on
    // past the two drives.
    d.push_back(Modal(kLoginDialog, "Corvel Rududa Login", 200, 132,
                      Rows({LabelEdit("User Name", 10, 10, 50, kLoginName, 66, 80),
                            LabelEdit("Password", 10, 30, 50, kLoginPassword, 66, 80, kEdit | ES_PASSWORD),
                            {Button(kUseFloppy, "Use User information from the floppy", 10, 52, 180, 11,
                                    WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX),
                             Button(kDriveA, "A", 20, 66, 30, 11, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON),
                             Button(kDriveB, "B", 60, 66, 30, 11, BS_AUTORADIOBUTTON),
                             Button(kNewUser, "If you are new user click here to register", 10, 84, 180, 15,
                                    kPush | WS_GROUP),
                             Button(IDOK, "OK", 75, 108, 50, 15, kDefault)}})));
    // The box gets no text here, so whoever opens the dialog has to set it. The buttons are 60
    // wide with gaps of 8, which puts them at 12, 80 and 148.
    d.push_back(
        Modal(kUnknownUserDialog, "Unknown User ", 220, 110,
              {Edit(kUnknownText, 8, 8, 204, kReadOnlyBox, 68),
               Button(kTryAgain, "Try again", 12, 86, 60, 15, kDefault),
               Button(kRegister, "Register ", 80, 86, 60, 15), Button(kExit, "Exit", 148, 86, 60, 15)}));
    // The amount of $500.00 is plain text in the label and is not tied to any setting or constant,
    // so a change to the practice credits has to be made here too.
    d.push_back(Modal(
        kPracticeRegistration, "Practice mode Registration", 300, 232,
        Rows(
            {{Label("Please enter your User Name", 10, 10, 130), Edit(kPracticeName, 146, 8, 80),
              Label(
                  "Each time you register in Practice mode you will automatically receive $500.00 of virtual "
                  "credits. If you need to add additional credits, please go to the Deposit screen through "
                  "the Cashier",
                  10, 28, 280, 30),
              Button(kImportantGroup, "Important:", 8, 62, 284, 44, kGroup),
              Label("All deposits into Practice Corvel Rududa are in virtual credits. No credit card "
                    "information is required and no real funds will be exchanged.",
                    16, 74, 268, 28),
              Button(kAttentionGroup, "Attention", 8, 110, 284, 40, kGroup),
              Label(
                  "Please consult your local authorities to determine whether Internet Gambling is legal in "
                  "your state or country",
                  16, 122, 268, 24),
              Item{kOnlineText, "STATIC",
                   "To play Corvel Rududa with real money please press Start/Programs/Corvel Rududa and "
                   "select "
                   "Corvel Rududa On-line (or Enable On-line Corvel Rududa)",
                   kLabel, 10, 156, 280, 40}},
             OkCancel(90, 206)})));
    {
        // The list starts with the introduction, whose text is left empty here, and the rows below
        // are added to it.
        Items f{Item{kIntro, "STATIC", "", kLabel, 8, 6, 304, 34}};
        // One labelled edit: id and w belong to the edit, x and y to its label. The edit's own x
        // is worked out in the loop.
        struct Field {
            int id;
            const char* label;
            short x, y, w;
        };
        // Kept in the order in which the items are created, which is the tab order, not in the
        // order of the ids.
        const Field fields[] = {
            {1024, "First Name:", 8, 46, 100},   {1025, "Last Name:", 162, 46, 100},
            {1026, "Date of birth:", 8, 64, 60}, {1028, "Street", 8, 82, 254},
            {1014, "City", 8, 100, 100},         {1015, "State/Province", 162, 100, 24},
            {1016, "ZIP", 232, 100, 50},         {1021, "E-mail", 8, 136, 150},
            {1019, "Home phone", 8, 154, 70},    {1020, "Daytime phone", 162, 154, 70},
        };
        // Each pass rebuilds the list as the old items plus one label and its edit, 50 to the
        // right of the label. "First Name:" stands at 8 and is 48 wide, so its edit starts at 58
        // and with a width of 100 ends at 158, just short of "Last Name:" at 162. A new field has
        // to fit its row in the same way.
        for (const Field& x : fields)
            f = Rows({f, LabelEdit(x.label, x.x, x.y, 48, x.id, static_cast<short>(x.x + 50), x.w)});
        // The country is added by hand because it is a combo box, not an edit. CBS_DROPDOWN lets
        // the user type a name that is not in the list, the case string 182 asks about. The height
        // of 120 covers the opened list, not just the closed box.
        f = Rows(
            {f,
             {Label("Country", 8, 120, 48),
              Item{1143, "COMBOBOX", "",
                   WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 58, 118, 120, 120}},
             OkCancel(96, 176)});
        d.push_back(Modal(kRegistrationForm, "Registration Form", 320, 198, f));
    }
    // Both password edits carry ES_PASSWORD, so the typed characters are masked; that is why the
    // password is asked for twice, and string 191 is the message for two that differ. The notes
    // box is created without text.
    d.push_back(Modal(kUserNamePassword, "User Name and Password Registration", 250, 168,
                      Rows({LabelEdit("User Name", 10, 10, 60, 1008, 80, 80),
                            {Group("Password", 8, 30, 234, 42)},
                            LabelEdit("Enter", 16, 42, 30, 1011, 48, 70, kEdit | ES_PASSWORD),
                            LabelEdit("Verify", 126, 42, 30, 1012, 158, 70, kEdit | ES_PASSWORD),
                            {Edit(kNotes, 8, 78, 234, kReadOnlyBox, 62)},
                            DefaultAndCancel(IDOK, "OK", 64, 146, 50, 15, 72)})));
    // The mask takes WS_VISIBLE out of the box's style, so the offer text is created hidden and
    // stays so until code shows it. Play to wager is the default button, the one Enter presses.
    d.push_back({static_cast<int>(kPracticeOffer),
                 "",
                 WS_POPUP | WS_BORDER | DS_MODALFRAME,
                 0,
                 0,
                 330,
                 300,
                 {Edit(kOfferText, 4, 80, 300, kReadOnlyBox & ~WS_VISIBLE, 150),
                  Button(kPlayToLearn, "Play to  learn", 40, 270, 80, 16),
                  Button(kPlayToWager, "Play to wager", 200, 270, 80, 16, kDefault)}});
    {
        // The form is collected in one list because several of its rows come from loops. The order
        // of the steps is the order of the items, and so decides where each radio group ends.
        Items b{
            Label("User Name", 8, 10, 50),
            Edit(kReportUser, 60, 8, 60),
            Label("Type of the problem", 130, 10, 70),
            Item{kProblemType, "COMBOBOX", "", kCombo, 200, 8, 150, 80},
            Group("Problem area", 8, 28, 342, 38),
        };
        // The position in this list fixes the button's id, kProblemArea + i. Inserting or
        // reordering names changes what an id means to the code that reads the choice.
        const char* areas[] = {"Connection",  "Communication",    "Interface design", "Graphics",
                               "Performance", "Ecash operations", "Accounting",       "Other"};
        // Lays the eight buttons out in two rows of four: the remainder of i by 4 is the column,
        // the quotient the row. For i = 5, "Ecash operations", that is column 1 and row 1, so x =
        // 14 + 84 = 98, y = 38 + 13 = 51 and the id is 1041 + 5 = 1046. Only the first button has
        // WS_GROUP and WS_TABSTOP, so the eight form one group with one tab stop. The bound has to
        // match the list.
        for (int i = 0; i < 8; ++i)
            b.push_back(Button(kProblemArea + i, areas[i], static_cast<short>(14 + (i % 4) * 84),
                               static_cast<short>(38 + (i / 4) * 13), 80, 11,
                               kRadio | (i == 0 ? WS_GROUP | WS_TABSTOP : 0u)));
        // Four columns 88 apart; x and y are those of the label, and the box goes 10 below it.
        const struct {
            int id;
            const char* label;
            short x, y;
        } combos[] = {
            {kOs, "OS", 8, 74}, {kCpu, "CPU", 96, 74}, {kRam, "RAM", 184, 74}, {kCdrom, "CD-ROM", 272, 74}};
        // The OS box has WS_GROUP because it is the first control with a tab stop after the
        // problem areas; the flag ends their radio group. The boxes are 78 wide, which leaves 10
        // between columns, and the 60 includes the opened list.
        for (auto c : combos) {
            b.push_back(Label(c.label, c.x, c.y, 40));
            b.push_back(Item{c.id, "COMBOBOX", "", kCombo | (c.id == kOs ? WS_GROUP : 0u), c.x,
                             static_cast<short>(c.y + 10), 78, 60});
        }
        // Two rows of two. The edit starts 42 right of its label and is 120 wide: ISP runs from 50
        // to 170, and the second column begins at 180.
        const struct {
            int id;
            const char* label;
            short x, y;
        } edits[] = {{kIsp, "ISP", 8, 102},
                     {kGraphics, "Graphics", 180, 102},
                     {kModem, "Modem", 8, 118},
                     {kSound, "Sound", 180, 118}};
        for (auto e : edits)
            b = Rows({b, LabelEdit(e.label, e.x, e.y, 40, e.id, static_cast<short>(e.x + 42), 120,
                                   kEdit | WS_GROUP)});
        b.push_back(Label("Please describe your problem here", 8, 136, 200));
        // ES_WANTRETURN makes Enter start a new line in the description; without it Enter would
        // press the default button and send the form.
        b.push_back(Edit(kDescription, 8, 146, 342,
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                             ES_WANTRETURN,
                         50));
        b.push_back(Group("How would you rate this product?", 8, 200, 342, 26));
        // As with the problem areas, the position gives the id: "Poor" is 1063 and "Worth
        // recommending" 1068. The next number, 1069, is the send button, so a seventh rating would
        // need other ids.
        const char* ratings[] = {"Poor", "Not interesting", "Average",
                                 "Good", "Worth using",     "Worth recommending"};
        // The captions differ too much in length for even columns, so each button has its own x,
        // and its width in the table below. Both run parallel to the ratings and have to keep the
        // same length. Each x is the previous x plus its width plus 2: 14 + 30 + 2 = 46, then 46 +
        // 58 + 2 = 106. The last ends at 230 + 90 = 320, inside the frame that ends at 350.
        const short rx[] = {14, 46, 106, 146, 176, 230};
        const short rw[] = {30, 58, 38, 28, 52, 90};
        // A second radio group, opened by its first button just like the problem areas, so a
        // rating and an area can be chosen independently.
        for (int i = 0; i < 6; ++i)
            b.push_back(Button(kRating + i, ratings[i], rx[i], 211, rw[i], 11,
                               kRadio | (i == 0 ? WS_GROUP | WS_TABSTOP : 0u)));
        // WS_GROUP on this label closes the rating group, which would otherwise take in the
        // buttons that follow.
        b.push_back(Label("Thank you for your assistance.Your comments are very important to us.", 8, 232,
                          260, 9, kLabel | WS_GROUP));
        b = Rows({b, DefaultAndCancel(kSendForm, "Send the form", 200, 246, 70, 15, 80)});
        d.push_back(Modal(kBugReport, "BUG/SUGGESTION  Report Form", 358, 268, b));
    }
    d.push_back(Modal(
        kConnectionProblems, "Problems connecting to Corvel Rududa Server.", 280, 176,
        {Edit(kProblemsText, 8, 8, 264, kReadOnlyBox, 140), Button(IDOK, "OK", 115, 154, 50, 15, kDefault)}));
    // Has no button and no system menu, so the user gets no control to close it and the code that
    // opened it has to end it. The bar is only an empty black frame; any filling has to be drawn
    // by the window's code.
    d.push_back({static_cast<int>(kProgressDialog),
                 "Registering new user",
                 WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                 0,
                 0,
                 200,
                 56,
                 {
                     Item{kProgressStatus, "STATIC", "", kLabel, 10, 10, 180, 9},
                     Item{kProgressBar, "STATIC", "", WS_VISIBLE | SS_BLACKFRAME, 10, 28, 180, 8},
                 }});
    // The drive buttons have the same ids as in the login dialog. Save now carries WS_GROUP to end
    // their radio group.
    d.push_back(Modal(kUserInfoBackup, "User Information", 280, 178,
                      {Edit(kBackupInfo, 8, 8, 264, kReadOnlyBox, 90), Group("Select Drive", 8, 104, 80, 40),
                       Button(kDriveA, "A", 16, 116, 30, 11, kRadio | WS_GROUP | WS_TABSTOP),
                       Button(kDriveB, "B", 16, 128, 30, 11, kRadio),
                       Button(kSaveNow, "Save now", 100, 108, 80, 15, kDefault | WS_GROUP),
                       Button(kRecovery, "Emergency Recovery", 188, 108, 84, 15),
                       Button(kSkip, "Skip", 100, 128, 80, 15), Button(kBackupHelp, "Help", 188, 128, 84, 15),
                       Button(IDCANCEL, "Cancel", 115, 154, 50, 15)}));
    // The same 426 by 295 as the entrance, but with no caption and no items: whatever appears
    // inside is made or drawn by the window's code.
    d.push_back({static_cast<int>(kInteriorDialog), "Corvel Rududa", WS_POPUP, 0, 0, 426, 295, {}});
    // Address, user and password are read-only edits and not labels, so the user can select and
    // copy them but not alter them.
    d.push_back(Modal(kServerNotification, "Server Notification", 260, 150,
                      Rows({{Edit(kOfferMessage, 8, 8, 244, kReadOnlyBox, 60)},
                            LabelEdit("Address:", 8, 74, 40, kOfferUrl, 50, 202, kEdit | ES_READONLY),
                            LabelEdit("User:", 8, 92, 40, kOfferUser, 50, 70, kEdit | ES_READONLY),
                            LabelEdit("Password:", 132, 92, 40, kOfferPass, 176, 76, kEdit | ES_READONLY),
                            {Button(kDownload, "Download now!", 60, 124, 70, 15, kDefault),
                             Button(IDCANCEL, "Cancel", 140, 124, 60, 15)}})));
    // Close has the id IDCANCEL, which a dialog also sends for the Esc key and the title bar's
    // close box, so all three end in the same handler.
    d.push_back({static_cast<int>(kMailWindow),
                 "New mail",
                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 0,
                 0,
                 300,
                 200,
                 {Edit(kMailText, 6, 6, 288, kReadOnlyBox | WS_HSCROLL, 168),
                  Button(IDCANCEL, "Close", 125, 180, 50, 15, kDefault)}});
    return d;
}

} // namespace

// Each call builds a new table and makes it the current one, so a second call can switch the title
// or the settings. The title and the settings used in this function are copied into the table's
// texts. The title must not be null, since a std::string is made from it. It changes string 170
// only; the other texts spell the product name out themselves.
void InstallCasinoResources(const CasinoSettings& s, const char* productTitle)
{
    // Every table made stays alive: windows may still hold its texts.
    static std::deque<Table> tables;
    // Adding to the end of a deque leaves the older elements where they are, so the address passed
    // to SetResourceTable() below stays valid when a later call adds another table.
    Table& table = tables.emplace_back();
    // Stores a text in the table's own list and returns a pointer that lasts as long as the table.
    // Needed for whatever is composed here, such as a sentence plus s.servicePhone, since that
    // temporary string is gone at the end of its expression. Literals live as long as the program
    // and go in directly.
    auto keep = [&](std::string text) { return table.texts.emplace_back(std::move(text)).c_str(); };
    win::ResourceTable& t = table.table;
    // The first string is an MFC document template string: seven fields split by newlines, where
    // an empty field still needs its newline or the later ones shift. Some strings are parts to be
    // joined and need their outer spaces: 200 ends with one and 201 begins with one, leaving room
    // for the drive between them. Those with %s are formats that take the game. Where the header
    // names only the first of a run, such as 204 to 208 or 303 to 306, the numbers have to stay
    // consecutive.
    t.strings = {
        {kStrFarewellTemplate, "Corvel Rududa\n\nCasino\n\n\nCasino.Document\nCasino Document"},
        {kStrInternalError, "Internal Error"},
        {kStrCommunicationError, "Communication Error"},
        {kStrRegistrationMessage, "Registration Message"},
        {153, "Please specify your postal or ZIP code"},
        {154, "Please specify your City"},
        {155, "Please specify your mailing address"},
        {kStrPracticeLearn, "To learn and evaluate Corvel Rududa please click on the Practice Corvel Rududa "
                            "icon in the Corvel Rududa "
                            "group. Practice mode lets you play every game with virtual credits."},
        {kStrPracticeMessage, "Practice Mode Message"},
        {kStrServerMessage, "Server Message"},
        {kStrReaching, " Please wait. Trying to reach the Server..."},
        {kStrTitle, keep(productTitle)},
        {kStrPracticeMode, "Practice mode"},
        {kStrHostFound, "Host found"},
        {kStrNoHost, "Sorry, cannot establish connection to the remote host."},
        {kStrReinstall, "Please re-install"},
        {kStrUnknownName,
         keep("Server did not recognize your user name. If the problem persits please contact "
              "customer service at " +
              s.servicePhone)},
        {kStrCannotConnect,
         keep("Cannot connect to the Server. Ensure that you have a connection with your Internet Service "
              "Provider "
              "and then re-start Corvel Rududa.\r\nIf the problem persists please call customer service at " +
              s.servicePhone + " or visit our Web site at " + s.productAddress)},
        {kStrInvalidPassword, "Invalid password"},
        {kStrConnectionLost,
         "Your connection to the Server has been lost. Please exit Corvel Rududa and start it again."},
        {kStrAlreadyRunning,
         "Corvel Rududa is already running. Please try to switch to Corvel Rududa. If Corvel Rududa is not "
         "responding you may terminate it by pressing Ctrl-Alt-Del and selecting Rududa."},
        {182,
         "The country you've specified is not on our list.\r\nAre you sure your country is spelled so? Press "
         "'Yes' to continue and 'No' to correct"},
        {183, "Please specify your family Name "},
        {184, "Please specify your first (given) Name "},
        {185, "Incorrect date format. Please enter your birthdate as mm/dd/yy i.e. 11/01/63"},
        {186, "Name or city is entered incorrectly. Please retype"},
        {187, "Information incomplete. Please enter your email addres (player@example.com)."},
        {188, "Information incomplete. Please enter your phone number with area code."},
        {189, "Your user name cannot be blank. Please try again."},
        {190, "Your password cannot be blank. Please try again."},
        {191, "The passwords you entered did not match. Passwords are case sensitive. Please try again."},
        {192, "The user name you have selected is already in use. Please choose another one."},
        {kStrNeedUserName, "You have to enter your user name. Proceed?"},
        {kStrUserInfoSystem, "User Information Management System"},
        {kStrInsertDisk, "Please insert your disk into drive"},
        {kStrSave, "SAVE"},
        {kStrSaved, "User information successfully saved to your floppy disk"},
        {kStrInsertDiskInto, "Insert your disk into "},
        {kStrRestoreWarning, " drive\r\n\r\nWarning! This operation will override existing user information "
                             "on this system. Consult "
                             "the Help file for more detailed information\r\n\r\nDo you wish to continue?"},
        {kStrRestore, "RESTORE"},
        {kStrRestored, "User information successfully restored to your computer"},
        {204, "This is the User Information Management System."},
        {205,
         "This option will save your user information and allow you to restore this information in the case "
         "of a crash or uninstallation."},
        {206, "It also allows you to access your Corvel Rududa account from another system with Corvel "
              "Rududa 2.10 "
              "software installed."},
        {207, "\r\nIMPORTANT: before using this option please consult the Help file for more detailed "
              "information."},
        {208, "\r\nYou are not required to create a backup disk now and can use this option at any time by "
              "clicking "
              "on the Key button at the Rududa's main entrance."},
        {219, " "},
        {220, " "},
        {221, " "},
        {222, " "},
        {223, " "},
        {224, " "},
        {225, " "},
        {226, " "},
        {227, " "},
        {kStrGameFinished, " - game finished"},
        {kStrLogging, "Logging to the system"},
        {kStrVerifying, "Verifying password"},
        {kStrCheckingMail, "Checking for new mail"},
        {kStrConnectingGaming, "Connecting to Gaming Server"},
        {kStrNoGameServer,
         keep("Can't establish contact with Game Server. Please try again later; help is at " +
              s.helpAddress)},
        {kStrRegistrationTitle, "Registration form"},
        {kStrIntro1, "In order to use "},
        {kStrIntro2,
         " you must correctly fill out the following registration form.  This information will be kept "
         "strictly confidential. Failure to accurately complete this form may result in your removal "
         "from "},
        {kStrNotes1,
         "Please remember: your user name and password are case sensitive, and they can only be used "
         "with the Corvel Rududa software that you registered them with.\r\n\r\n"},
        {kStrNotes2,
         "Never disclose your user name and password to anyone, even to someone who claims to work for "
         "Corvel Rududa or its operator."},
        {kStrProfileSection, "CORVEL CASINO"},
        {303, "Reminder:  Before you can connect with Corvel Rududa you must first establish a connection "
              "with your "
              "Internet Service Provider (ISP). \r\n\r\n"},
        {304, "You have experienced a problem trying to connect with Corvel Rududa. This may be a temporary "
              "problem "
              "due to poor conditions of the communication lines.  If the problem continues:\r\n\r\n"},
        {305, "Windows 3.1 and 3.11 users should use SLIP connection (for example Trumpet Winsock with SLIP "
              "connection) to establish a connection with their ISP.\r\n\r\n"},
        {306,
         "Windows 95 users should use the Dial-up Networking option under Windows 95.  If you have not "
         "installed this option yet, refer to the installation instructions file DIALUP.DOC found in the "
         "Corvel Rududa directory.\r\n\r\n"},
        {kStrNoBrowser, "Unable to launch the Internet browser. Contact technical support."},
        {kStrVersion, " 2.20"},
        {1173, "Suggestion (it can be done better)"},
        {1174, "Fatal bug (I can't play)"},
        {1175, "Sever bug (it is really boring)"},
        {1176, "Mild bug (to err is human, you know)"},
        {kStrLanguage, "ENGLISH"},
        {kStrNotFinished, "Game %s is not finished yet"},
        {kStrCantStart, "Can't start selected game"},
        {kStrNotInstalled,
         keep("Game %s is not installed on your computer. Please check our Web site at " + s.productAddress)},
        {kStrUnknownUser,
         "Your user name was not recognized.  If you are a registered user select 'Try Again'.  If "
         "you are a new user, select 'Register'.\r\nImportant:  User names are case sensitive."},
        {kStrAssigning, "Assigning User ID"},
        {kStrSending, "Sending request"},
    };
    // Assigning replaces the whole list, so the strings and dialogs are set before the two calls
    // that receive the table; done afterwards, it would wipe out any entries those calls had
    // added.
    t.dialogs = Dialogs();
    AddEcashResources(t, s);
    AddCashierResources(t, s);
    // The menu has the same id, 128, as the template string above, because an MFC document
    // template loads its menu and its string by one id. Menus, icons and cursors are assigned
    // after the two calls, so they hold exactly what is listed here; bitmaps are appended instead.
    t.menus = {{static_cast<int>(kFarewell), {{"E&xit", ID_APP_EXIT}, {"&Help", ID_HELP}}}};
    t.icons = {{layout::kIcon, nullptr, "res\\icon128.bmp"}};
    t.cursors = {{layout::kDoorCursor, nullptr, "res\\cursor156.bmp"},
                 {layout::kReportCursor, nullptr, "res\\cursor327.bmp"}};
    // The file name is derived from the id: kKeyBitmap is 213 and gives res\bitmap213.bmp, so a
    // new bitmap needs a file numbered like its id. The cast is needed because a braced list in a
    // range-for must have a single type, and kKeyBitmap is unsigned while the first entry sets
    // int.
    for (int id : {static_cast<int>(kKeyBitmap), layout::kCloseBitmap, layout::kGamesDoorBitmap,
                   layout::kCashierDoorBitmap, layout::kHelpDoorBitmap, layout::kExitDoorBitmap,
                   layout::kPlateBitmap, layout::kLitPlateBitmap, layout::kPressedPlateBitmap,
                   layout::kModePlateBitmap, layout::kModeSignBitmap})
        t.bitmaps.push_back({id, nullptr, keep("res\\bitmap" + std::to_string(id) + ".bmp")});
    // Comes last so that no lookup meets a half-filled table. It passes an address, which is why
    // the table has to outlive this function.
    win::SetResourceTable(&table.table);
}

// Looks in the table installed last, so the same id can give another text after a new install.
CString Str(UINT id)
{
    return LoadStringResource(id);
}

// Read from the table at each call and not cached, so it follows the title given to the latest
// install.
CString ProductTitle()
{
    return Str(kStrTitle);
}

// Case-sensitive search for a part of the title: with the default title "Rududa" is found and
// "rududa" is not. An empty brand matches any title, and null is not allowed. The title is copied
// into a std::string within the same expression, before the temporary CString is destroyed.
bool TitleHas(const char* brand)
{
    return std::string(static_cast<const char*>(ProductTitle())).find(brand) != std::string::npos;
}

} // namespace corvel
