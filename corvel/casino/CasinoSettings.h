// The casino's settings: the profile section "CORVEL CASINO" (PATH and SOURCE) and a
// section of our own for what the program would otherwise carry built in.
#pragma once

#include <array>
#include <string>

#include "corvel/casino/GameKinds.h"
#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/LocalServer.h"

namespace corvel {

inline constexpr const char* kProfileSection = "CORVEL CASINO"; // string 302
inline constexpr const char* kSettingsSection = "Corvel Settings";

struct CasinoSettings {
    // "CORVEL CASINO"
    std::string path;               // PATH: the online record file
    std::string source = "UNKNOWN"; // SOURCE: the distribution mark of the version text
    // Ours.
    std::string dispatcherAddress = "127.0.0.1";
    int dispatcherPort = 6999;                                  // 6998 under a Japanese language string
    std::string helpAddress = "https://help.corvel.example/";   // the Tarvolo brand's help page
    std::string productAddress = "https://www.corvel.example/"; // the casino's web site
    std::string servicePhone = "1-800-555-0199";
    std::string practicePassword = "123456"; // six digits
    std::string purchasePin = "604218";      // six digits: the ecash purchase and transfer PIN
    std::array<std::string, 15> paymentDetails = PaymentTexts::DefaultDetails(); // the operator's
    std::string newUserKey;                         // the key text new users register under
    LocalCasinoSettings practice;                   // the practice server's addresses and code
    std::array<std::string, kMaxKind + 1> programs; // program files by kind (0 empty)

    // The program file of a kind; empty outside 1 to 20.
    const std::string& Program(int kind) const;
};

// Reads the settings through the application's profile (casino.INI); `japanese`: the
// language string holds "JAPANESE".
CasinoSettings ReadSettings(bool japanese);

} // namespace corvel
