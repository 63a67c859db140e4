// The intro and the lobby as drawn: buttons, slot pictures, arrows, texts, sounds.
#include <cstdio>
#include <string>

#include "lumbra/framework/PlayWave.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/message.h"
#include "platform/win/shell.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kNewsAddress = "http://www.lumbra-rududa.example/news.html";
constexpr const char* kNewsHost = "www.lumbra-rududa.example";

// Finds the client as IntroProc does; SwitchToLobby installs it in place of that procedure.
win::LRESULT LobbyProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->LobbyWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

// The status line's text for a row.
const char* HoverText(int row)
{
    switch (row) {
    case 1:
        return "Status bar";
    case 2:
        return "Help";
    case 3:
        return "Options";
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return "Play!";
    case 9:
        return "Cashier. Transfer money from/to your casino account.";
    case 10:
        return "User information. View/change information about yourself.";
    case 11:
        return "Latest news. (This will start your default www-browser)";
    case 12:
        return "Exit Rududa";
    case 13:
        return "www.lumbra-rududa.example";
    case 14:
        return "Scroll games up.";
    case 15:
        return "Scroll games down.";
    default:
        return "";
    }
}

} // namespace

// --- lobby ---

void MainClient::SwitchToLobby()
{
    SetProc(LobbyProc);
    // Must be set before ShowAccountMode below, which draws nothing while it is false.
    lobbyShown = true;
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    for (ButtonRow& r : rows)
        r[kBtnShown] = kButtonNeverShown;
    UpdateLobbyButtons();
    DrawClippedText(layout::kNameText.x, layout::kNameText.y, layout::kNameWidth, loginRecord.Login());
    ShowBalance();
    // The account's mode text is set first because ShowAccountMode reads it back from the account.
    link.account.SetMode(link.serverMode == OFFLINE ? "OFFLINE" : "ONLINE");
    ShowAccountMode();
}

void MainClient::ShowBalance()
{
    char text[64];
    std::snprintf(text, sizeof text, "$%.2lf", link.account.GetBalance());
    // The old amount is erased first: "$5.00" drawn over "$1000.00" would leave the old digits at
    // the end.
    buffer.EraseRect(layout::kBalanceText.x, layout::kBalanceText.y, layout::kBalanceWidth,
                     layout::kFontLineHeight);
    DrawClippedText(layout::kBalanceText.x, layout::kBalanceText.y, layout::kBalanceWidth, text);
}

// Copies the enabled flags from lobby into rows. The two must agree, since DrawButtons picks the
// faces from rows while OnLobbyMouse asks lobby whether a row can be clicked. Call it after each
// change to the list or to its first visible module.
void MainClient::UpdateLobbyButtons()
{
    lobby.UpdateLobbyButtons(modules);
    for (int row = 0; row < layout::kLobbyRows; ++row)
        rows[static_cast<std::size_t>(row)][kBtnEnabled] = lobby.IsEnabled(row);
    DrawButtons();
}

void MainClient::DrawButtons()
{
    for (int row = 0; row < layout::kLobbyRows; ++row) {
        ButtonRow& r = rows[static_cast<std::size_t>(row)];
        const int target = r[kBtnEnabled] == 1 ? kButtonEnabled : kButtonDisabled;
        // DrawButton skips a row already marked with the wanted state. Marking the opposite state
        // first forces the drawing: an enabled row is marked disabled, then drawn enabled.
        r[kBtnShown] = target == kButtonEnabled ? kButtonDisabled : kButtonEnabled;
        DrawButton(row, target);
    }
    SetButtonCursor();
}

// Draws one row's face and remembers it in kBtnShown, so repeated calls with the same state, as on
// mouse moves, cost nothing. A row or state out of range is ignored, which also keeps the table
// indices below in bounds. Hot spots have no face and are never drawn.
void MainClient::DrawButton(int row, int state)
{
    if (row < 0 || row >= layout::kLobbyRows || state < kButtonDisabled || state > kButtonPressed)
        return;
    ButtonRow& r = rows[static_cast<std::size_t>(row)];
    if (r[kBtnKind] == kButtonHotSpot || r[kBtnShown] == state)
        return;
    // The source positions lie in the row as x, y pairs, one pair for each state, so a state one
    // higher reads two entries further on.
    const int sx = r[kBtnDisabledX + 2 * state], sy = r[kBtnDisabledY + 2 * state];
    const bool slot = row >= layout::kRowFirstSlot && row <= layout::kRowLastSlot;
    // A coordinate of -1 means there is no face for this state, so the place is erased instead.
    // For a slot only the strip of its picture is erased, and the picture is then drawn again.
    if (sx == -1 || sy == -1) {
        if (slot) {
            const int s = row - layout::kRowFirstSlot;
            buffer.EraseRect(r[kBtnX], layout::kSlotPictures[static_cast<std::size_t>(s)].y, r[kBtnWidth],
                             layout::kSlotPictureH);
            DrawSlotPicture(s);
        } else {
            buffer.EraseRect(r[kBtnX], r[kBtnY], r[kBtnWidth], r[kBtnHeight]);
        }
    } else if (r[kBtnKind] == kButtonOpaque) {
        buffer.DrawBackground(r[kBtnX], r[kBtnY], &sheet, sx, sy, r[kBtnWidth], r[kBtnHeight], kOpaque);
    } else {
        buffer.DrawBackground(r[kBtnX], r[kBtnY], &sheet, sx, sy, r[kBtnWidth], r[kBtnHeight],
                              buttonKey | kKeyFlag);
        // The picture comes after the face, as it lies on top; drawn earlier, the face would cover
        // it.
        if (slot)
            DrawSlotPicture(row - layout::kRowFirstSlot);
    }
    r[kBtnShown] = state;
}

void MainClient::SetButtonCursor()
{
    buttons.SetButtonCursor();
}

void MainClient::DrawSlotPicture(int slot)
{
    DrawGamePicture(modules.FirstVisible() + slot, slot);
}

void MainClient::DrawGamePicture(int index, int slot)
{
    // Slots beyond the end of a short list have no module and stay without a picture.
    if (index < 0 || index >= modules.Count() || slot < 0 || slot >= layout::kVisibleSlots)
        return;
    const ModuleInfo* entry = modules.At(index);
    if (!entry)
        return;
    const std::string path = std::string(entry->folder) + entry->picture;
    int key = 0;
    const Dib* picture = cache.Get(index, modules.FirstVisible(), key, path.c_str());
    // A picture that cannot be had leaves the slot as it is, without a message.
    if (!picture)
        return;
    const layout::Point at = layout::kSlotPictures[static_cast<std::size_t>(slot)];
    buffer.DrawBackground(at.x, at.y, picture, 0, 0, layout::kSlotPictureW, layout::kSlotPictureH,
                          key | kKeyFlag);
}

void MainClient::AnimateScrollArrows()
{
    const layout::Point places[2] = {layout::kArrowUp, layout::kArrowDown};
    const int frameY[2] = {layout::kArrowUpFrameY, layout::kArrowDownFrameY};
    const int scrollRow[2] = {layout::kRowScrollUp, layout::kRowScrollDown};
    // One step of both arrows. The last frame is erased before the next is drawn, because keyed
    // frames do not cover what lies under them. arrowDrawn remembers whether there is a frame to
    // erase, so an arrow that becomes disabled is erased once and then left alone.
    for (std::size_t i = 0; i < 2; ++i) {
        if (arrowDrawn[i]) {
            buffer.EraseRect(places[i].x, places[i].y, layout::kArrowSize, layout::kArrowSize);
            arrowDrawn[i] = false;
        }
        if (lobby.IsEnabled(scrollRow[i])) {
            // Each of the eight frames lasts four calls, so the cycle is 32 calls long: counter 13
            // gives frame 3, and counter 32 gives frame 0 again.
            const int frame = (arrowCounter[i] / 4) % 8;
            buffer.DrawBackground(places[i].x, places[i].y, &sheet,
                                  layout::kArrowFrameX[static_cast<std::size_t>(frame)], frameY[i],
                                  layout::kArrowSize, layout::kArrowSize, buttonKey | kKeyFlag);
            arrowDrawn[i] = true;
        }
        ++arrowCounter[i];
    }
}

// The text is presented at once when there is a device context; without one it only goes into the
// buffer.
void MainClient::DrawClippedText(int x, int y, int width, const char* text)
{
    status.DrawClippedText(x, y, width, text);
    if (dc)
        buffer.Present(dc, origin.x, origin.y, kPresentChanged);
}

void MainClient::ShowAccountMode()
{
    if (!lobbyShown)
        return;
    buffer.EraseRect(layout::kModeText.x, layout::kModeText.y, layout::kModeWidth, layout::kModeHeight);
    DrawClippedText(layout::kModeText.x, layout::kModeText.y, layout::kModeWidth, link.account.GetMode());
}

void MainClient::PlayWave(const char* file)
{
    lumbra::PlayWave(cfg, file);
}

void MainClient::ShowNews()
{
    // The shell opens only web addresses and never runs a program.
    if (win::ShellOpen(mainWindow, "open", kNewsAddress, nullptr, ".", win::SW_SHOWDEFAULT) >
        win::kShellSuccessFloor)
        return;
    // Reached only when the shell could not open the page; the address is then given as text for
    // the player to enter by hand.
    const std::string text =
        std::string("Can't open www browser, please start your www browser and visit ") + kNewsHost + "/news";
    Box(mainWindow, text.c_str(), "ERROR", win::MB_OK | win::MB_SETFOREGROUND);
}

// A click is a press and a release on the same enabled row. pressedRow carries the row from one
// message to the next, with 0 for none. Mouse input counts only in WAITUSER, so nothing can be
// clicked while a module starts.
void MainClient::OnLobbyMouse(int x, int y, win::UINT message, win::WPARAM wParam)
{
    if (Mode() != WAITUSER)
        return;
    // The hit map is in picture coordinates, so the picture's origin is taken off first. A result
    // outside the rows becomes row 0.
    int row = HitMapLookup(hitMap.get(), x - origin.x, y - origin.y);
    if (row < 0 || row >= layout::kLobbyRows)
        row = 0;
    buttons.SetRowUnderMouse(row);
    const auto enabled = [this](int r) { return lobby.IsEnabled(r) == 1; };
    switch (message) {
    case win::WM_MOUSEMOVE: {
        const int p = pressedRow;
        // The pressed row follows the pointer: it looks pressed while the pointer is over it with
        // the left button down, and released once the pointer is dragged off.
        if (enabled(p))
            DrawButton(p, p == row && wParam == win::MK_LBUTTON ? kButtonPressed : kButtonEnabled);
        else
            DrawButton(p, kButtonDisabled);
        // The text is printed when the pointer enters a row, not on every move within it.
        if (enabled(row) && row != lastHoverRow)
            status.PrintStatusMsg("%s", HoverText(row));
        lastHoverRow = row;
        break;
    }
    case win::WM_LBUTTONDOWN:
        if (!enabled(row)) {
            // Forgets any earlier press, so a release elsewhere cannot complete it.
            pressedRow = 0;
            break;
        }
        DrawButton(row, kButtonPressed);
        pressedRow = row;
        if (row >= layout::kRowHelp)
            PlayWave(kButtonWave);
        break;
    case win::WM_LBUTTONUP: {
        const int p = pressedRow;
        if (row == p && enabled(p)) {
            rows[static_cast<std::size_t>(p)][kBtnClicked] = 1;
            switch (p) {
            case layout::kRowHelp:
                // Help and exit are posted, so they are handled after this message is done and the
                // row has its normal face back.
                win::PostMessage(mainWindow, win::WM_COMMAND, static_cast<win::WPARAM>(kHelpCommand), 0);
                break;
            case layout::kRowOptions:
                OpenOptions();
                break;
            case layout::kRowExit:
                win::PostMessage(mainWindow, win::WM_CLOSE, 0, 0);
                break;
            case layout::kRowScrollUp:
                lobby.ScrollGamesUp(modules);
                // The scroll call renews only lobby's own flags; this copies them into rows and
                // draws the buttons and slot pictures for the new first module.
                UpdateLobbyButtons();
                break;
            case layout::kRowScrollDown:
                lobby.ScrollGamesDown(modules);
                UpdateLobbyButtons();
                break;
            default:
                OnLobbyCommand(p);
                break;
            }
        }
        // The flag is asked again because the click may have changed it: scrolling up to the first
        // module disables the scroll-up row, which must then be drawn disabled.
        DrawButton(p, enabled(p) ? kButtonEnabled : kButtonDisabled);
        pressedRow = 0;
        break;
    }
    default:
        break;
    }
}

// Wires the lobby's actions to this client, lets the free function of the same name choose among
// them, and sets the mode it returns.
void MainClient::OnLobbyCommand(int row)
{
    LobbyActions actions;
    actions.startModule = [this](int index) {
        // The mode changes before the start, so OnLobbyMouse already refuses clicks while
        // StartModule runs. If the start fails, WAITUSER comes back as the result and is set
        // below.
        SetMode(STARTINGMODULE);
        return StartModule(modules, index, win::SW_SHOWDEFAULT);
    };
    actions.startCashier = [this] {
        SetMode(STARTINGMODULE);
        return StartCashier(modules);
    };
    actions.info = [this](const char* text, const char* caption) {
        Box(mainWindow, text, caption, win::MB_OK | win::MB_SETFOREGROUND);
    };
    actions.showNews = [this] { ShowNews(); };
    // Offline, choose stays empty, and that is what sends the rows to the local actions.
    if (link.serverMode == ONLINE)
        actions.choose = [this](int choice) { session.SetChoice(choice); };
    // The namespace is needed: the bare name would find this member function, not the free one.
    const int next = mainclient::OnLobbyCommand(row, modules, Mode(), actions);
    // News, user information and failed starts all end in WAITUSER, so the lobby takes clicks
    // again.
    SetMode(next == STARTINGMODULE || next == MAINCOMMUNICATE ? next : WAITUSER);
}

} // namespace lumbra::mainclient
