/*
 * Turns a finished deal into one new row of totals and marks, and turns stored rows into the sheet
 * shown afterwards. ScoreDeal starts from the newest row and takes either the normal path or the
 * surrender path; both then pass through the unchanged-total penalty before the row is appended.
 * It reads the declarer and marriage owners, so ClearDealFields must run after it, not before.
 * BuildScoreSheet works from the stored rows alone.
 */
#include <algorithm>

#include "games/thousand/Rules.h"
#include "games/thousand/thousand_layout.h"

namespace thousand {

int RoundPilePoints(int points)
{
    // Rounds to the nearest ten with halves going up: 14 gives 10, 15 gives 20.
    return (points + 5) / 10 * 10;
}

namespace {

void ApplyUnchangedPenalty(GameState& g, const ScoreRow& previous, ScoreRow& next)
{
    for (int p : {3, 2, 1}) {
        auto i = static_cast<size_t>(p - 1);
        if (next[i] == previous[i]) {
            // The third deal in a row without a change costs 100 and restarts the count: a total
            // of 300 kept for three deals becomes 200.
            if (++g.unchanged[p] >= 3) {
                g.unchanged[p] = 0;
                next[i] -= 100;
            }
        } else {
            g.unchanged[p] = 0;
        }
    }
}

} // namespace

void ScoreDeal(GameState& g)
{
    const ScoreRow previous = g.totals.at(static_cast<size_t>(g.rowCount));
    ScoreRow next = previous;
    ScoreRow mark{};
    int surrenderer = 0;
    for (int p = 1; p <= 3; ++p)
        if (g.surrendered[p])
            surrenderer = p;

    if (surrenderer == 0) {
        ScoreRow score{};
        for (int p = 1; p <= 3; ++p)
            score[static_cast<size_t>(p - 1)] = RoundPilePoints(PointsOf(g, PileOf(p)));
        // Marriages are added after the rounding of the pile points and before the blind doubling,
        // so a blind deal doubles them as well.
        for (int s = Hearts; s <= Spades; ++s) {
            int owner = g.marriageOwner[static_cast<size_t>(s)];
            if (IsSeat(owner))
                score[static_cast<size_t>(owner - 1)] += kMarriageValue[static_cast<size_t>(s)];
        }
        int contract = g.contract;
        if (g.blind) {
            for (auto& v : score)
                v *= 2;
            contract *= 2;
        }
        int d = g.declarer;
        for (int p = 1; p <= 3; ++p) {
            auto i = static_cast<size_t>(p - 1);
            if (p == d) {
                // A declarer who makes the contract gets its value, not the points taken. From
                // below 900 the total stops at 990: 880 with a contract of 120 would reach 1000,
                // so the score is cut to 110. From 900 up the full contract counts, and a failed
                // contract is subtracted uncut.
                if (score[i] >= contract)
                    score[i] =
                        previous[i] < 900 && previous[i] + contract > 990 ? 990 - previous[i] : contract;
                else
                    score[i] = -contract;
            } else if (previous[i] >= 900) {
                // From 900 up only the declarer can gain. The zero leaves the total as it was, so
                // the deal counts towards the unchanged penalty.
                score[i] = 0;
            }
            next[i] = previous[i] + score[i];
        }
    } else {
        // The surrenderer's total stays the same, so the penalty step below raises -1 to 0: a
        // surrender clears the count and is not itself counted.
        g.unchanged[surrenderer] = -1;
        int bonus = g.blind ? 120 : 60;
        // The first deal after a Load is also a first deal; adding to the previous
        // total keeps the loaded totals (at R = 0 it is the bonus alone).
        for (int q = 1; q <= 3; ++q) {
            auto i = static_cast<size_t>(q - 1);
            if (q == surrenderer || previous[i] >= 900)
                continue;
            next[i] = previous[i] + bonus;
            // The bonus cannot carry a player past the limit: 890 + 120 = 1010 becomes 990.
            if (next[i] > 999)
                next[i] = 990;
        }
        mark[static_cast<size_t>(surrenderer - 1)] = kSurrenderMark;
        g.surrendered[surrenderer] = 0;
    }
    ApplyUnchangedPenalty(g, previous, next);
    // Both tables grow together with rowCount, which keeps rowCount the index of the newest row in
    // each.
    g.totals.push_back(next);
    g.marks.push_back(mark);
    ++g.rowCount;
    g.blind = 0;
    g.cue = 6;
}

int ScoreColumnX(int column, int value)
{
    const auto& c = layout::kScoreColumns.at(static_cast<size_t>(column));
    if (value < -99)
        return c.belowMinus99;
    if (value < 0)
        return c.minus99ToMinus1;
    if (value == 0)
        return c.zero;
    if (value < 100)
        return c.oneTo99;
    return c.hundredUp;
}

ScoreSheet BuildScoreSheet(const GameState& g, int rowsBefore)
{
    static constexpr std::array<int, 3> kColumnSeat{3, 1, 2};
    ScoreSheet sheet;
    sheet.pictureX = layout::kScoreSheetAt.x;
    sheet.pictureY = layout::kScoreSheetAt.y;
    int last = std::min(rowsBefore + 1, g.rowCount);
    int y = layout::kScoreFirstRowY;
    // Shows the new row and up to three before it: rowsBefore = 5 gives rows 3 to 6, and 0 gives
    // row 1 alone. Row 0 is left out because each row is compared with the one before.
    for (int r = std::max(1, rowsBefore - 2); r <= last; ++r, y += layout::kScoreRowStep) {
        ScoreSheetRow row;
        row.deal = r;
        row.y = y;
        for (int col = 0; col < 3; ++col) {
            auto i = static_cast<size_t>(kColumnSeat[static_cast<size_t>(col)] - 1);
            const auto& column = layout::kScoreColumns[static_cast<size_t>(col)];
            ScoreCell& cell = row.cells[static_cast<size_t>(col)];
            int value = g.totals.at(static_cast<size_t>(r))[i];
            // The mark is tested first, because a surrender leaves the total unchanged and would
            // otherwise show as a dash.
            if (g.marks.at(static_cast<size_t>(r))[i] == kSurrenderMark) {
                cell = {ScoreCell::SurrenderSign, 0, column.dash};
            } else if (value != g.totals.at(static_cast<size_t>(r - 1))[i]) {
                cell = {ScoreCell::Total, value, ScoreColumnX(col, value)};
            } else {
                cell = {ScoreCell::Dash, 0, column.dash};
            }
        }
        sheet.rows.push_back(row);
    }
    return sheet;
}

void ClearWholeGame(GameState& g)
{
    // The flag is copied out before the assignment resets the whole record.
    int32_t titleSound = g.titleSoundPlayed;
    g = GameState{};
    g.titleSoundPlayed = titleSound;
}

// Leaves the totals, marks, rowCount, unchanged counts, surrenderUsed and lastOpener alone, since
// they carry over to the next deal.
void ClearDealFields(GameState& g)
{
    g.trump = -1;
    g.announcedTrump = -1;
    g.declarer = 0;
    g.marriageOwner = {};
    g.trickCount = 0;
    g.biddingSubState = kBidOpening;
    g.passed = {};
    g.finished = 0;
    g.firstRound = 0;
    g.forcedRaise = 0;
    g.redealCount = 0;
    g.marriageQuestion = 0;
    g.marriageAnswer = 0;
    g.thirdVoid = 0;
    g.voidDeal = 0;
    g.voidHolder = -1;
    g.openingButtons = 0;
    g.humanDiscarding = 0;
    g.contractButtons = 0;
    g.playStarted = 0;
    g.contractNoteShown = 0;
    g.trickNoteShown = 0;
    g.marriageNoteShown = 0;
    g.humanPlayed = 0;
    g.blindLabelShown = 0;
    g.discardCount = 0;
}

} // namespace thousand
