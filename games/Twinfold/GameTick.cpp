// The game tick, the search for a move, the stage bonus and the end of a game.
#include "games/Twinfold/TwinfoldRules.h"

namespace twinfold {
namespace {

// Any colour other than a turns into a, so repeated calls blink between the two whatever the first
// colour was.
win::COLORREF Alternate(win::COLORREF c, win::COLORREF a, win::COLORREF b)
{
    return c == a ? b : a;
}

} // namespace

// One step of the game clock. The ends are tested in a fixed order: a cleared board wins first,
// then a stuck board loses, and only then is time taken off. Clearing the last pair therefore wins
// even with one unit left.
void TwinfoldRules::Tick()
{
    if (busy_ || !GameRunning())
        return;
    // Banners and the name box can let messages in while this call waits; with busy_ held, a tick
    // or click arriving then returns at once.
    Running r(busy_);
    int n = CardsOnBoard();
    if (n == 0 && state_.deckCounter == 0) {
        form_.rumorevittoria();
        state_.continueStage = true;
        // Comes before the deal, which resets the timeLeft that the bonus is counted from.
        ContaTempo();
        inizializza();
        return;
    }
    ControlloPossibilita();
    // Stuck means no touching pair, the shuffle spent, and cards added since the last pair;
    // ClickSlot clears cardsAdded when a pair goes.
    if (state_.noMove && !state_.shuffleVisible && state_.cardsAdded) {
        EndGame(GameEnd::Stuck);
        return;
    }
    if (state_.noMove) {
        // A full board or an empty deck leaves the shuffle as the hint. Otherwise adding cards may
        // help, and only the easy game says so.
        if (n == kSlots || (state_.deckCounter == 0 && state_.cardsAdded))
            state_.shuffleColour = Alternate(state_.shuffleColour, kWhite, kLightRed);
        else if (state_.difficulty == kEasy)
            state_.addCardsColour = Alternate(state_.addCardsColour, kWhite, kLightRed);
    }
    state_.timeLeft = static_cast<int16_t>(state_.timeLeft - 1);
    state_.timeBar.value = state_.timeLeft;
    if (state_.timeLeft <= kTimeWarning)
        state_.timeBar.background = Alternate(state_.timeBar.background, kBlack, kDarkYellow);
    if (state_.timeLeft > 0)
        return;
    EndGame(GameEnd::TimeOut);
}

void TwinfoldRules::ControlloPossibilita()
{
    // Right, lower left, lower and lower right: every touching pair once.
    static constexpr struct {
        int dr, dc;
    } kLater[] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
    state_.noMove = true;
    for (int k = 0; k < kSlots; ++k) {
        int row = k / layout::kColumns, col = k % layout::kColumns;
        for (auto d : kLater) {
            int r = row + d.dr, c = col + d.dc;
            // Without the column test, column -1 would index the last slot of the row above r and
            // report a false neighbour. Rows only grow, so r needs no lower limit.
            if (r >= layout::kRows || c < 0 || c >= layout::kColumns)
                continue;
            // Visibility need not be tested, as each removed card was given a tag of its own.
            if (state_.Image1[static_cast<size_t>(k)].tag ==
                state_.Image1[static_cast<size_t>(r * layout::kColumns + c)].tag) {
                state_.noMove = false;
                return;
            }
        }
    }
}

void TwinfoldRules::ContaTempo()
{
    form_.BonusBanner();
    int64_t bonus = 0;
    // Time 5 pays for 5, 3 and 1, and time 4 for 4, 2 and 0: three steps each. Time 0 still pays
    // one.
    for (int t = state_.timeLeft; t >= 0; t -= 2) {
        bonus += kBonusPerStep;
        state_.timeBar.value = t;
        form_.BonusStep(bonus);
        form_.Refresh();
    }
    // An odd start leaves the bar at 1 after the loop.
    state_.timeBar.value = 0;
    state_.score += bonus;
    state_.scoreShown = state_.score;
    form_.BonusDone();
}

void TwinfoldRules::EndGame(GameEnd why)
{
    // Stopped before Classifica, which can wait a long time for a name.
    state_.gameTimer = false;
    state_.lastEnd = why;
    Classifica(state_.score);
    SchermataIniziale();
}

void TwinfoldRules::Classifica(int64_t score)
{
    scoreWriteError_.clear();
    if (!EntersTable(table_, score)) {
        state_.gameOverVisible = true;
        form_.gameover();
        return;
    }
    std::string name;
    // A cancelled box returns an empty name, which AcceptableName refuses, so the question comes
    // back until a name is given or the program ends.
    do {
        name = form_.InputBox(kNamePrompt, kNameTitle);
        // A program that ends while the name is asked makes no entry.
        if (form_.Ending())
            return;
    } while (!AcceptableName(name));
    InsertScore(table_, name, score);
    // A failed write is only remembered; the table in memory keeps the new entry and is still
    // shown.
    scoreWriteError_ = WriteScoreFile(folder_, table_);
    form_.rumorevittoria();
    form_.VisualizzaClassifica(table_);
}

} // namespace twinfold
