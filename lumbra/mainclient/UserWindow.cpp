// The user window: the new-user registration (mode 1) and the user information (mode 2)
// over the user record, checked before OK goes through.
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

namespace L = layout;

// Builds the registration window, fills it from a UserRecord and copies the player's input back.
// BuildUserWindow makes the controls in userControls and installs UserProc, then RunUserWindow
// hands the window to a screen loop that asks the record for its result. Clicks arrive in
// UserWndProc, which finds the record through userTarget, so the record must stay alive while the
// window is in use. OK stores the fields in the record before CheckUserData judges them, and the
// mode in the record decides which fields exist.
constexpr int kLoginId = 17, kPasswordId = 18, kConfirmId = 19, kNickId = 20, kRealNameId = 21;
constexpr int kAddress1Id = 22, kAddress2Id = 23, kAddress3Id = 24, kZipId = 25, kTownId = 26, kStateId = 27;
constexpr int kCountryId = 28, kPhoneId = 29, kEmailId = 30, kPinId = 32, kOkId = 15, kCancelId = 16;
constexpr int kFieldX = 320, kFieldW = 170;
constexpr int kCountryListH = 130, kCountryListW = 180;

constexpr const char* kAddressNotice = "IMPORTANT!\n\nIf you have a security code and you change your name "
                                       "or address\nyour current security code "
                                       "will immediately be invalid. While a new security\ncode is sent you "
                                       "can NOT deposit nor withdraw any amounts "
                                       "witch require\na security code until you have got your new security "
                                       "code.\nSince the security code is sent "
                                       "to you by post to the new address you have\nspecified, this can take "
                                       "from 10 to 21 days depending on where "
                                       "in the\nworld you live.\n";

// A window procedure is a plain function without an object, so it looks up the running client and
// forwards to it. With no client the message gets the default handling.
win::LRESULT UserProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->UserWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

// A text field of the user window: id, y, capacity, style, label, initial text, failure.
struct UserField {
    int id;
    int y;
    // Equals the size of the record's array where the header shows one, such as 3 for the state,
    // 11 for the zip code and 61 for the e-mail. Change both together.
    int capacity;
    uint32_t style;
    const char* label;
    // The getter is called on the record when the field is built, so a row holds no text of its
    // own.
    const char* (UserRecord::*text)() const;
    const char* failure;
};

// What a read of a window field stores and says when it cannot.
struct UserRead {
    int id;
    // The setter returns 0 and leaves the record's field empty when the text does not fit.
    int (UserRecord::*set)(const char*);
    const char *missing, *tooLong;
};

} // namespace

// The record and the controls are emptied together. Reset also puts windowMode back to 0, which
// counts as user information until BuildUserWindow stores a mode again.
void MainClient::ResetUserRecord(UserRecord& record)
{
    record.Reset();
    userControls.Clear();
}

void MainClient::ShowUserPanel()
{
    ShowPanel(userControls, L::kUserPanelAt, L::kUserPanel);
}

void MainClient::CloseUserWindow()
{
    userControls.Clear();
}

// Needs the popup list to exist already, so it is called only after AddPopupList has succeeded.
void MainClient::FillCountryList(UserRecord& record)
{
    // The empty entry behind the 195 names stops the loop at index 195. Without that entry the
    // loop would run past the table.
    for (std::size_t i = 0; kCountries[i][0]; ++i)
        userControls.PopupAddItem(kCountryId, kCountries[i]);
    // The choice is made last, when the names it can refer to are in the list.
    userControls.PopupSelect(kCountryId, record.Country());
}

void MainClient::ShowAddressNotice()
{
    Box(mainWindow, kAddressNotice, "Important information", kBoxOk | kBoxSetForeground);
}

// Returns 1 when every control was made and 0 otherwise. The steps are chained through built, so
// the first failure skips all later controls, the drawing and the change of window procedure.
int MainClient::BuildUserWindow(UserRecord& record, int mode)
{
    userTarget = &record;
    // Must be set before NewUser() is asked below, which picks the layout from it.
    record.windowMode = mode;
    record.SetResult(kWindowOpen);
    ComposePanel(L::kUserPanel, L::kUserPanelAt, true);
    // Controls of an earlier build go first, because the same ids are added again below.
    userControls.Clear();
    ControlSet& set = userControls;
    auto add = [&](const UserField& f) {
        return Built(set.AddInputField(f.id, (record.*f.text)(), kFieldX, f.y, kFieldW, f.capacity, f.style,
                                       f.label, -1),
                     f.failure);
    };
    const UserField head[] = {
        {kLoginId, 55, 21, 0, "LOGIN", &UserRecord::Login,
         "Unable to create login input field for userinfo window"},
        {kPasswordId, 80, 21, win::ES_PASSWORD, "PASSWORD", &UserRecord::Password,
         "Unable to create password input field for userinfo window"},
    };
    bool built = add(head[0]) && add(head[1]);
    if (built && record.NewUser()) {
        // The confirmation takes the row at 105 that the PIN has in the other mode. Its caption is
        // two labels, at 103 and 113, so the field's own label stays empty.
        built = add({kConfirmId, 105, 21, win::ES_PASSWORD, "", &UserRecord::Confirm,
                     "Unable to create password confirm input field for newuser window"}) &&
                Built(set.AddLabel(11, 240, 103, "CONFIRM"),
                      "Unable to create confirm text button for new user window") &&
                Built(set.AddLabel(11, 240, 113, "PASSWORD"),
                      "Unable to create password text button for new user window") &&
                add({kNickId, 140, 21, 0, "NICKNAME", &UserRecord::Nickname,
                     "Unable to create nick input field for newuser window"}) &&
                Built(set.AddLabel(31, 285, 28, "NEW USER REGISTRATION"),
                      "Unable to create header text for newuser window");
    } else if (built) {
        // The PIN is shown read-only, and ReadUserFields has no row for it, so the record keeps
        // its PIN whatever happens in the window.
        built = add({kPinId, 105, 10, win::ES_READONLY, "PIN NUMBER", &UserRecord::Pin,
                     "Unable to create PIN number input field for userinfo window"}) &&
                add({kNickId, 130, 21, 0, "NICKNAME", &UserRecord::Nickname,
                     "Unable to create nick input field for userinfo window"}) &&
                Built(set.AddLabel(33, 265, 28, "VIEW/CHANGE USER INFORMATION"),
                      "Unable to create header text for userinfo window");
    }
    // These rows are the same in both modes and lie 25 apart, from 175 for the name to 325 for the
    // state.
    const UserField address[] = {
        {kRealNameId, 175, 31, 0, "FULL NAME", &UserRecord::RealName,
         "Unable to create real name input field for userinfo window"},
        {kAddress1Id, 200, 31, 0, "ADDRESS", &UserRecord::Address1,
         "Unable to create address 1 input field for userinfo window"},
        {kAddress2Id, 225, 31, 0, "", &UserRecord::Address2,
         "Unable to create address 2 input field for userinfo window"},
        {kAddress3Id, 250, 31, 0, "", &UserRecord::Address3,
         "Unable to create address 3 input field for userinfo window"},
        {kZipId, 275, 11, 0, "ZIP CODE", &UserRecord::Zipcode,
         "Unable to create zip code input field for userinfo window"},
        {kTownId, 300, 21, 0, "TOWN", &UserRecord::Town,
         "Unable to create town input field for userinfo window"},
        {kStateId, 325, 3, 0, "STATE", &UserRecord::State,
         "Unable to create state input field for userinfo window"},
    };
    for (const UserField& f : address)
        built = built && add(f);
    // The list reads a choice back whole: it holds the longest name of the table.
    built = built && Built(set.AddPopupList(kCountryId, 315, 350, kCountryListW, kCountryListH,
                                            static_cast<int>(kCountryChars + 1), 0, "COUNTRY"),
                           "Unable to create country input field for userinfo window");
    if (built)
        FillCountryList(record);
    built = built &&
            Built(set.AddLabel(11, 240, 356, "COUNTRY"),
                  "Unable to create country text button for new user window") &&
            add({kPhoneId, 380, 21, 0, "PHONE NR", &UserRecord::Phone,
                 "Unable to create phone input field for userinfo window"}) &&
            add({kEmailId, 405, 61, 0, "E-MAIL", &UserRecord::Email,
                 "Unable to create email input field for userinfo window"}) &&
            Built(AddPushButton(set, kOkId, {248, 433}, L::kOkLooks),
                  "Unable to create ok button for userinfo window") &&
            Built(AddPushButton(set, kCancelId, {400, 433}, L::kCancelLooks),
                  "Unable to create cancel button for userinfo window");
    if (!built)
        return 0;
    // The frames go into the panel before it is shown, and the controls are drawn last, on top of
    // it.
    set.DrawFieldFrames(panel);
    ShowUserPanel();
    set.DrawAll();
    SetProc(UserProc);
    return 1;
}

// Expects the controls that BuildUserWindow made. The second callback reports the record's result,
// which UserWndProc changes on Cancel or an accepted OK.
int MainClient::RunUserWindow(UserRecord& record)
{
    userTarget = &record;
    // A result left from an earlier run would otherwise be reported as the answer to this one.
    record.SetResult(kWindowOpen);
    return RunFieldScreen(
        userControls, [this] { ShowUserPanel(); }, [&record] { return record.Result(); },
        [this, &record] {
            // The notice concerns changes to an existing name or address, so a new user does not
            // get it.
            if (!record.NewUser())
                ShowAddressNotice();
        });
}

// Goes through the whole table even when a field fails. Such a field is left empty in the record,
// and the checks after this call decide whether that matters.
void MainClient::ReadUserFields(UserRecord& record)
{
    const UserRead reads[] = {
        {kLoginId, &UserRecord::SetLogin, "Can't get login name data", "To many characters in login name"},
        {kNickId, &UserRecord::SetNickname, "Can't get nick name data", "To many characters in nick name"},
        {kPasswordId, &UserRecord::SetPassword, "Can't get password data", "To many characters in password"},
        {kConfirmId, &UserRecord::SetConfirm, "Can't get confirm password data",
         "To many characters in confirm password"},
        {kRealNameId, &UserRecord::SetRealName, "Can't get real name data",
         "To many characters in real name"},
        {kAddress1Id, &UserRecord::SetAddress1, "Can't get address1 data", "To many characters in address1"},
        {kAddress2Id, &UserRecord::SetAddress2, "Can't get address2 data", "To many characters in address2"},
        {kAddress3Id, &UserRecord::SetAddress3, "Can't get address3 data", "To many characters in address3"},
        {kZipId, &UserRecord::SetZipcode, "Can't get zipcode data", "To many characters in zipcode"},
        {kTownId, &UserRecord::SetTown, "Can't get town data", "To many characters in town"},
        {kStateId, &UserRecord::SetState, "Can't get state data", "To many characters in state"},
        {kCountryId, &UserRecord::SetCountry, "Can't get country data", "To many characters in country"},
        {kPhoneId, &UserRecord::SetPhone, "Can't get phone number data",
         "To many characters in phone number"},
        {kEmailId, &UserRecord::SetEmail, "Can't get email data", "To many characters in email"},
    };
    for (const UserRead& r : reads) {
        // The confirmation field is built only for a new user. Reading it in the other mode would
        // ask for a control that does not exist.
        if (r.id == kConfirmId && !record.NewUser())
            continue;
        // The country is a popup list and not an input field, so its text comes from another call.
        const char* text =
            r.id == kCountryId ? userControls.PopupSelection(r.id) : userControls.FieldText(r.id);
        // A state of three letters would need four characters with its end mark, but the array has
        // three, so the setter would empty the state and return 0.
        ReadField(
            text, [&](const char* t) { return (record.*r.set)(t); }, r.missing, r.tooLong);
    }
}

win::LRESULT MainClient::UserWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                     win::LPARAM lParam)
{
    // Keys and child notices end here in every case, so ScreenMessage does not see them. The
    // link's answer wins when it is not zero.
    if (message == win::WM_KEYDOWN || message == win::WM_PARENTNOTIFY) {
        if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam))
            return r;
        if (message == win::WM_KEYDOWN && wParam == win::VK_TAB)
            userControls.FocusNextField();
        return 0;
    }
    win::LRESULT result = 0;
    // Stays 0 when no button was clicked, which matches neither button id.
    int click = 0;
    if (!ScreenMessage(userControls, ScreenTraits{}, window, message, wParam, lParam, result, click))
        return win::DefWindowProc(window, message, wParam, lParam);
    if (!userTarget)
        return result;
    if (click == kOkId) {
        // The texts must be read before Clear removes the controls. When the check fails, the
        // result stays open and the controls remain, so the player can correct the input.
        ReadUserFields(*userTarget);
        if (CheckUserData(*userTarget, mainWindow)) {
            userTarget->SetResult(kWindowAccepted);
            userControls.Clear();
        }
    } else if (click == kCancelId) {
        // Cancel copies nothing, but texts stored by an earlier OK that failed its check remain in
        // the record. The result tells whether the data was accepted.
        userTarget->SetResult(kWindowCancel);
        userControls.Clear();
    }
    return result;
}

} // namespace lumbra::mainclient
