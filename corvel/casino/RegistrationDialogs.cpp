// The registration form (140) and the user-name and password dialog (141).
#include <algorithm>
#include <cctype>
#include <ctime>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/media/playsound.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

// Ties an edit control to the UserInfo member it fills and to its longest input. OnInitDialog and
// ReadControls both walk the table, so a new text field takes one row here; the country is handled
// apart because it is a combo box.
struct FormField {
    int id;
    std::string UserInfo::*field;
    int limit;
};
const FormField kFormFields[] = {
    {control::kFirstName, &UserInfo::firstName, 19},
    {control::kLastName, &UserInfo::lastName, 19},
    {control::kBirthDate, &UserInfo::birthDate, 10},
    {control::kStreet, &UserInfo::street, 49},
    {control::kCity, &UserInfo::city, 29},
    {control::kState, &UserInfo::state, 2},
    {control::kZip, &UserInfo::zip, 9},
    {control::kEmail, &UserInfo::email, 39},
    {control::kHomePhone, &UserInfo::homePhone, 12},
    {control::kDaytimePhone, &UserInfo::daytimePhone, 12},
};

std::string Text(CWnd* dialog, int id)
{
    CString t;
    dialog->GetDlgItemText(id, t);
    return static_cast<const char*>(t);
}

// An empty prefix matches any text, so the caller checks for that first. The casts keep tolower
// defined for characters above 127.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A missing file reads as empty text.
std::string ReadTextFile(const char* name)
{
    std::string text;
    if (std::FILE* f = win::fopen(name, "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

int CurrentYear()
{
    std::time_t now = win::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900: 100 means 2000.
    return tm.tm_year + 1900;
}

} // namespace

// Splits the text at line feeds and keeps what CountryEntry makes of each line. Empty entries are
// skipped, so an index here is a position among the kept entries, not a line number.
std::vector<std::string> CountryEntries(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string entry = CountryEntry(std::string_view(text).substr(at, next - at));
        if (!entry.empty())
            out.push_back(entry);
        at = next;
    }
    return out;
}

// Registration form.

BEGIN_MESSAGE_MAP(RegistrationFormDialog, CDialog)
ON_CBN_SELCHANGE(control::kCountry, OnCountryChange)
ON_EN_KILLFOCUS(control::kBirthDate, OnDateLeft)
END_MESSAGE_MAP()

RegistrationFormDialog::RegistrationFormDialog(CWnd* parent) : CDialog(kRegistrationForm, parent)
{
    title = Str(kStrRegistrationTitle);
    introText = Str(kStrIntro1) + ProductTitle() + Str(kStrIntro2) + ProductTitle();
}

BOOL RegistrationFormDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(title);
    SetDlgItemText(kIntro, introText);
    for (const FormField& f : kFormFields) {
        SendDlgItemMessage(f.id, EM_LIMITTEXT, static_cast<WPARAM>(f.limit), 0);
        SetDlgItemText(f.id, (form.*f.field).c_str());
    }
    auto* box = static_cast<CComboBox*>(GetDlgItem(control::kCountry));
    countries = CountryEntries(ReadTextFile("Country.TXT"));
    // Box positions are used as indexes into countries, so the box must keep the order of these
    // additions.
    for (const std::string& c : countries)
        box->AddString(c.c_str());
    const bool tarvolo = TitleHas("Tarvolo");
    const int preset = tarvolo ? 106 : 222;
    // When the list is too short for the preset, nothing is selected here.
    if (preset < static_cast<int>(countries.size()))
        box->SetCurSel(preset);
    if (tarvolo)
        GetDlgItem(control::kState)->EnableWindow(FALSE);
    // A country already in the form overrides the preset. The first entry that begins with it
    // wins, whatever the case of the letters.
    if (!form.country.empty())
        for (size_t i = 0; i < countries.size(); ++i)
            if (StartsWithNoCase(countries[i], form.country)) {
                box->SetCurSel(static_cast<int>(i));
                break;
            }
    // SetCurSel sends no change notice, so the state box is set by hand. Under Tarvolo it stays
    // disabled until the player picks a country.
    if (!tarvolo)
        OnCountryChange();
    return TRUE;
}

void RegistrationFormDialog::OnCountryChange()
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(control::kCountry));
    int sel = box->GetCurSel();
    // GetCurSel gives -1 when nothing is selected; an empty country is passed on then.
    std::string country =
        sel >= 0 && sel < static_cast<int>(countries.size()) ? countries[static_cast<size_t>(sel)] : "";
    GetDlgItem(control::kState)->EnableWindow(StateEnabled(country));
}

void RegistrationFormDialog::OnDateLeft()
{
    if (Text(this, control::kBirthDate).empty()) {
        win::MessageBeep(MB_ICONEXCLAMATION);
        // Posted, not sent: the focus is still changing during the kill-focus notice, and moving
        // it back at once would interfere.
        PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(control::kBirthDate)->GetSafeHwnd()),
                    TRUE);
    }
}

void RegistrationFormDialog::ReadControls()
{
    for (const FormField& f : kFormFields)
        form.*f.field = Text(this, f.id);
    form.country = Text(this, control::kCountry);
}

// The form is read first and keeps the typed values even when a check fails and the dialog stays
// open. A country that isn't in the list, compared letter for letter, needs the player's yes
// before the other checks run.
void RegistrationFormDialog::OnOK()
{
    ReadControls();
    const bool listed = std::find(countries.begin(), countries.end(), form.country) != countries.end();
    bool confirmed = listed;
    if (!listed) {
        CString caption = Str(kStrRegistrationMessage);
        if (MessageBox(Str(182), caption, MB_YESNO | MB_ICONWARNING) != IDYES) {
            GotoDlgCtrl(GetDlgItem(control::kCountry));
            return;
        }
        confirmed = true;
    }
    // A failure carries its message, its code and the control to go back to; kNone leaves the
    // focus alone.
    if (auto fail = CheckRegistrationForm(form, listed, confirmed, CurrentYear())) {
        CasinoBox(m_hWnd, Str(static_cast<UINT>(fail->stringId)), kStrRegistrationMessage,
                  std::string(fail->code).c_str(), MB_OK | MB_ICONWARNING);
        if (fail->focus != control::kNone)
            GotoDlgCtrl(GetDlgItem(fail->focus));
        return;
    }
    EndDialog(1);
}

// User name and password.

BEGIN_MESSAGE_MAP(UserNamePasswordDialog, CDialog)
ON_EN_CHANGE(control::kUserName, OnNameChange)
ON_EN_CHANGE(control::kPassword, OnPasswordChange)
END_MESSAGE_MAP()

UserNamePasswordDialog::UserNamePasswordDialog(CasinoSession& session, CWnd* parent)
    : CDialog(kUserNamePassword, parent), s_(session)
{
}

BOOL UserNamePasswordDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {control::kUserName, control::kPassword, control::kVerify})
        SendDlgItemMessage(id, EM_LIMITTEXT, 7, 0);
    // A caller may prefill the three boxes (the change of user information does).
    SetDlgItemText(control::kUserName, userName);
    SetDlgItemText(control::kPassword, password);
    SetDlgItemText(control::kVerify, verify);
    // The fixed password is written over any prefilled one and both boxes are locked. OnOK still
    // reads them, as a disabled box keeps its text.
    if (practicePassword) {
        for (int id : {control::kPassword, control::kVerify}) {
            SetDlgItemText(id, s_.settings.practicePassword.c_str());
            GetDlgItem(id)->EnableWindow(FALSE);
        }
    }
    SetDlgItemText(kNotes, Str(kStrNotes1) + Str(kStrNotes2));
    return TRUE;
}

namespace {
// Writes back only when the filter objects, because setting the text moves the caret to the start.
// The write raises the change notice again, so a filter must accept its own output or this would
// never end.
void Filtered(CWnd* dialog, int id, FilterResult (*filter)(std::string_view))
{
    FilterResult f = filter(Text(dialog, id));
    if (f.beep) {
        win::MessageBeep(MB_ICONEXCLAMATION);
        dialog->SetDlgItemText(id, f.text.c_str());
    }
}
} // namespace

void UserNamePasswordDialog::OnNameChange()
{
    Filtered(this, control::kUserName, &FilterUserName);
}

void UserNamePasswordDialog::OnPasswordChange()
{
    Filtered(this, control::kPassword, &FilterPassword);
}

void UserNamePasswordDialog::OnOK()
{
    userName = Text(this, control::kUserName).c_str();
    password = Text(this, control::kPassword).c_str();
    verify = Text(this, control::kVerify).c_str();
    // The null checks come before the lookup, so without a record file no name counts as taken.
    // Callers that leave checkNewName off skip the test.
    const bool taken = checkNewName && s_.processor && s_.processor->recordFile &&
                       !s_.processor->recordFile->FindId(static_cast<const char*>(userName)).empty();
    if (auto fail =
            CheckUserNamePassword(static_cast<const char*>(userName), static_cast<const char*>(password),
                                  static_cast<const char*>(verify), taken)) {
        CasinoBox(m_hWnd, Str(static_cast<UINT>(fail->stringId)), kStrRegistrationMessage,
                  std::string(fail->code).c_str(), MB_OK | MB_ICONWARNING);
        // The dialog stays open with what was typed.
        return;
    }
    EndDialog(1);
}

} // namespace corvel
