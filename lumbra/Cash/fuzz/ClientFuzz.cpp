// Any text as each answer the ONLINE client waits for (the input split on NUL bytes, one
// piece per request): it never reads past its fields, every text it shows stays bounded,
// and it ends or goes on, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lumbra/Cash/testing/CashierHarness.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra::cash;
    testing::CashierHarness h(false);
    std::string input(reinterpret_cast<const char*>(data), size);
    uint8_t choices = size > 0 ? data[0] : 0;
    std::size_t start = size > 0 ? 1 : 0;
    // Every dialog confirms an order of the type the choice byte gives.
    for (int i = 0; i < 8; ++i)
        h.view.dialogs.push_back({kDialogConfirmed, [choices, i](OrderForm& f) {
                                      f.type = IsWithdrawType(f.type) ? 5 + ((choices >> i) & 1) : 0;
                                      CopyText(f.amount, "50");
                                      f.requestSecurityCode = (choices >> i) & 2 ? 1 : 0;
                                  }});
    h.TakeAccount();
    const char letters[] = {'D', 'W', 'V', 'M'};
    std::size_t seen = 0;
    for (int tick = 0; tick < 3000 && start <= input.size(); ++tick) {
        int result = h.Tick();
        Check(result == 0 || result == -1 || result == -2);
        if (result < 0)
            break;
        if (h.unanswered.size() > seen) {
            seen = h.unanswered.size();
            std::size_t end = input.find('\0', start);
            if (end == std::string::npos)
                end = input.size();
            std::string answer = input.substr(start, end - start);
            start = end + 1;
            h.clientChannel.Receive(answer.c_str());
        }
        if (h.client->state == kMenu || h.client->state == kWaitContinue ||
            h.client->state == kWaitContinueRefused)
            SetKeyFlag(*h.client, letters[(tick / 7 + choices) % 4]);
    }
    Check(h.cashier.resultText.back() == '\0');
    for (const auto& row : h.cashier.orderTypes) {
        Check(row.limitsText.back() == '\0');
        Check(row.serviceText.size() <= kOrderTextMax);
    }
    for (const auto& p : h.view.panels)
        Check(p.second.size() < kResultTextSize);
    for (const auto& t : h.view.drawnTexts)
        Check(t.size() < 256);
    for (const auto& b : h.view.boxes)
        Check(b.first.size() <= 1023);
    return 0;
}
