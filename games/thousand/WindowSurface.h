// The real TableSurface: every picture, card and digit copied from the program's bitmap
// resources to the view's window DC (origin 2 pixels up and left of the client), the
// cues played from its WAVE resources, the notes as message boxes.
#pragma once

#include <set>

#include "games/thousand/TableSurface.h"
#include "platform/afx/afx.h"

namespace thousand {

// The view's background: its window class's brush, which paints what of the client
// the 640 x 480 pictures do not reach, and what of a copied block its bitmap lacks.
afx::HBRUSH ViewBackground();

// The score digits (glyphs 0-9, minus, surrender sign, the fixed 1000's zero and one)
// and the deal digits (0-9): 13 x 20 cells, white transparent. A glyph bitmap that
// cannot be loaded leaves an empty cell, so every later glyph keeps its index.
struct DigitLists {
    afx::CImageList score, deal;
    DigitLists();
};

class WindowSurface : public TableSurface {
public:
    WindowSurface(afx::CWnd& view, DigitLists& digits) : view_(view), digits_(digits) {}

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

private:
    // Copies a w x h block of the bitmap from (srcX, srcY) to window point (x, y); -1
    // is the bitmap's own size. What of the block lies beyond the bitmap is the view's
    // background. A bitmap that cannot be loaded draws nothing.
    void Blit(int resource, int x, int y, int w, int h, int srcX, int srcY);
    void DrawDigits(int value, int x, int y, afx::CImageList& digits);
    void Glyph(afx::CDC& dc, afx::CImageList& list, int glyph, int x, int y);

    afx::CWnd& view_;
    DigitLists& digits_;
    afx::CBitmap bitmap_; // the one bitmap object every drawing loads and releases
    std::set<int> missing_;
};

// The About page's address: the setting "Page" of section "About" in 1000.INI.
inline constexpr const char* kAboutSection = "About";
inline constexpr const char* kAboutEntry = "Page";
inline constexpr const char* kAboutDefault = "https://thousand.example.org/";

} // namespace thousand
