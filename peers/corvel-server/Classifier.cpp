/*
 * Finds out who is speaking, and under which key, by deciphering a first text with the keys at
 * hand until the result makes sense. One function sorts the opening text of the casino port, the
 * other finds the user behind a table connection. Both work on copies of the ciphers and the text,
 * so a failed trial leaves nothing behind for the next.
 */
#include "peers/corvel-server/Classifier.h"

#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/UserInfoRecord.h"

namespace corvel::peer {

FirstFrame ClassifyFirstFrame(std::string_view body, const SessionCipher& loginKey,
                              const SessionCipher& newUserKey)
{
    SessionCipher login = loginKey;
    std::string clear(body);
    login.Decipher(clear);
    struct Word {
        std::string_view text;
        FirstFrame::Kind kind;
    };
    // The blank belongs to the word, so a longer word that merely starts with ALPHA does not
    // match.
    static constexpr Word kWords[] = {
        {"ALPHA ", FirstFrame::Alpha}, {"GAMMA ", FirstFrame::Gamma}, {"CONNECT ", FirstFrame::Connect}};
    for (const Word& w : kWords)
        if (clear.substr(0, w.text.size()) == w.text)
            return {w.kind, clear};
    if (body.size() >= UserInfoRecord::kSize && body.size() <= UserInfoRecord::kSize + 14) {
        SessionCipher fresh = newUserKey;
        std::string record(body);
        fresh.Decipher(record);
        // The padding after the record is blanks only.
        if (record.find_first_not_of(' ', UserInfoRecord::kSize) == std::string::npos)
            return {FirstFrame::Registration, record};
    }
    return {FirstFrame::Unknown, {}};
}

namespace {

// The sizes must agree once the padding is trimmed, so "NAME ann" does not pass for a user anna,
// nor "NAME anna" for ann.
bool NamesUser(std::string_view clear, const std::string& name)
{
    constexpr std::string_view kName = "NAME ";
    std::string_view t = TrimRight(clear);
    return !name.empty() && t.size() == kName.size() + name.size() && t.substr(0, kName.size()) == kName &&
           t.substr(kName.size()) == name;
}

} // namespace

TableLogin CheckTableFrame(std::string_view body, const std::vector<TableCandidate>& users, bool allowClear)
{
    // The name inside the clear text is what ties the frame to the key: a frame made under
    // another user's key reads as noise.
    for (size_t i = 0; i < users.size(); ++i) {
        // Without this, a user without a key would be tried in the keyed round and could be taken
        // without regard to allowClear.
        if (!users[i].key.HasKey())
            continue;
        SessionCipher key = users[i].key;
        std::string clear(body);
        key.Decipher(clear);
        if (NamesUser(clear, users[i].name))
            return {static_cast<int>(i), false, clear};
    }
    // The clear text is tried only after the keyed trials have failed.
    if (allowClear)
        for (size_t i = 0; i < users.size(); ++i)
            if (NamesUser(body, users[i].name))
                return {static_cast<int>(i), true, std::string(body)};
    return {};
}

} // namespace corvel::peer
