// A card table's host for client tests: records what the table would show and play,
// answers every box with IDOK and replays the button presses a test puts in `recorded`.
// A game's test host derives from RecordingTableHost<its ClientHost> and adds its own.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/framework/TableServices.h"

namespace lumbra::testing {

template <class Host> class RecordingTableHost : public Host {
public:
    void PrintModeMsg() override { ++modeShown; }
    void SetStatusMsg(const char* text) override { status = text; }
    // Rows 9 and up, as the button table's DisableGameButtons.
    void DisableGameButtons() override { enabled.erase(enabled.lower_bound(9), enabled.end()); }
    void EnableButton(int row) override { enabled.insert(row); }
    void DrawButtons() override { ++drawn; }
    void PlayWave(const char* file, int, int) override { sounds.emplace_back(file); }
    int Box(const char* text, const char* caption, unsigned) override
    {
        boxes.push_back(std::string(caption) + ": " + text);
        return 1;
    }
    void WriteCasinoCfg() override { ++cfgWrites; }
    bool NewGameButtonOption() override { return newGame; }
    void Replay(int32_t) override {}
    int32_t TakeButton(int32_t button) override
    {
        for (auto it = recorded.begin(); it != recorded.end(); ++it)
            if (it->first == button) {
                const int32_t step = it->second;
                recorded.erase(it);
                return step;
            }
        return 0;
    }
    void AddButton(int32_t button, int32_t step) override { logged.emplace_back(button, step); }
    void PlaybackError(const char* text) override { errors.emplace_back(text); }

    int Count(const std::string& file) const
    {
        int n = 0;
        for (const auto& s : sounds)
            n += s == file;
        return n;
    }

    int modeShown = 0;
    std::string status;
    std::set<int> enabled;
    int drawn = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
    int cfgWrites = 0;
    bool newGame = true;
    std::vector<std::pair<int32_t, int32_t>> recorded;
    std::vector<std::pair<int32_t, int32_t>> logged;
    std::vector<std::string> errors;
};

} // namespace lumbra::testing
