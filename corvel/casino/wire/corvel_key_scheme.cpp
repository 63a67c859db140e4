/*
 * Turns stored material into a key text and round count, makes and checks fresh material, and
 * creates the starting record file. The leading digit that MakeMaterial writes is the one
 * DeriveKey reads as rounds, so both must keep that form.
 */
#include "corvel/casino/wire/corvel_key_scheme.h"

#include "corvel/casino/wire/Random.h"
#include "corvel/casino/wire/RecordFile.h"
#include "platform/kernel/path.h"

namespace corvel::key_scheme {

std::optional<Key> DeriveKey(std::string_view material, std::string_view userId)
{
    // The cut at the zero byte comes first; otherwise blanks before it would not be at the end and
    // would stay in the key.
    material = material.substr(0, material.find('\0'));
    while (!material.empty() && material.back() == ' ')
        material.remove_suffix(1);
    if (material.empty() || material[0] < '1' || material[0] > '9')
        return std::nullopt;
    userId = userId.substr(0, userId.find('\0'));
    // Material "7abc" with user id "42" gives the text "abc42" and 7 rounds; a lone digit is
    // enough if the user id is not empty.
    Key k{std::string(material.substr(1)) + std::string(userId), material[0] - '0'};
    if (k.text.empty())
        return std::nullopt;
    return k;
}

std::string UserKeyBytes(std::string_view keyText)
{
    std::string out(keyText.substr(0, kUserKeyBytes));
    out.resize(kUserKeyBytes, '\0');
    return out;
}

std::string MakeMaterial(int letters)
{
    static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string m(1, static_cast<char>('1' + RandomRange(0, 8)));
    for (int i = 0; i < letters; ++i)
        m += kChars[RandomRange(0, static_cast<int>(kChars.size()) - 1)];
    return m;
}

bool IsMaterial(std::string_view m)
{
    if (m.size() < 2 || m.size() > 49 || m[0] < '1' || m[0] > '9')
        return false;
    for (char c : m.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

int WriteInstalledRecordFile(const std::string& path, std::string_view loginMaterial)
{
    win::remove(path.c_str());
    CRecordFile f(path);
    // If the first Create fails, "install" is not attempted and the result is 0.
    return f.Create(kLoginKey, kLoginUserId, loginMaterial, "", "") && f.Create("install", "1", "", "", "");
}

} // namespace corvel::key_scheme
