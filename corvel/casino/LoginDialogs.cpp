// The login, unknown-user and practice registration dialogs.
#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "platform/media/playsound.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

void LimitText(CWnd* dialog, int id, int max)
{
    dialog->SendDlgItemMessage(id, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
}

void Enable(CWnd* dialog, int id, bool on)
{
    if (CWnd* w = dialog->GetDlgItem(id))
        w->EnableWindow(on);
}

void Show(CWnd* dialog, int id, bool on)
{
    if (CWnd* w = dialog->GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

} // namespace

// Login.

BEGIN_MESSAGE_MAP(LoginDialog, CDialog)
ON_BN_CLICKED(kNewUser, OnNewUser)
ON_BN_CLICKED(kUseFloppy, OnFloppy)
END_MESSAGE_MAP()

LoginDialog::LoginDialog(CasinoSession& session, CWnd* parent) : CDialog(kLoginDialog, parent), s_(session) {}

// DDX_Radio works on the group that starts at kDriveA, so drive is the zero-based choice: 0 for
// the first button, 1 for the second.
void LoginDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kLoginName, userName);
    DDX_Text(dx, kLoginPassword, password);
    DDX_Check(dx, kUseFloppy, useFloppy);
    DDX_Radio(dx, kDriveA, drive);
}

BOOL LoginDialog::OnInitDialog()
{
    // Both members must be set before CDialog::OnInitDialog, whose data exchange copies them into
    // the controls.
    drive = 0;
    // After a refused password the player types it anew.
    if (userFixed)
        password.Empty();
    CDialog::OnInitDialog();
    LimitText(this, kLoginName, 7);
    LimitText(this, kLoginPassword, 7);
    Enable(this, kLoginName, !userFixed);
    Enable(this, kNewUser, !userFixed);
    Enable(this, kLoginPassword, !passwordLocked);
    // Reads the checkbox the data exchange has just set, so the drive buttons start out matching
    // it.
    OnFloppy();
    if (userFixed && !passwordLocked) {
        GotoDlgCtrl(GetDlgItem(kLoginPassword));
        // FALSE tells the dialog manager that the focus is already placed; TRUE would move it to
        // the first control.
        return FALSE;
    }
    return TRUE;
}

void LoginDialog::OnFloppy()
{
    // The button itself is asked, because useFloppy lags behind it until UpdateData runs.
    const bool on = IsDlgButtonChecked(kUseFloppy) != 0;
    Show(this, kDriveA, on);
    Show(this, kDriveB, on);
}

void LoginDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (useFloppy) {
        // Drive 1 gives 'B', so the path becomes B:\viru.bmg, or B:\viru.lmg in practice.
        std::string path(1, static_cast<char>('A' + drive));
        path += s_.practice ? ":\\viru.lmg" : ":\\viru.bmg";
        s_.recordFilePath = path;
        // A live processor has to be told of the new path too; the first-time state is worked out
        // after both have it.
        if (s_.processor)
            s_.processor->SetRecordFilePath(path);
        s_.RecomputeFirstTime();
    }
    EndDialog(1);
}

// Unknown user.

BEGIN_MESSAGE_MAP(UnknownUserDialog, CDialog)
ON_BN_CLICKED(kTryAgain, OnTryAgain)
ON_BN_CLICKED(kRegister, OnRegister)
ON_BN_CLICKED(kExit, OnExit)
END_MESSAGE_MAP()

BOOL UnknownUserDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kUnknownText, Str(kStrUnknownUser));
    return TRUE;
}

// Practice registration.

BEGIN_MESSAGE_MAP(PracticeRegistrationDialog, CDialog)
ON_EN_CHANGE(kPracticeName, OnNameChange)
END_MESSAGE_MAP()

BOOL PracticeRegistrationDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The name goes onto a game's command line: the user-name filter and seven characters.
    LimitText(this, kPracticeName, 7);
    // The fonts are members because WM_SETFONT leaves ownership with the caller: they must outlive
    // the controls that use them.
    bold_.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    italic_.CreateFont(18, 0, 0, 0, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    for (int id : {kAttentionGroup, kImportantGroup})
        if (CWnd* w = GetDlgItem(id))
            w->SetFont(&bold_);
    if (CWnd* w = GetDlgItem(kOnlineText))
        w->SetFont(&italic_);
    return TRUE;
}

void PracticeRegistrationDialog::OnNameChange()
{
    CString text;
    GetDlgItemText(kPracticeName, text);
    FilterResult f = FilterUserName(static_cast<const char*>(text));
    if (f.beep) {
        win::MessageBeep(MB_ICONEXCLAMATION);
        // Setting the text raises EN_CHANGE, so this handler is entered again; it settles once the
        // filter has no beep for its own result.
        SetDlgItemText(kPracticeName, f.text.c_str());
    }
}

void PracticeRegistrationDialog::OnOK()
{
    GetDlgItemText(kPracticeName, userName);
    // Filtered and cut once more, so the result doesn't depend on the change handler having run.
    userName = CString(FilterUserName(static_cast<const char*>(userName)).text.substr(0, 7).c_str());
    EndDialog(1);
}

} // namespace corvel
