/*
 * Draws the cashier's window and turns mouse and key presses into requests to the client.
 * OnTableMouse follows a press from button down to release and hands a completed click to Action,
 * which sets a key flag on the client, changes the transfer kind or calls one of the outside
 * hooks. The drawing methods share the buffer, sheet and font given to Attach, and skip their
 * painting while there is no buffer. The chosen kind is state of its own: it picks the explanation
 * shown and what Confirm asks for.
 */
#include "lumbra/Cash/Window.h"

#include <climits>

#include "lumbra/Cash/Format.h"
#include "lumbra/Cash/layout.h"
#include "platform/win/user.h"

namespace lumbra::cash {

namespace L = layout;

namespace {

// The explanation of the chosen transfer kind, by kind and mode.
const char* const kDepositOnline =
    "This will allow you to choose from\nseveral different ways of transfering\nmoney "
    "to your casino account.\n(Via creditcard, wire transfer, bank\ndrafts etc).";
const char* const kDepositOffline =
    "You are playing in local mode and\nthe deposited amount will be added\nto your "
    "local play-for-fun account.\n\nNo real money transfers will be made.";
const char* const kWithdrawOnline =
    "This will allow you to withdraw money\nfrom your casino account, and you "
    "can\nspecify how the money will be sent.\n(Via Wire transfer or bank draft).\n";
const char* const kWithdrawOffline =
    "You are playing in local mode and\nthe withdrawn amount will be "
    "decresed\nfrom your local play-for-fun account.\n\nNo real money transfers "
    "will be made.\n";

// Ticks before the first frame of the wait animation, and ticks between frames.
constexpr int kFirstFrameTick = 17;
constexpr int kTicksPerFrame = 4;
// Row 10 has no use; like Continue it is never drawn disabled.
constexpr int kRowNeverDrawnOff = 10;

// A row without an area (0 and 1) holds no point.
bool Holds(const ButtonRow& r, int x, int y)
{
    // Both edges count: a row at x 10 with width 50 holds 10 to 60. Where two rows share an edge,
    // HitButton takes the lower row number.
    return r[kBtnWidth] > 0 && r[kBtnHeight] > 0 && x >= r[kBtnX] && x <= r[kBtnX] + r[kBtnWidth] &&
           y >= r[kBtnY] && y <= r[kBtnY] + r[kBtnHeight];
}

} // namespace

// Finds the palette index of the darkest colour by the sum of the squared parts, so (10, 0, 0)
// with 100 beats (6, 6, 6) with 108. On a tie the lowest index stays. A colour count of 0 means a
// full palette of 256.
int NearestBlack(const Dib& picture)
{
    const int colours = picture.ColorsUsed() ? static_cast<int>(picture.ColorsUsed()) : 256;
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < colours && i < 256; ++i) {
        const win::RGBQUAD c = picture.Color(i);
        const long d =
            long{c.rgbRed} * c.rgbRed + long{c.rgbGreen} * c.rgbGreen + long{c.rgbBlue} * c.rgbBlue;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

CashierWindowView::CashierWindowView(CashierState& cashier, std::span<ButtonRow> rows, WindowOutside outside)
    : cashier_(cashier), buttons_(rows), outside_(std::move(outside))
{
}

// Called from the screen's remap hook, so it can come more than once. The button table must get
// the same buffer, sheet and key as the view, since both draw into one picture.
void CashierWindowView::Attach(BackBuffer* buffer, const Dib* sheet, const BitmapFont* font, int buttonKey)
{
    buffer_ = buffer;
    sheet_ = sheet;
    font_ = font;
    buttonKey_ = buttonKey;
    buttons_.Attach(buffer, sheet);
    buttons_.SetSpriteKey(buttonKey);
}

// Takes coordinates relative to the picture, not the window. Disabled rows are passed over, and 0
// means no button, so row 0 cannot be a button of its own.
int CashierWindowView::HitButton(int x, int y) const
{
    for (int i = 0; i < buttons_.Rows(); ++i)
        if (buttons_.IsEnabled(i) && Holds(buttons_.Row(i), x, y))
            return i;
    return 0;
}

void CashierWindowView::DrawRow(int row, int state)
{
    if (!buttons_.InTable(row))
        return;
    // Continue's disabled look lies on the panel: the row only records it.
    if (state == kButtonDisabled && (row == kButtonContinue || row == kRowNeverDrawnOff)) {
        // Recorded although nothing is painted, so the row's shown state still follows its real
        // state.
        buttons_.Row(row)[kBtnShown] = kButtonDisabled;
        return;
    }
    buttons_.DrawButton(sheet_, row, state);
}

void CashierWindowView::OnTableMouse(int x, int y, win::UINT message, win::WPARAM keys, int forcedRow)
{
    int row = 0;
    if (forcedRow >= 0) {
        // A key's press: a whole click of an enabled row, without a sound.
        row = forcedRow;
        // With pressed_ set to the same row, the release below sees press and release on one
        // button. Its IsEnabled test still holds back a disabled row.
        pressed_ = forcedRow;
        message = win::WM_LBUTTONUP;
    } else {
        row = HitButton(x - origin_.x, y - origin_.y);
        buttons_.SetRowUnderMouse(row);
    }
    switch (message) {
    case win::WM_MOUSEMOVE:
        // While the mouse button is held, the pressed row pops up when the pointer leaves it and
        // goes down again when it returns. pressed_ stays, so coming back before the release still
        // makes a click.
        if (buttons_.IsEnabled(pressed_))
            DrawRow(pressed_, row == pressed_ && (keys & win::MK_LBUTTON) ? kButtonPressed : kButtonEnabled);
        else
            DrawRow(pressed_, kButtonDisabled);
        break;
    case win::WM_LBUTTONDOWN:
        if (row != 0 && buttons_.IsEnabled(row)) {
            pressed_ = row;
            DrawRow(row, kButtonPressed);
            if (row != L::kRowNoSound && outside_.playSound)
                outside_.playSound(kButtonSound);
        } else {
            // Forgets an earlier press, so a release that follows a press on empty ground starts
            // no action.
            pressed_ = 0;
        }
        break;
    case win::WM_LBUTTONUP: {
        const int was = pressed_;
        // A click counts only when press and release hit the same enabled row; sliding off before
        // the release cancels it.
        if (row != 0 && row == was && buttons_.IsEnabled(row)) {
            buttons_.Row(row)[kBtnClicked] = static_cast<int32_t>(kPressLeft);
            Action(row);
        }
        // The enabled state is asked after Action, so a row that the action has disabled gets its
        // disabled look. The copy in was keeps the row known whatever happens to pressed_
        // meanwhile.
        DrawRow(was, buttons_.IsEnabled(was) ? kButtonEnabled : kButtonDisabled);
        pressed_ = 0;
        break;
    }
    default: // the right button does nothing
        break;
    }
}

void CashierWindowView::Action(int row)
{
    switch (row) {
    case kButtonViewLog:
        // Local play has no log to ask for: the player gets a refusal box and the client no flag.
        if (cashier_.mode == kModeOffline) {
            if (outside_.box)
                outside_.box(kViewLogRefusal, "View log");
        } else if (client_) {
            SetKeyFlag(*client_, 'V');
        }
        break;
    case kButtonDeposit:
    case kButtonWithdraw:
        // The row number is passed on as the transfer kind, so the Deposit and Withdraw rows must
        // keep the same values as kKindDeposit and kKindWithdraw.
        SelectTransferKind(row, 0);
        break;
    case kButtonConfirm:
        // Confirm sends what SelectTransferKind chose last, 'D' for a deposit, else 'W'. Start-up
        // selects the deposit kind once the client exists, so there is a choice before the first
        // click.
        if (client_)
            SetKeyFlag(*client_, kind_ == kKindDeposit ? 'D' : 'W');
        break;
    case kButtonLeave:
        if (outside_.postClose)
            outside_.postClose();
        break;
    case kButtonContinue:
        if (client_)
            SetKeyFlag(*client_, 'M');
        break;
    default:
        break;
    }
}

void CashierWindowView::ClearButtonFlags()
{
    for (int i = 0; i < buttons_.Rows(); ++i)
        buttons_.DisableButton(i);
}

void CashierWindowView::EnableButton(int row)
{
    buttons_.EnableButton(row);
}

// Each look comes from the row's enabled flag, so the flags have to be set before this call. The
// cursor is set again at the end because the row under a resting mouse may have changed its state.
void CashierWindowView::DrawButtons()
{
    for (int i = 0; i < buttons_.Rows(); ++i)
        DrawRow(i, buttons_.IsEnabled(i) ? kButtonEnabled : kButtonDisabled);
    buttons_.SetButtonCursor();
}

// One entry for the wait animation and the panel's countdown, chosen by mode. Only kWaitCountdown
// returns a reading; the other modes return 1. The shell's status line hook supplies the ticks.
int CashierWindowView::WaitAnimation(int mode, int value)
{
    switch (mode) {
    case kWaitStart:
        if (buffer_) {
            buffer_->FillRect(0, 0, L::kPictureW, L::kPictureH, NearestBlack(*sheet_));
            buffer_->DrawBackground(L::kPanelAt.x, L::kPanelAt.y, sheet_, L::kPanelSource.x,
                                    L::kPanelSource.y, L::kPanelW, L::kPanelH, kOpaque);
        }
        // Starting also clears a countdown that is still running. A value of 0 paints the panel
        // but leaves the animation off.
        frameCounter_ = frame_ = subCounter_ = countdown_ = 0;
        active_ = value != 0;
        return 1;
    case kWaitStop:
        active_ = false;
        if (buffer_)
            buffer_->DrawBackground(L::kAnimationRestore.x, L::kAnimationRestore.y, sheet_,
                                    L::kAnimationRestoreSource.x, L::kAnimationRestoreSource.y,
                                    L::kAnimationRestore.w, L::kAnimationRestore.h, kOpaque);
        return 1;
    case kWaitTick:
        ++frameCounter_;
        // Counts down whether or not the animation is active, and stops at 0.
        if (countdown_ > 0)
            --countdown_;
        // The tests run left to right, so subCounter_ starts counting only at tick 17. It reaches
        // 4 at tick 20, which draws the first frame; the next follow at ticks 24 and 28.
        if (active_ && frameCounter_ >= kFirstFrameTick && ++subCounter_ >= kTicksPerFrame) {
            const L::Point at = L::AnimationFrame(frame_);
            if (buffer_)
                buffer_->DrawBackground(L::kAnimationAt.x, L::kAnimationAt.y, sheet_, at.x, at.y,
                                        L::kAnimationSize, L::kAnimationSize, kOpaque);
            frame_ = (frame_ + 1) % L::kAnimationFrames;
            subCounter_ = 0;
            ++framesDrawn_;
        }
        return 1;
    case kWaitCountdown:
        return countdown_;
    case kWaitSetCountdown:
        countdown_ = value;
        return 1;
    default:
        return 1;
    }
}

void CashierWindowView::ShowPanel(const char* title, const char* text)
{
    if (buffer_) {
        // Puts the empty panel picture back first, or the new text would lie over the old.
        buffer_->DrawBackground(L::kPanelTextArea.x, L::kPanelTextArea.y, sheet_, L::kPanelTextSource.x,
                                L::kPanelTextSource.y, L::kPanelTextArea.w, L::kPanelTextArea.h, kOpaque);
        if (title && *title) {
            // Centres the title by half of the space left over: in a centring width of 200, a
            // title 60 wide would start 70 to the right of the text's edge.
            const int x =
                L::kPanelText.x + (L::kPanelTitleCentreWidth - BackBuffer::TextWidth(*font_, title)) / 2;
            buffer_->DrawWrappedText(sheet_, *font_, title, x, L::kPanelTitleY, L::kPanelWrapWidth,
                                     FontKey());
            buffer_->DrawWrappedText(sheet_, *font_, text, L::kPanelText.x, L::kPanelText.y,
                                     L::kPanelWrapWidth, FontKey());
        } else {
            buffer_->DrawWrappedText(sheet_, *font_, text, L::kPanelTextNoTitle.x, L::kPanelTextNoTitle.y,
                                     L::kPanelWrapWidth, FontKey());
        }
    }
    // Set even without a buffer, so code that waits for the countdown behaves the same when
    // nothing is drawn.
    countdown_ = kPanelCountdown;
}

void CashierWindowView::DrawText(int x, int y, const char* text)
{
    if (buffer_)
        buffer_->DrawText(sheet_, *font_, text, x, y, FontKey());
}

void CashierWindowView::RestoreBackground()
{
    if (buffer_)
        buffer_->EraseRect(0, 0, L::kPictureW, L::kPictureH);
    // Every look is gone with it: the next DrawButtons draws each row again.
    for (int i = 0; i < buttons_.Rows(); ++i)
        buttons_.Row(i)[kBtnShown] = kButtonNeverShown;
}

void CashierWindowView::ShowUserAndBalance(double balance)
{
    if (!buffer_)
        return;
    // A long name or sum stays in its field.
    for (const auto& [area, text] : {std::pair{L::kNameArea, std::string(cashier_.account.GetName())},
                                     std::pair{L::kBalanceArea, Format("$%.2f", balance)}}) {
        buffer_->EraseRect(area.x, area.y, area.w, area.h);
        // The clip lasts until the end of this pass, so the balance is not cut to the name's area.
        BackBuffer::ClipScope clip(*buffer_, area.x, area.y, area.w, area.h);
        buffer_->DrawText(sheet_, *font_, text.c_str(), area.x, area.y, FontKey());
    }
}

// Returns the current kind for kKindAsk and 1 otherwise, also for an unknown kind, which changes
// nothing.
int CashierWindowView::SelectTransferKind(int kind, int redraw)
{
    if (kind == kKindAsk)
        return kind_;
    if (kind != kKindDeposit && kind != kKindWithdraw)
        return 1;
    // After RestoreBackground the pressed button and the explanation are gone while kind_ is
    // unchanged, so showing the same kind again takes a nonzero redraw.
    if (kind == kind_ && !redraw)
        return 1;
    if (buffer_) {
        // Erases the pressed picture of the earlier choice, so the two kinds never look chosen
        // together.
        if (kind_ == kKindDeposit || kind_ == kKindWithdraw) {
            const ButtonRow& old = buttons_.Row(kind_);
            buffer_->EraseRect(old[kBtnX], old[kBtnY], old[kBtnWidth], old[kBtnHeight]);
        }
        const ButtonRow& r = buttons_.Row(kind);
        buffer_->DrawBackground(r[kBtnX], r[kBtnY], sheet_, r[kBtnPressedX], r[kBtnPressedY], r[kBtnWidth],
                                r[kBtnHeight], buttonKey_ | kKeyFlag);
        const L::Rect& area = L::kExplanationArea;
        buffer_->EraseRect(area.x, area.y, area.w, area.h);
        const bool offline = cashier_.mode == kModeOffline;
        const char* text = kind == kKindDeposit ? (offline ? kDepositOffline : kDepositOnline)
                                                : (offline ? kWithdrawOffline : kWithdrawOnline);
        buffer_->DrawText(sheet_, *font_, text, L::kExplanationText.x, L::kExplanationText.y, FontKey());
    }
    // Kept even without a buffer, as Confirm relies on it.
    kind_ = kind;
    return 1;
}

int CashierWindowView::MessageBox(const char* text, const char* title)
{
    if (outside_.box)
        outside_.box(text, title);
    return 1;
}

int CashierWindowView::OrderDialog(int mode)
{
    // Without a hook the caller gets kDialogFailed, the same value as for a dialog that failed,
    // and needs no test of its own.
    return outside_.orderDialog ? outside_.orderDialog(mode) : kDialogFailed;
}

void CashierWindowView::AccountLogDialog(MessageChannel& channel)
{
    if (outside_.accountLog)
        outside_.accountLog(channel);
}

} // namespace lumbra::cash
