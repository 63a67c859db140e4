// Dialog 131, the upgrade download with its progress, and the main client's side of the
// version check: its question box and this dialog.
#pragma once

#include <functional>
#include <string>

#include "lumbra/mainclient/ModuleVersions.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

class MainClient;

// Runs one download in dialog 131 (no owner, centred); 0 on success, else non-zero with
// the reason in GetDownloadError.
int DownloadDialog(const DownloadRequest& request, win::HINSTANCE instance);
std::string GetDownloadError();

// Called with the dialog whenever its status text changes (tests press Abort from here).
using DownloadObserver = std::function<void(win::HWND dialog, const std::string& status)>;
void SetDownloadObserver(DownloadObserver observer);

class AppUpgradeHost : public UpgradeHost {
public:
    explicit AppUpgradeHost(MainClient& app) : app(app) {}
    int ShowQuestionBox(const char* text) override;
    int DownloadDialog(const DownloadRequest& request) override;
    std::string GetDownloadError() override;

private:
    MainClient& app;
};

// The version check with the main client's info box and dialog 131 (the session's state
// after "listmodules").
int CheckModuleVersions(MainClient& app, MessageChannel& channel, ModuleList& modules);

} // namespace lumbra::mainclient
