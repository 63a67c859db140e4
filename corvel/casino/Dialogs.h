// The dialogs of the way in: login, unknown user, practice registration, the
// registration form, user name and password, the bug report, connection problems, the
// practice offer, the user information backup, the progress window and the mail window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/pictures/SpriteStrip.h"
#include "platform/afx/afx.h"

namespace corvel {

class LoginDialog : public afx::CDialog {
public:
    LoginDialog(CasinoSession& session, afx::CWnd* parent);
    afx::BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(afx::CDataExchange* dx) override;

    afx::CString userName, password;
    int drive = 0;
    int useFloppy = 0;
    bool userFixed = false;
    bool passwordLocked = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnNewUser() { EndDialog(3); }
    void OnFloppy();

private:
    CasinoSession& s_;
};

class UnknownUserDialog : public afx::CDialog {
public:
    explicit UnknownUserDialog(afx::CWnd* parent) : CDialog(139, parent) {}
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnTryAgain() { EndDialog(1); }
    void OnRegister() { EndDialog(3); }
    void OnExit() { EndDialog(2); }
};

class PracticeRegistrationDialog : public afx::CDialog {
public:
    explicit PracticeRegistrationDialog(afx::CWnd* parent) : CDialog(237, parent) {}
    afx::BOOL OnInitDialog() override;
    void OnOK() override;
    afx::CString userName;

protected:
    DECLARE_MESSAGE_MAP()
    void OnNameChange();
    afx::CFont bold_, italic_;
};

class RegistrationFormDialog : public afx::CDialog {
public:
    explicit RegistrationFormDialog(afx::CWnd* parent);
    afx::BOOL OnInitDialog() override;
    void OnOK() override;

    UserInfo form;
    afx::CString title, introText;
    std::vector<std::string> countries; // the entries as listed

protected:
    DECLARE_MESSAGE_MAP()
    void OnCountryChange();
    void OnDateLeft();
    void ReadControls();
};

// The entries of Country.TXT's text (CR LF or LF lines; lines without an entry skipped).
std::vector<std::string> CountryEntries(const std::string& text);
// The lines of WELCOME.TXT's text, each ended by CR LF.
std::string WelcomeText(const std::string& text);

class UserNamePasswordDialog : public afx::CDialog {
public:
    UserNamePasswordDialog(CasinoSession& session, afx::CWnd* parent);
    afx::BOOL OnInitDialog() override;
    void OnOK() override;

    afx::CString userName, password, verify;
    bool checkNewName = false;
    bool practicePassword = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnNameChange();
    void OnPasswordChange();

private:
    CasinoSession& s_;
};

class BugReportDialog : public afx::CDialog {
public:
    BugReportDialog(CasinoSession& session, afx::CWnd* parent) : CDialog(154, parent), s_(session) {}
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnSend();

private:
    CasinoSession& s_;
};

class ConnectionProblemsDialog : public afx::CDialog {
public:
    explicit ConnectionProblemsDialog(afx::CWnd* parent) : CDialog(175, parent) {}
    afx::BOOL OnInitDialog() override;
};

// Where the offer dialog puts its parts for a background of w x h: the window's size,
// the text box, and the left edges of the two buttons (at y) for their widths.
struct OfferLayout {
    afx::CSize window;
    afx::CRect text;
    int learnX, wagerX, buttonY;
};
OfferLayout PracticeOfferLayout(int w, int h, int learnWidth, int wagerWidth);

class PracticeOfferDialog : public afx::CDialog {
public:
    explicit PracticeOfferDialog(afx::CWnd* parent) : CDialog(143, parent) {}
    ~PracticeOfferDialog() override;
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    int phase = 0;
    int tick = 0;
    // One animation tick drawn into dc.
    void Animate(afx::CDC* dc);

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnTimer(afx::UINT_PTR id);
    void OnLearn() { EndDialog(99); }
    void OnWager();

private:
    afx::CString offerText_;
    std::unique_ptr<CDibBitmap> background_;
    std::unique_ptr<CFrameStrip> ace_, jack_, text_;
};

class UserInfoBackupDialog : public afx::CDialog {
public:
    UserInfoBackupDialog(CasinoSession& session, afx::CWnd* parent, bool afterRegistration);
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}

    int drive = 0;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSave();
    void OnRecovery();
    void OnSkip() { EndDialog(2); }
    void OnHelpButton() { ShowHelp(150, m_hWnd); }

private:
    std::string FloppyFile();
    CasinoSession& s_;
    bool afterRegistration_;
};

// Copies a file over another through a temporary file beside it and a rename, readable
// by the user only; false (the target untouched) when reading or writing fails.
bool ReplaceFile(const std::string& from, const std::string& to);

// The bar of the progress window: `position` cells from green to red, the rest white
// while filling and red while emptying.
struct ProgressBar {
    int position = 1;
    int step = 1;
    int limit = 50;
    void Tick();
    void Restart()
    {
        position = 1;
        step = 1;
    }
    void Paint(afx::CDC* dc, const afx::CRect& bar) const;
    // Cell i's colour.
    afx::COLORREF CellColour(int i) const;
};

class ProgressDialog : public afx::CDialog {
public:
    explicit ProgressDialog(afx::CWnd* parent);
    ~ProgressDialog() override;
    // Creates and shows the window over the parent, centred.
    void Open(afx::UINT titleId = 0);
    void Close();
    void SetStatus(afx::UINT id);
    void Restart();
    afx::BOOL OnInitDialog() override;

    ProgressBar bar;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnTimer(afx::UINT_PTR id);

private:
    afx::CWnd* parent_;
    afx::CString status_;
    afx::CRect barRect_;
};

// The player's new mail, read only, opened without waiting.
class MailWindow : public afx::CDialog {
public:
    MailWindow(afx::CWnd* parent, afx::CString text);
    afx::BOOL OnInitDialog() override;
    void OnOK() override { DestroyWindow(); }
    void OnCancel() override { DestroyWindow(); }

private:
    afx::CString text_;
};

// Where the mail goes: TEMP when set, else a folder of the user's own under the data
// folder; a link in its place is removed first.
std::string MailFilePath(const std::string& dataFolder);

} // namespace corvel
