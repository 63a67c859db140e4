/*
 * Compares the server's module records with the main client's version and the installed modules,
 * then offers, fetches and runs upgrades. CheckModuleVersions settles the main client first,
 * because an update or a missing mandatory version ends the check there. The remaining records go
 * through the Ask functions to ShowUserUpgrade and on to DownloadUpgrade, which hands back a path
 * once KeepVerified has written the payload. The UpgradeInfo record carries the state between
 * these steps: the download request is built from it after SplitUrl, and KeepVerified sets its
 * fileName. At the end the folder is scanned again and the list trimmed by the same records.
 */
#include "lumbra/mainclient/ModuleVersions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/UpgradeSettings.h"
#include "lumbra/mainclient/UpgradeSignature.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kErrorTitle = "ERROR";
constexpr const char* kNoUrl = "Can't find any valid URL for the specified module";
constexpr const char* kUpgradeHeading = "\n                           UPDATE\n\n";

constexpr const char* kAskNewModule = "This new game is now available for download.";
constexpr const char* kAskTooOldModule =
    "Your current version of this module is too old. In order to play online you must download a newer "
    "version. Do you want to download it now? (If you choose not to download it you will not be able to play "
    "this game online)";
constexpr const char* kAskTooOldCashier = "Your current version of the cashier module is too old. In order "
                                          "to be able to transfeer money online you "
                                          "must download a newer version. Do you want to download it now?";
constexpr const char* kAskNewerModule =
    "There is a newer version of this module. Do you want to download it now?";
constexpr const char* kAskMainClientTooOld =
    "Your main client is too old. You must download a newer version in order to play online.";
constexpr const char* kAskMainClientNewer =
    "A newer version of the main client is available. Do you want to download it now?";
// Follows the mandatory question when no verified file came of it, whether through refusal or a
// failed download.
constexpr const char* kMainClientStaysOld =
    "This is a too old version of the main client. You will not be able to "
    "play online until you have downloaded a newer version.";
constexpr const char* kNoMainRecord =
    "Can't find version information for the main casino client in serveranswer";

// The box has no owner window, so it asks for the foreground itself.
void ErrorBox(const std::string& text)
{
    Box(nullptr, text.c_str(), kErrorTitle, kBoxOk | kBoxIconError | kBoxSetForeground);
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    // The casts matter because tolower is undefined for a negative char other than EOF.
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together: "abc" against "abcd" leaves the loop at i = 3 with 'd' still
    // unread, so they differ.
    return i == a.size() && !b[i];
}

// Appends to `out`, which may hold part of the file when the result is false.
bool ReadWhole(const char* path, std::vector<uint8_t>& out)
{
    std::FILE* f = win::fopen(path, "rb");
    if (!f)
        return false;
    uint8_t buf[8192];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.insert(out.end(), buf, buf + n);
    // fread gives 0 at the end of the file and on an error alike; ferror tells the two apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteExecutable(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Removing an old file first lets the write create a new one instead of reusing what stood
    // under that name.
    win::_unlink(path.c_str());
    std::FILE* f = win::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector may have a null data pointer, so fwrite is skipped for it.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write. Its own result
    // counts too, since buffered bytes may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    ok = ok && win::ChmodOwnerOnly(path.c_str(), true) == 0;
    // A file that is incomplete or lacks its permissions must not stay where it could be run.
    if (!ok)
        win::_unlink(path.c_str());
    return ok;
}

// The private folder the downloads go to; 1 when it is there.
bool UpgradeFolderReady()
{
    // A folder left by an earlier download is accepted, and its permissions are set again below.
    if (win::_mkdir(kUpgradeFolder) != 0 && errno != EEXIST)
        return false;
    return win::ChmodOwnerOnly(kUpgradeFolder, true) == 0;
}

// Verifies the download and writes its payload as "upgrades\<file>". The download
// itself is deleted either way. 1, or 0 after the box.
int KeepVerified(UpgradeInfo& info)
{
    std::vector<uint8_t> bytes;
    const bool read = ReadWhole(kDownloadFile, bytes);
    // The bytes are in memory by now, so the file can go before the check. What is verified and
    // what is written later come from this one buffer.
    win::_unlink(kDownloadFile);
    // A download that could not be read counts as unsigned and ends in the same box as a bad
    // signature.
    const VerifiedUpgrade verified =
        read ? VerifyUpgrade(bytes, PublisherKeyHex()) : VerifiedUpgrade{VerifyStatus::NotSigned, {}};
    // Told apart from a bad signature because the cause is the setup here, not the downloaded
    // file.
    if (verified.status == VerifyStatus::NoKey) {
        ErrorBox("No publisher key is set, so upgrades cannot be verified.");
        return 0;
    }
    if (verified.status != VerifyStatus::Verified) {
        ErrorBox("The downloaded file " + info.file + " is not a valid signed upgrade and was deleted.");
        return 0;
    }
    // Only the payload taken out of the signed download is written, under the name from the
    // record.
    const std::string path = std::string(kUpgradeFolder) + "\\" + info.file;
    if (!WriteExecutable(path, verified.payload)) {
        ErrorBox("Unable to create file " + path + ". ");
        return 0;
    }
    // ShowUserUpgrade returns this path, so it is set only after the file is complete.
    info.fileName = path;
    return 1;
}

// Once the player has quit in a question, nothing more is asked or downloaded.
class QuitGuard : public UpgradeHost {
public:
    explicit QuitGuard(UpgradeHost& inner) : inner(inner) {}
    int ShowQuestionBox(const char* text) override
    {
        // Answering "no" (43) without a box sends the callers down their ordinary refusal path.
        // After a quit at the first of three module questions, the other two are passed over
        // silently.
        if (quit)
            return 43;
        const int answer = inner.ShowQuestionBox(text);
        // The quit answer itself is passed on; ShowUserUpgrade takes whatever is not kQuestionYes
        // as a refusal, so -2 downloads nothing either.
        quit = answer == -2;
        return answer;
    }
    int DownloadDialog(const DownloadRequest& request) override { return inner.DownloadDialog(request); }
    std::string GetDownloadError() override { return inner.GetDownloadError(); }

private:
    UpgradeHost& inner;
    bool quit = false;
};

// The id must match exactly, including case, and the first of duplicate records wins. The pointer
// refers into `records`, so the list must not change while it is used.
const UpgradeInfo* FirstRecordFor(const UpgradeList& records, const char* idstring)
{
    for (const UpgradeInfo& r : records)
        if (r.id == idstring)
            return &r;
    return nullptr;
}

} // namespace

const char* ExecuteErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "Execute update: ENOENT\t\tFile or path is not found";
    case E2BIG:
        return "Execute update: E2BIG\t\tArgument list exceeds 1024 bytes";
    case ENOEXEC:
        return "Execute update: ENOEXEC\tSpecified file is not executable or has invalid executable-file "
               "format";
    case ENOMEM:
        return "Execute update: ENOMEM\t\tNot enough memory is available to execute new process";
    case EINVAL:
        return "Execute update: EINVAL\t\tmode argument is invalid";
    default:
        return "Execute update: Unknown Error";
    }
}

std::string UpgradeQuestionText(const UpgradeInfo& info, const char* question)
{
    return std::string(kUpgradeHeading) + "Module: " + info.fullName + "\n\n" + question;
}

// An empty result covers a missing name, a refusal, a quit and a failed download; callers cannot
// tell these apart.
std::string ShowUserUpgrade(UpgradeInfo& info, const char* question, UpgradeHost& host)
{
    if (info.fullName.empty()) {
        ErrorBox("ShowUserUpgrade: Module or module name not valid");
        return {};
    }
    if (host.ShowQuestionBox(UpgradeQuestionText(info, question).c_str()) != kQuestionYes)
        return {};
    return DownloadUpgrade(info, host) ? info.fileName : std::string();
}

void AskNewModule(UpgradeInfo& info, UpgradeHost& host)
{
    if (const std::string file = ShowUserUpgrade(info, kAskNewModule, host); !file.empty())
        RunUpgradeFile(file);
}

void AskTooOldModule(UpgradeInfo& info, UpgradeHost& host)
{
    // The cashier gets its own text, which speaks of transferring money instead of playing a game.
    const char* question = info.id == kCashierId ? kAskTooOldCashier : kAskTooOldModule;
    if (const std::string file = ShowUserUpgrade(info, question, host); !file.empty())
        RunUpgradeFile(file);
}

void AskNewerModule(UpgradeInfo& info, UpgradeHost& host)
{
    if (const std::string file = ShowUserUpgrade(info, kAskNewerModule, host); !file.empty())
        RunUpgradeFile(file);
}

std::string AskMainClientTooOld(UpgradeInfo& info, UpgradeHost& host)
{
    std::string file = ShowUserUpgrade(info, kAskMainClientTooOld, host);
    if (file.empty())
        Box(nullptr, kMainClientStaysOld, "INFO");
    return file;
}

std::string AskMainClientNewer(UpgradeInfo& info, UpgradeHost& host)
{
    return ShowUserUpgrade(info, kAskMainClientNewer, host);
}

// A URL that SplitUrl rejects is skipped without a box. A failed transfer or a payload that does
// not verify is reported and the next URL is tried, while a user abort ends the whole attempt at
// once.
int DownloadUpgrade(UpgradeInfo& info, UpgradeHost& host)
{
    if (info.urls.empty()) {
        ErrorBox(kNoUrl);
        return 0;
    }
    // It holds the password.
    ProtectProductIni();
    // Tells "no URL was usable" from "URLs were tried and failed". Failures have had their own
    // boxes by then, so the closing box is kept for the first case.
    bool anySplit = false;
    for (const std::string& url : info.urls) {
        if (!SplitUrl(info, url.c_str()))
            continue;
        anySplit = true;
        if (!UpgradeFolderReady()) {
            ErrorBox(std::string("Unable to create file ") + kDownloadFile + ". ");
            return 0;
        }
        // Clears what an earlier attempt may have left, as all downloads share this one name.
        win::_unlink(kDownloadFile);
        DownloadRequest request{info.host,      FtpPort(), kUpgradeUser, UpgradePassword(),
                                info.directory, info.file, kDownloadFile};
        if (host.DownloadDialog(request) == 0) {
            // KeepVerified has already shown its box and deleted the download, so the loop just
            // goes on to the next URL.
            if (KeepVerified(info))
                return 1;
            continue;
        }
        // A part of a file is no use to anyone.
        win::_unlink(kDownloadFile);
        const std::string error = host.GetDownloadError();
        // The player chose to stop, so neither an error box nor another URL follows.
        if (EqualsNoCase(error, "user abort"))
            return 0;
        ErrorBox(error);
    }
    if (!anySplit)
        ErrorBox(kNoUrl);
    return 0;
}

int RunUpgradeFile(const std::string& path)
{
    // Cleared so that the value read after the call does not stem from an earlier failure.
    errno = 0;
    // Waiting matters twice: the file is deleted right after, and CheckModuleVersions later
    // rescans for what the program installed.
    const intptr_t result = win::_spawnl(win::_P_WAIT, path.c_str(), path.c_str(), nullptr);
    // Saved before _unlink, which may set errno itself.
    const int error = errno;
    win::_unlink(path.c_str());
    if (result == -1) {
        ErrorBox(ExecuteErrorText(error));
        return 0;
    }
    return 1;
}

int StartUpdateProgram(const std::string& path)
{
    // The file at `path` is left in place here, unlike in RunUpgradeFile, because the update
    // program is handed its path along with this process's id.
    const std::string command =
        std::string(kUpdateProgram) + " " + std::to_string(win::GetCurrentProcessId()) + " " + path;
    // WinExec reports success with a value above 31; lower values are error codes.
    if (win::WinExec(command.c_str(), win::SW_SHOWDEFAULT) > 31)
        return 1;
    ErrorBox("Can't run update program");
    return 0;
}

int CheckModuleVersions(MessageChannel& channel, ModuleList& modules, UpgradeHost& outer)
{
    // One guard serves the whole check, so a quit in a main-client question also silences the
    // module questions.
    QuitGuard host(outer);
    UpgradeList records;
    ParseModuleList(channel, records);

    std::unique_ptr<UpgradeInfo> main;
    // Main-client records are taken out so that the loop over modules does not offer them as a new
    // game. If there are several, the last one is used.
    for (auto it = records.begin(); it != records.end();) {
        if (EqualsNoCase(it->id, kMainClientId)) {
            main = std::make_unique<UpgradeInfo>(std::move(*it));
            it = records.erase(it);
        } else {
            ++it;
        }
    }
    if (main) {
        // The mandatory test comes first. With own version 6, required 5 and current 7 it passes,
        // and the optional question below is asked; with required 7 the check ends here either
        // way.
        if (main->requiredVersion > MainClientVersion) {
            const std::string file = AskMainClientTooOld(*main, host);
            if (file.empty())
                return kMainClientTooOld;
            StartUpdateProgram(file);
            return kMainClientUpdateStarted;
        }
        // Refusing this one, or a failed download, is no obstacle: the check goes on to the
        // modules.
        if (main->currentVersion > MainClientVersion) {
            if (const std::string file = AskMainClientNewer(*main, host); !file.empty()) {
                StartUpdateProgram(file);
                return kMainClientUpdateStarted;
            }
        }
    } else {
        ErrorBox(kNoMainRecord);
    }

    // The cashier is compared like any module (the rescan below puts it back apart).
    if (const ModuleInfo* cashier = modules.Cashier()) {
        // The copy must be made before SetCashier, which frees the entry `cashier` points to.
        modules.Add(std::make_unique<ModuleInfo>(*cashier));
        modules.SetCashier(nullptr);
    }
    for (UpgradeInfo& record : records) {
        // Without a URL there is nothing to offer, but the record still counts when the list is
        // trimmed below.
        if (record.urls.empty())
            continue;
        // At gives null for an index outside the list, which is how a module that is not installed
        // shows up below. Required is then tested before current: installed 3, required 4 and
        // current 5 brings the "too old" question, not the "newer" one.
        const ModuleInfo* installed = modules.At(modules.FindModuleByIdString(record.id.c_str()));
        if (!installed)
            AskNewModule(record, host);
        else if (record.requiredVersion > installed->version)
            AskTooOldModule(record, host);
        else if (record.currentVersion > installed->version)
            AskNewerModule(record, host);
    }

    // What the upgrade programs installed counts.
    ScanModules(modules);
    // The cashier is dropped only when a record demands a higher version; without a record it
    // stays, whereas a module without one is removed below.
    if (const ModuleInfo* cashier = modules.Cashier()) {
        const UpgradeInfo* r = FirstRecordFor(records, cashier->idstring);
        if (r && cashier->version < r->requiredVersion)
            modules.SetCashier(nullptr);
    }
    // The cursor has to start at the first entry for the trimming to reach the whole list.
    modules.Rewind();
    while (modules.HasCurrent()) {
        const ModuleInfo* m = modules.Current();
        const UpgradeInfo* r = FirstRecordFor(records, m->idstring);
        // RemoveCurrent already moves the cursor on, so Next belongs to the other branch alone;
        // calling both would skip an entry.
        if (!r || r->requiredVersion > m->version)
            modules.RemoveCurrent();
        else
            modules.Next();
    }
    return kVersionsChecked;
}

} // namespace lumbra::mainclient
