// The part of a card table (Black Jack, Caribbean Poker, Pai Gow) that is the same in each:
// the pieces it is attached to, its own button rows for tests and the module screen's
// once it exists, the pressed and hovered rows, the button looks, the sounds and forced
// presses, and the ClientHost calls that only switch buttons. A game's table derives from
// CardTable<its ClientHost, its client record, its TableAnimation, its row count> and adds
// its mouse handling, chips and bets.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/StatusLine.h"
#include "lumbra/framework/TableServices.h"
#include "platform/kernel/types.h"
#include "platform/win/user_constants.h"

namespace lumbra {

class Dib;

// The chip a right click takes off a bet's stack: the smallest chip of which the whole
// bet is not a multiple of the next larger one ($1 off 131, $5 off 130, $500 off 1000).
inline int TopChip(double bet)
{
    const long n = static_cast<long>(bet);
    if (n % 5 != 0)
        return 1;
    if (n % 25 != 0)
        return 5;
    if (n % 100 != 0)
        return 25;
    if (n % 500 != 0)
        return 100;
    return 500;
}

// The arithmetic of a bet built from chips, the same at the tables that bet one amount.
struct ChipBet {
    // A chip of `value` onto the bet (above 0) or off it (below 0). Adding needs money -
    // bet to cover the chip and stops at the maximum's whole part; taking away needs a bet
    // above 0 and takes at most the bet's whole part. False when the chip is refused.
    static bool Change(double& bet, double money, double maxBet, int value)
    {
        if (value > 0) {
            if (money - bet < value)
                return false;
            double add = value;
            if (bet + add > maxBet)
                add = std::floor(maxBet - bet);
            bet += add;
            return true;
        }
        if (value == 0 || bet <= 0)
            return false;
        double take = -value;
        if (bet <= take)
            take = std::floor(bet);
        bet -= take;
        return true;
    }
    // The last bet again, or the whole money when it is less.
    static double Repeated(double lastBet, double money) { return money >= lastBet ? lastBet : money; }
    // Whether repeating the last bet (not 0) would change the bet.
    static bool CanRepeat(double bet, double lastBet, double money)
    {
        return lastBet != 0 && bet != lastBet && (lastBet <= money || bet != money);
    }
    // Rows 4 to 8 add (refused at the maximum), -4 to -8 take away (refused at 0).
    static bool CanChange(int row, double bet, double maxBet)
    {
        if (row >= kFirstChipRow && row <= kLastChipRow)
            return bet < maxBet;
        if (row <= -kFirstChipRow && row >= -kLastChipRow)
            return bet > 0;
        return true;
    }
};

template <class Host, class Record, class Animation, std::size_t N>
class CardTable : public TableServices<Host> {
public:
    // The pieces that exist once the module is set up; each may stay null in tests.
    void Attach(Record* r, Animation* d, StatusLine* s, Playback* p, const HitMap* map)
    {
        record = r;
        drawing = d;
        this->statusLine = s;
        this->playback = p;
        hitMap = map;
    }
    // Clicks reach the client only while the module runs.
    void SetRunning(bool on) { running = on; }
    // The sheet the button looks are cut from.
    void SetSheet(const Dib* s) { sheet = s; }
    // The table's top-left corner in the window (the hit map is in table coordinates).
    void SetOrigin(int x, int y) { origin = {x, y}; }

    // Mouse over the table; forcedButton -1 looks the row up in the hit map, anything else
    // is a recorded or keyboard press of that row (message kPressLeft or kPressRight).
    virtual void OnTableMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton) = 0;

    Buttons& GetButtons() { return *buttons; }
    // Works on another Buttons over the same rows (the module screen's) from now on.
    void UseButtons(Buttons& other) { buttons = &other; }
    std::array<ButtonRow, N>& Rows() { return rows; }
    // The last tip handed to the status line.
    const std::string& Tip() const { return tip; }

    // ClientHost
    void DisableGameButtons() override { buttons->DisableGameButtons(); }
    void EnableButton(int row) override { buttons->EnableButton(row); }
    void DrawButtons() override { buttons->DrawButtons(); }
    bool NewGameButtonOption() override { return game.newGameButton == 1; }

protected:
    CardTable(GameCfg& game, TableOutside outside, const char* serverTag,
              const std::array<ButtonRow, N>& start)
        : TableServices<Host>(std::move(outside), serverTag), game(game), rows(start), ownButtons(rows)
    {
    }

    void Draw(int row, int look) { buttons->DrawButton(sheet, row, look); }
    // The row's enabled or disabled look.
    void DrawInState(int row)
    {
        if (buttons->InTable(row))
            Draw(row, buttons->IsEnabled(row) ? kButtonEnabled : kButtonDisabled);
    }
    void Effect(const char* file) { this->PlayWave(file, 0, kWaveEffect); }
    // Through the shell (held back while a replay runs), or at once without one.
    void Press(int row)
    {
        if (this->outside.pressButton)
            this->outside.pressButton(row);
        else
            OnTableMouse(0, 0, kPressLeft, 0, row);
    }
    // The money field and the chips the amount covers while `open`; without a status line
    // (tests) the chip rows still follow it.
    void ShowMoneyAndChips(double amount, bool open)
    {
        if (this->statusLine) {
            this->statusLine->ShowMoney(amount, open);
            return;
        }
        buttons->EnableChipsFor(amount, open);
        buttons->DrawButtons();
    }
    // The mouse over a table whose rows come from the hit map (Caribbean Poker, Pai Gow):
    // the pressed look follows the mouse (a row switched off meanwhile looks disabled), the
    // tip of an enabled row the mouse comes to, a press's sound, and the click of a row
    // pressed and released on it through the game's hooks below; left clicks go to the
    // button log unless the game leaves them out, right clicks never. Any left release
    // ends the pause while the new-game switch is off. A forced row is a whole click of
    // that side (message kPressLeft or kPressRight).
    void HandleMouse(int x, int y, win::UINT message, win::WPARAM flags, int forcedButton)
    {
        int button = 0;
        if (forcedButton == -1)
            button = HitMapLookup(hitMap, x - origin.x, y - origin.y);
        else
            button = forcedButton;
        button = buttons->InTable(button) ? SharedPlace(button) : 0;
        if (forcedButton != -1) {
            if (message == kPressRight) {
                rightPressed = button;
                message = win::WM_RBUTTONUP;
            } else {
                leftPressed = button;
                message = win::WM_LBUTTONUP;
            }
        }
        buttons->SetRowUnderMouse(button);
        const bool enabled = buttons->IsEnabled(button);
        switch (message) {
        case win::WM_MOUSEMOVE:
            if (leftPressed > 0)
                Draw(leftPressed, !buttons->IsEnabled(leftPressed)                    ? kButtonDisabled
                                  : button == leftPressed && flags == win::MK_LBUTTON ? kButtonPressed
                                                                                      : kButtonEnabled);
            if (enabled && button != lastOver)
                ShowTip(TipOf(button));
            lastOver = button;
            break;
        case win::WM_LBUTTONDOWN:
            leftPressed = enabled ? button : 0;
            if (enabled) {
                Draw(button, kButtonPressed);
                PressSound(button, false);
            }
            break;
        case win::WM_LBUTTONUP:
            if (game.newGameButton == 0 && record)
                record->continueFlag = 1;
            if (button == leftPressed && enabled) {
                buttons->Row(button)[kBtnClicked] = kPressLeft;
                if (button != 0 && Logged(button) && this->playback)
                    this->playback->btnLogClient.AddButton(button, record ? record->stepCounter : 0);
                LeftClick(button);
            }
            if (leftPressed > 0)
                DrawInState(leftPressed);
            leftPressed = 0;
            break;
        case win::WM_RBUTTONDOWN:
            if (!enabled)
                break;
            rightPressed = button;
            Draw(button, kButtonPressed);
            PressSound(button, true);
            break;
        case win::WM_RBUTTONUP:
            if (button == rightPressed && enabled) {
                buttons->Row(button)[kBtnClicked] = kPressRight;
                RightClick(button);
            }
            if (rightPressed > 0)
                DrawInState(rightPressed);
            rightPressed = 0;
            break;
        default:
            break;
        }
    }
    // The shell's standard table keys (shell/TableKeys.h) wired to this table: its rows'
    // flags, its presses, the new-game switch and request, WM_CLOSE and `repeat`.
    template <class Keys>
    void WireKeys(Keys& keys, int newGameRow, int dealRow, int optionsRow, std::function<void()> repeat)
    {
        keys.newGameRow = newGameRow;
        keys.dealRow = dealRow;
        keys.optionsRow = optionsRow;
        keys.isEnabled = [this](int row) { return buttons->IsEnabled(row); };
        keys.press = [this](int row) { Press(row); };
        keys.newGameOption = [this] { return game.newGameButton == 1; };
        keys.requestNewGame = [this] {
            if (record)
                record->continueFlag = 1;
        };
        keys.postClose = [this] {
            this->outside.PostClose();
        };
        keys.repeatLastBet = std::move(repeat);
    }
    // HandleMouse's hooks: the row standing in another's place (New game over a row it
    // covers), the tip, the press's sound, whether a left click is logged, the clicks.
    virtual int SharedPlace(int row) const { return row; }
    virtual const char* TipOf(int) const { return nullptr; }
    virtual void PressSound(int, bool) {}
    virtual bool Logged(int) const { return true; }
    virtual void LeftClick(int) {}
    virtual void RightClick(int) {}

    // A chip of `value` onto `bet` or off it (ChipBet::Change); `changed` redraws the stack
    // and the money, and Deal (`dealRow`) opens once the bet reaches the minimum and
    // closes when chips taken away bring it below.
    template <class Changed>
    void ChipOntoBet(double& bet, double money, double minBet, double maxBet, int value, int dealRow,
                     Changed changed)
    {
        if (!ChipBet::Change(bet, money, maxBet, value))
            return;
        changed();
        const bool dealOpen = bet >= minBet;
        if (value > 0 && dealOpen)
            buttons->EnableButton(dealRow);
        else if (value < 0 && !dealOpen)
            buttons->DisableButton(dealRow);
        else
            return;
        DrawInState(dealRow);
    }
    // The last bet (not 0) again, or the whole money when it is less; Deal as above.
    template <class Changed>
    void RepeatBet(double& bet, double lastBet, double money, double minBet, int dealRow, Changed changed)
    {
        if (lastBet == 0)
            return;
        bet = ChipBet::Repeated(lastBet, money);
        changed();
        if (bet >= minBet) {
            buttons->EnableButton(dealRow);
            DrawInState(dealRow);
        }
    }
    // Shows the tip of an enabled row the mouse has come to, once per row.
    void ShowTip(const char* text)
    {
        if (!text)
            return;
        tip = text;
        if (this->statusLine)
            this->statusLine->PrintStatusMsg("%s", text);
    }

    GameCfg& game;
    std::array<ButtonRow, N> rows;
    Buttons ownButtons;
    Buttons* buttons = &ownButtons;
    Record* record = nullptr;
    Animation* drawing = nullptr;
    const HitMap* hitMap = nullptr;
    const Dib* sheet = nullptr;
    win::POINT origin{0, 0};
    bool running = true;
    int leftPressed = 0;
    int rightPressed = 0;
    int lastOver = 0;
    std::string tip;
};

} // namespace lumbra
