/*
 * Puts the game's pictures, cards, digits, sounds and notes on the real window. Pictures and cards
 * end in Blit, which loads one bitmap resource, copies it to the window DC and releases it;
 * numbers and signs are drawn from the two image lists in DigitLists. DrawPicture shifts its point
 * by kWindowOffset, while cards and digits take window coordinates as they are. A bitmap that
 * fails to load is logged and the drawing goes on.
 */
#include "games/thousand/WindowSurface.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "games/thousand/Cards.h"
#include "games/thousand/Points.h"
#include "games/thousand/thousand_layout.h"
#include "platform/media/playsound.h"
#include "platform/win/shell.h"

namespace thousand {

using namespace afx;
namespace L = layout;

namespace {

constexpr COLORREF kTransparent = RGB(255, 255, 255);

void Log(const std::string& line)
{
    std::fprintf(stderr, "1000: %s\n", line.c_str());
}

// One glyph bitmap into a list; a bitmap that cannot be loaded is an all-white (so
// transparent) cell in its place.
void AddGlyph(CImageList& list, int id)
{
    CBitmap bitmap;
    // Both loading and adding must succeed; either failure falls through to the blank cell.
    if (bitmap.LoadBitmap(static_cast<UINT>(id)) && list.Add(&bitmap, kTransparent) >= 0)
        return;
    Log("digit bitmap " + std::to_string(id) + " cannot be loaded; its glyph stays empty");
    // One 32-bit value per pixel; white matches the mask colour, so the cell draws nothing.
    std::vector<uint32_t> white(static_cast<size_t>(L::kDigitWidth * L::kDigitHeight), 0x00FFFFFFu);
    CBitmap blank;
    blank.CreateBitmap(L::kDigitWidth, L::kDigitHeight, 1, 32, white.data());
    list.Add(&blank, kTransparent);
}

// Fills the block less the part of it that was copied.
void FillAround(CDC& dc, const CRect& block, const CRect& copied)
{
    // An empty intersection has no useful edges to build the strips from, so the whole block is
    // filled.
    if (copied.IsRectEmpty()) {
        win::FillRect(dc.m_hDC, &block, ViewBackground());
        return;
    }
    // The strips above and below take the full width and the side ones only the copied height, so
    // none overlap. If a block 100 wide has its left 80 copied, only the right strip, 80 to 100,
    // is filled.
    const CRect sides[] = {{block.left, block.top, block.right, copied.top},
                           {block.left, copied.bottom, block.right, block.bottom},
                           {block.left, copied.top, copied.left, copied.bottom},
                           {copied.right, copied.top, block.right, copied.bottom}};
    for (const CRect& r : sides)
        if (!r.IsRectEmpty())
            win::FillRect(dc.m_hDC, &r, ViewBackground());
}

} // namespace

HBRUSH ViewBackground()
{
    // Win32 accepts a system colour index plus one in place of a brush handle; there is no brush
    // object to delete.
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
}

DigitLists::DigitLists()
{
    score.Create(L::kDigitWidth, L::kDigitHeight, ILC_COLOR24 | ILC_MASK, 14, 0);
    deal.Create(L::kDigitWidth, L::kDigitHeight, ILC_COLOR24 | ILC_MASK, 10, 0);
    // The order of the resource ids fixes the glyph indexes: DrawDigits uses a digit's value
    // directly as its index.
    for (int id : L::kScoreDigitResource)
        AddGlyph(score, id);
    for (int id : L::kDealDigitResource)
        AddGlyph(deal, id);
}

void WindowSurface::Blit(int resource, int x, int y, int w, int h, int srcX, int srcY)
{
    if (resource <= 0 || !bitmap_.LoadBitmap(static_cast<UINT>(resource))) {
        // insert reports true only the first time, so repaints do not log the same bitmap again.
        if (missing_.insert(resource).second)
            Log("bitmap " + std::to_string(resource) + " cannot be loaded; it is not drawn");
        return;
    }
    CSize size = bitmap_.GetBitmapDimension();
    {
        CWindowDC dc(&view_);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&bitmap_);
        // A negative width or height takes the bitmap's full size, whatever the source offset.
        const CRect block(CPoint(x, y), CSize(w < 0 ? size.cx : w, h < 0 ? size.cy : h));
        dc.BitBlt(x, y, block.Width(), block.Height(), &mem, srcX, srcY, SRCCOPY);
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back before
        // DeleteObject. The inner scope also ends both DCs by then.
        mem.SelectObject(old);
        // The bitmap's own rectangle where the block put it.
        CRect copied;
        // The bitmap's origin lands at x - srcX. A bitmap 50 wide drawn at x = 100 with srcX = 10
        // and w = 60 covers 90 to 140 of a block from 100 to 160, so 140 to 160 is filled as
        // background.
        copied.IntersectRect(CRect(CPoint(x - srcX, y - srcY), size), block);
        if (copied != block)
            FillAround(dc, block, copied);
    }
    bitmap_.DeleteObject();
}

void WindowSurface::DrawPicture(int x, int y, int w, int h, int srcX, int srcY, int picture)
{
    int resource = L::PictureResource(picture);
    if (resource == 0) {
        // Negative keys keep picture numbers apart from the positive resource ids in the same set:
        // picture 0 is -1, picture 5 is -6.
        if (missing_.insert(-picture - 1).second)
            Log("picture " + std::to_string(picture) + " has no bitmap");
        return;
    }
    Blit(resource, x + kWindowOffset, y + kWindowOffset, w, h, srcX, srcY);
}

void WindowSurface::DrawCard(int card, int kind, int x, int y, int width)
{
    if (card < 0 || card >= kCardCount)
        return;
    // The back exists only as kind 2 with card 0; other unknown pairs leave resource at 0 and draw
    // nothing.
    int resource = 0;
    if (kind == 0)
        resource = L::kCardFaceResource[static_cast<size_t>(card)];
    else if (kind == 1)
        resource = L::kCardLitResource[static_cast<size_t>(card)];
    else if (kind == 2 && card == 0)
        resource = L::kCardBackResource;
    if (resource)
        Blit(resource, x, y, width, L::kCardHeight, 0, 0);
}

void WindowSurface::DrawHand(int holder, int mode, std::span<const int> cards, int trickCount)
{
    if (holder >= TableOf(1) && holder <= TableOf(kHuman)) {
        L::Pos at = L::kTableCardAt[static_cast<size_t>(holder - TableOf(1))];
        // A table place has one fixed position, so several cards would be drawn on top of each
        // other.
        for (int c : cards)
            DrawCard(c, 0, at.x, at.y, L::kCardWidth);
        return;
    }
    if (holder < kTalon || holder > kHuman)
        return;
    bool computer = holder == 1 || holder == 2;
    // Mode 3 turns every hand up; mode 1 turns up the human's hand and the talon but keeps seats 1
    // and 2 face down.
    bool faceUp = mode == 3 || (mode == 1 && !computer);
    size_t count = cards.size();
    // Seat 2 shows at most seven cards unless mode is 3, so a hand of ten is drawn as seven.
    if (holder == 2 && mode != 3)
        count = std::min<size_t>(count, 7);
    L::Pos start = L::kHandStart[static_cast<size_t>(holder)];
    int step = L::kHandStep[static_cast<size_t>(holder)];
    for (size_t i = 0; i < count; ++i) {
        int k = static_cast<int>(i) + 1;
        // k counts from 1. The talon's first two cards are strips and its third has full width;
        // the other hands get their widths from the trick count.
        int width = holder == kTalon ? (k >= 3 ? L::kCardWidth : L::kCardStripWidth)
                                     : L::HandCardWidth(k, trickCount);
        int x = start.x + step * static_cast<int>(i);
        if (faceUp)
            DrawCard(cards[i], 0, x, start.y, width);
        else
            DrawCard(0, 2, x, start.y, width);
    }
}

void WindowSurface::Glyph(CDC& dc, CImageList& list, int glyph, int x, int y)
{
    list.Draw(&dc, glyph, CPoint(x, y), ILD_TRANSPARENT);
}

void WindowSurface::DrawDigits(int value, int x, int y, CImageList& digits)
{
    CWindowDC dc(&view_);
    // Anything from 1000 up is drawn as a fixed 1000, so 1250 looks the same. These glyphs come
    // from the score list even for deal numbers, as the deal list has only the ten digits.
    if (value >= 1000) {
        for (int g :
             {L::kGlyphThousandOne, L::kGlyphThousandZero, L::kGlyphThousandZero, L::kGlyphThousandZero}) {
            Glyph(dc, digits_.score, g, x, y);
            x += L::kDigitAdvance;
        }
        return;
    }
    // The wider type lets the lowest int be negated without overflow. For -120 the minus is drawn
    // at x and the digits follow, one advance apart.
    long long v = value;
    if (v < 0) {
        Glyph(dc, digits_.score, L::kGlyphMinus, x, y);
        x += L::kDigitAdvance;
        v = -v;
    }
    for (char c : std::to_string(v)) {
        Glyph(dc, digits, c - '0', x, y);
        x += L::kDigitAdvance;
    }
}

void WindowSurface::DrawNumber(int value, int x, int y)
{
    DrawDigits(value, x, y, digits_.score);
}

void WindowSurface::DrawDealNumber(int value, int x, int y)
{
    DrawDigits(value, x, y, digits_.deal);
}

void WindowSurface::DrawDash(int x, int y)
{
    CWindowDC dc(&view_);
    Glyph(dc, digits_.score, L::kGlyphMinus, x, y);
}

void WindowSurface::ShowScoreSheet(const ScoreSheet& sheet)
{
    // The sheet goes down first, since the numbers and signs are drawn over it.
    DrawPicture(sheet.pictureX, sheet.pictureY, -1, -1, 0, 0, L::pic::ScoreSheet);
    for (const ScoreSheetRow& row : sheet.rows) {
        for (const ScoreCell& cell : row.cells) {
            switch (cell.kind) {
            case ScoreCell::Total:
                DrawNumber(cell.value, cell.x, row.y);
                break;
            case ScoreCell::Dash:
                DrawDash(cell.x, row.y);
                break;
            case ScoreCell::SurrenderSign: {
                CWindowDC dc(&view_);
                Glyph(dc, digits_.score, L::kGlyphSurrender, cell.x, row.y);
                break;
            }
            }
        }
    }
}

void WindowSurface::PlayCue(int cue)
{
    // Cues count from 1, so cue 1 is the table's first entry; numbers outside the table are
    // silent.
    if (cue < 1 || cue > static_cast<int>(L::kCueResource.size()))
        return;
    int id = L::kCueResource[static_cast<size_t>(cue - 1)];
    win::PlaySound(MAKEINTRESOURCE(static_cast<WORD>(id)), nullptr, SND_RESOURCE | SND_ASYNC);
}

void WindowSurface::PlayOpeningSound()
{
    // The opening's sound resource is not among the program's resources: nothing plays.
}

void WindowSurface::PlaySoundFile(std::string_view name)
{
    // A string_view need not end in a null character, so the name is copied into a string for the
    // call.
    win::PlaySound(std::string(name).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void WindowSurface::OpenAboutPage()
{
    CString page = kAboutDefault;
    // The default address also serves when there is no application object to read the setting
    // from.
    if (CWinApp* app = AfxGetApp())
        page = app->GetProfileString(kAboutSection, kAboutEntry, kAboutDefault);
    intptr_t r = win::ShellOpen(view_.m_hWnd, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
    // This code is itself within the failure range, so it must be tested before the general case
    // to get its own message.
    if (r == win::SE_ERR_NOASSOC)
        Log("the About page \"" + std::string(page) + "\" is not an http or https address; it is not opened");
    else if (r <= win::kShellSuccessFloor)
        Log("the About page \"" + std::string(page) + "\" could not be opened (shell error " +
            std::to_string(r) + ")");
}

void WindowSurface::ShowNote(Note note)
{
    const char* text = "";
    switch (note) {
    case Note::LoadRefused:
        text = "The saved game cannot be read.";
        break;
    case Note::SaveRefused:
        text = "This game cannot be saved.";
        break;
    case Note::SaveFailed:
        text = "The game could not be saved.";
        break;
    }
    // The box is modal: the call returns only once the player has closed it.
    view_.MessageBox(text, "1000", MB_OK);
}

} // namespace thousand
