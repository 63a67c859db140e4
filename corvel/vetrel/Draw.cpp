// The table's drawing: the stakes on the bet area, the tray and the panel, placed
// stacks, the winning-number marker, the results and history, the ticker, the noise.
#include <algorithm>
#include <cstdio>

#include "corvel/casino/casino_layout.h"
#include "corvel/vetrel/View.h"
#include "platform/media/playsound.h"

namespace vetrel {

using namespace afx;
namespace L = layout;

namespace {

// Sizes are right minus left and bottom minus top, so the right and bottom edges are exclusive;
// the blits below rely on that.
constexpr int kBetW = L::kBetArea.right - L::kBetArea.left, kBetH = L::kBetArea.bottom - L::kBetArea.top;
constexpr int kTrayW = L::kChipTray.right - L::kChipTray.left,
              kTrayH = L::kChipTray.bottom - L::kChipTray.top;
// The glyph width of the panel font: the code places text a glyph apart.
constexpr int kGlyphW = corvel::layout::kGlyph.width, kGlyphH = corvel::layout::kGlyph.height;

// Finds the picture frame of a chip by its position in kDenominations, or -1 for a value that is
// not a denomination.
int FrameOfValue(int value)
{
    for (int k = 0; k < L::kChipFrames; ++k)
        if (L::kDenominations[static_cast<size_t>(k)] == value)
            return k;
    return -1;
}

// Text centred on the panel: 11 px a character.
int CentredX(const std::string& text)
{
    // "17 BLACK ODD" has 12 characters, 132 px, so it starts at (165 - 132) / 2 + 447 = 463. Text
    // of more than 15 characters starts left of 447.
    return (165 - kGlyphW * static_cast<int>(text.size())) / 2 + 447;
}

// The format must take exactly one long, as "%ld" does; output beyond 47 characters is cut.
std::string Format(const char* format, long value)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

} // namespace

// Splits the amount into chips with StackChips and draws them from the bottom up. The point (x, y)
// is the centre of the lowest chip, before its sideways offset.
void CVetrelView::DrawStack(CDC* target, int x, int y, int32_t amount, bool sounds)
{
    if (!placedChips || !target)
        return;
    const std::vector<int> chips = StackChips(amount);
    // With sound on, each chip's sample plays to its end before the next chip is drawn, because
    // SND_SYNC blocks; a long stack therefore holds up the caller.
    const bool play = sounds && EffectSwitches().sound;
    for (size_t i = 0; i < chips.size(); ++i) {
        const int left = x - placedChips->halfWidth + tray.placedOffsets[i];
        const int top = y - placedChips->halfHeight - L::kPlacedChipRise * static_cast<int>(i);
        placedChips->DrawFrame(target, left, top, FrameOfValue(chips[i]));
        if (play)
            win::PlaySound("wav\\chip.wav", nullptr, SND_NODEFAULT | SND_SYNC);
    }
}

// Composes the whole bet area off screen and then copies it out, so half-drawn stacks do not show.
// It also refreshes trayBack, on which DrawTray builds.
void CVetrelView::DrawStakes(CDC* screen)
{
    if (!betClean || !betWork || !screen)
        return;
    CDC& work = betWork->dc;
    // Starting from the clean picture removes stacks whose stakes have been taken back.
    work.BitBlt(0, 0, kBetW, kBetH, &betClean->dc, 0, 0, SRCCOPY);
    // Where the panel reaches into the bet area (its ticker line) the screen stands.
    const int overlapLeft = std::max(L::kPanel.left, L::kBetArea.left);
    const int overlapTop = std::max(L::kPanel.top, L::kBetArea.top);
    // The overlap is the larger of the left and top edges and the smaller of the right and bottom
    // ones; it is empty when they cross, and then nothing is copied.
    const int overlapRight = std::min(L::kPanel.right, L::kBetArea.right);
    const int overlapBottom = std::min(L::kPanel.bottom, L::kBetArea.bottom);
    if (overlapRight > overlapLeft && overlapBottom > overlapTop)
        work.BitBlt(overlapLeft - L::kBetArea.left, overlapTop - L::kBetArea.top, overlapRight - overlapLeft,
                    overlapBottom - overlapTop, screen, overlapLeft, overlapTop, SRCCOPY);
    // Later stacks cover earlier ones, so the board decides the order. Spot 0 and spots without a
    // stake are passed over.
    for (int spot : board.DrawOrder())
        if (spot > 0 && board.stakes[static_cast<size_t>(spot)] != 0) {
            const ScreenSpot& s = board.Spot(spot);
            // Spots are in screen coordinates while the work bitmap starts at the bet area's
            // corner, hence the subtraction. The stacks are silent here, as a repaint places no
            // new chips.
            DrawStack(&work, s.x - L::kBetArea.left, s.y - L::kBetArea.top,
                      board.stakes[static_cast<size_t>(spot)], false);
        }
    // Above the tray's columns, and to the right of the tray.
    const int trayRightInBet = L::kChipTray.right - L::kBetArea.left;
    const int trayTopInBet = L::kChipTray.top - L::kBetArea.top;
    // The two copies leave out the tray's rectangle, so its chips stay on the screen until
    // DrawTray replaces them in one blit.
    screen->BitBlt(L::kBetArea.left, L::kBetArea.top, trayRightInBet, trayTopInBet, &work, 0, 0, SRCCOPY);
    screen->BitBlt(L::kChipTray.right, L::kBetArea.top, kBetW - trayRightInBet, kBetH, &work, trayRightInBet,
                   0, SRCCOPY);
    // The part under the tray becomes the tray's background, so the tray shows it.
    if (trayBack) {
        // The tray may reach lower than the bet area; the copy stops at whichever ends first.
        const int underBottom = std::min(L::kChipTray.bottom, L::kBetArea.bottom);
        trayBack->dc.BitBlt(L::kBetArea.left - L::kChipTray.left, 0, trayRightInBet,
                            underBottom - L::kChipTray.top, &work, 0, trayTopInBet, SRCCOPY);
    }
}

// Redraws the tray, the text lines of the panel and the current hand value. The tray and the panel
// text are each built off screen, and either is skipped when its bitmaps are missing.
void CVetrelView::DrawTray(CDC* screen)
{
    if (!screen)
        return;
    if (trayBack && trayWork) {
        CDC& work = trayWork->dc;
        // The background already holds the stakes lying under the tray, so the chips can change
        // without the bet area being drawn again.
        work.BitBlt(0, 0, kTrayW, kTrayH, &trayBack->dc, 0, 0, SRCCOPY);
        if (trayChips)
            for (int k : L::kStackDrawOrder) {
                const L::Point p = L::kStackPositions[static_cast<size_t>(k)];
                // A fuller stack looks no higher than kTrayStackShown chips; the cap also bounds
                // the index into stackOffsets.
                const int shown = std::min(tray.counts[static_cast<size_t>(k)], L::kTrayStackShown);
                for (int i = 0; i < shown; ++i)
                    trayChips->DrawFrame(
                        &work, p.x + tray.stackOffsets[static_cast<size_t>(k)][static_cast<size_t>(i)],
                        p.y - L::kTrayChipRise * i, k);
            }
        screen->BitBlt(L::kChipTray.left, L::kChipTray.top, kTrayW, kTrayH, &work, 0, 0, SRCCOPY);
    }
    if (panel && panelWork) {
        CDC& work = panelWork->dc;
        // Restoring the panel's picture first wipes the old text, so a shorter number leaves no
        // digits of a longer one behind.
        panel->Restore(&work, 0, 0, 0, 0, CTextPanel::kWidth, CTextPanel::kHeight);
        // The labels are padded to eight characters each, so the values line up in the fixed-width
        // font. Without a table the name stays blank.
        const std::string user = "   User:" + (table ? table->userName : std::string());
        panel->DrawString(&work, L::kPanelTextX, L::kPanelLineY[0], user);
        panel->DrawString(&work, L::kPanelTextX, L::kPanelLineY[1], Format("Balance:%ld", tray.balance));
        panel->DrawString(&work, L::kPanelTextX, L::kPanelLineY[2], Format("  Chips:%ld", tray.chips));
        panel->DrawString(&work, L::kPanelTextX, L::kPanelLineY[3], Format("    Bet:%ld", tray.total));
        // Just the top kPanelTextRows rows are copied, so redrawing the tray leaves the lower rows
        // of the panel as they are on the screen.
        screen->BitBlt(L::kPanel.left, L::kPanel.top, CTextPanel::kWidth, L::kPanelTextRows, &work, 0, 0,
                       SRCCOPY);
    }
    if (digits)
        digits->DrawString(screen, L::kHandValue.x, L::kHandValue.y, Format("%ld", tray.current));
}

void CVetrelView::DrawMarker(CDC* screen, int number)
{
    // Valid numbers run from 0 to kNumbers - 1; anything else draws no marker.
    if (!marker || !screen || number < 0 || number >= kNumbers)
        return;
    const L::Point p = board.MarkerPoint(number);
    marker->DrawFrame(screen, p.x - marker->halfWidth, p.y - marker->halfHeight, 0);
}

void CVetrelView::DrawHistory(CDC* screen)
{
    const L::Rect& h = L::kHistoryColumn;
    // The whole column is cleared because the entries move down a row with each new number and
    // differ in width and position.
    screen->FillSolidRect(h.left, h.top, h.right - h.left, h.bottom - h.top, RGB(0, 0, 0));
    screen->SetBkColor(RGB(0, 0, 0));
    screen->SetBkMode(OPAQUE);
    int row = 0;
    // Walking backwards puts the last number of the history in the top row and stops after
    // kHistoryShown rows.
    for (auto it = history.rbegin(); it != history.rend() && row < L::kHistoryShown; ++it, ++row) {
        const int n = *it;
        const int y = L::kHistoryTop + L::kHistoryStep * row;
        std::string text = n == kDoubleZero ? "00" : std::to_string(n);
        // Position and colour both tell the kind: reds start at the left edge, zeros are green at
        // 10 or 3, blacks are yellow and further right. A black 8 starts at 16, a black 17 at 7.
        int x = 0;
        COLORREF colour = RGB(0, 255, 0);
        if (n == 0)
            x = 10;
        else if (n == kDoubleZero)
            x = 3;
        else if (IsRed(n))
            colour = RGB(255, 0, 0);
        else {
            colour = RGB(255, 255, 0);
            x = n >= 10 ? 7 : 16;
        }
        screen->SetTextColor(colour);
        screen->TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
    }
}

void CVetrelView::DrawResults(CDC* screen)
{
    if (!screen)
        return;
    // The history needs neither table nor panel, so it is drawn before they are tested.
    DrawHistory(screen);
    if (!table || !panel)
        return;
    const int result = table->result;
    if (result >= 0) {
        // The same line measured from the panel's top, so the strip restored is the one that
        // belongs behind the result.
        const int lineInPanel = L::kResultY - L::kPanel.top;
        panel->Restore(screen, L::kPanel.left, L::kResultY, 0, lineInPanel, CTextPanel::kWidth, kGlyphH);
        std::string text;
        if (result == 0)
            text = "ZERO";
        else if (result == kDoubleZero)
            text = "DOUBLE ZERO";
        else
            text = std::to_string(result) + (IsRed(result) ? " RED" : " BLACK") +
                   (result % 2 == 0 ? " EVEN" : " ODD");
        panel->DrawString(screen, CentredX(text), L::kResultY, text);
    }
    // A win of zero gets no line at all.
    if (table->win != 0) {
        const std::string text = Format("You win $%ld", table->win);
        panel->DrawString(screen, CentredX(text), L::kWinY, text);
    }
}

// Draws the ticker and uses up one character, so each call is one step of the scrolling.
// PaintTable leaves it out, and a repaint does not advance the text.
void CVetrelView::DrawTicker(CDC* screen)
{
    if (!panel || ticker.empty())
        return;
    // A text longer than the line fills every cell; otherwise all but its last character are
    // drawn, so three characters left give two cells.
    const size_t shown =
        ticker.size() > static_cast<size_t>(L::kTickerCells) ? L::kTickerCells : ticker.size() - 1;
    const int lineInPanel = L::kTickerY - L::kPanel.top;
    for (size_t i = 0; i < shown; ++i) {
        const int x = L::kPanel.left + kGlyphW * static_cast<int>(i);
        panel->Restore(screen, x, L::kTickerY, x - L::kPanel.left, lineInPanel, kGlyphW, kGlyphH);
        panel->DrawString(screen, x, L::kTickerY, std::string_view(ticker).substr(i, 1));
    }
    // With the first character gone, the next call shows the rest one cell further left, until the
    // text is empty and nothing more is drawn.
    ticker.erase(0, 1);
}

void CVetrelView::DrawNoise(CDC* screen)
{
    // The lost link: random grey pixels over the whole panel.
    for (int y = L::kPanel.top; y < L::kPanel.bottom; ++y)
        for (int x = L::kPanel.left; x < L::kPanel.right; ++x) {
            // The seed is kept between calls, so the noise changes each time. The grey is taken
            // from bits 16 to 23, as the low bits of such a generator repeat quickly.
            noiseSeed_ = noiseSeed_ * 1103515245u + 12345u;
            const int v = static_cast<int>((noiseSeed_ >> 16) & 0xFF);
            screen->SetPixel(x, y, RGB(v, v, v));
        }
}

// Repaints the table from the back to the front; each piece is drawn over the ones before it.
void CVetrelView::PaintTable(CDC* screen)
{
    if (background)
        background->Draw(screen, 0, 0);
    // The stakes first: the tray then shows those beneath it.
    DrawStakes(screen);
    DrawTray(screen);
    DrawResults(screen);
    if (wheel.IsLoaded())
        wheel.Redraw(*screen);
    if (spinButton)
        spinButton->Draw(screen);
}

} // namespace vetrel
