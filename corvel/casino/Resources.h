// The casino's resource ids: strings, dialogs and their controls, icon, cursors and the
// key button's bitmap. The texts themselves are in Resources.cpp, their one home.
#pragma once

#include "platform/afx/afx.h"

namespace corvel {

struct CasinoSettings;

namespace res {

// Dialogs.
inline constexpr afx::UINT kEntranceDialog = 102;
inline constexpr afx::UINT kLoginDialog = 130;
inline constexpr afx::UINT kUnknownUserDialog = 139;
inline constexpr afx::UINT kRegistrationForm = 140;
inline constexpr afx::UINT kUserNamePassword = 141;
inline constexpr afx::UINT kPracticeOffer = 143;
inline constexpr afx::UINT kBugReport = 154;
inline constexpr afx::UINT kConnectionProblems = 175;
inline constexpr afx::UINT kProgressDialog = 200;
inline constexpr afx::UINT kUserInfoBackup = 201;
inline constexpr afx::UINT kInteriorDialog = 204;
inline constexpr afx::UINT kPracticeRegistration = 237;
inline constexpr afx::UINT kServerNotification = 214;
inline constexpr afx::UINT kMailWindow = 250;

// The farewell window's template (menu, icon, title) and the key button's bitmap.
inline constexpr afx::UINT kFarewell = 128;
inline constexpr afx::UINT kKeyBitmap = 213;

// Controls.
inline constexpr int kDoorButton = 1070;
inline constexpr int kLoginName = 1001, kLoginPassword = 1002, kUseFloppy = 1151, kDriveA = 1041,
                     kDriveB = 1042, kNewUser = 1075;
inline constexpr int kUnknownText = 1053, kTryAgain = 1004, kRegister = 1005, kExit = 1006;
inline constexpr int kPracticeName = 1008, kImportantGroup = 1122, kAttentionGroup = 1173, kOnlineText = 1174;
inline constexpr int kIntro = 1109;
inline constexpr int kNotes = 1053;
inline constexpr int kOfferText = 1034, kPlayToLearn = 1031, kPlayToWager = 1032;
inline constexpr int kReportUser = 1061, kProblemType = 1039, kProblemArea = 1041, kOs = 1074, kCpu = 1071,
                     kRam = 1070, kCdrom = 1072, kIsp = 1053, kGraphics = 1054, kModem = 1059, kSound = 1060,
                     kDescription = 1040, kRating = 1063, kSendForm = 1069;
inline constexpr int kProblemsText = 1053;
inline constexpr int kProgressStatus = 1094, kProgressBar = 1147;
inline constexpr int kSaveNow = 1149, kSkip = 1166, kRecovery = 1150, kBackupHelp = 1031, kBackupInfo = 1165;
inline constexpr int kMailText = 1001;
inline constexpr int kOfferMessage = 1167, kOfferUrl = 1170, kOfferUser = 1169, kOfferPass = 1172,
                     kDownload = 1168;

// Strings.
enum : afx::UINT {
    kStrFarewellTemplate = 128,
    kStrInternalError = 129,
    kStrCommunicationError = 130,
    kStrRegistrationMessage = 133,
    kStrPracticeLearn = 166,
    kStrPracticeMessage = 167,
    kStrServerMessage = 168,
    kStrReaching = 169,
    kStrTitle = 170,
    kStrPracticeMode = 171,
    kStrHostFound = 172,
    kStrNoHost = 173,
    kStrReinstall = 174,
    kStrUnknownName = 175,
    kStrCannotConnect = 176,
    kStrInvalidPassword = 177,
    kStrConnectionLost = 178,
    kStrAlreadyRunning = 181,
    kStrNeedUserName = 193,
    kStrUserInfoSystem = 194,
    kStrInsertDisk = 195,
    kStrSave = 196,
    kStrSaved = 197,
    kStrInsertDiskInto = 200,
    kStrRestoreWarning = 201,
    kStrRestore = 202,
    kStrRestored = 203,
    kStrBackupInfo = 204,    // 204 to 208
    kStrFarewellLines = 219, // 219 to 227
    kStrGameFinished = 229,
    kStrLogging = 230,
    kStrVerifying = 231,
    kStrCheckingMail = 232,
    kStrConnectingGaming = 233,
    kStrNoGameServer = 234,
    kStrRegistrationTitle = 294,
    kStrIntro1 = 295,
    kStrIntro2 = 296,
    kStrNotes1 = 300,
    kStrNotes2 = 301,
    kStrProfileSection = 302,
    kStrProblems = 303, // 303 to 306
    kStrNoBrowser = 308,
    kStrVersion = 309,
    kStrProblemTypes = 1173, // 1173 to 1176
    kStrLanguage = 1184,
    kStrNotFinished = 1187,
    kStrCantStart = 1188,
    kStrNotInstalled = 1189,
    kStrUnknownUser = 1190,
    kStrAssigning = 1191,
    kStrSending = 1192,
};

} // namespace res

// Installs the table; the texts that name a setting (phone, web addresses) take it here.
// The table lives until the program ends. The product title is string 170 (tests give
// other brands).
void InstallCasinoResources(const CasinoSettings& settings, const char* productTitle = "Corvel Rududa");
// A string of the table ("" when it has none).
afx::CString Str(afx::UINT id);
// The product title (string 170) and whether it names a brand.
afx::CString ProductTitle();
bool TitleHas(const char* brand);

} // namespace corvel
