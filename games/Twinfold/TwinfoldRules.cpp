/*
 * Holds the grid-neighbour test, the local clock and the resets of the game state. FormLoad reads
 * the score table and sets the opening values; SchermataIniziale later returns to the title screen
 * but leaves stage, score and difficulty alone. NewGame keeps busy_ set while inizializza runs,
 * and SetDifficulty is refused while busy_ is set or a game runs.
 */
#include "games/Twinfold/TwinfoldRules.h"

#include <cstdlib>
#include <ctime>

#include "platform/kernel/clock.h"

namespace twinfold {

bool Touching(int a, int b)
{
    if (a < 0 || b < 0 || a >= kSlots || b >= kSlots || a == b)
        return false;
    // Row and column are compared apart, so the last slot of one row and the first of the next,
    // though one number apart, do not touch.
    int dr = a / layout::kColumns - b / layout::kColumns;
    int dc = a % layout::kColumns - b % layout::kColumns;
    return std::abs(dr) <= 1 && std::abs(dc) <= 1;
}

int32_t LocalSecondsOfDay()
{
    std::time_t now = win::time(nullptr);
    const std::tm* tm = std::localtime(&now);
    // localtime gives null for a time it cannot convert; the result is then the second of the UTC
    // day.
    if (!tm)
        return static_cast<int32_t>(now % 86400);
    return tm->tm_hour * 3600 + tm->tm_min * 60 + tm->tm_sec;
}

TwinfoldRules::TwinfoldRules(TwinfoldForm& form, std::string folder, SecondsOfDay clock)
    : form_(form), folder_(std::move(folder)), clock_(std::move(clock))
{
    // Tags start at 51, above every rank, and differ by slot, so no two empty slots match.
    for (int i = 0; i < kSlots; ++i)
        state_.Image1[static_cast<size_t>(i)].tag = kFirstRemovedTag + 1 + i;
    state_.imgCarte.fill(kNotDealt);
}

void TwinfoldRules::FormLoad()
{
    table_ = LeggiRecord(folder_);
    state_.stage = 1;
    state_.removedTag = kFirstRemovedTag;
    state_.difficulty = kEasy;
    state_.noMove = false;
    state_.titleVisible = true;
    state_.addCardsVisible = false;
    state_.shuffleVisible = false;
    state_.timeBar.visible = false;
    state_.deckVisible = false;
    state_.cardsLeftVisible = false;
    state_.scoreVisible = false;
}

void TwinfoldRules::NewGame()
{
    if (busy_)
        return;
    // The destructor clears busy_ even if inizializza throws.
    Running r(busy_);
    inizializza();
}

bool TwinfoldRules::SetDifficulty(int16_t difficulty)
{
    if (busy_ || GameRunning() || (difficulty != kEasy && difficulty != kHard))
        return false;
    state_.difficulty = difficulty;
    return true;
}

void TwinfoldRules::SchermataIniziale()
{
    state_.noMove = false;
    state_.gameOverVisible = false;
    state_.frame1.visible = false;
    state_.frame2.visible = false;
    state_.titleVisible = true;
    state_.addCardsVisible = false;
    state_.shuffleVisible = false;
    state_.timeBar.visible = false;
    state_.deckVisible = false;
    state_.cardsLeftVisible = false;
    state_.scoreVisible = false;
    for (auto& s : state_.Image1)
        s.visible = false;
    state_.easyHardEnabled = true;
    state_.gameTimer = false;
}

int TwinfoldRules::CardsOnBoard() const
{
    int n = 0;
    for (const auto& s : state_.Image1)
        n += s.visible ? 1 : 0;
    return n;
}

void TwinfoldRules::HideSelection()
{
    state_.frame1.visible = false;
    state_.frame2.visible = false;
    state_.selected = kNoSlot;
}

} // namespace twinfold
