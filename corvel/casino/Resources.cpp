#include "corvel/casino/Resources.h"

#include <deque>
#include <string>
#include <vector>

#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/wire/SessionTexts.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

// The table and the texts made from the settings, kept for the program's life.
struct Table {
    std::deque<std::string> texts;
    win::ResourceTable table;
};

const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
const DWORD kReadOnlyBox = WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
const DWORD kLabel = WS_VISIBLE | SS_LEFT;
const DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
const DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
const DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
const DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

std::vector<win::DialogTemplate> Dialogs()
{
    using Item = win::DialogItemTemplate;
    std::vector<win::DialogTemplate> d;
    // The entrance: the picture is drawn; 1070 is the door's push button (Enter).
    d.push_back({static_cast<int>(kEntranceDialog),
                 "Corvel Rududa",
                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                 0,
                 0,
                 426,
                 295,
                 {Item{kDoorButton, "BUTTON", "Enter", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 1, 1}}});
    d.push_back({static_cast<int>(kLoginDialog),
                 "Corvel Rududa Login",
                 kModal,
                 0,
                 0,
                 200,
                 132,
                 {
                     Item{IDC_STATIC, "STATIC", "User Name", kLabel, 10, 12, 50, 9},
                     Item{kLoginName, "EDIT", "", kEdit, 66, 10, 80, 13},
                     Item{IDC_STATIC, "STATIC", "Password", kLabel, 10, 32, 50, 9},
                     Item{kLoginPassword, "EDIT", "", kEdit | ES_PASSWORD, 66, 30, 80, 13},
                     Item{kUseFloppy, "BUTTON", "Use User information from the floppy",
                          WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 52, 180, 11},
                     Item{kDriveA, "BUTTON", "A", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 20, 66, 30, 11},
                     Item{kDriveB, "BUTTON", "B", BS_AUTORADIOBUTTON, 60, 66, 30, 11},
                     Item{kNewUser, "BUTTON", "If you are new user click here to register", kPush | WS_GROUP,
                          10, 84, 180, 15},
                     Item{IDOK, "BUTTON", "OK", kDefault, 75, 108, 50, 15},
                 }});
    d.push_back({static_cast<int>(kUnknownUserDialog),
                 "Unknown User ",
                 kModal,
                 0,
                 0,
                 220,
                 110,
                 {
                     Item{kUnknownText, "EDIT", "", kReadOnlyBox, 8, 8, 204, 68},
                     Item{kTryAgain, "BUTTON", "Try again", kDefault, 12, 86, 60, 15},
                     Item{kRegister, "BUTTON", "Register ", kPush, 80, 86, 60, 15},
                     Item{kExit, "BUTTON", "Exit", kPush, 148, 86, 60, 15},
                 }});
    d.push_back(
        {static_cast<int>(kPracticeRegistration),
         "Practice mode Registration",
         kModal,
         0,
         0,
         300,
         232,
         {
             Item{IDC_STATIC, "STATIC", "Please enter your User Name", kLabel, 10, 10, 130, 9},
             Item{kPracticeName, "EDIT", "", kEdit, 146, 8, 80, 13},
             Item{IDC_STATIC, "STATIC",
                  "Each time you register in Practice mode you will automatically receive $500.00 of virtual "
                  "credits. If you need to add additional credits, please go to the Deposit screen through "
                  "the "
                  "Cashier",
                  kLabel, 10, 28, 280, 30},
             Item{kImportantGroup, "BUTTON", "Important:", kGroup, 8, 62, 284, 44},
             Item{IDC_STATIC, "STATIC",
                  "All deposits into Practice Corvel Rududa are in virtual credits. No credit card "
                  "information is "
                  "required and no real funds will be exchanged.",
                  kLabel, 16, 74, 268, 28},
             Item{kAttentionGroup, "BUTTON", "Attention", kGroup, 8, 110, 284, 40},
             Item{IDC_STATIC, "STATIC",
                  "Please consult your local authorities to determine whether Internet Gambling is legal in "
                  "your "
                  "state or country",
                  kLabel, 16, 122, 268, 24},
             Item{
                 kOnlineText, "STATIC",
                 "To play Corvel Rududa with real money please press Start/Programs/Corvel Rududa and select "
                 "Corvel Rududa On-line (or Enable On-line Corvel Rududa)",
                 kLabel, 10, 156, 280, 40},
             Item{IDOK, "BUTTON", "OK", kDefault, 90, 206, 50, 15},
             Item{IDCANCEL, "BUTTON", "Cancel", kPush, 160, 206, 50, 15},
         }});
    {
        std::vector<Item> f{Item{kIntro, "STATIC", "", kLabel, 8, 6, 304, 34}};
        struct Field {
            int id;
            const char* label;
            short x, y, w;
        };
        const Field fields[] = {
            {1024, "First Name:", 8, 46, 100},   {1025, "Last Name:", 162, 46, 100},
            {1026, "Date of birth:", 8, 64, 60}, {1028, "Street", 8, 82, 254},
            {1014, "City", 8, 100, 100},         {1015, "State/Province", 162, 100, 24},
            {1016, "ZIP", 232, 100, 50},         {1021, "E-mail", 8, 136, 150},
            {1019, "Home phone", 8, 154, 70},    {1020, "Daytime phone", 162, 154, 70},
        };
        for (const Field& x : fields) {
            f.push_back(Item{IDC_STATIC, "STATIC", x.label, kLabel, x.x, static_cast<short>(x.y + 2), 48, 9});
            f.push_back(Item{x.id, "EDIT", "", kEdit, static_cast<short>(x.x + 50), x.y, x.w, 13});
        }
        f.push_back(Item{IDC_STATIC, "STATIC", "Country", kLabel, 8, 120, 48, 9});
        f.push_back(Item{1143, "COMBOBOX", "",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 58, 118, 120,
                         120});
        f.push_back(Item{IDOK, "BUTTON", "OK", kDefault, 96, 176, 50, 15});
        f.push_back(Item{IDCANCEL, "BUTTON", "Cancel", kPush, 166, 176, 50, 15});
        d.push_back({static_cast<int>(kRegistrationForm), "Registration Form", kModal, 0, 0, 320, 198, f});
    }
    d.push_back({static_cast<int>(kUserNamePassword),
                 "User Name and Password Registration",
                 kModal,
                 0,
                 0,
                 250,
                 168,
                 {
                     Item{IDC_STATIC, "STATIC", "User Name", kLabel, 10, 12, 60, 9},
                     Item{1008, "EDIT", "", kEdit, 80, 10, 80, 13},
                     Item{IDC_STATIC, "BUTTON", "Password", kGroup, 8, 30, 234, 42},
                     Item{IDC_STATIC, "STATIC", "Enter", kLabel, 16, 44, 30, 9},
                     Item{1011, "EDIT", "", kEdit | ES_PASSWORD, 48, 42, 70, 13},
                     Item{IDC_STATIC, "STATIC", "Verify", kLabel, 126, 44, 30, 9},
                     Item{1012, "EDIT", "", kEdit | ES_PASSWORD, 158, 42, 70, 13},
                     Item{kNotes, "EDIT", "", kReadOnlyBox, 8, 78, 234, 62},
                     Item{IDOK, "BUTTON", "OK", kDefault, 64, 146, 50, 15},
                     Item{IDCANCEL, "BUTTON", "Cancel", kPush, 136, 146, 50, 15},
                 }});
    d.push_back({static_cast<int>(kPracticeOffer),
                 "",
                 WS_POPUP | WS_BORDER | DS_MODALFRAME,
                 0,
                 0,
                 330,
                 300,
                 {
                     Item{kOfferText, "EDIT", "", kReadOnlyBox & ~WS_VISIBLE, 4, 80, 300, 150},
                     Item{kPlayToLearn, "BUTTON", "Play to  learn", kPush, 40, 270, 80, 16},
                     Item{kPlayToWager, "BUTTON", "Play to wager", kDefault, 200, 270, 80, 16},
                 }});
    {
        std::vector<Item> b{
            Item{IDC_STATIC, "STATIC", "User Name", kLabel, 8, 10, 50, 9},
            Item{kReportUser, "EDIT", "", kEdit, 60, 8, 60, 13},
            Item{IDC_STATIC, "STATIC", "Type of the problem", kLabel, 130, 10, 70, 9},
            Item{kProblemType, "COMBOBOX", "", kCombo, 200, 8, 150, 80},
            Item{IDC_STATIC, "BUTTON", "Problem area", kGroup, 8, 28, 342, 38},
        };
        const char* areas[] = {"Connection",  "Communication",    "Interface design", "Graphics",
                               "Performance", "Ecash operations", "Accounting",       "Other"};
        for (int i = 0; i < 8; ++i)
            b.push_back(
                Item{kProblemArea + i, "BUTTON", areas[i], kRadio | (i == 0 ? WS_GROUP | WS_TABSTOP : 0u),
                     static_cast<short>(14 + (i % 4) * 84), static_cast<short>(38 + (i / 4) * 13), 80, 11});
        const struct {
            int id;
            const char* label;
            short x, y;
        } combos[] = {
            {kOs, "OS", 8, 74}, {kCpu, "CPU", 96, 74}, {kRam, "RAM", 184, 74}, {kCdrom, "CD-ROM", 272, 74}};
        for (auto c : combos) {
            b.push_back(Item{IDC_STATIC, "STATIC", c.label, kLabel, c.x, c.y, 40, 9});
            b.push_back(Item{c.id, "COMBOBOX", "", kCombo | (c.id == kOs ? WS_GROUP : 0u), c.x,
                             static_cast<short>(c.y + 10), 78, 60});
        }
        const struct {
            int id;
            const char* label;
            short x, y;
        } edits[] = {{kIsp, "ISP", 8, 102},
                     {kGraphics, "Graphics", 180, 102},
                     {kModem, "Modem", 8, 118},
                     {kSound, "Sound", 180, 118}};
        for (auto e : edits) {
            b.push_back(Item{IDC_STATIC, "STATIC", e.label, kLabel, e.x, static_cast<short>(e.y + 2), 40, 9});
            b.push_back(Item{e.id, "EDIT", "", kEdit | WS_GROUP, static_cast<short>(e.x + 42), e.y, 120, 13});
        }
        b.push_back(Item{IDC_STATIC, "STATIC", "Please describe your problem here", kLabel, 8, 136, 200, 9});
        b.push_back(Item{kDescription, "EDIT", "",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                             ES_WANTRETURN,
                         8, 146, 342, 50});
        b.push_back(Item{IDC_STATIC, "BUTTON", "How would you rate this product?", kGroup, 8, 200, 342, 26});
        const char* ratings[] = {"Poor", "Not interesting", "Average",
                                 "Good", "Worth using",     "Worth recommending"};
        const short rx[] = {14, 46, 106, 146, 176, 230};
        const short rw[] = {30, 58, 38, 28, 52, 90};
        for (int i = 0; i < 6; ++i)
            b.push_back(Item{kRating + i, "BUTTON", ratings[i],
                             kRadio | (i == 0 ? WS_GROUP | WS_TABSTOP : 0u), rx[i], 211, rw[i], 11});
        b.push_back(Item{IDC_STATIC, "STATIC",
                         "Thank you for your assistance.Your comments are very important to us.",
                         kLabel | WS_GROUP, 8, 232, 260, 9});
        b.push_back(Item{kSendForm, "BUTTON", "Send the form", kDefault, 200, 246, 70, 15});
        b.push_back(Item{IDCANCEL, "BUTTON", "Cancel", kPush, 280, 246, 70, 15});
        d.push_back({static_cast<int>(kBugReport), "BUG/SUGGESTION  Report Form", kModal, 0, 0, 358, 268, b});
    }
    d.push_back({static_cast<int>(kConnectionProblems),
                 "Problems connecting to Corvel Rududa Server.",
                 kModal,
                 0,
                 0,
                 280,
                 176,
                 {
                     Item{kProblemsText, "EDIT", "", kReadOnlyBox, 8, 8, 264, 140},
                     Item{IDOK, "BUTTON", "OK", kDefault, 115, 154, 50, 15},
                 }});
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
    d.push_back({static_cast<int>(kUserInfoBackup),
                 "User Information",
                 kModal,
                 0,
                 0,
                 280,
                 178,
                 {
                     Item{kBackupInfo, "EDIT", "", kReadOnlyBox, 8, 8, 264, 90},
                     Item{IDC_STATIC, "BUTTON", "Select Drive", kGroup, 8, 104, 80, 40},
                     Item{kDriveA, "BUTTON", "A", kRadio | WS_GROUP | WS_TABSTOP, 16, 116, 30, 11},
                     Item{kDriveB, "BUTTON", "B", kRadio, 16, 128, 30, 11},
                     Item{kSaveNow, "BUTTON", "Save now", kDefault | WS_GROUP, 100, 108, 80, 15},
                     Item{kRecovery, "BUTTON", "Emergency Recovery", kPush, 188, 108, 84, 15},
                     Item{kSkip, "BUTTON", "Skip", kPush, 100, 128, 80, 15},
                     Item{kBackupHelp, "BUTTON", "Help", kPush, 188, 128, 84, 15},
                     Item{IDCANCEL, "BUTTON", "Cancel", kPush, 115, 154, 50, 15},
                 }});
    d.push_back({static_cast<int>(kInteriorDialog), "Corvel Rududa", WS_POPUP, 0, 0, 426, 295, {}});
    d.push_back({static_cast<int>(kServerNotification),
                 "Server Notification",
                 kModal,
                 0,
                 0,
                 260,
                 150,
                 {
                     Item{kOfferMessage, "EDIT", "", kReadOnlyBox, 8, 8, 244, 60},
                     Item{IDC_STATIC, "STATIC", "Address:", kLabel, 8, 76, 40, 9},
                     Item{kOfferUrl, "EDIT", "", kEdit | ES_READONLY, 50, 74, 202, 13},
                     Item{IDC_STATIC, "STATIC", "User:", kLabel, 8, 94, 40, 9},
                     Item{kOfferUser, "EDIT", "", kEdit | ES_READONLY, 50, 92, 70, 13},
                     Item{IDC_STATIC, "STATIC", "Password:", kLabel, 132, 94, 40, 9},
                     Item{kOfferPass, "EDIT", "", kEdit | ES_READONLY, 176, 92, 76, 13},
                     Item{kDownload, "BUTTON", "Download now!", kDefault, 60, 124, 70, 15},
                     Item{IDCANCEL, "BUTTON", "Cancel", kPush, 140, 124, 60, 15},
                 }});
    d.push_back({static_cast<int>(kMailWindow),
                 "New mail",
                 WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 0,
                 0,
                 300,
                 200,
                 {
                     Item{kMailText, "EDIT", "", kReadOnlyBox | WS_HSCROLL, 6, 6, 288, 168},
                     Item{IDCANCEL, "BUTTON", "Close", kDefault, 125, 180, 50, 15},
                 }});
    return d;
}

} // namespace

void InstallCasinoResources(const CasinoSettings& s, const char* productTitle)
{
    // Every table made stays alive: windows may still hold its texts.
    static std::deque<Table> tables;
    Table& table = tables.emplace_back();
    auto keep = [&](std::string text) { return table.texts.emplace_back(std::move(text)).c_str(); };
    win::ResourceTable& t = table.table;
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
    t.dialogs = Dialogs();
    AddEcashResources(t, s);
    AddCashierResources(t, s);
    t.menus = {{static_cast<int>(kFarewell), {{"E&xit", ID_APP_EXIT}, {"&Help", ID_HELP}}}};
    t.icons = {{layout::kIcon, nullptr, "res\\icon128.bmp"}};
    t.cursors = {{layout::kDoorCursor, nullptr, "res\\cursor156.bmp"},
                 {layout::kReportCursor, nullptr, "res\\cursor327.bmp"}};
    for (int id : {static_cast<int>(kKeyBitmap), layout::kCloseBitmap, layout::kGamesDoorBitmap,
                   layout::kCashierDoorBitmap, layout::kHelpDoorBitmap, layout::kExitDoorBitmap,
                   layout::kPlateBitmap, layout::kLitPlateBitmap, layout::kPressedPlateBitmap,
                   layout::kModePlateBitmap, layout::kModeSignBitmap})
        t.bitmaps.push_back({id, nullptr, keep("res\\bitmap" + std::to_string(id) + ".bmp")});
    win::SetResourceTable(&table.table);
}

CString Str(UINT id)
{
    return LoadStringResource(id);
}

CString ProductTitle()
{
    return Str(kStrTitle);
}

bool TitleHas(const char* brand)
{
    return std::string(static_cast<const char*>(ProductTitle())).find(brand) != std::string::npos;
}

} // namespace corvel
