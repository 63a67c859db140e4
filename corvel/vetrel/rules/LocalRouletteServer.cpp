#include "corvel/vetrel/rules/LocalRouletteServer.h"

#include <cstdio>
#include <limits>

namespace vetrel {
namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool StartsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

// A "%d" of one line: blanks, sign, digits. The value saturates beyond 32 bits so the
// caller's range checks refuse it.
bool ScanNumber(std::string_view s, size_t& i, int64_t& out)
{
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size() || !IsDigit(s[i]))
        return false;
    int64_t v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        v = v > kInt32Max ? v : v * 10 + (s[i] - '0');
    out = negative ? -v : v;
    return true;
}

} // namespace

ParsedBet ParseBet(std::string_view text)
{
    ParsedBet bet;
    std::array<bool, kNumbers> seen{};
    size_t p = text.find('\n');
    while (p != std::string_view::npos) {
        size_t start = p + 1;
        p = text.find('\n', start);
        std::string_view line = text.substr(start, p == std::string_view::npos ? text.npos : p - start);
        if (StartsWith(line, "End Bet."))
            return bet;
        size_t i = 0;
        int64_t a = 0, b = 0;
        constexpr std::string_view kFive = "Five Bet: ";
        if (StartsWith(line, kFive)) {
            i = kFive.size();
            if (ScanNumber(line, i, a)) {
                if (a < 0 || a > kInt32Max)
                    return bet.error = roulette_error::kBadBet, bet;
                bet.five = a;
                continue;
            }
            i = 0;
        }
        if (!ScanNumber(line, i, a) || !ScanNumber(line, i, b))
            return bet.error = roulette_error::kUnknown, bet;
        if (a < 0 || a >= kNumbers || b < 0 || b > kInt32Max || seen[a])
            return bet.error = roulette_error::kBadBet, bet;
        seen[a] = true;
        bet.returns[a] = b;
        bet.sum += b;
        if (bet.sum > kInt32Max)
            return bet.error = roulette_error::kBadBet, bet;
    }
    bet.error = roulette_error::kUnknown; // the text ended without "End Bet."
    return bet;
}

CLocalRouletteServer::CLocalRouletteServer(corvel::CAccount* account, int minimum, int maximum,
                                           RandomSource source)
    : CLocalServer(account, minimum, maximum), random(std::move(source))
{
    random.SetRange(0, kDoubleZero);
}

std::optional<std::string> CLocalRouletteServer::Fail(int code)
{
    errorCode = code;
    return std::nullopt;
}

int32_t CLocalRouletteServer::BalanceDollars()
{
    return account ? account->GetBalance() / 100 : 0;
}

std::optional<std::string> CLocalRouletteServer::Answer(std::string_view text)
{
    if (errorCode != 0 || text.empty())
        return std::nullopt;
    char buf[96];
    if (StartsWith(text, "Accnt?")) {
        std::snprintf(buf, sizeof buf, "$ %ld\r\n", static_cast<long>(BalanceDollars()));
        return answerText = buf;
    }
    if (StartsWith(text, "NAME")) {
        std::snprintf(buf, sizeof buf, "OK,$ %ld,%d,%d", static_cast<long>(BalanceDollars()), minimum,
                      maximum);
        return answerText = buf;
    }
    if (StartsWith(text, "End Game."))
        return std::nullopt; // the previous answer stands
    if (StartsWith(text, "LIMITS")) {
        std::snprintf(buf, sizeof buf, "%d,%d", minimum, maximum);
        return answerText = buf;
    }
    if (StartsWith(text, "Bet:"))
        return Bet(text);
    return Fail(roulette_error::kUnknown);
}

std::optional<std::string> CLocalRouletteServer::Bet(std::string_view text)
{
    ParsedBet bet = ParseBet(text);
    if (bet.error != 0)
        return Fail(bet.error);
    if (bet.sum % 36 != 0)
        return Fail(roulette_error::kBadBet);
    int64_t total = bet.sum / 36 + bet.five;
    if (total != 0 && (total < minimum || total > maximum))
        return Fail(roulette_error::kLimits);
    // Every amount booked must fit 32-bit cents, the largest possible win included.
    int64_t largestWin = 0;
    for (int n = 0; n < kNumbers; ++n) {
        bool five = n <= 3 || n == kDoubleZero;
        largestWin = std::max(largestWin, bet.returns[n] + (five ? 7 * bet.five : 0));
    }
    if (total * 100 > kInt32Max || largestWin * 100 > kInt32Max)
        return Fail(roulette_error::kLimits);
    // The account refuses a deposit past 32-bit cents: a spin that could win more than
    // the balance can take is not played, so no win is answered that is not booked.
    int64_t cents = account ? account->GetBalance() : 0;
    if (cents >= total * 100 && cents - total * 100 + largestWin * 100 > kInt32Max)
        return Fail(roulette_error::kLimits);
    if (total != 0 && (!account || account->Withdraw(static_cast<int32_t>(total * 100)) == 0))
        return Fail(roulette_error::kBalance);

    int n = random.Draw();
    if (n < 0 || n >= kNumbers)
        n = 0;
    int64_t win = bet.returns[n];
    if (bet.five != 0 && (n <= 3 || n == kDoubleZero))
        win += 7 * bet.five;
    // A win the account refuses (its file cannot be written) is not answered: the table
    // then counts the stake as gone, as the account does. Nothing to book for a win of 0.
    if (account && account->Deposit(static_cast<int32_t>(win * 100)) == 0 && win != 0)
        return Fail(roulette_error::kBalance);
    char buf[48];
    std::snprintf(buf, sizeof buf, "Win: %d %d\r\n", n, static_cast<int>(win));
    return answerText = buf;
}

} // namespace vetrel
