// The entrance's own dialogs: the bug report (154), connection problems (175) and the
// user information backup (201).
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {

using namespace afx;
using namespace res;

// Bug report.

BEGIN_MESSAGE_MAP(BugReportDialog, CDialog)
ON_BN_CLICKED(kSendForm, OnSend)
END_MESSAGE_MAP()

namespace {

// Adds the items in the order given; selected counts from 0, so 2 in the processor list picks
// "Pentium" as long as the box keeps that order.
void Fill(CWnd* dialog, int id, std::initializer_list<const char*> items, int selected)
{
    auto* box = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    for (const char* t : items)
        box->AddString(t);
    box->SetCurSel(selected);
}

std::string Text(CWnd* dialog, int id)
{
    // The text passes through a CString because GetDlgItemText fills one; an empty control gives
    // an empty string.
    CString t;
    dialog->GetDlgItemText(id, t);
    return static_cast<const char*>(t);
}

// The caption of the checked button of a group of count radio buttons from first.
std::string Checked(CWnd* dialog, int first, int count)
{
    // The buttons need consecutive ids. The first checked one wins, and a group with none checked
    // yields an empty string, which still takes its place in the report.
    for (int i = 0; i < count; ++i)
        if (dialog->IsDlgButtonChecked(first + i))
            return Text(dialog, first + i);
    return {};
}

} // namespace

BOOL BugReportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These limits hold back what the user types into the edit fields; they do not shorten text
    // that the program sets.
    SendDlgItemMessage(kReportUser, EM_LIMITTEXT, 8, 0);
    for (int id : {kIsp, kGraphics, kModem, kSound})
        SendDlgItemMessage(id, EM_LIMITTEXT, 25, 0);
    SendDlgItemMessage(kDescription, EM_LIMITTEXT, 512, 0);
    // Both the processor and its record file may be absent; the name field then stays empty for
    // the user to fill in.
    if (s_.processor && s_.processor->recordFile)
        SetDlgItemText(kReportUser, s_.processor->recordFile->KeyAt(2).c_str());
    auto* types = static_cast<CComboBox*>(GetDlgItem(kProblemType));
    // The four problem types must keep consecutive string ids, and their order there is their
    // order in the list.
    for (UINT id = kStrProblemTypes; id < kStrProblemTypes + 4; ++id)
        types->AddString(Str(id));
    types->SetCurSel(0);
    Fill(this, kOs, {"Win95", "Win3.1", "Other"}, 0);
    Fill(this, kCpu, {"386", "486", "Pentium", "Other"}, 2);
    Fill(this, kRam, {"4 Mb", "8 Mb", "16 Mb", "More"}, 1);
    Fill(this, kCdrom, {"2xSpeed", "4xSpeed", "6xSpeed", "Other"}, 1);
    // Eight area buttons, the first preselected, and six rating buttons, the fifth preselected.
    // OnSend reads the groups with the counts 8 and 6, so a button added here has to be counted
    // there too.
    CheckRadioButton(kProblemArea, kProblemArea + 7, kProblemArea);
    CheckRadioButton(kRating, kRating + 5, kRating + 4);
    return TRUE;
}

// Builds one line of thirteen fields, the id and twelve answers, each ended by a tab. The order of
// the list below is the order on the wire, and an unanswered field still leaves its tab, so later
// fields keep their position.
void BugReportDialog::OnSend()
{
    // An empty name skips both the lookup and the question and keeps this id.
    std::string user = Text(this, kReportUser), id = "0000000000";
    if (!user.empty()) {
        // A name that is not found, or no record file to look in, leaves the id empty and brings
        // up the question. Yes goes on with an empty first field; any other answer returns with
        // the dialog and its entries intact.
        id = s_.processor && s_.processor->recordFile ? s_.processor->recordFile->FindId(user) : "";
        if (id.empty() && CasinoBox(m_hWnd, Str(kStrNeedUserName), kStrRegistrationMessage, " 4011-M0500",
                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    std::string report = id + "\t";
    for (const std::string& f :
         {Text(this, kProblemType), Checked(this, kProblemArea, 8), Text(this, kOs), Text(this, kCpu),
          Text(this, kRam), Text(this, kCdrom), Text(this, kIsp), Text(this, kGraphics), Text(this, kModem),
          Text(this, kSound), Text(this, kDescription), Checked(this, kRating, 6)})
        report += f + "\t";
    // Only with a processor is something sent; the dialog ends with 1 either way.
    if (s_.processor) {
        s_.processor->SelectKey("login", 1);
        s_.processor->Send(GammaText(report));
    }
    EndDialog(1);
}

// Connection problems.

BOOL ConnectionProblemsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kProblemsText, Str(303) + Str(304) + Str(305) + Str(306));
    return TRUE;
}

// User information backup.

namespace {
// The file holds key material: readable and writable by the user only.
void UserOnly(const std::string& path)
{
    // Replaces the file's whole mode, so rights of group and others go. A path that does not map
    // is passed over, and the error code keeps a failure from throwing.
    if (auto host = win::MapPath(path, win::MapFor::Read)) {
        std::error_code ec;
        std::filesystem::permissions(
            *host, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    }
}
} // namespace

// Copies by way of a temporary file, for saving and restoring alike. The source is read completely
// and closed before anything is written, and the old contents of the target stay until the rename,
// so a failed read or write does not cost the user the previous copy.
bool ReplaceFile(const std::string& from, const std::string& to)
{
    std::vector<char> bytes;
    {
        std::FILE* in = win::fopen(from.c_str(), "rb");
        if (!in)
            return false;
        char buf[4096];
        // A file of 5000 bytes arrives as 4096, then 904, then 0, which ends the loop.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
            bytes.insert(bytes.end(), buf, buf + n);
        // A zero from fread means the end or an error; only ferror tells them apart, and it must
        // be asked before the stream is closed.
        const bool bad = std::ferror(in) != 0;
        std::fclose(in);
        if (bad)
            return false;
    }
    // The temporary file lies beside the target, so the rename stays on one drive; that drive
    // needs room for old and new copy together.
    const std::string temp = to + ".new";
    std::FILE* out = win::fopen(temp.c_str(), "wb");
    if (!out)
        return false;
    // Set while the file is still empty, before the key material goes in.
    UserOnly(temp);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round a short write would leave the stream open.
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    // After a failed write the rename is not tried; in both cases the temporary file is removed.
    if (!ok || win::rename(temp.c_str(), to.c_str()) != 0) {
        win::remove(temp.c_str());
        return false;
    }
    UserOnly(to);
    return true;
}

BEGIN_MESSAGE_MAP(UserInfoBackupDialog, CDialog)
ON_BN_CLICKED(kSaveNow, OnSave)
ON_BN_CLICKED(kRecovery, OnRecovery)
ON_BN_CLICKED(kSkip, OnSkip)
ON_BN_CLICKED(kBackupHelp, OnHelpButton)
END_MESSAGE_MAP()

UserInfoBackupDialog::UserInfoBackupDialog(CasinoSession& session, CWnd* parent, bool afterRegistration)
    : CDialog(kUserInfoBackup, parent), s_(session), afterRegistration_(afterRegistration)
{
}

BOOL UserInfoBackupDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString info;
    // The explanation is spread over five consecutive string ids and joined into one text.
    for (UINT id = kStrBackupInfo; id < kStrBackupInfo + 5; ++id)
        info += Str(id);
    SetDlgItemText(kBackupInfo, info);
    CheckRadioButton(kDriveA, kDriveB, kDriveA);
    // Skipping is offered only when the dialog follows a registration.
    if (!afterRegistration_)
        GetDlgItem(kSkip)->ShowWindow(SW_HIDE);
    return TRUE;
}

// Besides building the path this sets drive, from which OnSave and OnRecovery take the letter for
// their prompts, so both call it first. With B checked in practice mode drive is 1 and the path
// "B:\viru.lmg"; the extension keeps practice and real records apart on one disk.
std::string UserInfoBackupDialog::FloppyFile()
{
    drive = IsDlgButtonChecked(kDriveB) ? 1 : 0;
    std::string path(1, static_cast<char>('A' + drive));
    return path + (s_.practice ? ":\\viru.lmg" : ":\\viru.bmg");
}

void UserInfoBackupDialog::OnSave()
{
    const std::string floppy = FloppyFile();
    CString text =
        Str(kStrInsertDisk) + " " + CString(std::string(1, static_cast<char>('A' + drive)).c_str());
    CString caption = Str(kStrUserInfoSystem) + ": " + Str(kStrSave);
    // Cancel leaves the dialog open, so another drive can be chosen.
    if (MessageBox(text, caption, MB_OKCANCEL) != IDOK)
        return;
    // The throw skips the success message and EndDialog below.
    if (!ReplaceFile(s_.recordFilePath, floppy))
        throw CFileException(CFileException::genericException, floppy.c_str());
    MessageBox(Str(kStrSaved), Str(kStrUserInfoSystem), MB_OK | MB_ICONINFORMATION);
    EndDialog(1);
}

// The reverse of OnSave: the disk's copy takes the place of the current record file, hence a
// warning that must be answered with Yes.
void UserInfoBackupDialog::OnRecovery()
{
    const std::string floppy = FloppyFile();
    const CString letter(std::string(1, static_cast<char>('A' + drive)).c_str());
    CString text = Str(kStrInsertDiskInto) + " " + letter + " " + Str(kStrRestoreWarning);
    CString caption = Str(kStrUserInfoSystem) + ": " + Str(kStrRestore);
    if (MessageBox(text, caption, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (!ReplaceFile(floppy, s_.recordFilePath))
        throw CFileException(CFileException::genericException, floppy.c_str());
    // The path is handed over again because the file under it has just been replaced; this and
    // RecomputeFirstTime belong after the successful copy.
    if (s_.processor && s_.processor->recordFile)
        s_.processor->recordFile->SetPath(s_.recordFilePath);
    s_.RecomputeFirstTime();
    MessageBox(Str(kStrRestored), Str(kStrUserInfoSystem), MB_OK | MB_ICONINFORMATION);
    EndDialog(1);
}

} // namespace corvel
