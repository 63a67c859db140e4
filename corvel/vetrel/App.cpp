/*
 * Starts the table as a single-document application and ties its document, frame and view
 * together. InitInstance installs the resources and the processor's hooks, registers the document
 * template, and then processes the shell command, which opens a document through that template.
 * The document carries no data of its own: a new one relies on the base class, and opening one by
 * name succeeds at once.
 */
#include "corvel/vetrel/App.h"

#include "corvel/casino/pictures/WaitWnd.h"
#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/vetrel/MainFrame.h"
#include "corvel/vetrel/Resources.h"
#include "corvel/vetrel/View.h"

namespace vetrel {

using namespace afx;

IMPLEMENT_DYNCREATE(CVetrelDoc, CDocument)

BOOL CVetrelDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

BOOL CVetrelDoc::OnOpenDocument(LPCTSTR)
{
    return TRUE;
}

CSingleDocTemplate* MakeDocTemplate()
{
    return new CSingleDocTemplate(res::kFrame, RUNTIME_CLASS(CVetrelDoc), RUNTIME_CLASS(CMainFrame),
                                  RUNTIME_CLASS(CVetrelView));
}

void InstallProcessorHooks()
{
    corvel::InstallWaitWindow();
    // The box has no owner window, so it does not depend on the main frame existing yet.
    corvel::SetProcessorMessageBox([](const std::string& text, const std::string& caption) {
        win::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
    });
}

CVetrelApp::CVetrelApp() : CWinApp("vetrel") {}

BOOL CVetrelApp::InitInstance()
{
    res::InstallResources();
    InstallProcessorHooks();
    Enable3dControls();
    LoadStdProfileSettings(4);
    AddDocTemplate(MakeDocTemplate());
    CCommandLineInfo info;
    ParseCommandLine(info);
    // The template must be registered by now, because the document and the main window shown below
    // are created from it.
    if (!ProcessShellCommand(info))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

} // namespace vetrel
