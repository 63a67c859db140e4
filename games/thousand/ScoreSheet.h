// What the score sheet after a deal shows: up to four rows of three cells.
#pragma once

#include <array>
#include <vector>

namespace thousand {

struct ScoreCell {
    enum Kind { Total, Dash, SurrenderSign } kind = Dash;
    int value = 0; // for Total
    int x = 0;     // window pixels
};

struct ScoreSheetRow {
    int deal = 0;
    int y = 0;
    std::array<ScoreCell, 3> cells{}; // human, player 1, player 2, as the columns read
};

struct ScoreSheet {
    int pictureX = 0, pictureY = 0; // client pixels of picture 7
    std::vector<ScoreSheetRow> rows;
};

} // namespace thousand
