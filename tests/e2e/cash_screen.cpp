/*
 * Drives a cashier window and its order dialog for tests, and judges what is on screen by
 * comparing screenshots with pictures built from the cashier's own sheet and font. Each successful
 * capture sets the origin that both the comparisons and the row clicks add to their layout
 * coordinates, so a look has to come before the first click. Window looks go through the stored
 * drive callback, with the pause callback between them, while the dialog helpers take an
 * automation object from the caller and work on listed controls.
 */
#include "tests/e2e/cash_screen.h"

#include <vector>

#include "platform/win/user.h"

namespace e2e {

namespace C = lumbra::cash::layout;

CashierScreen::CashierScreen(const std::string& sheetFile, Drive drive, std::function<void()> pause)
    : drive_(std::move(drive)), pause_(std::move(pause))
{
    sheet_.Load(sheetFile.c_str());
    // A second copy of the sheet, because the panel is drawn into it below while menu fields are
    // still compared with the untouched one.
    panel_.Load(sheetFile.c_str());
    font_ = lumbra::FontFromCells(C::kFont, C::kLineHeight);
    if (!sheet_.Empty()) {
        font_.key = lumbra::ReadFontKey(sheet_, font_);
        // The wait screen as a picture: the panel where the cashier draws it.
        sheet_.Blit(&panel_, C::kPanelAt.x, C::kPanelAt.y, C::kPanelSource.x, C::kPanelSource.y, C::kPanelW,
                    C::kPanelH, lumbra::kOpaque);
    }
}

bool CashierScreen::Shot(win::Surface& shot)
{
    std::vector<uint8_t> png;
    if (!drive_([&](win::desk::Automation& a) {
            png = a.Capture(cashier_);
            return !png.empty();
        }) ||
        !win::LoadPng(png, shot))
        return false;
    // The picture sits centred in the window: with a picture 640 wide, a shot 800 wide would give
    // an x origin of 80. The origin is replaced even when the size check below fails.
    origin_ = {(shot.width - C::kPictureW) / 2, (shot.height - C::kPictureH) / 2};
    return shot.width >= C::kPictureW && shot.height >= C::kPictureH;
}

bool CashierScreen::UntilShot(const std::function<bool(const win::Surface&)>& pred, int tries)
{
    win::Surface shot;
    for (int i = 0; i < tries; ++i) {
        // A failed capture uses up a try just like an unmet condition. With 40 tries and a pause
        // that moves the clocks by 100 ms, the wait covers about 4000 ms of clock time.
        if (Shot(shot) && pred(shot))
            return true;
        pause_();
    }
    return false;
}

bool CashierScreen::ClickRow(int row)
{
    // The row is an unchecked index into the button table. True only means the click was
    // delivered, so wait for RowEnabled first where the row may still be disabled.
    const lumbra::ButtonRow& r = C::kButtons[static_cast<std::size_t>(row)];
    const int x = origin_.x + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
    const int y = origin_.y + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
    return drive_([&](win::desk::Automation& a) { return a.Click(cashier_, x, y); });
}

bool CashierScreen::Shows(const win::Surface& shot, const std::string& text, int x, int y, int w, int h,
                          bool onPanel) const
{
    // Text has to match completely, while a button's look in RowEnabled passes above 0.95.
    return TextShare(shot, origin_, onPanel ? panel_ : sheet_, font_, text, x, y, w, h) == 1.0;
}

bool CashierScreen::NameAndBalanceShow(const std::string& name, const std::string& balance)
{
    return UntilShot([&](const win::Surface& s) {
        return Shows(s, name, C::kNameArea.x, C::kNameArea.y, C::kNameArea.w, C::kNameArea.h) &&
               Shows(s, balance, C::kBalanceArea.x, C::kBalanceArea.y, C::kBalanceArea.w, C::kBalanceArea.h);
    });
}

bool CashierScreen::RowEnabled(const win::Surface& s, int row) const
{
    const lumbra::ButtonRow& r = C::kButtons[static_cast<std::size_t>(row)];
    return SheetShare(s, origin_, sheet_, r[lumbra::kBtnEnabledX], r[lumbra::kBtnEnabledY],
                      r[lumbra::kBtnWidth], r[lumbra::kBtnHeight], r[lumbra::kBtnX], r[lumbra::kBtnY]) > 0.95;
}

bool CashierScreen::ResultShows(const std::string& title, const std::string& text)
{
    const int titleWidth = lumbra::BackBuffer::TextWidth(font_, title.c_str());
    const int titleX = C::kPanelText.x + (C::kPanelTitleCentreWidth - titleWidth) / 2;
    const std::string wrapped = lumbra::BackBuffer::WrapText(font_, text.c_str(), C::kPanelWrapWidth);
    // Lines advance by two pixels less than their height, so a title after two line breaks needs
    // two steps plus one full line.
    const int step = C::kLineHeight - 2;
    return UntilShot([&](const win::Surface& s) {
        return ContinueOffered(s) &&
               Shows(s, title, titleX, C::kPanelTitleY, titleWidth, 2 * step + C::kLineHeight, true) &&
               Shows(s, wrapped.substr(2), C::kPanelText.x, C::kPanelText.y + 2 * step, 265, 2 * step, true);
    });
}

bool CashierScreen::ClickControl(win::desk::Automation& a, win::HWND dialog, int id)
{
    for (const auto& w : a.List(true))
        if (w.hwnd == dialog)
            for (const auto& c : w.controls)
                if (c.id == id)
                    return a.Click(dialog, (c.rect.left + c.rect.right) / 2,
                                   (c.rect.top + c.rect.bottom) / 2);
    return false;
}

std::optional<std::string> CashierScreen::ControlText(win::desk::Automation& a, win::HWND dialog, int id)
{
    for (const auto& w : a.List(true))
        if (w.hwnd == dialog)
            for (const auto& c : w.controls)
                if (c.id == id)
                    return c.text;
    return std::nullopt;
}

bool CashierScreen::Fill(win::desk::Automation& a, win::HWND dialog, int id, const std::string& text)
{
    using win::desk::KeyAction;
    // Keys go to the focus of the moment they are given, which the click moves only once
    // the dialog has taken it: the edit is read back and the typing done again until it
    // holds the text.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::optional<std::string> now = ControlText(a, dialog, id);
        if (!now)
            return false;
        if (*now == text)
            return true;
        if (!ClickControl(a, dialog, id) || !a.Key(dialog, KeyAction::Press, win::VK_END))
            return false;
        // One Backspace for each character read before the click, so "500" takes three, starting
        // from the end where the End key put the caret.
        for (std::size_t i = 0; i < now->size(); ++i)
            if (!a.Key(dialog, KeyAction::Press, win::VK_BACK))
                return false;
        if (!a.Type(dialog, text))
            return false;
        // Typed keys may show up late, so the edit is read up to 200 times before another attempt
        // clears it and types again.
        for (int look = 0; look < 200; ++look)
            if (ControlText(a, dialog, id) == text)
                return true;
    }
    return false;
}

bool CashierScreen::FillAll(win::desk::Automation& a, win::HWND dialog,
                            const std::vector<std::pair<int, std::string>>& edits)
{
    for (int round = 0; round < 5; ++round) {
        bool all = true;
        // Only a pass that finds every edit right reports success, so each round of filling is
        // confirmed by the check that opens the next one.
        for (const auto& [id, text] : edits)
            all = ControlText(a, dialog, id) == text && all;
        if (all)
            return true;
        for (const auto& [id, text] : edits)
            if (!Fill(a, dialog, id, text))
                return false;
    }
    return false;
}

} // namespace e2e
