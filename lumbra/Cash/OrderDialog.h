// The order dialog (template 107): a tab per payment type, the chosen type's page drawn
// on the tab control with its controls made and destroyed as the tab changes, the
// summary panel on the left, and Ok, Help and Cancel. It fills the OrderForm and ends
// with 1 (an order confirmed), 0 (cancelled, or an instruction page) or -1 (not shown).
#pragma once

#include <functional>
#include <vector>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/CashierState.h"
#include "lumbra/framework/Dib.h"
#include "platform/kernel/types.h"
#include "platform/win/user.h"

namespace lumbra::cash {

// OrderTypePage's modes.
inline constexpr int kPageCreate = 0;
inline constexpr int kPageDestroy = 1;
inline constexpr int kPageRead = 2;
inline constexpr int kPageRedraw = 3;

inline constexpr const char* kDepositCaption = "DEPOSIT";
inline constexpr const char* kWithdrawCaption = "WITHDRAW";
inline constexpr const char* kLocalModeSuffix =
    " (You are playing in LOCAL MODE - No real money will be transfered)";

struct OrderDialogSetup {
    CashierState* cashier = nullptr;
    CashierClient* client = nullptr;
    const Dib* background = nullptr; // res\BGround.bmp
    win::HPALETTE palette = nullptr; // the cashier's
    std::function<void(win::HWND dialog)> help;
};

class OrderDialog {
public:
    // mode kDialogDeposit (types 0 to 4) or kDialogWithdraw (types 5 and 6).
    OrderDialog(OrderDialogSetup setup, int mode);
    ~OrderDialog();
    OrderDialog(const OrderDialog&) = delete;
    OrderDialog& operator=(const OrderDialog&) = delete;

    // Modal over the owner: 1, 0, or -1 when the dialog could not be made.
    int Run(win::HWND owner);

    win::HWND Window() const { return dialog_; }
    win::HWND Tabs() const { return tabs_; }
    // D (the tab control's display area) and P (the page) in dialog client coordinates.
    win::RECT DisplayArea() const { return display_; }
    win::RECT PageArea() const;

    // The current type's page: kPageCreate, kPageDestroy, kPageRead, kPageRedraw.
    void OrderTypePage(int mode);

    static win::INT_PTR OrderDlgProc(win::HWND dialog, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

private:
    win::INT_PTR Handle(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    static win::LRESULT TabPaintProc(win::HWND tab, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void Init();
    void End(int result);
    void Confirm();
    void RequestBoxClicked();
    int TypeOfTab() const;
    void Paint(win::HDC dc);
    void PaintOrderSummary(win::HDC dc);
    void RestorePanel();
    void DrawPageTexts();
    void CreateControls();
    void ReadBack();
    win::HWND Make(const char* cls, int id, win::DWORD style, win::POINT at, int w, int h, const char* text,
                   int limit = 0);
    bool Online() const { return setup_.cashier->mode != kModeOffline; }

    OrderDialogSetup setup_;
    int mode_;
    win::HWND dialog_ = nullptr;
    win::HWND tabs_ = nullptr;
    win::WNDPROC tabProc_ = nullptr;
    win::RECT display_{};
    std::vector<win::HWND> controls_;
    bool cardList_ = false; // the card type is a drop-down list
    win::HFONT tabFont_ = nullptr;
    win::HFONT bankListFont_ = nullptr;
};

} // namespace lumbra::cash
