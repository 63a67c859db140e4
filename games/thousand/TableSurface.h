// Every call the Thousand rules make outside themselves: drawing, sounds, the About
// page and the notes. The window implements it; tests and the self-play tool use the
// recording fake.
#pragma once

#include <span>
#include <string_view>

#include "games/thousand/ScoreSheet.h"

namespace thousand {

enum class Note {
    LoadRefused, // 1000.sav is damaged; the game in memory is kept
    SaveRefused, // a total or the row count does not fit the file
    SaveFailed,  // the file could not be written; the previous one is kept
};

class TableSurface {
public:
    virtual ~TableSurface() = default;
    // Client pixels; w or h of -1 is the picture's own size.
    virtual void DrawPicture(int x, int y, int w, int h, int srcX, int srcY, int picture) = 0;
    // Window pixels. kind: 0 normal face, 1 lit face, 2 the back.
    virtual void DrawCard(int card, int kind, int x, int y, int width) = 0;
    // mode 3 all faces, 1 faces but the computers' hands, 0 all backs. cards in card order;
    // trickCount is the number of tricks completed (it sets how many cards show only a strip).
    virtual void DrawHand(int holder, int mode, std::span<const int> cards, int trickCount) = 0;
    virtual void DrawNumber(int value, int x, int y) = 0;
    virtual void DrawDealNumber(int value, int x, int y) = 0;
    virtual void DrawDash(int x, int y) = 0;
    virtual void ShowScoreSheet(const ScoreSheet& sheet) = 0;
    virtual void PlayCue(int cue) = 0; // 1..9
    virtual void PlayOpeningSound() = 0;
    virtual void PlaySoundFile(std::string_view name) = 0;
    virtual void OpenAboutPage() = 0;
    virtual void ShowNote(Note note) = 0;
};

} // namespace thousand
