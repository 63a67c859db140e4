/*
 * Turns a computed board into the bet text and reads the server's login and spin answers back into
 * numbers. The functions share no state, and each reader returns nullopt at the first mismatch, so
 * a caller gets all values or none. The login reader passes one index through successive ScanInt
 * calls, which tolerate blanks and signs; the spin reader cuts out exact spans and gives them to
 * Digits, which tolerates neither.
 */
#include "corvel/vetrel/rules/TableTexts.h"

#include <cstdio>
#include <limits>

namespace vetrel {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A scanf-style "%d": blanks, an optional sign, digits; fails when it does not fit 32 bits.
std::optional<int32_t> ScanInt(std::string_view s, size_t& i)
{
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size() || !IsDigit(s[i]))
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        // One more than the maximum passes for now, because "-2147483648" is valid after the sign
        // is applied. Stopping here also keeps v from overflowing 64 bits on a long run of digits.
        if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // Catches an unsigned 2147483648, which the loop let through for the negative case.
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Unsigned decimal digits only, at most 32-bit signed.
std::optional<int32_t> Digits(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (!IsDigit(c))
            return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

} // namespace

std::string BetMessage(const BetBoard& board)
{
    std::string m = "Bet:\r\n";
    char line[48];
    for (int n = 0; n < kNumbers; ++n) {
        if (board.returns[n] == 0)
            continue;
        std::snprintf(line, sizeof line, "%u %u\r\n", static_cast<unsigned>(n),
                      static_cast<unsigned>(board.returns[n]));
        m += line;
    }
    if (board.fiveBet != 0) {
        std::snprintf(line, sizeof line, "Five Bet: %u\r\n", static_cast<unsigned>(board.fiveBet));
        m += line;
    }
    m += "End Bet.\r\n";
    return m;
}

std::optional<LoginValues> ParseLoginAnswer(std::string_view answer)
{
    size_t v = answer.find("OK");
    // Two characters after "OK" are skipped whatever they are. In "OK,$ 1000,5,100" they are ",$",
    // so scanning starts at the blank before 1000. The size test keeps that start inside the text,
    // and a bare "OK" fails here.
    if (v == std::string_view::npos || v + 4 > answer.size())
        return std::nullopt;
    size_t i = v + 4;
    std::optional<int32_t> balance = ScanInt(answer, i);
    if (!balance || i >= answer.size() || answer[i++] != ',')
        return std::nullopt;
    std::optional<int32_t> low = ScanInt(answer, i);
    if (!low || i >= answer.size() || answer[i++] != ',')
        return std::nullopt;
    std::optional<int32_t> high = ScanInt(answer, i);
    if (!high)
        return std::nullopt;
    return LoginValues{*balance, *low, *high};
}

std::optional<SpinValues> ParseSpinAnswer(std::string_view answer)
{
    constexpr std::string_view kWin = "Win: ";
    if (answer.substr(0, kWin.size()) != kWin)
        return std::nullopt;
    std::string_view rest = answer.substr(kWin.size());
    size_t blank = rest.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    std::optional<int32_t> result = Digits(rest.substr(0, blank));
    // Digits accepts no sign, so only the upper bound is left to test.
    if (!result || *result >= kNumbers)
        return std::nullopt;
    // The win runs to the line end; padding blanks may follow it.
    std::string_view winText = rest.substr(blank + 1);
    // For "36\r\n" end stops at 2 and only blanks follow. "3x" fails in the loop below, and an
    // empty win leaves end at 0, which Digits refuses.
    size_t end = 0;
    while (end < winText.size() && IsDigit(winText[end]))
        ++end;
    for (size_t i = end; i < winText.size(); ++i)
        if (!IsBlank(winText[i]))
            return std::nullopt;
    std::optional<int32_t> win = Digits(winText.substr(0, end));
    if (!win)
        return std::nullopt;
    return SpinValues{*result, *win};
}

std::string LoginMessage(std::string_view userName)
{
    return "NAME " + std::string(userName);
}

} // namespace vetrel
