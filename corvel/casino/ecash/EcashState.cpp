/*
 * Holds the one ecash state that the window, the sheet and the dialogs share, and fills it from
 * server answers or with practice values. Ask and Tell are its way to the connection; both take
 * the busy flag through a Request object, which gives it back on each return path.
 */
#include "corvel/casino/ecash/EcashState.h"

#include <cstdio>

#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

EcashState& Ecash()
{
    static EcashState state;
    return state;
}

void EcashState::LoadPractice()
{
    practice = true;
    account = EcashAccountState{};
    userInfo = UserInfoRecord{};
    withdrawalLimitCents = kPracticeWithdrawalLimitCents;
}

bool EcashState::LoadAccount(std::string_view answer)
{
    // Cleared before the answer is checked, so a rejected answer still ends practice mode while
    // the withdrawal limit keeps its earlier value.
    practice = false;
    if (!account.Load(answer))
        return false;
    withdrawalLimitCents = account.WithdrawalLimitCents();
    return true;
}

void EcashState::LoadPaymentTexts(const std::array<std::string, PaymentTexts::kCount>& details,
                                  std::optional<std::string_view> answer)
{
    // Starts again from the built-in texts, so nothing from an earlier answer remains where the
    // new one is absent.
    paymentTexts = PaymentTexts::BuiltIn(details);
    if (answer)
        paymentTexts.Load(*answer);
}

void EcashState::LoadBalance(std::string_view answer)
{
    balanceCents = LeadingCents(answer);
}

std::string EcashState::DollarText(int64_t cents)
{
    const bool negative = cents < 0;
    // Negates in unsigned arithmetic because the lowest int64_t has no positive counterpart. -1234
    // becomes 1234 and prints as "-12.34"; 5 prints as "0.05".
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text;
}

bool EcashState::AfterSheet(int64_t balanceBefore)
{
    if (balanceCents == balanceBefore)
        return false;
    const uint8_t s = account.StatementState();
    // States 2 and 3 are left as they are, so a second changed balance does not flip them back.
    if (s < 2)
        account.SetStatementState(static_cast<uint8_t>(3 - s));
    return true;
}

void EcashState::AfterSummary()
{
    if (account.StatementState() > 1)
        account.SetStatementState(1);
}

std::optional<std::string> EcashState::Ask(std::string_view text)
{
    Request request(*this);
    if (!request.Held() || !connection)
        return std::nullopt;
    connection->Send(text);
    std::string answer;
    connection->Receive(answer);
    return answer;
}

bool EcashState::Tell(std::string_view text)
{
    // Takes the flag although no answer is read, so the text cannot slip in between another
    // request and its answer.
    Request request(*this);
    if (!request.Held() || !connection)
        return false;
    connection->Send(text);
    return true;
}

} // namespace corvel
