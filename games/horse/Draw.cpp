/*
 * Paints the horse window and carries out what the rules ask of the screen: sounds, waits, message
 * boxes, menus and help. HorsePictures holds the bitmaps, the font and a memory DC, and Load has
 * to run before Blit can show anything. The drawing methods of WindowScreen read the game's state
 * through state_ and open a client DC for the length of the call. Most text is drawn
 * transparently, so the tiled background is laid again first wherever old text has to go.
 * DrawTrackAndOdds paints the full scene and ends with DrawStatusPanel, which also draws the row
 * of players.
 */
#include <algorithm>
#include <string>

#include "games/horse/HorseWindow.h"
#include "games/horse/OtherDialog.h"
#include "games/horse/WindowScreen.h"
#include "games/horse/horse_layout.h"
#include "platform/ui/help.h"

namespace horse {

namespace L = layout;

namespace {

constexpr win::COLORREF kCyan = win::RGB(0, 255, 255);
constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);
constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
constexpr win::COLORREF kTeal = win::RGB(0, 128, 128);
constexpr win::COLORREF kPurple = win::RGB(128, 0, 128);
constexpr win::COLORREF kMagenta = win::RGB(255, 0, 255);
constexpr win::COLORREF kYellow = win::RGB(255, 255, 0);

// The runs of spaces are layout: each space moves the words after it by kSpaceWidth, so ten more
// would shift them 40 pixels.
constexpr std::string_view kBoardHeader =
    "Finish                                     Win       Place      Show";
constexpr std::string_view kOddsHeader =
    "             Name                 Odds                           Name                 Odds";
// A space of the headers: the width the system font's space has beside its 8-pixel digits.
constexpr int32_t kSpaceWidth = 4;
// Entry 0 is blank because players and kinds are numbered from 1.
constexpr std::string_view kPlayerLabels[] = {"", "Player1", "Player2", "Player3", "Player4"};
constexpr std::string_view kKindNames[] = {"", "Win", "Place", "Show"};

// Bounds the layout gives inclusive, as a rectangle whose right and bottom are outside.
win::RECT Inclusive(const win::RECT& r)
{
    // FillRect and IntersectRect leave out the right and bottom edge, so inclusive bounds 0 to 9
    // must become 0 to 10 to cover ten pixels.
    return win::RECT{r.left, r.top, r.right + 1, r.bottom + 1};
}

void Fill(win::HDC dc, const win::RECT& r, win::COLORREF colour)
{
    win::HBRUSH b = win::CreateSolidBrush(colour);
    win::FillRect(dc, &r, b);
    win::DeleteObject(b);
}

// A filled rectangle with a border of the given width inside its bounds.
void Box(win::HDC dc, const win::RECT& r, win::COLORREF fill, win::COLORREF border, int width)
{
    // The border is what remains of the first fill: with bounds 0 to 100 and a width of 3 the
    // second one covers 3 to 97.
    Fill(dc, r, border);
    Fill(dc, win::RECT{r.left + width, r.top + width, r.right - width, r.bottom - width}, fill);
}

} // namespace

HorsePictures::~HorsePictures()
{
    Release();
}

// Creates only the handles that are still null, so a repeated call neither leaks nor reloads, but
// does try again for what failed before.
void HorsePictures::Load()
{
    win::HINSTANCE instance = win::detail::ProcessInstance();
    // Slot 0 stays empty so that an index is also the number in the resource name: bitmaps_[1]
    // holds BITMAP_1.
    for (size_t n = 1; n < bitmaps_.size(); ++n)
        if (!bitmaps_[n])
            bitmaps_[n] = win::LoadBitmap(instance, ("BITMAP_" + std::to_string(n)).c_str());
    if (!font_)
        font_ = win::CreateFont(15, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::ANSI_CHARSET,
                                win::OUT_DEFAULT_PRECIS, win::CLIP_DEFAULT_PRECIS, win::PROOF_QUALITY,
                                win::VARIABLE_PITCH | win::FF_ROMAN, "Times New Roman");
    if (!memory_)
        memory_ = win::CreateCompatibleDC(nullptr);
}

// Each handle is set to null once freed, so a second call, such as the destructor's after an
// explicit one, does nothing, and Load can create them again.
void HorsePictures::Release()
{
    for (win::HBITMAP& b : bitmaps_) {
        if (b)
            win::DeleteObject(b);
        b = nullptr;
    }
    if (font_)
        win::DeleteObject(font_);
    font_ = nullptr;
    if (memory_)
        win::DeleteDC(memory_);
    memory_ = nullptr;
}

void HorsePictures::Blit(win::HDC dc, int n, int x, int y, int w, int h, int sx, int sy) const
{
    // A number out of range, a bitmap that did not load or a missing memory DC draws nothing, so
    // callers need not check.
    if (n <= 0 || static_cast<size_t>(n) >= bitmaps_.size() || !bitmaps_[static_cast<size_t>(n)] || !memory_)
        return;
    win::HGDIOBJ old = win::SelectObject(memory_, bitmaps_[static_cast<size_t>(n)]);
    win::BitBlt(dc, x, y, w, h, memory_, sx, sy, win::SRCCOPY);
    // The bitmap must not stay selected: GDI does not delete a bitmap that is still in a DC, and
    // Release relies on being able to.
    win::SelectObject(memory_, old);
}

WindowScreen::WindowScreen(THorseWindow& window, const HorsePictures& pictures, HorseSounds& sounds)
    : window_(window), pictures_(pictures), sounds_(sounds)
{
}

// Walks the whole grid from the origin whatever the area, and copies only the part of each tile
// inside it. A strip laid again therefore continues the pattern around it without a seam, provided
// shifted is the same as for the full background.
void WindowScreen::Tile(win::HDC dc, const win::RECT& area, bool shifted) const
{
    bool flag = shifted;
    for (int32_t column = 0; column <= L::kTileLastColumn; column += L::kTileW) {
        bool last = column == L::kTileLastColumn;
        // The flag flips on each row, also when a tile is skipped, and is not reset between
        // columns. With an odd number of rows the next column starts the other way round, with an
        // even number the same way.
        for (int32_t y = 0; y <= L::kTileLastRow; y += L::kTileH, flag = !flag) {
            int32_t x = flag ? column - L::kTileShift : column;
            int32_t w = !last ? L::kTileW : flag ? L::kTileLastShiftedW : L::kTileLastW;
            win::RECT tile{x, y, x + w, y + L::kTileH};
            win::RECT part;
            if (!win::IntersectRect(&part, &tile, &area))
                continue;
            // The source offset is the part's distance from the tile's own corner: if a tile
            // starts at x = 0 and the area at 10, copying starts at column 10 of the bitmap.
            pictures_.Blit(dc, L::kBitmapTile, part.left, part.top, part.right - part.left,
                           part.bottom - part.top, part.left - x, part.top - y);
        }
    }
}

void WindowScreen::Text(win::HDC dc, int32_t x, int32_t y, std::string_view text) const
{
    // A string_view need not end in a zero, so the length is passed along.
    win::TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void WindowScreen::SpacedText(win::HDC dc, int32_t x, int32_t y, std::string_view text) const
{
    // The headers line their words up over the columns with spaces of the narrow width.
    while (!text.empty()) {
        size_t word = text.find(' ');
        std::string_view w = text.substr(0, word);
        // Two spaces in a row leave an empty word between them. It draws nothing, but its space
        // still counts: "a  b" puts b 8 pixels after the end of a.
        if (!w.empty()) {
            Text(dc, x, y, w);
            win::SIZE size;
            win::GetTextExtentPoint32(dc, w.data(), static_cast<int>(w.size()), &size);
            x += size.cx;
        }
        if (word == std::string_view::npos)
            break;
        x += kSpaceWidth;
        text.remove_prefix(word + 1);
    }
}

// Black text on an opaque black background blackens the whole box of the text. It must get the
// same text and position as the call that wrote it, or part of the old text stays.
void WindowScreen::EraseText(int32_t x, int32_t y, std::string_view text)
{
    owl::TClientDC dc(window_.GetHandle());
    dc.SetBkMode(win::OPAQUE);
    win::SetBkColor(dc, kBlack);
    dc.SetTextColor(kBlack);
    Text(dc, x, y, text);
}

void WindowScreen::WriteText(int32_t x, int32_t y, std::string_view text, win::COLORREF colour)
{
    owl::TClientDC dc(window_.GetHandle());
    // What lies beneath stays visible, so earlier text at this place has to be erased first.
    dc.SetBkMode(win::TRANSPARENT);
    dc.SetTextColor(colour);
    Text(dc, x, y, text);
}

void WindowScreen::DrawTrackAndOdds()
{
    owl::TClientDC dc(window_.GetHandle());
    // ClearTrack.
    win::HBRUSH white = win::CreateSolidBrush(kWhite);
    win::HGDIOBJ oldBrush = dc.SelectObject(white);
    win::HGDIOBJ oldPen = dc.SelectObject(win::GetStockObject(win::BLACK_PEN));
    win::Rectangle(dc, L::kClearTrack.left, L::kClearTrack.top, L::kClearTrack.right, L::kClearTrack.bottom);
    dc.SelectObject(oldPen);
    // The old brush goes back before the white one is deleted, as a selected brush cannot be
    // freed.
    dc.SelectObject(oldBrush);
    win::DeleteObject(white);

    Tile(dc, win::RECT{0, 0, L::kTileLastColumn + L::kTileW, L::kTileLastRow + L::kTileH}, false);
    // The track goes over the tiles, and the buttons and horses over both, so these steps cannot
    // change places.
    Fill(dc, L::kTrack, kBlack);
    pictures_.Blit(dc, L::kBitmapWagerUpper, L::kWagerColumnUpper.x, L::kWagerColumnUpper.y, L::kWagerColumnW,
                   L::kWagerUpperH);
    pictures_.Blit(dc, L::kBitmapWagerLower, L::kWagerColumnLower.x, L::kWagerColumnLower.y, L::kWagerColumnW,
                   L::kWagerLowerH);
    pictures_.Blit(dc, L::kBitmapStart, L::kStartButton.x, L::kStartButton.y, L::kStartButtonW,
                   L::kStartButtonH);

    dc.SetBkMode(win::TRANSPARENT);
    dc.SetTextColor(kCyan);
    SpacedText(dc, L::kOddsHeader.x, L::kOddsHeader.y, kOddsHeader);
    for (int32_t i = 1; i <= kPlaces; ++i) {
        int32_t y = L::kOddsLineTop + L::kOddsLineStep * i;
        for (int32_t half = 0; half < 2; ++half) {
            const L::OddsColumn& c = half == 0 ? L::kOddsLeft : L::kOddsRight;
            int32_t h = i + 4 * half;
            int32_t odds = state_->odds[static_cast<size_t>(h)];
            Text(dc, c.hashX, y, "#");
            Text(dc, c.numberX, y, std::to_string(h));
            Text(dc, c.nameX, y, HorseName(h, state_->nameVariant[static_cast<size_t>(h)]));
            // Odds of two digits start at a different x than those of one digit.
            Text(dc, odds > 9 ? c.oddsWideX : c.oddsX, y, std::to_string(odds));
            Text(dc, c.ratioX, y, ":2");
        }
    }
    // The horses stand at the start in their first frame, drawn one pixel narrower than DrawHorse
    // draws them.
    for (int32_t h = 1; h <= kHorses; ++h)
        pictures_.Blit(dc, L::HorseFrameBitmap(h, 1), L::kStartX, L::LaneTop(h), L::kHorseW - 1, L::kHorseH);
    DrawStatusPanel();
}

// Draws the labels without clearing what is beneath. A highlighted value of 0 matches no player,
// as they count from 1. On return the DC is left with transparent background mode and cyan text,
// which DrawStatusPanel goes on to use.
void WindowScreen::PlayersRow(win::HDC dc, int32_t highlighted) const
{
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, kCyan);
    Text(dc, L::kPlayersLabelX, L::kPlayersY, "Players:");
    for (int32_t p = 1; p <= kPlayers; ++p) {
        int32_t x = L::kPlayerX[p];
        if (p == highlighted) {
            win::HBRUSH cyan = win::CreateSolidBrush(kCyan);
            win::HGDIOBJ oldBrush = win::SelectObject(dc, cyan);
            win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
            win::Rectangle(dc, x - L::kHighlightLeft, L::kPlayersY, x + L::kHighlightRight,
                           L::kHighlightBottom);
            win::SelectObject(dc, oldPen);
            win::SelectObject(dc, oldBrush);
            win::DeleteObject(cyan);
            // The label is black on the cyan box; the colour is set back after each label so that
            // the next one is readable.
            win::SetTextColor(dc, kBlack);
        }
        Text(dc, x, L::kPlayersY, kPlayerLabels[p]);
        win::SetTextColor(dc, kCyan);
    }
}

void WindowScreen::DrawPlayersRowPlain()
{
    owl::TClientDC dc(window_.GetHandle());
    // Laying the strip again is what removes an earlier highlight.
    Tile(dc, win::RECT{0, L::kPlayersY, L::kTileLastColumn + L::kTileW, L::kPlayersY + L::kPlayersStripH},
         false);
    PlayersRow(dc, 0);
}

void WindowScreen::DrawPlayersRow(int32_t player)
{
    owl::TClientDC dc(window_.GetHandle());
    Tile(dc, win::RECT{0, L::kPlayersY, L::kTileLastColumn + L::kTileW, L::kPlayersY + L::kPlayersStripH},
         false);
    PlayersRow(dc, player);
}

void WindowScreen::DrawStatusPanel()
{
    owl::TClientDC dc(window_.GetHandle());
    int32_t right = L::kTileLastColumn + L::kTileW;
    Tile(dc, win::RECT{0, L::kPanelTop, right, L::kPanelSplit}, false);
    // The two areas meet at kPanelSplit without overlapping; the 1 is added because a rectangle's
    // bottom edge is not painted.
    Tile(dc, win::RECT{0, L::kPanelSplit, right, L::kPanelBottom + 1}, false);
    // Must come before the texts below, which take their colour and background mode from it.
    PlayersRow(dc, state_->selectedPlayer);
    Text(dc, L::kPlayersLabelX, L::kAccountLabelY, "Account:");
    Text(dc, L::kPlayersLabelX, L::kWagerLabelY, "Wager:");
    for (int32_t p = 1; p <= kPlayers; ++p) {
        int32_t x = L::kAccountX[p];
        Text(dc, x - 8, L::kAccountY, "$");
        // Amounts are kept in tenths of a dollar and the division drops the rest: 505 is shown as
        // $50.
        Text(dc, x, L::kAccountY, std::to_string(state_->account[static_cast<size_t>(p)] / 10));
    }
    win::HGDIOBJ oldFont = dc.SelectObject(pictures_.BoardFont());
    for (int32_t p = 1; p <= kPlayers; ++p) {
        auto i = static_cast<size_t>(p);
        // Builds the bet from what has been chosen so far: a wager of 50 on horse 3 to win reads
        // "$5;  # 3;  Win". Without a wager a single space takes the place of the amount.
        std::string bet = state_->wager[i] == 0 ? " " : "$" + std::to_string(state_->wager[i] / 10);
        if (state_->horse[i] != 0)
            bet += ";  # " + std::to_string(state_->horse[i]);
        if (state_->kind[i] >= kWin && state_->kind[i] <= kShow)
            bet += std::string(";  ") + std::string(kKindNames[state_->kind[i]]);
        Text(dc, L::kBetX[p], L::kBetY, bet);
    }
    // The font belongs to pictures_, so it is taken out of this DC before the DC is released.
    dc.SelectObject(oldFont);
}

void WindowScreen::EraseHorse(int32_t horse, int32_t x)
{
    owl::TClientDC dc(window_.GetHandle());
    // Covers exactly one horse's size, so x has to be where the horse was last drawn.
    pictures_.Blit(dc, L::kBitmapErase, x, L::LaneTop(horse), L::kHorseW, L::kHorseH);
}

void WindowScreen::DrawHorse(int32_t horse, int32_t frame, int32_t x)
{
    owl::TClientDC dc(window_.GetHandle());
    pictures_.Blit(dc, L::HorseFrameBitmap(horse, frame), x, L::LaneTop(horse), L::kHorseW, L::kHorseH);
}

// With retile the left area is cleared first, and the header is added only if all places are
// listed. Without it the lines go on top of what is there, so that suits only text that has not
// changed.
void WindowScreen::DrawRunningBoard(const PlaceOrder& order, int32_t lines, bool retile)
{
    owl::TClientDC dc(window_.GetHandle());
    if (retile)
        Tile(dc, Inclusive(L::kBoardLeftArea), false);
    dc.SetBkMode(win::TRANSPARENT);
    dc.SetTextColor(kCyan);
    if (retile && lines == kPlaces)
        SpacedText(dc, L::kBoardHeader.x, L::kBoardHeader.y, kBoardHeader);
    for (int32_t i = 1; i <= lines; ++i) {
        int32_t y = L::BoardLineY(i);
        int32_t h = order[static_cast<size_t>(i)];
        Text(dc, L::kBoardPlaceX, y, std::to_string(i));
        Text(dc, L::kBoardDash1X, y, "-");
        Text(dc, L::kBoardHashX, y, " #");
        Text(dc, L::kBoardHorseX, y, std::to_string(h));
        Text(dc, L::kBoardDash2X, y, "-");
        // A number outside 1 to kHorses would index past the variants, so it is looked up with
        // variant 0.
        Text(dc, L::kBoardNameX, y,
             HorseName(h, h >= 1 && h <= kHorses ? state_->nameVariant[static_cast<size_t>(h)] : 0));
    }
}

void WindowScreen::DrawInquirySign(InquiryLook look)
{
    owl::TClientDC dc(window_.GetHandle());
    bool teal = look == InquiryLook::InquiryTeal;
    // The teal look has a purple border and purple text. The other looks share magenta with a teal
    // border and yellow text, and differ only in the word shown.
    Box(dc, L::kInquirySign, teal ? kTeal : kMagenta, teal ? kPurple : kTeal, L::kInquiryBorder);
    dc.SetBkMode(win::TRANSPARENT);
    dc.SetTextColor(teal ? kPurple : kYellow);
    Text(dc, L::kInquiryText.x, L::kInquiryText.y, look == InquiryLook::Official ? "Official" : "Inquiry");
}

void WindowScreen::DrawPayoff(std::string_view text, int32_t x, int32_t y)
{
    WriteText(x, y, text, kCyan);
}

void WindowScreen::PlaySound(HorseSound sound, PlayMode mode)
{
    sounds_.Play(sound, mode);
}

void WindowScreen::StopSound()
{
    sounds_.Stop();
}

void WindowScreen::Wait(int32_t ms)
{
    // No messages are handled meanwhile; Sleep shows what was drawn before it blocks.
    win::DWORD start = win::GetTickCount();
    for (;;) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        win::DWORD passed = win::GetTickCount() - start;
        if (passed >= static_cast<win::DWORD>(ms))
            return;
        // Sleeps only for what is left and then checks the clock again, so waking early does not
        // shorten the wait.
        win::Sleep(static_cast<win::DWORD>(ms) - passed);
    }
}

int32_t WindowScreen::MessageBox(std::string_view text, std::string_view caption, uint32_t style)
{
    // The views may lack a closing zero, so they are copied; the temporaries last until the box is
    // closed.
    return window_.MessageBox(std::string(text).c_str(), std::string(caption).c_str(), style);
}

int32_t WindowScreen::RunOtherDialog(std::string& text)
{
    return RunWagerDialog(window_, text);
}

void WindowScreen::EnableMenuItem(int32_t popupPosition, int32_t command, bool enabled)
{
    // The popup is found by its position in the menu bar but the entry by its command, so moving
    // popups breaks this while moving entries within one does not.
    win::HMENU popup = win::GetSubMenu(win::GetMenu(window_.GetHandle()), popupPosition);
    win::EnableMenuItem(popup, static_cast<win::UINT>(command),
                        win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

void WindowScreen::OpenHelpContents(std::string_view helpFile)
{
    win::WinHelp(window_.GetHandle(), std::string(helpFile).c_str(), win::HELP_CONTENTS, 0);
}

void WindowScreen::CloseWindow()
{
    window_.CloseWindow();
}

} // namespace horse
