// A program's button table at run time: the rows, their drawing into the back buffer, the
// enabled flags the game switches, and the cursor over the row under the mouse.
//
// The flag operations (EnableButton, DisableGameButtons, DisableChipButtons) change no
// looks: those follow at the next DrawButtons or DrawButton.
#pragma once

#include <span>

#include "lumbra/framework/ButtonTable.h"
#include "platform/kernel/types.h"

namespace lumbra {

class BackBuffer;
class Dib;

class Buttons {
public:
    Buttons() = default;
    // rows[0] is the "no button" row; the table stays the caller's.
    explicit Buttons(std::span<ButtonRow> rows) : rows_(rows) {}

    void SetTable(std::span<ButtonRow> rows) { rows_ = rows; }
    // Where DrawButtons draws, and from which sheet.
    void Attach(BackBuffer* buffer, const Dib* sheet)
    {
        buffer_ = buffer;
        sheet_ = sheet;
    }
    // The sheet's sprite key colour (a palette index), used for keyed rows.
    void SetSpriteKey(int key) { spriteKey_ = key; }
    // The program's hand cursor over an enabled button (the arrow elsewhere).
    void SetHandCursor(win::HCURSOR hand) { hand_ = hand; }

    int Rows() const { return static_cast<int>(rows_.size()); }
    ButtonRow& Row(int index) { return rows_[static_cast<std::size_t>(index)]; }
    const ButtonRow& Row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    bool InTable(int index) const { return index >= 0 && index < Rows(); }
    bool IsEnabled(int index) const
    {
        return InTable(index) && rows_[static_cast<std::size_t>(index)][kBtnEnabled] == 1;
    }

    // The row under the mouse, kept by the game's mouse handling (0: none).
    void SetRowUnderMouse(int row) { underMouse_ = row; }
    int RowUnderMouse() const { return underMouse_; }

    // Draws the row's look for state 0 disabled, 1 enabled, 2 pressed: nothing outside the
    // table, for a hot spot, or when that state is already shown. A look of -1 erases the
    // button's rectangle instead.
    void DrawButton(const Dib* sheet, int index, int state);
    // Every row as its enabled flag says, then SetButtonCursor.
    void DrawButtons();
    void EnableButton(int index);
    void DisableButton(int index);
    // Rows 9 to the last.
    void DisableGameButtons();
    // Rows 4 to 8, the money buttons.
    void DisableChipButtons();
    // The money buttons as a balance shows them: all disabled, then, when `open`, each
    // chip ($1, $5, $25, $100, $500) the amount covers enabled.
    void EnableChipsFor(double amount, bool open);
    void SetButtonCursor();

private:
    std::span<ButtonRow> rows_;
    BackBuffer* buffer_ = nullptr;
    const Dib* sheet_ = nullptr;
    int spriteKey_ = 0;
    win::HCURSOR hand_ = nullptr;
    int underMouse_ = 0;
};

} // namespace lumbra
