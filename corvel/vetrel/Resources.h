// The resources of vetrel: frame template 128 (menu, accelerators, icon, title), the
// string table, the hand cursor, the about box, and the files they name.
#pragma once

#include "platform/ui/resources.h"

namespace vetrel::res {

inline constexpr unsigned kFrame = 128; // menu, accelerators, icon, template string
inline constexpr int kIcon = 128;
inline constexpr int kHandCursor = 327;
inline constexpr int kAboutDialog = 100;

// Menu commands: the three effect switches and help ("&Rules" and "&Help").
inline constexpr unsigned kCmdSounds = 32771;
inline constexpr unsigned kCmdSpeech = 32772;
inline constexpr unsigned kCmdAnimation = 32773;
inline constexpr unsigned kCmdHelp = 32774;

// Strings.
inline constexpr unsigned kStrCommunicationError = 130;
inline constexpr unsigned kStrEcashMessage = 138;
inline constexpr unsigned kStrNotEnoughEcash = 139;
inline constexpr unsigned kStrConnectionLost = 140;
inline constexpr unsigned kStrBelowMinimum = 141;
inline constexpr unsigned kStrExceedsMaximum = 142;
inline constexpr unsigned kStrGameMessage = 143;
inline constexpr unsigned kStrSpinning = 61206;
inline constexpr unsigned kStrHelpBrand = 61207;
inline constexpr unsigned kStrInternalError = 61208;
inline constexpr unsigned kStrNoBrowser = 61209;

// The help file and its topic for the table; the brand word whose help is a web page.
inline constexpr const char* kHelpFile = "casino.hlp";
inline constexpr unsigned long kHelpContext = 101;
inline constexpr const char* kWebHelpBrand = "Tarvolo";
// The help page's setting (vetrel.ini) and its default.
inline constexpr const char* kHelpSection = "Help";
inline constexpr const char* kHelpPageKey = "Page";
inline constexpr const char* kDefaultHelpPage = "https://www.corvel-rududa.example/roulette/rules.html";

// The program's files beside it: the icon and the cursor are vetrel's own (the casino
// writes icon 128 and cursor 327 of its own into the same res folder).
inline constexpr const char* kIconFile = "res\\vetrel_icon128.bmp";
inline constexpr const char* kCursorFile = "res\\vetrel_cursor327.bmp";

// The table with the brand word of string 61207 (the program's is "Brindel").
win::ResourceTable MakeResourceTable(const char* helpBrand = "Brindel");
// Installs the program's table; a later call changes nothing.
void InstallResources();

} // namespace vetrel::res
