// The cashier's window and order dialog as a test reads and drives them: the menu's fields
// and the wait screen's panel read off screenshots in the cashier's own font over its own
// sheet, the buttons clicked by their rectangles, the dialog's edits filled by a player's
// clicks and keys. The fixture gives the way to run an automation call while the clocks
// move on, and the pause between two looks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/Cash/layout.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"
#include "platform/desktop/automation.h"
#include "platform/gdi/screenshot.h"
#include "tests/e2e/screen_checks.h"

namespace e2e {

class CashierScreen {
public:
    using Drive = std::function<bool(const std::function<bool(win::desk::Automation&)>&)>;

    // The cashier's Data.bmp of the run-time tree.
    CashierScreen(const std::string& sheetFile, Drive drive, std::function<void()> pause);

    bool Loaded() const { return !sheet_.Empty(); }
    void SetWindow(win::HWND cashier) { cashier_ = cashier; }
    win::HWND Window() const { return cashier_; }

    bool Shot(win::Surface& shot);
    // Looks until pred holds (pausing between looks); false after `tries`.
    bool UntilShot(const std::function<bool(const win::Surface&)>& pred, int tries = 40);
    bool ClickRow(int row);
    // A menu field (over the window picture) or a wait-screen field (over the panel)
    // shows the text exactly as the cashier draws it.
    bool Shows(const win::Surface& shot, const std::string& text, int x, int y, int w, int h,
               bool onPanel = false) const;
    bool NameAndBalanceShow(const std::string& name, const std::string& balance);
    // The row's enabled look stands at its place: the cashier draws it once the row takes
    // clicks again (a click before that is lost, as a player's would be).
    bool RowEnabled(const win::Surface& shot, int row) const;
    bool ContinueOffered(const win::Surface& shot) const { return RowEnabled(shot, 9); }
    // The result panel: the title centred and the text's lines after its first two (empty)
    // ones, and Continue offered.
    bool ResultShows(const std::string& title, const std::string& text);

    // The dialog's edit: clicked, emptied, typed into, until it holds the text.
    bool Fill(win::desk::Automation& a, win::HWND dialog, int id, const std::string& text);
    // Several edits; filled again until every one holds its text (typing that went to the
    // edit before may have spoilt it).
    bool FillAll(win::desk::Automation& a, win::HWND dialog,
                 const std::vector<std::pair<int, std::string>>& edits);
    bool ClickControl(win::desk::Automation& a, win::HWND dialog, int id);
    static std::optional<std::string> ControlText(win::desk::Automation& a, win::HWND dialog, int id);

    const lumbra::BitmapFont& Font() const { return font_; }

private:
    lumbra::Dib sheet_, panel_;
    lumbra::BitmapFont font_;
    Drive drive_;
    std::function<void()> pause_;
    win::HWND cashier_ = nullptr;
    win::POINT origin_{0, 0};
};

} // namespace e2e
