// The password-change window: the new password confirmed and the old one typed before
// "UPDATEUSER" goes out.
#include <cstring>

#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

namespace L = layout;

constexpr int kHeaderId = 39, kNewId = 36, kConfirmId = 37, kOldId = 38, kOkId = 34, kCancelId = 35;
constexpr int kPasswordLabelOffset = 140;

// A plain function for the window system that passes messages to the current MainClient, or to the
// default handling while there is none.
win::LRESULT PasswordProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->PasswordWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

} // namespace

// Clears the record together with the controls, so typed passwords do not linger in either for the
// next change.
void MainClient::ResetPasswordChange(PasswordChange& record)
{
    record.Reset();
    passwordControls.Clear();
}

void MainClient::ShowPasswordPanel()
{
    ShowPanel(passwordControls, L::kConnectPanelAt, L::kConnectPanel);
}

void MainClient::ClosePasswordWindow()
{
    passwordControls.Clear();
}

// Returns 1 with the window ready for RunPasswordWindow, or 0 when a control could not be created.
// The record's present texts become the initial contents of the fields.
int MainClient::BuildPasswordWindow(PasswordChange& record)
{
    passwordTarget = &record;
    ComposePanel(L::kConnectPanel, L::kConnectPanelAt, false);
    // Set back to open before the run, because RunPasswordWindow watches this result and a value
    // from an earlier round would count as an answer.
    record.SetResult(kWindowOpen);
    passwordControls.Clear();
    ControlSet& set = passwordControls;
    // The three fields share column, size and password masking, and differ in id, text, row and
    // label. Rows lie 25 apart: 205, 230 and 255.
    auto field = [&](int id, const char* text, int y, const char* label) {
        return set.AddInputField(id, text, 375, y, 120, 21, win::ES_PASSWORD, label, kPasswordLabelOffset);
    };
    // The && chain stops at the first control that fails, so the ones after it are not attempted.
    const bool built = Built(set.AddLabel(kHeaderId, 260, 175, "PLEASE CONFIRM PASSWORD CHANGE"),
                             "Unable to create header text for password check window") &&
                       Built(field(kNewId, record.NewPassword(), 205, "NEW PASSWORD"),
                             "Unable to create password input field for password check window") &&
                       Built(field(kConfirmId, record.ConfirmPassword(), 230, "CONFIRM PASSWORD"),
                             "Unable to create password confirm input field for password check window") &&
                       Built(field(kOldId, record.OldPassword(), 255, "OLD PASSWORD"),
                             "Unable to create old password input field for password check window") &&
                       Built(AddPushButton(set, kOkId, {253, 284}, L::kOkLooksPassword),
                             "Unable to create ok button for password check window") &&
                       Built(AddPushButton(set, kCancelId, {408, 284}, L::kCancelLooksPassword),
                             "Unable to create cancel button for password check window");
    if (!built)
        return 0;
    // The frames are drawn into the panel before it is shown, and the controls are drawn after it.
    set.DrawFieldFrames(panel);
    ShowPasswordPanel();
    set.DrawAll();
    // Comes last, so that messages reach PasswordWndProc only once the controls exist.
    SetProc(PasswordProc);
    return 1;
}

// Hands RunFieldScreen a way to show the panel again and a way to read the result. PasswordWndProc
// changes that result from kWindowOpen on OK or Cancel.
int MainClient::RunPasswordWindow(PasswordChange& record)
{
    passwordTarget = &record;
    return RunFieldScreen(
        passwordControls, [this] { ShowPasswordPanel(); }, [&record] { return record.Result(); }, nullptr);
}

// Copies the fields into the record by a table that pairs each control with its setter and its two
// error texts. A new field needs one more row here and a control in BuildPasswordWindow.
void MainClient::ReadPasswordFields(PasswordChange& record)
{
    struct Read {
        int id;
        int (PasswordChange::*set)(const char*);
        const char *missing, *tooLong;
    };
    const Read reads[] = {
        {kNewId, &PasswordChange::SetNewPassword, "Can't get password data",
         "To many characters in password"},
        {kConfirmId, &PasswordChange::SetConfirmPassword, "Can't get confirm password data",
         "To many characters in confirm password"},
        {kOldId, &PasswordChange::SetOldPassword, "Can't get old password data",
         "To many characters in old password"},
    };
    for (const Read& r : reads)
        ReadField(
            passwordControls.FieldText(r.id), [&](const char* text) { return (record.*r.set)(text); },
            r.missing, r.tooLong);
}

win::LRESULT MainClient::PasswordWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                         win::LPARAM lParam)
{
    // These two messages end here and do not reach ScreenMessage. HandleLinkMessage sees them
    // first, and a nonzero answer from it also keeps Tab from moving the focus.
    if (message == win::WM_KEYDOWN || message == win::WM_PARENTNOTIFY) {
        if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam))
            return r;
        if (message == win::WM_KEYDOWN && wParam == win::VK_TAB)
            passwordControls.FocusNextField();
        return 0;
    }
    win::LRESULT result = 0;
    int click = 0;
    // ScreenMessage reports through `result` and `click`; when it declines the message, the
    // default handling takes over.
    if (!ScreenMessage(passwordControls, ScreenTraits{}, window, message, wParam, lParam, result, click))
        return win::DefWindowProc(window, message, wParam, lParam);
    // Without a record there is nowhere to store an answer, so a click has no effect.
    if (!passwordTarget)
        return result;
    if (click == kOkId) {
        // The fields must be copied first, because CheckPasswordChange looks at the record and not
        // at the controls.
        ReadPasswordFields(*passwordTarget);
        // When the check fails, neither the result nor the controls are touched here, so the
        // window stays open for another try.
        if (CheckPasswordChange(*passwordTarget, loginRecord, mainWindow)) {
            passwordTarget->SetResult(kWindowAccepted);
            passwordControls.Clear();
        }
    } else if (click == kCancelId) {
        // Cancel skips reading the fields, so what was typed does not enter the record.
        passwordTarget->SetResult(kWindowCancel);
        passwordControls.Clear();
    }
    return result;
}

} // namespace lumbra::mainclient
