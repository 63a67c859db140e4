/*
 * Turns each row's enabled flag into a picture in the back buffer. The flag methods write only the
 * table; DrawButtons later walks it and hands every row to DrawButton, which skips a look the
 * row's shown field already records. The cursor depends on the same flags, so DrawButtons and the
 * group disables set it again.
 */
#include "lumbra/framework/Buttons.h"

#include "lumbra/framework/BackBuffer.h"
#include "platform/win/user.h"

namespace lumbra {

void Buttons::DrawButton(const Dib* sheet, int index, int state)
{
    if (!InTable(index) || state < kButtonDisabled || state > kButtonPressed)
        return;
    ButtonRow& row = Row(index);
    if (row[kBtnKind] == kButtonHotSpot || row[kBtnShown] == state)
        return;
    // The looks are consecutive x, y pairs, so state 2 (pressed) reads fields 7 and 8.
    const int sx = row[kBtnDisabledX + 2 * state];
    const int sy = row[kBtnDisabledY + 2 * state];
    const int x = row[kBtnX], y = row[kBtnY], w = row[kBtnWidth], h = row[kBtnHeight];
    if (buffer_) {
        if (sx == -1 || sy == -1)
            buffer_->EraseRect(x, y, w, h);
        else if (row[kBtnKind] == kButtonOpaque)
            buffer_->DrawBackground(x, y, sheet, sx, sy, w, h, kOpaque);
        else if (row[kBtnKind] == kButtonKeyed)
            buffer_->DrawBackground(x, y, sheet, sx, sy, w, h, spriteKey_ | kKeyFlag);
    }
    // Recorded even without a buffer, so the same state asked for again draws nothing until this
    // field changes.
    row[kBtnShown] = state;
}

void Buttons::DrawButtons()
{
    for (int i = 0; i < Rows(); ++i)
        DrawButton(sheet_, i, Row(i)[kBtnEnabled] == 1 ? kButtonEnabled : kButtonDisabled);
    SetButtonCursor();
}

void Buttons::EnableButton(int index)
{
    if (InTable(index))
        Row(index)[kBtnEnabled] = 1;
}

void Buttons::DisableButton(int index)
{
    if (InTable(index))
        Row(index)[kBtnEnabled] = 0;
}

void Buttons::DisableGameButtons()
{
    for (int i = kFirstGameRow; i < Rows(); ++i)
        Row(i)[kBtnEnabled] = 0;
    SetButtonCursor();
}

void Buttons::DisableChipButtons()
{
    for (int i = kFirstChipRow; i <= kLastChipRow && i < Rows(); ++i)
        Row(i)[kBtnEnabled] = 0;
    SetButtonCursor();
}

void Buttons::EnableChipsFor(double amount, bool open)
{
    // Starting from all off drops chips a smaller amount no longer covers: 30 leaves rows 4 to 6
    // on.
    DisableChipButtons();
    if (!open)
        return;
    for (int i = 0; i < kChipCount; ++i)
        if (amount >= kTableChipValues[i])
            EnableButton(kFirstChipRow + i);
}

void Buttons::SetButtonCursor()
{
    if (hand_ && IsEnabled(underMouse_))
        win::SetCursor(hand_);
    else
        win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
}

} // namespace lumbra
