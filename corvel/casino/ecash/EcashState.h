// The program-wide ecash state: what the Ecash window loads when it opens and the cashier
// sheet and the ecash dialogs read and change while it is open. Amounts are whole cents;
// dollars exist only where they are shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/UserInfoRecord.h"

namespace corvel {

class CMainCash; // the cashier sheet

inline constexpr int kDepositKind = 22;
inline constexpr int kWithdrawalKind = 33;
inline constexpr int64_t kPracticeWithdrawalLimitCents = 50000;

class EcashState {
public:
    // The Ecash window's connection; null while the window is closed.
    MessageProcessor* connection = nullptr;
    bool practice = false;
    EcashAccountState account;
    UserInfoRecord userInfo;
    int64_t balanceCents = 0;
    int64_t withdrawalLimitCents = 0;
    PaymentTexts paymentTexts = PaymentTexts::BuiltIn();
    int operationKind = kDepositKind;
    CMainCash* currentSheet = nullptr; // meaningful only while a sheet runs

    // Practice: the user information all zero and the fixed withdrawal limit.
    void LoadPractice();
    // Online: the MONE195 answer. False (nothing kept) when it is shorter than 29 bytes.
    bool LoadAccount(std::string_view answer);
    // The built-in texts with the operator's details, then (online) the MONE196 answer.
    void LoadPaymentTexts(const std::array<std::string, PaymentTexts::kCount>& details,
                          std::optional<std::string_view> answer);
    // The ACCNT answer: its leading decimal number of cents (0 when none).
    void LoadBalance(std::string_view answer);

    static double Dollars(int64_t cents) { return static_cast<double>(cents) * 0.01; }
    double BalanceDollars() const { return Dollars(balanceCents); }
    // "%.2f" of cents as dollars; exact for any 64-bit amount.
    static std::string DollarText(int64_t cents);

    // The buttons' rules: withdrawing needs a cent on opening and after a withdrawal
    // sheet; a deposit sheet turns it on only above one cent.
    bool WithdrawOnOpen() const { return balanceCents >= 1; }
    bool WithdrawAfterWithdrawal() const { return balanceCents >= 1; }
    bool WithdrawAfterDeposit() const { return balanceCents > 1; }
    // After a sheet: a changed balance turns statement state 0 into 3 and 1 into 2; true
    // when the balance changed (the summary button is then enabled).
    bool AfterSheet(int64_t balanceBefore);
    // After the balance summary: 2 and 3 become 1.
    void AfterSummary();
    // Online, the summary button starts enabled from statement state 2.
    bool SummaryOnOpen() const { return practice || account.StatementState() >= 2; }

    // One request at a time on the connection: true while one is under way. Windows that
    // take clicks during a blocking request ignore them while this is set.
    bool Busy() const { return busy_; }
    // A query: sends the text and reads one answer. Nullopt when there is no connection
    // or a request is already under way (nothing is sent then).
    std::optional<std::string> Ask(std::string_view text);
    // Sends a text and reads nothing (MONE199); false when nothing was sent.
    bool Tell(std::string_view text);

    // Marks a request under way for its lifetime; `Held()` is false when another request
    // already held the flag (the holder then starts nothing).
    class Request {
    public:
        explicit Request(EcashState& s) : state_(s), held_(!s.busy_) { s.busy_ = true; }
        ~Request()
        {
            if (held_)
                state_.busy_ = false;
        }
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;
        bool Held() const { return held_; }

    private:
        EcashState& state_;
        bool held_;
    };

private:
    bool busy_ = false;
};

// The state of the running program.
EcashState& Ecash();

} // namespace corvel
