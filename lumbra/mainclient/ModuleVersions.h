// The version check after "listmodules": the server's module list held against the main
// client's own version and the installed modules, each upgrade on offer asked as a
// question, downloaded, verified and run, and the lobby list trimmed to what may play.
//
// Downloads go to the private folder "upgrades" below the main client's folder under a
// fixed name; only a payload whose signature verifies is written there (by the name the
// server gave, which SplitUrl has checked) and run or handed on.
#pragma once

#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/mainclient/FtpDownload.h"
#include "lumbra/mainclient/ModuleList.h"
#include "lumbra/mainclient/UpgradeInfo.h"

namespace lumbra::mainclient {

inline constexpr const char* kUpgradeFolder = "upgrades";
// The file a download is written to before it is verified.
inline constexpr const char* kDownloadFile = "upgrades\\download.part";
inline constexpr const char* kUpdateProgram = "update.exe";
inline constexpr int kQuestionYes = 42;

// What the check takes from the program: the question box and the download dialog. The
// main client gives its info box and dialog 131; tests give scripts.
class UpgradeHost {
public:
    virtual ~UpgradeHost() = default;
    // 42 yes, 43 no, -2 quit, 1 when the box could not be built.
    virtual int ShowQuestionBox(const char* text) = 0;
    // 0 when the file arrived; otherwise GetDownloadError says why.
    virtual int DownloadDialog(const DownloadRequest& request) = 0;
    virtual std::string GetDownloadError() = 0;
};

// Results of CheckModuleVersions.
inline constexpr int kVersionsChecked = 1;
inline constexpr int kMainClientUpdateStarted = 2;
inline constexpr int kMainClientTooOld = -1;

// Given the server channel holding the "listmodules" answer (its command and answer
// already tested): 1 the modules were gone through (the list may have changed), 2 a
// main-client upgrade was downloaded and the update program started, -1 a mandatory
// main-client upgrade was not done. The current folder is the main client's.
int CheckModuleVersions(MessageChannel& channel, ModuleList& modules, UpgradeHost& host);

// Asks `question` about `info`; on yes downloads. The verified payload's path, or empty.
std::string ShowUserUpgrade(UpgradeInfo& info, const char* question, UpgradeHost& host);
// The question text: "UPDATE", the module's name and the question.
std::string UpgradeQuestionText(const UpgradeInfo& info, const char* question);

void AskNewModule(UpgradeInfo& info, UpgradeHost& host);
void AskTooOldModule(UpgradeInfo& info, UpgradeHost& host);
void AskNewerModule(UpgradeInfo& info, UpgradeHost& host);
std::string AskMainClientTooOld(UpgradeInfo& info, UpgradeHost& host);
std::string AskMainClientNewer(UpgradeInfo& info, UpgradeHost& host);

// Tries the URLs in order; 1 with `fileName` the verified payload's path.
int DownloadUpgrade(UpgradeInfo& info, UpgradeHost& host);

// Runs a verified payload by its path with its own name as the only argument and waits
// for it; deletes it afterwards in every case. 1 when it ran.
int RunUpgradeFile(const std::string& path);
// "update.exe <pid> <path>"; 1 when it started, else 0 after a box.
int StartUpdateProgram(const std::string& path);

// The box texts of RunUpgradeFile by errno.
const char* ExecuteErrorText(int error);

} // namespace lumbra::mainclient
