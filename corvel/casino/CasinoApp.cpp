/*
 * Starts the casino, holds it to one running copy and ends it. InitInstance builds the session
 * from settings and command line, publishes it and runs the lobby; the lobby's end code then
 * decides between leaving and opening the farewell window. ExitInstance takes the session down
 * again.
 */
#include "corvel/casino/CasinoApp.h"

#include "corvel/casino/Farewell.h"
#include "corvel/casino/InteriorDialog.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/pictures/WaitWnd.h"
#include "corvel/casino/wire/CommandLine.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/sync.h"

namespace corvel {

using namespace afx;
using namespace res;

BEGIN_MESSAGE_MAP(CCasinoApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CCasinoApp::CCasinoApp()
    : runLobby([](CasinoSession& s) { return static_cast<int>(InteriorDialog(s).DoModal()); })
{
}

CCasinoApp::~CCasinoApp()
{
    if (single_)
        win::CloseHandle(single_);
}

BOOL CCasinoApp::InitInstance()
{
    // The defaults go in first because the "already running" box and the language check below need
    // strings before the settings are read; the second install then uses the real settings.
    const CasinoSettings defaults;
    InstallCasinoResources(defaults);
    // Only the semaphore's name matters here. An existing one still yields a valid handle, so
    // GetLastError has to be asked at once, before another call changes it.
    single_ = win::CreateSemaphore(nullptr, 0, 100, "Pelmora");
    if (!single_ || win::GetLastError() == win::ERROR_ALREADY_EXISTS) {
        if (single_)
            win::CloseHandle(single_);
        // Keeps the destructor from closing the same handle twice.
        single_ = nullptr;
        CasinoBox(nullptr, Str(kStrAlreadyRunning), kStrInternalError, " 0007-M0096", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    Enable3dControls();
    LoadStdProfileSettings();
    const bool japanese = CString(Str(kStrLanguage)).Find("JAPANESE") >= 0;
    CasinoSettings settings = ReadSettings(japanese);
    InstallCasinoResources(settings);
    SetProcessorMessageBox([](const std::string& text, const std::string& caption) {
        win::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
    });
    InstallWaitWindow();
    const bool practice = corvel::ParseCommandLine(m_lpCmdLine ? m_lpCmdLine : "").localMode;
    // The settings are moved away here, so later steps read session->settings.
    session = std::make_unique<CasinoSession>(std::move(settings), practice);
    session->japanese = japanese;
    SessionPathsResult paths = SessionPaths(session->settings.path, practice);
    session->recordFilePath = paths.recordFilePath;
    session->dataFolder = paths.dataFolder;
    SetSession(session.get());

    const int code = runLobby(*session);
    // End code 99 goes on to the farewell window; any other ends the program.
    if (code != 99)
        return FALSE;
    AddDocTemplate(new CSingleDocTemplate(kFarewell, RUNTIME_CLASS(CCasinoDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CCasinoView)));
    CCommandLineInfo info;
    return ProcessShellCommand(info);
}

int CCasinoApp::ExitInstance()
{
    // Unpublished before it is destroyed, so Session() cannot hand out a dangling pointer.
    SetSession(nullptr);
    session.reset();
    return CWinApp::ExitInstance();
}

} // namespace corvel
