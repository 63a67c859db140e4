// The ecash requests ("MONE" and three digits) and the forms of their answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

inline constexpr char kFieldSeparator = 28;
inline constexpr char kRequestTerminator = 25;

// "MONE" + code in three digits, each field followed by the separator, the last by the
// terminator; no fields gives the code alone.
std::string EcashRequest(int code, const std::vector<std::string>& fields = {});

// Dollars typed as digits and "." to whole cents: dollars x 100 + 0.5, truncated, taken
// on the decimal digits themselves (0.285 gives 29). Reading stops at the first
// character that cannot continue the number; empty gives 0; beyond 64 bits saturates.
int64_t AmountToCents(std::string_view text);

// The first 29 bytes of the MONE195 answer.
class EcashAccountState {
public:
    static constexpr size_t kSize = 29;
    static constexpr int kMethods = 10;
    enum Method {
        CardDeposit,
        CardWithdrawal,
        ChequeDeposit,
        ChequeWithdrawal,
        MoneyOrderDeposit,
        MoneyOrderWithdrawal,
        WireDeposit,
        PrepaidCard,
        WesternUnionDeposit,
        MoneyGramDeposit
    };

    // False (and nothing kept) when the answer is shorter than 29 bytes.
    bool Load(std::string_view answer);
    const std::array<uint8_t, kSize>& Bytes() const { return bytes; }

    uint8_t MethodState(int method) const { return method >= 0 && method < kMethods ? bytes[method] : 0; }
    void SetMethodState(int method, uint8_t v);
    bool MethodOffered(int method) const { return MethodState(method) != 2; }
    uint8_t CardChangeCount() const { return bytes[10]; }
    uint8_t CardType() const { return bytes[11]; }
    // "NONE" (0), "AmEx" (3), "Visa" (4), "Master Card" (5), any other code "Other".
    static std::string CardTypeName(uint8_t code);
    std::string CardTypeName() const { return CardTypeName(CardType()); }
    std::string LastFourDigits() const;
    // The digit of the card type code, "*** **** **** " and the last four digits.
    std::string MaskedCardNumber() const;
    // A registered card: its type code and the tail (at most four characters kept).
    void SetCard(uint8_t type, std::string_view lastFour);
    int64_t WithdrawalLimitCents() const;
    uint8_t StatementState() const { return bytes[27]; }
    void SetStatementState(uint8_t v) { bytes[27] = v; }
    bool HasMessage() const { return bytes[28] != 0; }
    // The answer's text from its 30th character, when the flag says it carries one.
    static std::string Message(std::string_view answer);

private:
    std::array<uint8_t, kSize> bytes{};
};

// The 15 payment instruction texts; built-in values until MONE196 replaces them.
class PaymentTexts {
public:
    static constexpr int kCount = 15;
    static const std::array<std::string_view, kCount>& LeadingWords();
    // The built-in values: each fixed leading word followed by its configured detail.
    static PaymentTexts BuiltIn(const std::array<std::string, kCount>& details = DefaultDetails());
    static const std::array<std::string, kCount>& DefaultDetails();

    // Replaces texts in order, each up to its terminator; stops at the first without
    // one. Returns how many were replaced.
    int Load(std::string_view answer);
    const std::string& Text(int i) const { return texts.at(i); }

private:
    std::array<std::string, kCount> texts;
};

struct PollAnswer {
    enum Kind { Approved, Refused, Wait, Pending };
    Kind kind = Pending;
    int64_t balanceCents = 0;
    std::string reference;
    std::string text; // the player's text, or the WAIT status
};

// The answer to HOW, decided by its start ("OK", "NO", "WAIT"); only when none matches
// the words are looked for anywhere ("NO" over "OK", as the request dialog ends).
PollAnswer ReadPollAnswer(std::string_view answer);

} // namespace corvel
