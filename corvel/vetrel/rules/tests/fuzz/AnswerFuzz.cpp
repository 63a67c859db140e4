// The standalone server's command reader, over an in-memory account.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/vetrel/rules/LocalRouletteServer.h"

namespace {
struct MemoryAccount : corvel::CAccount {
    int32_t cents = 100000;
    // Refuses negative amounts and anything above the balance, so cents cannot drop below zero
    // through a withdrawal.
    int Withdraw(int32_t c) override { return c >= 0 && c <= cents ? (cents -= c, 1) : 0; }
    int Deposit(int32_t c) override
    {
        // Adds in 64 bits so that the range test itself cannot overflow.
        return c >= 0 && int64_t{cents} + c <= INT32_MAX ? (cents += c, 1) : 0;
    }
    int32_t GetBalance() override { return cents; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryAccount account;
    vetrel::CLocalRouletteServer server(&account, 5, 100);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    server.Answer(text);
    // The trap turns a broken balance into a crash, which the fuzzer records along with the input.
    if (account.cents < 0)
        __builtin_trap();
    return 0;
}
