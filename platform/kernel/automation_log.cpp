#include "platform/kernel/automation_log.h"

#include <deque>
#include <mutex>

#include "platform/kernel/clock.h"

namespace win::detail {
namespace {

// The oldest entries go once the log holds this many: a program nobody reads keeps
// playing sounds for hours.
constexpr size_t kMaxEntries = 10000;

std::mutex gMu;
std::deque<AutomationLogEntry> gLog;

} // namespace

void AppendAutomationLog(std::string_view kind, std::string_view text)
{
    AppendAutomationLog(kind, text, clock::NowMs());
}

void AppendAutomationLog(std::string_view kind, std::string_view text, uint64_t timeMs)
{
    AutomationLogEntry e{std::string(kind), std::string(text), timeMs};
    std::lock_guard g(gMu);
    gLog.push_back(std::move(e));
    if (gLog.size() > kMaxEntries)
        gLog.pop_front();
}

std::vector<AutomationLogEntry> ReadAutomationLog(bool clear)
{
    std::lock_guard g(gMu);
    std::vector<AutomationLogEntry> out(gLog.begin(), gLog.end());
    if (clear)
        gLog.clear();
    return out;
}

} // namespace win::detail
