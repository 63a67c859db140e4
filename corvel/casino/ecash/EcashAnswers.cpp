/*
 * Turns fixed-width server answers into strings ready to show. Both readers first look for their
 * code anywhere in the answer, then cut fields by offset from its start and pass the amounts
 * through EcashState::DollarText, so the arithmetic stays in whole cents. They keep no state. A
 * caller can tell a wrong answer (nullopt) from a refusal or a statement without rows, which come
 * back with a message.
 */
#include "corvel/casino/ecash/EcashAnswers.h"

#include <algorithm>

#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

namespace {

// The decimal number in a fixed field (blanks before it allowed); 0 when none.
int64_t FieldNumber(std::string_view answer, size_t offset, size_t width)
{
    return LeadingNumber(TrimLeft(Tail(answer, offset).substr(0, width)));
}

std::string Slice(std::string_view s, size_t from, size_t n)
{
    return std::string(Tail(s, from).substr(0, n));
}

} // namespace

std::optional<StatementTable> ReadStatement(std::string_view answer)
{
    if (!Contains(answer, "MONE413"))
        return std::nullopt;
    constexpr size_t kFirstRow = 20, kRowSize = 29;
    StatementTable t;
    const int64_t announced = FieldNumber(answer, 7, 3);
    // The size test comes before the subtraction, which would wrap round in size_t for a short
    // answer. The division counts whole rows only: 80 bytes give 60 / 29 = 2, so an announced 5 is
    // cut to 2 and row[28] below stays in range.
    const size_t present = answer.size() > kFirstRow ? (answer.size() - kFirstRow) / kRowSize : 0;
    t.count = static_cast<int>(std::clamp<int64_t>(announced, 0, static_cast<int64_t>(present)));
    if (t.count == 0) {
        t.message = std::string(Tail(answer, kFirstRow));
        return t;
    }
    int64_t balance = FieldNumber(answer, 10, 10);
    const int first = std::max(0, t.count - StatementTable::kMaxRows);
    for (int k = 0; k < t.count; ++k) {
        const std::string_view row = answer.substr(kFirstRow + kRowSize * static_cast<size_t>(k), kRowSize);
        const int64_t amount = FieldNumber(row, 18, 10);
        const bool deposit = row[28] == 'D';
        balance += deposit ? amount : -amount;
        // Rows before the kept ones have already moved the running balance by this point. With 60
        // rows first is 10, and starting the loop there would leave ten amounts out of each
        // balance shown.
        if (k < first)
            continue;
        StatementTable::Row& r = t.rows.emplace_back();
        const std::string amountText = EcashState::DollarText(amount);
        r[deposit ? StatementTable::Deposits : StatementTable::Withdrawals] = amountText;
        r[StatementTable::Balance] = EcashState::DollarText(balance);
        r[StatementTable::Operation] = Slice(row, 6, 3) + "  " + Slice(row, 9, 9);
        r[StatementTable::Date] = Slice(row, 0, 2) + "/" + Slice(row, 2, 2) + "/" + Slice(row, 4, 2);
    }
    return t;
}

std::optional<SummaryTexts> ReadSummary(std::string_view answer)
{
    if (!Contains(answer, "MONE414"))
        return std::nullopt;
    SummaryTexts s;
    const size_t star = answer.find('*');
    if (star != std::string_view::npos) {
        s.refused = true;
        s.message = std::string(answer.substr(star + 1));
        return s;
    }
    s.balance = EcashState::DollarText(FieldNumber(answer, 7, 10));
    s.deposits = EcashState::DollarText(FieldNumber(answer, 17, 10));
    s.withdrawals = EcashState::DollarText(FieldNumber(answer, 27, 10));
    s.depositLimit = EcashState::DollarText(FieldNumber(answer, 37, 10));
    return s;
}

int HeadingHeight(int clientWidth)
{
    // Multiplies before dividing to keep the precision: 271 gives 8, and widths from 542 up stay
    // at 16.
    return std::min(16, clientWidth * 16 / 542);
}

} // namespace corvel
