// Tells apart the first text on the casino port by trial: under the "login" key an
// "ALPHA ", "GAMMA " or "CONNECT " text; else, under the new-user key, a registration
// record of 258 to 272 bytes (the record and its padding).
#pragma once

#include <string>
#include <string_view>

#include "corvel/casino/wire/SessionCipher.h"

namespace corvel::peer {

struct FirstFrame {
    enum Kind { Alpha, Gamma, Connect, Registration, Unknown };
    Kind kind = Unknown;
    std::string clear; // the deciphered text
};

FirstFrame ClassifyFirstFrame(std::string_view body, const SessionCipher& loginKey,
                              const SessionCipher& newUserKey);

} // namespace corvel::peer
