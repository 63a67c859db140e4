// The cashier window's view: the menu's buttons (found by their rectangles, there is no
// hit map), the deposit/withdrawal choice, the user and balance fields, the message panel
// and the wait animation, drawn into the 400x259 back buffer. It is the client's
// CashierView; what lies outside the picture (boxes, sounds, the two modal dialogs, the
// close request) comes through WindowOutside, so the view runs headless in tests.
#pragma once

#include <functional>
#include <span>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/CashierState.h"
#include "lumbra/Cash/CashierView.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Buttons.h"
#include "lumbra/framework/Dib.h"
#include "platform/kernel/types.h"

namespace lumbra::cash {

inline constexpr const char* kButtonSound = "../wav/button.wav";
inline constexpr const char* kViewLogRefusal = "You can only view the account log when playing online.";

struct WindowOutside {
    // A box with OK, set-foreground, no icon.
    std::function<void(const char* text, const char* title)> box;
    // Plays a wave file when the sound effects are on.
    std::function<void(const char* file)> playSound;
    std::function<void()> postClose;
    std::function<int(int mode)> orderDialog;
    std::function<void(MessageChannel& channel)> accountLog;
};

class CashierWindowView : public CashierView {
public:
    // The rows (12, `CashierButtonTable`) stay the caller's.
    CashierWindowView(CashierState& cashier, std::span<ButtonRow> rows, WindowOutside outside);

    // Where the view draws: the buffer, the sheet, its font (key read) and the buttons'
    // key colour (a palette index). The hand cursor over an enabled row.
    void Attach(BackBuffer* buffer, const Dib* sheet, const BitmapFont* font, int buttonKey);
    void SetHandCursor(win::HCURSOR hand) { buttons_.SetHandCursor(hand); }
    void SetClient(CashierClient* client) { client_ = client; }
    // The picture's place in the window's client area.
    void SetOrigin(win::POINT origin) { origin_ = origin; }

    // The first enabled row whose rectangle, edges included, holds the picture point; 0
    // when none does.
    int HitButton(int x, int y) const;
    // The mouse over the window (window coordinates) with forcedRow -1, or a press of
    // forcedRow (from the keys), taken as a left-button release of an enabled row.
    void OnTableMouse(int x, int y, win::UINT message, win::WPARAM keys, int forcedRow);
    void SetButtonCursor() { buttons_.SetButtonCursor(); }
    Buttons& Table() { return buttons_; }
    int PressedRow() const { return pressed_; }

    // Frames of the wait animation drawn so far (tests follow the rhythm by it).
    int FramesDrawn() const { return framesDrawn_; }

    // CashierView.
    void ClearButtonFlags() override;
    void EnableButton(int row) override;
    void DrawButtons() override;
    int WaitAnimation(int mode, int value) override;
    void ShowPanel(const char* title, const char* text) override;
    void DrawText(int x, int y, const char* text) override;
    void RestoreBackground() override;
    void ShowUserAndBalance(double balance) override;
    int SelectTransferKind(int kind, int redraw) override;
    int MessageBox(const char* text, const char* title) override;
    int OrderDialog(int mode) override;
    void AccountLogDialog(MessageChannel& channel) override;

private:
    void DrawRow(int row, int state);
    void Action(int row);
    int32_t FontKey() const { return font_->key | kKeyFlag; }

    CashierState& cashier_;
    Buttons buttons_;
    WindowOutside outside_;
    CashierClient* client_ = nullptr;
    BackBuffer* buffer_ = nullptr;
    const Dib* sheet_ = nullptr;
    const BitmapFont* font_ = nullptr;
    int buttonKey_ = 0;
    win::POINT origin_{0, 0};
    int pressed_ = 0;
    int kind_ = 0; // none chosen yet
    // The wait animation.
    bool active_ = false;
    int frameCounter_ = 0;
    int frame_ = 0;
    int subCounter_ = 0;
    int countdown_ = 0;
    int framesDrawn_ = 0;
};

// The palette entry of the picture nearest to black (the wait screen's fill).
int NearestBlack(const Dib& picture);

} // namespace lumbra::cash
