#include "peers/corvel-server/Classifier.h"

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

} // namespace corvel::peer
