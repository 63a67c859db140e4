// The login window: a login name and a password, then Login, New user or Abort.
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

namespace L = layout;

// ScreenMessage reports a clicked button by its id and uses 0 for no click, so no button may have
// id 0. BuildLoginWindow gives ids 11 and 12 to the two labels.
constexpr int kNameId = 9, kPasswordId = 10, kLoginId = 6, kNewUserId = 7, kAbortId = 8;

win::LRESULT LoginProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->LoginWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

} // namespace

void MainClient::ShowLoginPanel()
{
    ShowPanel(loginControls, L::kConnectPanelAt, L::kConnectPanel);
}

void MainClient::CloseLoginWindow()
{
    loginControls.Clear();
}

// Returns 1 with the controls drawn and LoginProc installed, or 0 after the first control that
// could not be added. The record is held by pointer, not copied, so it must outlive the window's
// use of it.
int MainClient::BuildLoginWindow(LoginRecord& record)
{
    loginTarget = &record;
    ComposePanel(L::kConnectPanel, L::kConnectPanelAt, true);
    // The loop in RunLoginWindow polls this result, so one left over from an earlier login has to
    // be overwritten before the loop starts.
    record.SetResult(kLoginOpen);
    ShowLoginPanel();
    // The set lives as long as the program, so controls from an earlier opening are dropped before
    // the same ids are added again.
    loginControls.Clear();
    ControlSet& set = loginControls;
    const char* fieldFailure = "Unable to create name input field for login window";
    // The && chain stops at the first failure: one box is shown and the remaining controls are not
    // created.
    const bool built =
        Built(set.AddInputField(kNameId, record.Login(), 320, 205, 170, 21, 0, "LOGIN", -1), fieldFailure) &&
        Built(set.AddInputField(kPasswordId, record.Password(), 320, 230, 170, 21, win::ES_PASSWORD,
                                "PASSWORD", -1),
              fieldFailure) &&
        Built(AddPushButton(set, kLoginId, {240, 285}, L::kLoginLooks),
              "Unable to create login button for login window") &&
        Built(AddPushButton(set, kNewUserId, {330, 285}, L::kNewUserLooks),
              "Unable to create new button for login window") &&
        Built(AddPushButton(set, kAbortId, {420, 285}, L::kAbortLooks),
              "Unable to create abort button for login window") &&
        Built(set.AddLabel(11, 295, 175, "LOGIN TO CASINO SERVER"),
              "Unable to create login header text button for login window") &&
        Built(set.AddLabel(12, 244, 265, "(First time user? Press new user to register.)"),
              "Unable to create login help text button for login window");
    if (!built)
        return 0;
    set.DrawFieldFrames(panel);
    ShowLoginPanel();
    set.DrawAll();
    // Forgets an Enter pressed earlier, so that releasing the key which led to this window does
    // not submit it.
    enterDown = false;
    // Installed last, so LoginProc takes over only when the set is complete; the failure return
    // above leaves the previous procedure in place.
    SetProc(LoginProc);
    return 1;
}

int MainClient::RunLoginWindow(LoginRecord& record)
{
    loginTarget = &record;
    return RunFieldScreen(
        loginControls, [this] { ShowLoginPanel(); }, [&record] { return record.Result(); }, nullptr);
}

// Needs loginTarget set; both callers in LoginWndProc test it first. The texts are read before
// Clear removes the fields, a missing text is stored as an empty string, and the result set here
// is what ends the loop.
void MainClient::LoginFromFields()
{
    const char* name = loginControls.FieldText(kNameId);
    const char* password = loginControls.FieldText(kPasswordId);
    loginTarget->SetLogin(name ? name : "");
    loginTarget->SetPassword(password ? password : "");
    loginTarget->SetResult(kLoginLogin);
    loginControls.Clear();
}

win::LRESULT MainClient::LoginWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                      win::LPARAM lParam)
{
    // ScreenMessage has no case for keys, so they are handled here and the link handler gets its
    // first look here too. Key messages do not reach DefWindowProc.
    if (message == win::WM_KEYDOWN || message == win::WM_KEYUP) {
        if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam))
            return r;
        if (!loginTarget)
            return 0;
        if (message == win::WM_KEYDOWN && wParam == win::VK_RETURN) {
            enterDown = true;
        } else if (message == win::WM_KEYUP && wParam == win::VK_TAB) {
            // Login happens on the release of Enter, and only if this window also saw the press:
            // down then up logs in, an up alone does nothing.
            loginControls.FocusNextField();
        } else if (message == win::WM_KEYUP && wParam == win::VK_RETURN && enterDown) {
            LoginFromFields();
            enterDown = false;
        }
        return 0;
    }
    win::LRESULT result = 0;
    int click = 0;
    if (!ScreenMessage(loginControls, ScreenTraits{}, window, message, wParam, lParam, result, click))
        return win::DefWindowProc(window, message, wParam, lParam);
    if (click == 0 || !loginTarget)
        return result;
    if (click == kLoginId) {
        LoginFromFields();
    } else {
        // Any button other than Login and New user counts as Abort: click 7 gives kLoginNewUser,
        // click 8 kLoginAbort. The typed name and password are not copied to the record on this
        // path.
        loginTarget->SetResult(click == kNewUserId ? kLoginNewUser : kLoginAbort);
        loginControls.Clear();
    }
    return result;
}

} // namespace lumbra::mainclient
