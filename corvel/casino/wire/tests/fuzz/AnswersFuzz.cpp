// Every reader of server answers: session answers, ecash answers, the user record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/UserInfoRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvel;
    // The view carries the exact length and no terminator is added, so a reader that runs past it
    // touches memory outside the input.
    std::string_view a(reinterpret_cast<const char*>(data), size);
    DispatcherAnswer(a);
    PasswordAnswer(a);
    RegistrationAnswer(a);
    GameList(a);
    GoAnswer(a);
    SessionPaths(a, size % 2);
    ReadPollAnswer(a);
    AmountToCents(a);
    EcashAccountState s;
    if (s.Load(a)) {
        s.CardTypeName();
        s.LastFourDigits();
        s.WithdrawalLimitCents();
        EcashAccountState::Message(a);
    }
    PaymentTexts::BuiltIn().Load(a);
    UserInfoRecord r = UserInfoRecord::FromAnswer(a);
    // Whatever the answer holds, the record must come out exactly kSize bytes long; any other
    // length ends the run.
    if (r.Bytes().size() != UserInfoRecord::kSize)
        __builtin_trap();
    UserInfo u = r.ToInfo();
    // The two flags follow the input length: 15 bytes set both, 9 only the first, 10 only the
    // second.
    CheckRegistrationForm(u, size % 3 == 0, size % 5 == 0, 2026);
    CheckUserNamePassword(u.userName, u.password, u.password, false);
    FilterPassword(a);
    CountryEntry(a);
    return 0;
}
