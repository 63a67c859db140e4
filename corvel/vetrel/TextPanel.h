// The information panel's font: the bitmap alphabet, and a memory DC holding the panel's
// clean background (164 x 109), from which a line is restored before text is written.
#pragma once

#include <string_view>

#include "corvel/casino/pictures/BitmapFont.h"
#include "corvel/vetrel/vetrel_layout.h"

namespace vetrel {

class CTextPanel : public corvel::CBitmapFont {
public:
    static constexpr int kWidth = layout::kPanel.right - layout::kPanel.left;
    static constexpr int kHeight = layout::kPanel.bottom - layout::kPanel.top;

    CTextPanel(afx::CDC* dc, afx::CPalette* palette, std::string_view alphabet, const char* file);
    ~CTextPanel() override;

    // Copies the panel's part (kWidth x kHeight at `at`) of `source` as the clean background.
    void TakeBackground(afx::CDC* source, int x, int y);
    // The clean background's rectangle (panel coordinates) to (x, y) of target.
    void Restore(afx::CDC* target, int x, int y, int px, int py, int w, int h);

    afx::CDC panelDc;
    afx::CBitmap panelBitmap;

private:
    afx::CBitmap* oldPanel_ = nullptr;
};

} // namespace vetrel
