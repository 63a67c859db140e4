// What a card table's tests put around it without a window: an outside that records the
// boxes ("caption: text", each answered IDOK) and the sounds, and the presses a case of
// chip arithmetic is written in.
#pragma once

#include <string>
#include <vector>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/TableServices.h"

namespace lumbra::testing {

struct RecordingOutside {
    TableOutside Outside()
    {
        TableOutside o;
        o.box = [this](const char* text, const char* caption, unsigned) {
            boxes.push_back(std::string(caption) + ": " + text);
            return 1;
        };
        o.playWave = [this](const char* file, int, int) { sounds.emplace_back(file); };
        return o;
    }

    std::vector<std::string> boxes;
    std::vector<std::string> sounds;
};

// One press: 'L' left click, 'R' right click on row `value`, 'A' AddBetChips(value),
// 'P' RepeatLastBet.
struct ChipAction {
    char kind;
    int value;
};

template <class Table> void Press(Table& table, const std::vector<ChipAction>& actions)
{
    for (const ChipAction& a : actions) {
        switch (a.kind) {
        case 'L':
            table.OnTableMouse(0, 0, kPressLeft, 0, a.value);
            break;
        case 'R':
            table.OnTableMouse(0, 0, kPressRight, 0, a.value);
            break;
        case 'A':
            table.AddBetChips(a.value);
            break;
        default:
            table.RepeatLastBet();
            break;
        }
    }
}

} // namespace lumbra::testing
