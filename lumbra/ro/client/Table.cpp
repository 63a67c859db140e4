// The roulette table: buttons, mouse and keys, chips on the layout, stacks, texts, the
// sweep, the payout, the history and the announcer.
#include "lumbra/ro/client/Table.h"

#include <algorithm>
#include <cstdio>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/StatusLine.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/user_constants.h"

namespace lumbra::ro {

namespace L = layout;

namespace {

// The faces run from the largest value down. The $1 chip is absent here because kRouletteStacks
// gives it as the fraction chip.
constexpr ChipFace kFaces[] = {
    {500, 500, L::kChipSprite[4].x, L::kChipSprite[4].y},
    {100, 100, L::kChipSprite[3].x, L::kChipSprite[3].y},
    {25, 25, L::kChipSprite[2].x, L::kChipSprite[2].y},
    {5, 5, L::kChipSprite[1].x, L::kChipSprite[1].y},
};

// The chip rows must stay consecutive and in the order of L::kChipValues: LeftClick and ShowMoney
// turn a row into a chip index and back by adding or subtracting kRowChip1.
bool IsChipRow(int row)
{
    return row >= L::kRowChip1 && row <= L::kRowChip500;
}

// The column a spot's stack stands in, as RedrawStacksAround and the marker clip it.
struct Column {
    int x0, y0, x1, y1;
};

} // namespace

const ChipStackStyle kRouletteStacks = [] {
    ChipStackStyle s;
    s.faces = kFaces;
    s.fraction = {1, 1, L::kChipSprite[0].x, L::kChipSprite[0].y};
    s.fractionMode = FractionChip::Repeat;
    s.chipW = L::kChipW;
    s.chipH = L::kChipH;
    s.step = L::kChipStep;
    s.maxChips = L::kMaxStackChips;
    return s;
}();

// ownButtons is built from rows, and C++ initialises members in the order the class declares them,
// so rows must stay declared before ownButtons.
RouletteTable::RouletteTable(RouletteOutside o) : outside(std::move(o)), rows(L::kButtons), ownButtons(rows)
{
    // AddToHistory uses every entry as an index into L::kHistoryGlyphs, so the empty marker has to
    // be a valid row of that table.
    history.fill(L::kEmptyResult);
}

// The table stores bare pointers and does not own what they point to, so each must outlive its use
// here. With a null record, chips, spins and re-bets do nothing; with a null status line, tips are
// kept but not shown.
void RouletteTable::Attach(RouletteClientRecord* r, StatusLine* s, const HitMap* map)
{
    record = r;
    statusLine = s;
    hitMap = map;
}

void RouletteTable::AttachDrawing(const Drawing& d)
{
    draw = d;
}

// Does nothing until AttachDrawing has supplied both a buffer and a sheet, so the game logic can
// run without drawing. An unkeyed copy passes -1 in place of the key colour.
void RouletteTable::Blit(int x, int y, int sx, int sy, int w, int h, bool keyed)
{
    if (draw.buffer && draw.sheet)
        draw.buffer->DrawBackground(x, y, draw.sheet, sx, sy, w, h, keyed ? draw.spriteKey : -1);
}

void RouletteTable::Text(const L::Rect& field, const char* text, std::string& kept)
{
    // The text is kept before the buffer test, so the shown strings stay current even when nothing
    // can be drawn.
    kept = text;
    if (!draw.buffer)
        return;
    // The whole field is erased first, or a shorter text would leave the end of the longer one
    // standing.
    draw.buffer->EraseRect(field.x, field.y, field.w, field.h);
    if (draw.sheet && draw.font)
        draw.buffer->DrawText(draw.sheet, *draw.font, text, field.x, field.y, draw.fontKey);
}

// ---- sounds, boxes, status ------------------------------------------------------------

void RouletteTable::PlayEffect(const char* file, bool wait)
{
    if (outside.table.playWave)
        outside.table.playWave(file, wait ? 1 : 0, kWaveEffect);
}

void RouletteTable::PlayLoop(const char* file)
{
    if (outside.playLoop)
        outside.playLoop(file);
}

int RouletteTable::Box(const char* text, unsigned type)
{
    // Without a box hook the answer is 1, the value of IDOK, as if the player had pressed OK.
    return outside.table.box ? outside.table.box(text, kGameTitle, type) : 1;
}

void RouletteTable::FatalBox(const char* text)
{
    if (outside.fatalBox)
        outside.fatalBox(text);
}

void RouletteTable::WriteCasinoCfg()
{
    if (outside.table.writeCasinoCfg)
        outside.table.writeCasinoCfg();
}

void RouletteTable::PrintModeMsg()
{
    if (statusLine && outside.table.modeText)
        statusLine->PrintModeMsg(outside.table.modeText().c_str());
}

void RouletteTable::SetStatus(const char* text)
{
    tip = text;
    if (!statusLine)
        return;
    // The text goes in as an argument to "%s", so a percent sign in it is not read as a format.
    statusLine->SetStatusMsg("%s", text);
    statusLine->PrintStatusMsg();
}

// ---- texts ------------------------------------------------------------------------------

void RouletteTable::ShowMoney(double money)
{
    char text[48];
    std::snprintf(text, sizeof text, "$%.2f", money);
    Text(L::kMoneyField, text, shown.money);
    // The chip buttons are all switched off and then on again up to the money left: with $30 the
    // $1, $5 and $25 chips come on, and $100 and $500 stay off. The selection itself is not
    // changed here; PlaceChip does that.
    buttons->DisableChipButtons();
    for (int i = 0; i < 5; ++i)
        if (money >= L::kChipValues[i])
            buttons->EnableButton(L::kRowChip1 + i);
    buttons->DrawButtons();
    DrawSelectMarker();
}

// The $100 chip's marker reaches into the money field: drawn after it.
void RouletteTable::DrawSelectMarker()
{
    const L::Point at = L::SelectMarkerAt(selected);
    Blit(at.x, at.y, L::kSelectMarker.x, L::kSelectMarker.y, L::kSelectMarker.w, L::kSelectMarker.h, true);
}

void RouletteTable::ShowTotalBet(double total)
{
    char text[48];
    std::snprintf(text, sizeof text, "Total Bet $%.2f", total);
    Text(L::kTotalField, text, shown.total);
}

void RouletteTable::ShowWinLine(double sum)
{
    // A sum of 0 leaves the single blank, so the call also wipes the win line of an earlier spin.
    char text[48] = " ";
    if (sum != 0)
        std::snprintf(text, sizeof text, "Player wins $%.2f", sum);
    Text(L::kWinField, text, shown.win);
}

void RouletteTable::ShowResultName(int result)
{
    if (result >= 0 && result < kResultCount)
        Text(L::kResultField, RouletteNumberNames[result], shown.result);
}

void RouletteTable::Announce(int result)
{
    if (result < 0 || result >= kResultCount)
        return;
    // A result may need fewer waves than its row holds; empty names are skipped. Each wave is
    // played with the wait flag, so that the next does not cut it off.
    for (const WaveName& wave : RouletteAnnouncerWaves[static_cast<std::size_t>(result)])
        if (wave[0])
            PlayEffect(wave.data(), true);
}

// ---- stacks -----------------------------------------------------------------------------

int RouletteTable::DrawChipStack(int32_t amount, int x, int y)
{
    // Callers give the centre of the chip, while the shared function takes its top left corner,
    // hence the half chip taken off both ways.
    return lumbra::DrawChipStack(draw.buffer, draw.sheet, kRouletteStacks, L::kChipJitter, amount,
                                 x - L::kChipW / 2, y - L::kChipH / 2, draw.spriteKey);
}

int RouletteTable::DrawChipStackWithMarker(int32_t amount, int x, int y)
{
    // The stack goes first because its chip count sets the marker's height: each chip lifts the
    // marker by kChipStep. DrawStacks may pass an amount of 0, which puts the marker on a spot
    // without chips.
    const int n = DrawChipStack(amount, x, y);
    Blit(x - 8, y - L::kChipStep * n - 26, L::kWinMarker.x, L::kWinMarker.y, L::kWinMarker.w, L::kWinMarker.h,
         true);
    return n;
}

// Call this before changing the bet, since the height to erase is worked out from the amount still
// in bets. The returned chip count goes to the redraw as its minimum; it is 0 when there was no
// stack.
int RouletteTable::EraseStack(const SpotBets& bets, int id)
{
    if (!IsBetSpot(id) || bets[static_cast<std::size_t>(id)] < 1)
        return 0;
    const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
    const int n = CountChips(kRouletteStacks, bets[static_cast<std::size_t>(id)]);
    // The strip is 24 wide and, for n chips, 16 + kChipStep * n high. A stack that would reach
    // above the buffer is cut at row 0.
    const int top = std::max(0, p.y - 8 - L::kChipStep * n);
    if (draw.buffer)
        draw.buffer->EraseRect(p.x - 12, top, 24, p.y + 8 - top);
    return n;
}

void RouletteTable::DrawStacks(const SpotBets& bets, int markerSpot)
{
    // Stacks overlap, so they are painted in the order of this table, which a 0 ends. That is also
    // why a markerSpot of 0 means no marker: no id that gets this far equals it.
    for (int32_t id : RouletteChipDrawOrder) {
        if (id == 0)
            break;
        const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
        const int32_t amount = bets[static_cast<std::size_t>(id)];
        if (id == markerSpot)
            DrawChipStackWithMarker(amount, p.x, p.y);
        else if (amount > 0)
            DrawChipStack(amount, p.x, p.y);
    }
}

// EraseStack also cuts into neighbouring stacks that reach into the column, so every stack is
// drawn again, clipped to that column. minimum is the erased chip count: when a stack shrinks from
// 6 chips to 2, the clip must still cover the height of 6.
void RouletteTable::RedrawStacksAround(const SpotBets& bets, int id, int minimum)
{
    if (!IsBetSpot(id) || !draw.buffer)
        return;
    const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
    const int n = std::max(CountChips(kRouletteStacks, bets[static_cast<std::size_t>(id)]), minimum);
    const int top = std::max(0, p.y - 8 - L::kChipStep * n);
    BackBuffer::ClipScope clip(*draw.buffer, p.x - 12, top, 24, p.y + 12 - top);
    DrawStacks(bets, 0);
}

void RouletteTable::RedrawStacksWithMarker(const SpotBets& bets, const SpotBets&, int id, int result,
                                           int minimum)
{
    if (!IsBetSpot(id) || !draw.buffer || result < 0 || result >= kResultCount)
        return;
    const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
    const int n = std::max(CountChips(kRouletteStacks, bets[static_cast<std::size_t>(id)]), minimum);
    // The clip starts 40 above the stack instead of 8, leaving room for the win marker, which the
    // erase may also have damaged and which DrawStacks paints again on the result's straight spot.
    const int top = std::max(0, p.y - 40 - L::kChipStep * n);
    BackBuffer::ClipScope clip(*draw.buffer, p.x - 12, top, 24, p.y + 9 - top);
    DrawStacks(bets, RouletteStraightSpot(result));
}

// Clears the picture alone; the bets in the record stay as they are, so the caller must change or
// redraw them.
void RouletteTable::ClearLayout()
{
    if (!draw.buffer)
        return;
    for (const L::Rect& r : L::kLayoutAreas)
        draw.buffer->EraseRect(r.x, r.y, r.w, r.h);
}

// Removes one losing bet per call so that the sweep can be seen, with sweepIndex keeping the place
// between calls. With losing bets on 40 and 90, the first call returns 0 after clearing 40, the
// second returns 0 after 90, and the third returns 1 and rewinds the index for the next spin.
int RouletteTable::SweepLosingBet(SpotBets& bets, const SpotBets& wins, int result)
{
    for (int id = sweepIndex + 1; id <= kLastSpot; ++id) {
        const auto i = static_cast<std::size_t>(id);
        if (bets[i] == 0 || wins[i] != 0)
            continue;
        sweepIndex = id;
        // The order matters: the erase needs the old amount for its height, and the redraw needs
        // the bet at 0 or the stack would come back.
        const int n = EraseStack(bets, id);
        bets[i] = 0;
        RedrawStacksWithMarker(bets, wins, id, result, n);
        return 0;
    }
    sweepIndex = kFirstSpot - 1;
    return 1;
}

// Adds each win to the caller's money, so a second call with the same list would pay again. Wins
// of 35 and 70 raise the money in two steps and give a win line and a pile of 105.
void RouletteTable::PayOut(const SpotBets& wins, double& money)
{
    double sum = 0;
    for (int id = kFirstSpot; id <= kLastSpot; ++id) {
        const int32_t win = wins[static_cast<std::size_t>(id)];
        if (win == 0)
            continue;
        money += win;
        sum += win;
        ShowMoney(money);
    }
    ShowWinLine(sum);
    if (draw.buffer)
        draw.buffer->EraseRect(L::kPileArea.x, L::kPileArea.y, L::kPileArea.w, L::kPileArea.h);
    // The pile is a whole-dollar sum of 32-bit wins; what it cannot show is not drawn.
    const double pile = std::min(sum, 2147483647.0);
    DrawChipStack(static_cast<int32_t>(pile), L::kPileAt.x, L::kPileAt.y);
}

void RouletteTable::AddToHistory(int result)
{
    if (result < 0 || result >= kResultCount)
        return;
    if (draw.buffer)
        draw.buffer->EraseRect(L::kHistoryArea.x, L::kHistoryArea.y, L::kHistoryArea.w, L::kHistoryArea.h);
    // The ranges overlap, so the copy runs from the back: 5, 17, 0 becomes 5, 5, 17, and the new
    // result then replaces the first 5. The oldest entry drops out.
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = result;
    for (int i = 0; i < L::kHistoryEntries; ++i)
        for (int j = 0; j < L::kHistoryColumns; ++j) {
            const L::Point g =
                L::kHistoryGlyphs[static_cast<std::size_t>(history[static_cast<std::size_t>(i)])]
                                 [static_cast<std::size_t>(j)];
            // A glyph at 0,0 stands for an empty column, so nothing is drawn there.
            if (g.x == 0 && g.y == 0)
                continue;
            Blit(L::kHistoryAt.x + L::kHistoryPitchX * j, L::kHistoryAt.y + L::kHistoryPitchY * i, g.x, g.y,
                 L::kGlyphW, L::kGlyphH, true);
        }
}

int RouletteTable::WaitTicks()
{
    // The 61st call returns 1 and restarts the count. Called once per 20 ms tick, that is a pause
    // of about 1.2 seconds.
    if (++waited < 61)
        return 0;
    waited = 0;
    return 1;
}

void RouletteTable::SelectChip(int index)
{
    if (index < 0 || index > 4)
        return;
    // The old marker's place must be taken before selected changes, or the erase would hit the new
    // one.
    const L::Point old = L::SelectMarkerAt(selected);
    if (draw.buffer)
        draw.buffer->EraseRect(old.x, old.y, L::kSelectMarker.w, L::kSelectMarker.h);
    selected = index;
    // The erase reached into the money field and the chip buttons: both again, then the
    // marker.
    for (int row = L::kRowChip1; row <= L::kRowChip500; ++row)
        buttons->Row(row)[kBtnShown] = kButtonNeverShown;
    if (record) {
        ShowMoney(record->money);
    } else {
        buttons->DrawButtons();
        DrawSelectMarker();
    }
}

void RouletteTable::DisableGameButtons()
{
    buttons->DisableGameButtons();
}

void RouletteTable::RepeatLastBets()
{
    if (!record)
        return;
    RouletteClientRecord& r = *record;
    ClearLayout();
    // The chips on the table go back to the money before the last bets are laid. With $70 left,
    // $30 on the table and last bets of $50, the money goes to $100 and then to $50. Whether the
    // money suffices is not tested here; OnKey does that first.
    r.money += r.totalBet;
    r.totalBet = 0;
    r.bets = {};
    for (int id = kFirstSpot; id <= kLastSpot; ++id) {
        const int32_t bet = r.lastBets[static_cast<std::size_t>(id)];
        if (bet <= 0)
            continue;
        r.bets[static_cast<std::size_t>(id)] = bet;
        r.money -= bet;
        r.totalBet += bet;
    }
    DrawStacks(r.bets, 0);
    ShowMoney(r.money);
    ShowTotalBet(r.totalBet);
}

// ---- input ------------------------------------------------------------------------------

void RouletteTable::Spin()
{
    if (!record || !BettingOpen())
        return;
    // A chip of 0 on spot 0 checks the layout as it stands. Unlike PlaceChip, this also refuses a
    // total below the table minimum, because no more chips can follow.
    const int code = CheckChipLimits(record->bets, record->totalBet, record->limits, 0, 0);
    if (code >= kLimitBelowTable && code <= kLimitAboveOutside) {
        Box(RouletteLimitText(code, record->limits).c_str(), win::MB_OK);
        return;
    }
    // The request is left in the record for the client's state machine to pick up. Betting closes
    // at once, so the bets cannot change between the request and the sending of the bet list.
    SetSpinFlag(*record, "S");
    CloseBetting();
}

void RouletteTable::DrawInState(int row)
{
    if (buttons->InTable(row))
        buttons->DrawButton(draw.sheet, row, buttons->IsEnabled(row) ? kButtonEnabled : kButtonDisabled);
}

void RouletteTable::LeftClick(int row)
{
    switch (row) {
    case L::kRowHelp:
        outside.table.PostHelp();
        break;
    case L::kRowOptions:
        if (!outside.table.ShowOptions())
            Box("Unable to show the config dialog", win::MB_ICONHAND);
        break;
    case L::kRowSpin:
        Spin();
        break;
    case L::kRowQuit:
        outside.table.PostClose();
        break;
    default:
        if (IsChipRow(row))
            SelectChip(row - L::kRowChip1);
        break;
    }
}

void RouletteTable::ButtonMouse(int row, win::UINT message, win::WPARAM flags)
{
    switch (message) {
    case win::WM_MOUSEMOVE:
        // While a button is held, it is drawn up when the pointer leaves it and down again when
        // the pointer returns, matching what a release there would do.
        if (leftPressed > 0)
            buttons->DrawButton(draw.sheet, leftPressed,
                                !buttons->IsEnabled(leftPressed)                  ? kButtonDisabled
                                : row == leftPressed && (flags & win::MK_LBUTTON) ? kButtonPressed
                                                                                  : kButtonEnabled);
        // A tip is set on entering a row, not on every move within it. The history and info areas
        // have tips although they need not be enabled.
        if (row != lastOver && (buttons->IsEnabled(row) || row == L::kRowHistory || row == L::kRowInfo))
            if (const char* t = L::kTips[row]) {
                tip = t;
                if (statusLine)
                    statusLine->PrintStatusMsg("%s", t);
            }
        break;
    case win::WM_LBUTTONDOWN:
        if (!buttons->IsEnabled(row)) {
            leftPressed = 0;
            break;
        }
        leftPressed = row;
        buttons->DrawButton(draw.sheet, row, kButtonPressed);
        if (row == L::kRowHelp || row == L::kRowOptions || row == L::kRowQuit)
            PlayEffect("../wav/button.wav");
        else if (IsChipRow(row) && buttons->IsEnabled(L::kRowSpin))
            PlayEffect("../wav/chip.wav");
        break;
    case win::WM_LBUTTONUP:
        // A click counts when press and release fall on the same enabled row, so sliding off a
        // button cancels it.
        if (row == leftPressed && buttons->IsEnabled(row)) {
            buttons->Row(row)[kBtnClicked] = static_cast<int32_t>(kPressLeft);
            LeftClick(row);
        }
        // Drawn after LeftClick because the click may have changed the button's state, as Spin
        // does by closing the betting.
        if (leftPressed > 0)
            DrawInState(leftPressed);
        leftPressed = 0;
        break;
    case win::WM_RBUTTONDOWN:
        if (!buttons->IsEnabled(row))
            break;
        rightPressed = row;
        buttons->DrawButton(draw.sheet, row, kButtonPressed);
        break;
    case win::WM_RBUTTONUP:
        if (row == rightPressed && buttons->IsEnabled(row))
            buttons->Row(row)[kBtnClicked] = static_cast<int32_t>(kPressRight);
        if (rightPressed > 0)
            DrawInState(rightPressed);
        rightPressed = 0;
        break;
    default:
        break;
    }
}

void RouletteTable::PlaceChip(int id)
{
    if (!record || !IsBetSpot(id))
        return;
    RouletteClientRecord& r = *record;
    const int chip = SelectedChip();
    if (chip > r.money)
        return;
    // The limits are tested before anything changes, so a refused chip leaves bet, money and
    // picture alone. A total below the table minimum is let through here, since the player may
    // still add chips; Spin checks it.
    const int code = CheckChipLimits(r.bets, r.totalBet, r.limits, chip, id);
    if (code == kLimitAboveTable || code == kLimitAboveNumber || code == kLimitAboveOutside) {
        PlayEffect(code == kLimitAboveTable ? "../wav/TMax500.wav" : "../wav/yourmax.wav");
        Box(RouletteLimitText(code, r.limits).c_str(), win::MB_OK);
        return;
    }
    const int n = EraseStack(r.bets, id);
    r.bets[static_cast<std::size_t>(id)] += chip;
    r.money -= chip;
    r.totalBet += chip;
    ShowMoney(r.money);
    ShowTotalBet(r.totalBet);
    RedrawStacksAround(r.bets, id, n);
    // When the selected chip costs more than the money left, the largest affordable one is
    // selected. Placing $25 out of $30 leaves $5, so the selection moves to the $5 chip. With less
    // than $5 it falls to index 0.
    if (SelectedChip() > r.money) {
        int index = 0;
        for (int i = 4; i > 0; --i)
            if (L::kChipValues[i] <= r.money) {
                index = i;
                break;
            }
        SelectChip(index);
    }
}

void RouletteTable::TakeChip(int id)
{
    if (!record || !IsBetSpot(id))
        return;
    RouletteClientRecord& r = *record;
    const int32_t bet = r.bets[static_cast<std::size_t>(id)];
    if (bet <= 0)
        return;
    // At most the whole bet comes back: with the $25 chip selected, a $7 bet returns $7; with the
    // $5 chip it returns $5 and leaves $2.
    const int32_t take = std::min<int32_t>(bet, SelectedChip());
    const int n = EraseStack(r.bets, id);
    r.bets[static_cast<std::size_t>(id)] -= take;
    r.money += take;
    r.totalBet -= take;
    ShowMoney(r.money);
    ShowTotalBet(r.totalBet);
    RedrawStacksAround(r.bets, id, n);
}

// The press plays the sound and the release moves the chip, left to place and right to take.
// Nothing on the layout reacts once betting is closed.
void RouletteTable::SpotMouse(int id, win::UINT message)
{
    if (!record || !BettingOpen())
        return;
    switch (message) {
    case win::WM_MOUSEMOVE:
        hovered = id;
        break;
    case win::WM_LBUTTONDOWN:
        if (record->money > 0)
            PlayEffect("../wav/chip.wav");
        break;
    case win::WM_LBUTTONUP:
        PlaceChip(id);
        break;
    case win::WM_RBUTTONDOWN:
        if (record->bets[static_cast<std::size_t>(id)] > 0)
            PlayEffect("../wav/chip.wav");
        break;
    case win::WM_RBUTTONUP:
        TakeChip(id);
        break;
    default:
        break;
    }
}

void RouletteTable::OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
{
    int value = 0;
    if (forcedButton == -1) {
        // The hit map is relative to the table's origin. A negative lookup becomes 0, which stands
        // for no button and no spot.
        value = std::max(0, HitMapLookup(hitMap, x - origin.x, y - origin.y));
    } else {
        value = forcedButton;
        // With a forced button, message holds a press kind, not a window message. The press is
        // sent here, and the code below then handles the release, so one call makes a full click.
        const bool right = message == kPressRight;
        ButtonMouse(buttons->InTable(value) ? value : 0, right ? win::WM_RBUTTONDOWN : win::WM_LBUTTONDOWN,
                    0);
        message = right ? win::WM_RBUTTONUP : win::WM_LBUTTONUP;
    }
    // A mouse button counts as a key press too, so a click sets the same flag as OnKey.
    if (message != win::WM_MOUSEMOVE)
        keyPressed = true;
    // Spots and buttons share one number range in the hit map, and the spots are tested first.
    if (IsBetSpot(value)) {
        buttons->SetRowUnderMouse(0);
        SpotMouse(value, message);
        lastOver = value;
        return;
    }
    const int row = buttons->InTable(value) ? value : 0;
    buttons->SetRowUnderMouse(row);
    ButtonMouse(row, message, flags);
    // Updated after ButtonMouse, which compares the row with the previous one to see whether the
    // pointer has just entered it.
    lastOver = row;
}

// Returns true when the key has been used up here and false when the shell should handle it.
bool RouletteTable::OnKey(win::UINT message, win::WPARAM key, win::LPARAM)
{
    if (message == win::WM_KEYUP) {
        if (key == win::VK_SPACE)
            PlayEffect("../wav/chip.wav");
        return key == win::VK_SPACE;
    }
    if (message != win::WM_KEYDOWN)
        return false;
    keyPressed = true;
    if (key == win::VK_RETURN) {
        if (buttons->IsEnabled(L::kRowSpin))
            Spin();
        return true;
    }
    if (key == win::VK_SPACE) {
        // The flag is set even when the re-bet below cannot happen. The test uses the money left
        // without the chips now on the table.
        rebet = true;
        if (record && BettingOpen() && record->lastTotal <= record->money)
            RepeatLastBets();
        return true;
    }
    // Esc goes on to the shell, which asks to leave.
    return false;
}

} // namespace lumbra::ro
