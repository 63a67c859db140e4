/*
 * Answers casino and ecash commands inside the program, choosing the answer by the word a command
 * begins with. The casino side reads its answers from a fixed table. The ecash side books a MONE
 * request on the account at once but does not return the outcome; it keeps it in lastRequestKnown
 * and refusal, and a later HOW reports it. HOW therefore speaks about the latest MONE request and
 * has to follow it.
 */
#include "corvel/casino/wire/LocalServer.h"

#include <cstdio>
#include <limits>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/Random.h"

namespace corvel {
namespace {

bool Begins(std::string_view command, std::string_view word)
{
    return command.substr(0, word.size()) == word;
}

} // namespace

CLocalCasinoServer::CLocalCasinoServer(LocalCasinoSettings s)
    : CLocalServer(nullptr, 0, 0), settings(std::move(s))
{
}

std::optional<std::string> CLocalCasinoServer::Answer(std::string_view command)
{
    struct Row {
        std::string_view word;
        std::string answer;
    };
    // The words are tried from the top and match as prefixes, case included. An empty answer still
    // counts as an answer, unlike the nullopt for a command that matches no row.
    const Row rows[] = {
        {"ALPHA", "OK," + settings.gamingAddress + ",2345," + settings.code},
        {"CONNECT", "OK"},
        {"GAMMA", ""},
        {"CHECKMAIL", ""},
        {"REGINFO", "OK,12345678"},
        {"PASS", "OK," + settings.passwordAddress + ",7000,100000"},
        {"PING", "PONG"},
        {"CARD", "ABORT Can't use Prepaid Card in LOCAL MODE"},
        {"GO", "OK"},
        {"End Game.", ""},
    };
    for (const Row& r : rows) {
        if (Begins(command, r.word)) {
            answerText = r.answer;
            return answerText;
        }
    }
    return std::nullopt;
}

// Looks up the rule for the code, finds where the amount starts and reads it as whole cents,
// without touching the account. For code 102 the amount follows the first separator: "MONE102ab",
// separator, "2500", terminator puts the start at position 10 and gives Withdraw with 2500.
EcashBookingResult EcashBooking(int code, std::string_view text)
{
    using R = EcashBookingResult;
    // Where each code's amount starts: after the n-th comma, after the n-th separator,
    // or right after the 7-character code; it runs to the next separator or terminator.
    enum From { Comma, Separator, Code };
    struct Rule {
        int code;
        R::Action action;
        From from;
        int count;
        size_t width;
    };
    static constexpr Rule kRules[] = {
        {101, R::Deposit, Comma, 2, 11},      {102, R::Withdraw, Separator, 1, 11},
        {103, R::Deposit, Code, 0, 11},       {115, R::Deposit, Code, 0, 11},
        {104, R::Deposit, Separator, 1, 11},  {106, R::Deposit, Separator, 1, 11},
        {105, R::Withdraw, Separator, 6, 11}, {107, R::Deposit, Separator, 2, 9},
        {111, R::Deposit, Code, 0, 9},
    };
    switch (code) {
    case 110:
    case 199:
        return {R::None, 0, true};
    case 117:
    case 119:
        return {R::Statement, 0, true};
    case 118:
        return {R::Summary, 0, true};
    default:
        break;
    }
    const Rule* rule = nullptr;
    for (const Rule& r : kRules)
        if (r.code == code)
            rule = &r;
    // Stays valid on purpose: the caller tests valid first, and an unknown code is to be reported
    // as not implemented, not as a bad amount.
    if (!rule)
        return {R::Unknown, 0, true};

    size_t at = 7;
    if (rule->from != Code) {
        char mark = rule->from == Comma ? ',' : kFieldSeparator;
        at = 0;
        for (int n = 0; n < rule->count; ++n) {
            size_t p = text.find(mark, at);
            if (p == std::string_view::npos)
                return {rule->action, 0, true}; // a missing field books 0
            at = p + 1;
        }
    }
    std::string_view amount = at < text.size() ? text.substr(at) : std::string_view();
    // At most 11 characters are kept, so the sum below cannot overflow 64 bits and one range test
    // after the loop is enough.
    amount = amount.substr(0, rule->width);
    // The two bytes are kFieldSeparator (28) and kRequestTerminator (25).
    size_t end = amount.find_first_of(std::string_view("\x1c\x19", 2));
    if (end != std::string_view::npos)
        amount = amount.substr(0, end);
    int64_t cents = 0;
    // An empty amount passes as 0, while a sign, a space or a decimal point makes the request
    // invalid.
    for (char c : amount) {
        if (c < '0' || c > '9')
            return {rule->action, 0, false};
        cents = cents * 10 + (c - '0');
    }
    if (cents > std::numeric_limits<int32_t>::max())
        return {rule->action, 0, false};
    return {rule->action, static_cast<int32_t>(cents), true};
}

CLocalEcashServer::CLocalEcashServer(CAccount* acc) : CLocalServer(acc, 0, 0) {}

std::optional<std::string> CLocalEcashServer::Answer(std::string_view command)
{
    auto balance = [&] { return account ? account->GetBalance() : 0; };
    char buf[128];
    if (Begins(command, "MONE")) {
        int code = 0;
        bool digits = command.size() >= 7;
        for (size_t i = 4; digits && i < 7; ++i) {
            if (command[i] < '0' || command[i] > '9')
                digits = false;
            else
                code = code * 10 + (command[i] - '0');
        }
        // Fewer than three digits after "MONE" leaves the default result, whose action is Unknown,
        // so nothing is booked.
        EcashBookingResult b = digits ? EcashBooking(code, command) : EcashBookingResult{};
        lastRequestKnown = b.action != EcashBookingResult::Unknown;
        // Cleared for each request, so that an earlier refusal does not show up in the HOW answer
        // to this one.
        refusal.clear();
        answerText.clear();
        if (!b.valid) {
            refusal = "Invalid amount";
        } else if (b.action == EcashBookingResult::Deposit) {
            // A missing account and a booking the account turns down lead to the same refusal.
            if (!account || !account->Deposit(b.cents))
                refusal = "Invalid amount";
        } else if (b.action == EcashBookingResult::Withdraw) {
            if (!account || !account->Withdraw(b.cents))
                refusal = "Insufficient funds";
        } else if (b.action == EcashBookingResult::Summary) {
            std::snprintf(buf, sizeof buf, "MONE414%10ld         0         0         0", long{balance()});
            answerText = buf;
        } else if (b.action == EcashBookingResult::Statement) {
            answerText = "MONE413  01234567890Unable to produce statement in Practice mode";
        }
        // Empty for deposits, withdrawals and refusals; only the summary and the statement carry
        // text here.
        return answerText;
    }
    if (Begins(command, "CONNECT") || Begins(command, "RETRIEVE")) {
        answerText.clear();
        return answerText;
    }
    if (Begins(command, "UPDATE")) {
        answerText = "OK";
        return answerText;
    }
    if (Begins(command, "HOW")) {
        // This branch also answers a HOW that comes before the first MONE request. The other two
        // draw a number from the shared generator, so asking again repeats the outcome with
        // another number and moves the sequence on for its other users.
        if (!lastRequestKnown)
            std::snprintf(buf, sizeof buf, "OK,%ld,Transaction not implemented yet!", long{balance()});
        else if (!refusal.empty())
            std::snprintf(buf, sizeof buf, "NO,%ld,%d,%s", long{balance()}, rand(), refusal.c_str());
        else
            std::snprintf(buf, sizeof buf, "OK,%ld,%d,%s ", long{balance()}, rand(), "Approved (by your PC)");
        answerText = buf;
        return answerText;
    }
    if (Begins(command, "ACCNT")) {
        std::snprintf(buf, sizeof buf, "%ld", long{balance()});
        answerText = buf;
        return answerText;
    }
    if (Begins(command, "End Game.")) {
        answerText.clear();
        return answerText;
    }
    return std::nullopt;
}

} // namespace corvel
