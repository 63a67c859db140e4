/*
 * Builds a CasinoSettings from the application's profile. ReadSettings starts from the struct's
 * built-in values and mostly passes each one as the default of its own lookup through Get, so an
 * absent entry changes nothing. Entries with a fixed form, such as the port, the six-digit codes
 * and the practice code, replace the built-in value only when they pass a check.
 */
#include "corvel/casino/CasinoSettings.h"

#include <cstdlib>

#include "corvel/casino/wire/corvel_key_scheme.h"
#include "platform/afx/afx.h"

namespace corvel {

namespace {

// Without an application object each lookup yields its default, so ReadSettings still returns a
// full set.
std::string Get(afx::CWinApp* app, const char* section, const char* key, const std::string& def)
{
    if (!app)
        return def;
    return std::string(static_cast<const char*>(app->GetProfileString(section, key, def.c_str())));
}

bool SixDigits(const std::string& s)
{
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

const std::string& CasinoSettings::Program(int kind) const
{
    // Static because a reference is returned: it must outlive the call when the kind is invalid.
    static const std::string none;
    return ValidKind(kind) ? programs[static_cast<size_t>(kind)] : none;
}

CasinoSettings ReadSettings(bool japanese)
{
    CasinoSettings s;
    afx::CWinApp* app = afx::AfxGetApp();
    s.path = Get(app, kProfileSection, "PATH", "");
    s.source = Get(app, kProfileSection, "SOURCE", "UNKNOWN");
    const char* ours = kSettingsSection;
    s.dispatcherAddress = Get(app, ours, "DispatcherAddress", s.dispatcherAddress);
    s.dispatcherPort = japanese ? 6998 : 6999;
    std::string port = Get(app, ours, "DispatcherPort", "");
    if (!port.empty()) {
        // Text without a leading number converts to 0, so "abc", "0" and "70000" keep the port
        // chosen by language, while "7001" replaces it.
        long p = std::strtol(port.c_str(), nullptr, 10);
        if (p > 0 && p < 65536)
            s.dispatcherPort = static_cast<int>(p);
    }
    s.helpAddress = Get(app, ours, "HelpAddress", s.helpAddress);
    s.productAddress = Get(app, ours, "ProductAddress", s.productAddress);
    s.servicePhone = Get(app, ours, "ServicePhone", s.servicePhone);
    std::string pw = Get(app, ours, "PracticePassword", s.practicePassword);
    if (SixDigits(pw))
        s.practicePassword = pw;
    std::string pin = Get(app, ours, "PurchasePin", s.purchasePin);
    if (SixDigits(pin))
        s.purchasePin = pin;
    for (size_t i = 0; i < s.paymentDetails.size(); ++i) {
        std::string key = "PaymentDetail" + std::to_string(i + 1);
        s.paymentDetails[i] = Get(app, ours, key.c_str(), s.paymentDetails[i]);
    }
    s.newUserKey = Get(app, ours, "NewUserKey", std::string(key_scheme::kDefaultNewUserKey));
    // An entry that is present but empty counts as absent.
    if (s.newUserKey.empty())
        s.newUserKey = key_scheme::kDefaultNewUserKey;
    s.newUserKey = s.newUserKey.substr(0, key_scheme::kNewUserKeyMax);
    s.practice.gamingAddress = Get(app, ours, "PracticeGamingAddress", s.practice.gamingAddress);
    s.practice.passwordAddress = Get(app, ours, "PracticePasswordAddress", s.practice.passwordAddress);
    std::string code = Get(app, ours, "PracticeCode", s.practice.code);
    if (code.size() == 24)
        s.practice.code = code;
    // Kind 1 has its program fixed here; the profile is read from "Game2" on, and index 0 stays
    // empty.
    s.programs[1] = std::string(kGameKinds[1].defaultProgram);
    for (int k = 2; k <= kMaxKind; ++k) {
        std::string key = "Game" + std::to_string(k);
        s.programs[static_cast<size_t>(k)] =
            Get(app, ours, key.c_str(), std::string(kGameKinds[static_cast<size_t>(k)].defaultProgram));
    }
    return s;
}

} // namespace corvel
