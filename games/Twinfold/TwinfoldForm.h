// Every call the rules make outside themselves. The game form implements it: banners,
// pauses, the sound switch and the music are its own; for the rest it reads
// TwinfoldState.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "games/Twinfold/HighScores.h"

namespace twinfold {

class TwinfoldForm {
public:
    virtual ~TwinfoldForm() = default;

    // Repaint now, without a return to the message loop: the score after a pair, each
    // step of a flying card, each bonus step.
    virtual void Refresh() = 0;
    // CambiaStage's banner: "STAGE" and the number, then "Ready!", with their pauses.
    virtual void ShowStageBanner(int stage) = 0;
    // The growing "BONUS TIME" banner, one step of the running bonus, and its end
    // (the new score is in the state by then).
    virtual void BonusBanner() = 0;
    virtual void BonusStep(int64_t bonus) = 0;
    virtual void BonusDone() = 0;
    // The blinking "GAME OVER" banner with the lose sound.
    virtual void gameover() = 0;
    // Sounds: a card lands, victory, the shuffle, a card chosen, a pair removed.
    virtual void smazza() = 0;
    virtual void rumorevittoria() = 0;
    virtual void dwee() = 0;
    virtual void SuonoClicco() = 0;
    virtual void SuonoSlurp() = 0;
    virtual void Beep() = 0;
    // Modal; "" when cancelled.
    virtual std::string InputBox(std::string_view prompt, std::string_view title) = 0;
    // The program's end has been asked for (inside a modal call): a question the rules
    // repeat stops there.
    virtual bool Ending() { return false; }
    // The high-score form, modal until "exit".
    virtual void VisualizzaClassifica(const HighScoreTable& table) = 0;
};

} // namespace twinfold
