// The in-program stand-ins for the servers in practice and standalone mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/casino/wire/RecordFile.h"

namespace corvel {

class CLocalServer {
public:
    CLocalServer(CAccount* account, int minimum, int maximum)
        : account(account), minimum(minimum), maximum(maximum)
    {
    }
    virtual ~CLocalServer() = default;
    // The answer to a command, or nullopt when no rule applies (the processor then keeps
    // its previous answer).
    virtual std::optional<std::string> Answer(std::string_view command) = 0;
    virtual int Reserved1() { return 0; }
    virtual void Reserved2() {}
    virtual int Reserved3() { return 0; }

    // The answer given last (empty after creation).
    const std::string& AnswerText() const { return answerText; }

protected:
    CAccount* account;
    int minimum;
    int maximum;
    std::string answerText;
};

// Settings of the practice casino server; nothing ever connects to these addresses.
struct LocalCasinoSettings {
    std::string gamingAddress = "10.10.10.10";
    std::string passwordAddress = "10.10.10.11";
    std::string code = "PRACTICE0CORVEL0RUDUDA00"; // 24 characters
};

class CLocalCasinoServer : public CLocalServer {
public:
    explicit CLocalCasinoServer(LocalCasinoSettings settings = {});
    std::optional<std::string> Answer(std::string_view command) override;

private:
    LocalCasinoSettings settings;
};

// Where a MONE request's amount stands and what it does to the account.
struct EcashBookingResult {
    enum Action { None, Deposit, Withdraw, Statement, Summary, Unknown };
    Action action = Unknown;
    int32_t cents = 0;
    bool valid = true; // false: the amount is not digits or exceeds 32-bit cents
};
// code: the three digits after "MONE"; text: the whole request.
EcashBookingResult EcashBooking(int code, std::string_view text);

class CLocalEcashServer : public CLocalServer {
public:
    explicit CLocalEcashServer(CAccount* account);
    std::optional<std::string> Answer(std::string_view command) override;

private:
    bool lastRequestKnown = false;
    std::string refusal; // why the last booking failed; empty when it went through
};

// The practice answers of the steps that go to nobody in practice mode.
inline constexpr std::string_view kPracticeDispatcherAnswer = "OK,10.10.10.12,17456";
inline constexpr std::string_view kPracticeGameList = "OK,12345,1,2,3,4,5,7,8,9,10,12,13,14,15,16,17";

} // namespace corvel
