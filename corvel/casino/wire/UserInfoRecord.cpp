/*
 * Packs the player's details into fixed places of one byte record, reads them back, and judges
 * what was typed in the dialogs. Set, Put and Get find their bytes through the one table in
 * Layout, and Build and ToInfo are built on them. The dialog checks do not touch the record: they
 * take the typed texts, plus facts the caller has looked up, such as the current year or whether a
 * name is taken. They return the one failure to show, or nullopt when the input passes.
 */
#include "corvel/casino/wire/UserInfoRecord.h"

#include <cstdio>

namespace corvel {

// The rows stand in the order of Index, which is used directly as the subscript. Each offset is
// the previous offset plus its width, and the last row ends at 246 + 12 = 258, which is kSize; a
// changed width therefore moves every later row.
const std::array<UserInfoRecord::Field, UserInfoRecord::kFieldCount>& UserInfoRecord::Layout()
{
    static const std::array<Field, kFieldCount> layout = {{{0, 20, true},
                                                           {20, 20, true},
                                                           {40, 10, true},
                                                           {50, 50, true},
                                                           {100, 30, true},
                                                           {130, 16, true},
                                                           {146, 10, true},
                                                           {156, 20, true},
                                                           {176, 10, true},
                                                           {186, 8, true},
                                                           {194, 40, true},
                                                           {234, 12, false},
                                                           {246, 12, false}}};
    return layout;
}

void UserInfoRecord::Set(Index i, std::string_view text)
{
    const Field& f = Layout()[i];
    // A terminated field gives up its last byte to the zero: the user name, 10 wide, keeps 9
    // characters, while a telephone keeps all 12.
    size_t keep = std::min(text.size(), static_cast<size_t>(f.terminated ? f.width - 1 : f.width));
    // Runs over the full width so that nothing of a longer earlier text remains.
    for (int k = 0; k < f.width; ++k)
        bytes[f.offset + k] = k < static_cast<int>(keep) ? static_cast<uint8_t>(text[k]) : 0;
}

void UserInfoRecord::Put(Index i, std::string_view text)
{
    const Field& f = Layout()[i];
    if (!f.terminated) {
        Set(i, text);
        return;
    }
    size_t keep = std::min(text.size(), static_cast<size_t>(f.width - 1));
    for (size_t k = 0; k < keep; ++k)
        bytes[f.offset + k] = static_cast<uint8_t>(text[k]);
    // Putting "Al" over "Robert" leaves "Al", a zero byte, then "ert". Get returns "Al", but
    // operator== compares the leftover bytes too, so records with equal texts can differ.
    bytes[f.offset + keep] = 0;
}

std::string UserInfoRecord::Get(Index i) const
{
    const Field& f = Layout()[i];
    std::string s(reinterpret_cast<const char*>(bytes.data() + f.offset), f.width);
    // A full telephone has no zero byte; find then gives npos and substr returns the whole width.
    return s.substr(0, s.find('\0'));
}

UserInfoRecord UserInfoRecord::Build(const UserInfo& u, bool practice)
{
    UserInfoRecord r;
    r.Set(FirstName, practice ? "REGINFO" : u.firstName);
    r.Set(LastName, u.lastName);
    r.Set(BirthDate, u.birthDate);
    r.Set(Street, u.street);
    r.Set(City, u.city);
    r.Set(State, u.state);
    r.Set(Zip, u.zip);
    r.Set(Country, u.country);
    r.Set(UserName, u.userName);
    r.Set(Password, u.password);
    r.Set(Email, u.email);
    r.Set(HomePhone, u.homePhone);
    r.Set(DaytimePhone, u.daytimePhone);
    return r;
}

UserInfoRecord UserInfoRecord::FromAnswer(std::string_view answer)
{
    UserInfoRecord r;
    // Bytes are copied as they come, with no terminators added. Get stays within a field's width,
    // so a field without a zero byte does not run into the next.
    for (size_t i = 0; i < kSize && i < answer.size(); ++i)
        r.bytes[i] = static_cast<uint8_t>(answer[i]);
    return r;
}

UserInfo UserInfoRecord::ToInfo() const
{
    // The values must follow the member order of UserInfo: all are strings, so a swapped pair
    // would still compile.
    return {Get(FirstName), Get(LastName),  Get(BirthDate),   Get(Street),   Get(City),
            Get(State),     Get(Zip),       Get(Country),     Get(UserName), Get(Password),
            Get(Email),     Get(HomePhone), Get(DaytimePhone)};
}

namespace {

// Blank, period and apostrophe are allowed beside the letters, so "St. John's" passes; digits and
// hyphens do not.
constexpr std::string_view kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM qwertyuiopasdfghjklzxcvbnm.'";
constexpr std::string_view kNameChars = "0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
constexpr std::string_view kPasswordExtra = "<>!@#$%^&*(){}[]\\|/~.,";

bool OnlyOf(std::string_view text, std::string_view allowed, std::string_view extra = {})
{
    // An empty text passes, so a required field needs its own test for emptiness.
    for (char c : text)
        if (allowed.find(c) == std::string_view::npos && extra.find(c) == std::string_view::npos)
            return false;
    return true;
}

int Digits(std::string_view s)
{
    int n = 0;
    // The comparison adds 1 or 0, so punctuation is ignored: "(555) 010-1234" counts 10.
    for (char c : s)
        n += c >= '0' && c <= '9';
    return n;
}

bool Contains(std::string_view s, std::string_view w)
{
    return s.find(w) != std::string_view::npos;
}

// A number as the C library's %d reads it: blanks, an optional sign, digits.
bool ReadInt(std::string_view& s, int& value, int& digits)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    digits = 0;
    long v = 0;
    // Every digit is counted, but the value stops growing once it reaches 100000, so a long run
    // cannot overflow: "1234567" gives 123456 with 7 digits.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
        if (v < 100000)
            v = v * 10 + (s[i] - '0');
    if (digits == 0)
        return false;
    value = static_cast<int>(negative ? -v : v);
    // Drops what was read so that the caller finds the separator at the front; on failure the text
    // stays untouched.
    s.remove_prefix(i);
    return true;
}

FilterResult Filter(std::string_view text, std::string_view extra)
{
    FilterResult r;
    for (char c : text) {
        // Unwanted characters are left out and the rest keep their order: "ann_b" becomes "annb"
        // with beep set.
        if (OnlyOf(std::string_view(&c, 1), kNameChars, extra))
            r.text += c;
        else
            r.beep = true;
    }
    return r;
}

} // namespace

bool BirthDateValid(std::string_view text, int currentYear)
{
    int month = 0, day = 0, year = 0, md = 0, dd = 0, yd = 0;
    if (!ReadInt(text, month, md) || text.empty() || text[0] != '/')
        return false;
    text.remove_prefix(1);
    if (!ReadInt(text, day, dd) || text.empty() || text[0] != '/')
        return false;
    text.remove_prefix(1);
    if (!ReadInt(text, year, yd))
        return false;
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    // The number of digits typed decides, not the value: with current year 1999, "7/4/75" and
    // "7/4/1975" pass, but "7/4/075" is held to the four-digit range and fails.
    if (yd <= 2)
        return year >= 0 && year <= 99;
    return year >= 1871 && year <= currentYear;
}

// Matches inside a longer name, unlike StateEnabled, which needs the exact one: "United States of
// America" requires a zip but does not enable the state.
bool ZipRequired(std::string_view country)
{
    return Contains(country, "United States") || Contains(country, "Canada");
}

bool StateEnabled(std::string_view country)
{
    return country == "Canada" || country == "United States";
}

std::optional<CheckFailure> CheckRegistrationForm(const UserInfo& f, bool countryListed,
                                                  bool countryConfirmed, int currentYear)
{
    if (!countryListed && !countryConfirmed)
        return CheckFailure{182, "", control::kCountry};
    // Each later test overwrites the earlier result, so the last empty field in this order is
    // reported: with city and last name both empty, the player sees 183, not 154. Moving a test
    // changes which field gets the focus.
    std::optional<CheckFailure> required;
    constexpr std::string_view kRequired = " 4011-M0254";
    if (f.zip.empty() && ZipRequired(f.country))
        required = CheckFailure{153, kRequired, control::kZip};
    if (f.city.empty())
        required = CheckFailure{154, kRequired, control::kCity};
    if (f.street.empty())
        required = CheckFailure{155, kRequired, control::kStreet};
    if (f.lastName.empty())
        required = CheckFailure{183, kRequired, control::kLastName};
    if (f.firstName.empty())
        required = CheckFailure{184, kRequired, control::kFirstName};
    if (required)
        return required;
    if (!BirthDateValid(f.birthDate, currentYear))
        return CheckFailure{185, " 4011-M0267", control::kBirthDate};
    // Kept apart because both fields share one message and the city takes the focus when both are
    // bad.
    bool cityBad = !OnlyOf(f.city, kLetters);
    if (cityBad || !OnlyOf(f.firstName, kLetters))
        return CheckFailure{186, " 4011-M0279", cityBad ? control::kCity : control::kFirstName};
    if (!Contains(f.email, "@"))
        return CheckFailure{187, " 4026-M0286", control::kNone};
    // One number with at least ten digits is enough; the digits of the two are not added up.
    if (Digits(f.homePhone) < 10 && Digits(f.daytimePhone) < 10)
        return CheckFailure{188, " 4025-M0292", control::kNone};
    return std::nullopt;
}

std::optional<CheckFailure> CheckUserNamePassword(std::string_view userName, std::string_view password,
                                                  std::string_view verify, bool nameTaken)
{
    if (userName.empty())
        return CheckFailure{189, " 4011-M0291", control::kNone};
    if (password.empty())
        return CheckFailure{190, " 4011-M0296", control::kNone};
    if (password != verify)
        return CheckFailure{191, " 4011-M0300", control::kNone};
    // Comes last, so a taken name is reported only once the entries themselves are complete and
    // agree.
    if (nameTaken)
        return CheckFailure{192, " 4011-M0306", control::kNone};
    return std::nullopt;
}

FilterResult FilterUserName(std::string_view text)
{
    return Filter(text, {});
}

FilterResult FilterPassword(std::string_view text)
{
    return Filter(text, kPasswordExtra);
}

std::string CountryEntry(std::string_view line)
{
    // The line feed has to go first, since the carriage return is last only after that. "001
    // Canada" followed by CR LF gives "Canada"; a line of four characters or fewer gives an empty
    // entry.
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() <= 4)
        return {};
    return std::string(line.substr(4, 20));
}

} // namespace corvel
