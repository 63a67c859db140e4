// The per-process log that automation reads: message boxes shown, sounds and music
// played, help and shell requests. Any layer adds its entries with one call, e.g.
//   win::detail::AppendAutomationLog("msgbox", "Title|Text|MB_OK");
//   win::detail::AppendAutomationLog("sound", "wav/chip.wav");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

struct AutomationLogEntry {
    std::string kind;
    std::string text;
    uint64_t timeMs = 0; // the layer clock when it was added
};

void AppendAutomationLog(std::string_view kind, std::string_view text);
// With the time the caller read the clock at for what it logs (another thread may move
// the clock on in between).
void AppendAutomationLog(std::string_view kind, std::string_view text, uint64_t timeMs);
// The entries in the order they were added; clear empties the log.
std::vector<AutomationLogEntry> ReadAutomationLog(bool clear);

} // namespace win::detail
