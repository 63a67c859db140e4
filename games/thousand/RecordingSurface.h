// A TableSurface that draws nothing and keeps a log of the calls.
#pragma once

#include <string>
#include <vector>

#include "games/thousand/TableSurface.h"

namespace thousand {

class RecordingSurface : public TableSurface {
public:
    enum class Kind {
        Picture,
        Card,
        Hand,
        Number,
        DealNumber,
        Dash,
        ScoreSheet,
        Cue,
        OpeningSound,
        SoundFile,
        AboutPage,
        Note
    };
    struct Call {
        Kind kind;
        std::vector<int> args; // the integer arguments in order (a hand's cards last)
        std::string text;      // the sound file name
    };

    void DrawPicture(int x, int y, int w, int h, int srcX, int srcY, int picture) override;
    void DrawCard(int card, int kind, int x, int y, int width) override;
    void DrawHand(int holder, int mode, std::span<const int> cards, int trickCount) override;
    void DrawNumber(int value, int x, int y) override;
    void DrawDealNumber(int value, int x, int y) override;
    void DrawDash(int x, int y) override;
    void ShowScoreSheet(const ScoreSheet& sheet) override;
    void PlayCue(int cue) override;
    void PlayOpeningSound() override;
    void PlaySoundFile(std::string_view name) override;
    void OpenAboutPage() override;
    void ShowNote(Note note) override;

    const std::vector<Call>& Calls() const { return calls_; }
    const std::vector<ScoreSheet>& Sheets() const { return sheets_; }
    void Clear();
    int Count(Kind kind) const;
    // Pictures drawn at full size (w = -1) with this number.
    int CountPicture(int picture) const;
    std::vector<int> Cues() const;
    std::vector<Note> Notes() const;

private:
    std::vector<Call> calls_;
    std::vector<ScoreSheet> sheets_;
};

} // namespace thousand
