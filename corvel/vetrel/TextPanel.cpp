/*
 * Keeps a clean copy of the panel's background in a memory DC beside the font. TakeBackground must
 * fill it before Restore can wipe old text.
 */
#include "corvel/vetrel/TextPanel.h"

namespace vetrel {

using namespace afx;

CTextPanel::CTextPanel(CDC* dc, CPalette* palette, std::string_view alphabet, const char* file)
    : CBitmapFont(dc, file, palette, alphabet)
{
    panelDc.CreateCompatibleDC(dc);
    if (panelBitmap.CreateCompatibleBitmap(dc ? dc : &panelDc, kWidth, kHeight))
        oldPanel_ = panelDc.SelectObject(&panelBitmap);
    if (palette) {
        panelDc.SelectPalette(palette, FALSE);
        panelDc.RealizePalette();
    }
}

CTextPanel::~CTextPanel()
{
    // A bitmap cannot be deleted while selected into a DC, so the DC gets its first one back
    // before both are freed.
    if (oldPanel_)
        panelDc.SelectObject(oldPanel_);
    panelDc.DeleteDC();
    panelBitmap.DeleteObject();
}

void CTextPanel::TakeBackground(CDC* source, int x, int y)
{
    panelDc.BitBlt(0, 0, kWidth, kHeight, source, x, y, SRCCOPY);
}

void CTextPanel::Restore(CDC* target, int x, int y, int px, int py, int w, int h)
{
    target->BitBlt(x, y, w, h, &panelDc, px, py, SRCCOPY);
}

} // namespace vetrel
