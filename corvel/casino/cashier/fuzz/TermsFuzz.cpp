// TERMS.TXT as the server sends it, laid out in the panel and a wrapped label; the same
// bytes as typed into the pages' fields, checked and sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "corvel/casino/cashier/CashierRules.h"
#include "corvel/casino/cashier/TermsText.h"

// Most calls here are made only to see that they survive the input, and their results are dropped;
// the amount filter is the one result that is tested.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvel::cashier;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The parity of the size picks the character set, so both ways of splitting words are reached
    // without spending an input byte.
    const bool japanese = size % 2 == 1;
    // Widths come from the length alone, so no window is needed: five characters in font 1 are 40
    // wide.
    const TextMetrics m{[](int font, std::string_view s) { return static_cast<int>(s.size()) * (7 + font); },
                        [](int font) { return 16 + font; }};
    for (const TermsRecord& r : ReadTerms(text)) {
        PanelText t{"user",
                    "$0.00",
                    "Transaction term summary",
                    {"Time ", "Charge ", "Maximum ", "Minimum ", "Note:"},
                    &r};
        LayoutTermsPanel(t, 235, m, japanese);
    }
    std::vector<TextRun> runs;
    LayoutLabel(runs, text, LabelAlign::Wrapped, {10, 10, 200, 100}, m, japanese);
    std::string kept = text;
    corvel::KeepAllowedChars(kept, kAmountChars);
    // Whatever the filter keeps must pass the matching check; if the two disagree, the trap ends
    // the run.
    if (!corvel::AllCharsAllowed(kept, kAmountChars))
        __builtin_trap();
    WireDateValid(text);
    DepositFields f{.amount = text, .date = text, .serialNumber = text, .prepaidPin = text};
    for (int p = 0; p < kPageCount; ++p)
        if (p <= static_cast<int>(Page::Prepaid)) {
            CheckDeposit(static_cast<Page>(p), f);
            DepositRequest(static_cast<Page>(p), f);
        }
    CardFields card{text, text, text, text, {}, {}, {}, {}, {}, {}};
    // A fixed day keeps the outcome the same for the same input.
    CheckCardRegistration(card, Today{2026, 12});
    CardRegistrationRequest(card);
    return 0;
}
