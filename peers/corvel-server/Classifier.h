// Tells apart the first text on the casino port by trial: under the "login" key an
// "ALPHA ", "GAMMA " or "CONNECT " text; else, under the new-user key, a registration
// record of 258 to 272 bytes (the record and its padding).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "corvel/casino/wire/SessionCipher.h"

namespace corvel::peer {

struct FirstFrame {
    enum Kind { Alpha, Gamma, Connect, Registration, Unknown };
    Kind kind = Unknown;
    std::string clear; // the deciphered text
};

FirstFrame ClassifyFirstFrame(std::string_view body, const SessionCipher& loginKey,
                              const SessionCipher& newUserKey);

// Who opens a table connection. The first text must be "NAME " and a user's name (and
// the sender's padding blanks) under that user's session key; a user without session
// material has no key and is tried only in the clear. A clear "NAME " counts only when
// allowClear is set.
struct TableCandidate {
    std::string name;
    SessionCipher key;
};
struct TableLogin {
    int user = -1;      // index into the candidates; -1: refused
    bool clear = false; // the user came without the cipher
    std::string text;   // the first text as the table sent it, deciphered
};
TableLogin CheckTableFrame(std::string_view body, const std::vector<TableCandidate>& users, bool allowClear);

} // namespace corvel::peer
