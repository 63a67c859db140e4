// The rules of Twinfold without a form: the deal and the card draw, selection and
// pairs, adding cards, the shuffle, the game tick with its hints, the stage bonus, the
// end of a game and the high-score entry. Everything shown, sounded, asked or waited
// for goes through TwinfoldForm and TwinfoldState.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "games/Twinfold/HighScores.h"
#include "games/Twinfold/TwinfoldForm.h"
#include "games/Twinfold/TwinfoldRandom.h"
#include "games/Twinfold/TwinfoldState.h"

namespace twinfold {

// Whether two slots touch in the 5 × 4 grid: side by side, one above the other or corner
// to corner, no wrap at the edges. A slot does not touch itself.
bool Touching(int a, int b);

// A draw walks at most this many rank-and-suit pairs; every seed of a day finds all 52
// faces well within it, so the fallback (the lowest face not dealt) is never reached.
inline constexpr int kMaxDrawPairs = 4096;
// Likewise for the shuffle's search of a partner slot.
inline constexpr int kMaxShuffleDraws = 4096;

// Seconds since local midnight, 0..86399, from the layer's clock.
int32_t LocalSecondsOfDay();

class TwinfoldRules {
public:
    using SecondsOfDay = std::function<int32_t()>;

    // folder: the program folder, where SCORE.DAT lives.
    TwinfoldRules(TwinfoldForm& form, std::string folder, SecondsOfDay clock = LocalSecondsOfDay);

    // The form-load share of the rules: the table read, stage 1, removed tag 50, Easy,
    // no-move clear, the title shown and the board controls hidden.
    void FormLoad();

    // The player's and the timer's events. Each is ignored while another one runs
    // (a nested modal loop of a banner or the input box) and when it does not apply:
    // no game running, a hidden slot, a used shuffle, a game under way.
    void NewGame();
    bool SetDifficulty(int16_t difficulty);
    void ClickSlot(int k); // Image1_Click
    void AddCards();       // cmdAvanti_Click
    void Shuffle();        // cmdMescola_Click
    void Tick();           // tmrTempo_Timer, every 500 ms

    // The procedures, callable on their own for tests and the form.
    void inizializza();
    void sceglicarta();
    void Riavvicina();
    void ControlloPossibilita();
    void ContaTempo();
    void Classifica(int64_t score);
    void SchermataIniziale();

    int CardsOnBoard() const;
    bool GameRunning() const { return state_.gameTimer; }

    TwinfoldState& State() { return state_; }
    const TwinfoldState& State() const { return state_; }
    HighScoreTable& Table() { return table_; }
    const HighScoreTable& Table() const { return table_; }
    TwinfoldRandom& Random() { return random_; }
    // The reason the last new entry could not be stored, or "".
    const std::string& ScoreWriteError() const { return scoreWriteError_; }

private:
    // Marks a handler as running for its lifetime; a second one finds busy_ set.
    class Running {
    public:
        explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
        ~Running() { flag_ = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        bool& flag_;
    };

    void CambiaStage();
    void EndGame(GameEnd why);
    void DealInto(int slot);
    void mescola();
    void SwapSlots(int a, int b);
    void HideSelection();

    TwinfoldForm& form_;
    std::string folder_;
    SecondsOfDay clock_;
    TwinfoldRandom random_;
    TwinfoldState state_;
    HighScoreTable table_ = DefaultHighScores();
    std::string scoreWriteError_;
    bool busy_ = false;
};

} // namespace twinfold
