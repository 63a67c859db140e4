/*
 * Starts the program by tying the frame, document and view classes into one template and letting
 * the command line open the first document, which creates the main window.
 */
#include "games/thousand/App.h"

#include "games/thousand/MainFrame.h"
#include "games/thousand/Resources.h"
#include "games/thousand/View.h"

namespace thousand {

using namespace afx;

IMPLEMENT_DYNCREATE(CMy1000Doc, CDocument)

BOOL CMy1000Doc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

CSingleDocTemplate* MakeDocTemplate()
{
    return new CSingleDocTemplate(kFrameResource, RUNTIME_CLASS(CMy1000Doc), RUNTIME_CLASS(CMainFrame),
                                  RUNTIME_CLASS(CMy1000View));
}

BOOL CMy1000App::InitInstance()
{
    InstallResources();
    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    // The template must be registered before ProcessShellCommand, which needs it to create the
    // document and the window used below.
    AddDocTemplate(MakeDocTemplate());
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

} // namespace thousand
